#!/usr/bin/env bash
# Builds the libraries the Windows build links into a prefix outside the
# source tree, once per machine: SDL2, curl (Windows' own TLS), GoogleTest,
# stb, libspng, nlohmann-json and SimpleIni statically, OpenAL Soft as OpenAL32.dll
# (a DLL also suits its LGPL licence). Sources are Debian's own source
# packages, fetched through an apt state folder of our own so the machine's
# apt set-up is left alone. Prints nothing but the prefix on stdout.
#
# Usage: build-windows-deps.sh [JOBS]
set -euo pipefail

jobs=${1:-2}
here=$(cd "$(dirname "$0")/.." && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vantorra/windows
prefix=$cache/prefix
src=$cache/src
toolchain=$here/cmake/mingw-w64-x86_64.cmake
mkdir -p "$prefix" "$src"
export VT_WINDOWS_PREFIX=$prefix

log() { echo "windows deps: $*" >&2; }

# As root, apt would hand the downloads to its _apt user, who cannot write
# into the caller's cache folder.
sandbox=""
if [ "$(id -u)" -eq 0 ]; then sandbox=" -o APT::Sandbox::User=root"; fi

# One apt state folder per Debian release: the sources list, the package
# lists and the download cache all live under the cache folder.
apt_opts() {
  local d=$cache/apt-$1
  echo "-o Dir::Etc::sourcelist=$d/sources.list -o Dir::Etc::sourceparts=- \
-o Dir::Etc::preferencesparts=$d/preferences.d -o Dir::State::Lists=$d/lists \
-o Dir::Cache=$d/cache -o APT::Get::List-Cleanup=0 -o Debug::NoLocking=1$sandbox"
}
apt_state() {
  local rel=$1
  local d=$cache/apt-$rel
  [ -f "$d/updated" ] && return 0
  mkdir -p "$d/lists/partial" "$d/cache/archives/partial" "$d/preferences.d"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $rel main" \
    > "$d/sources.list"
  # shellcheck disable=SC2046
  apt-get $(apt_opts "$rel") update -qq >&2
  touch "$d/updated"
}

# fetch RELEASE PACKAGE: unpacks the source package once, prints its folder.
fetch() {
  local rel=$1 pkg=$2
  local dir=$src/$rel-$pkg
  if [ ! -f "$dir/.fetched" ]; then
    apt_state "$rel"
    rm -rf "$dir"; mkdir -p "$dir"
    log "fetching $pkg ($rel)"
    # shellcheck disable=SC2046
    (cd "$dir" && apt-get $(apt_opts "$rel") source -qq "$pkg" >/dev/null 2>&1) || {
      log "could not fetch the source package $pkg from $rel"; exit 1; }
    touch "$dir/.fetched"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

cmake_dep() {  # cmake_dep NAME SOURCE_DIR [cmake options...]
  local name=$1 s=$2; shift 2
  local b=$cache/build/$name
  rm -rf "$b"
  log "building $name"
  cmake -S "$s" -B "$b" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib "$@" >"$b.log" 2>&1 \
    && cmake --build "$b" -j "$jobs" >>"$b.log" 2>&1 \
    && cmake --install "$b" >>"$b.log" 2>&1 \
    || { log "building $name failed; see $b.log"; tail -n 30 "$b.log" >&2; exit 1; }
  rm -rf "$b"
}

done_stamp() { [ -f "$prefix/.built-$1" ]; }
stamp() { touch "$prefix/.built-$1"; }
mkdir -p "$cache/build"

if ! done_stamp sdl2; then
  s=$(fetch bookworm libsdl2)
  cmake_dep sdl2 "$s" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
  mkdir -p "$prefix/share/licenses/SDL2"; cp "$s/LICENSE.txt" "$prefix/share/licenses/SDL2/"
  stamp sdl2
fi

if ! done_stamp curl; then
  s=$(fetch bookworm curl)
  cmake_dep curl "$s" -DBUILD_SHARED_LIBS=OFF -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF \
    -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DHTTP_ONLY=ON -DCURL_USE_LIBSSH2=OFF \
    -DUSE_LIBIDN2=OFF -DUSE_NGHTTP2=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DENABLE_MANUAL=OFF \
    -DCURL_DISABLE_LDAP=ON -DCURL_ZLIB=OFF
  mkdir -p "$prefix/share/licenses/curl"; cp "$s/COPYING" "$prefix/share/licenses/curl/"
  stamp curl
fi

if ! done_stamp gtest; then
  s=$(fetch bookworm googletest)
  cmake_dep gtest "$s" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
  stamp gtest
fi

if ! done_stamp json; then
  s=$(fetch bookworm nlohmann-json3)
  cmake_dep json "$s" -DJSON_BuildTests=OFF -DJSON_Install=ON
  mkdir -p "$prefix/share/licenses/nlohmann-json"; cp "$s/LICENSE.MIT" "$prefix/share/licenses/nlohmann-json/"
  stamp json
fi

if ! done_stamp simpleini; then
  # Header only, and its source package is not in the archive: the header
  # of Debian's libsimpleini-dev, which the Linux build installs as well.
  mkdir -p "$prefix/include" "$prefix/share/licenses/SimpleIni"
  cp /usr/include/SimpleIni.h "$prefix/include/"
  cp /usr/share/doc/libsimpleini-dev/copyright "$prefix/share/licenses/SimpleIni/"
  stamp simpleini
fi

if ! done_stamp stb; then
  s=$(fetch bookworm libstb)
  log "building stb"
  b=$cache/build/stb; rm -rf "$b"; mkdir -p "$b"
  # The same implementation files Debian's libstb carries, as one static library.
  for h in stb_image stb_image_write stb_vorbis; do
    case $h in
      stb_vorbis) f=$s/stb_vorbis.c ;;
      *) f=$b/$h.c; printf '#define %s_IMPLEMENTATION\n#include "%s.h"\n' "$(echo "$h" | tr '[:lower:]' '[:upper:]')" "$h" > "$f" ;;
    esac
    x86_64-w64-mingw32-gcc-posix -O2 -I"$s" -c "$f" -o "$b/$h.o"
  done
  x86_64-w64-mingw32-gcc-ar-posix rcs "$prefix/lib/libstb.a" "$b"/*.o
  mkdir -p "$prefix/include/stb" "$prefix/lib/pkgconfig" "$prefix/share/licenses/stb"
  cp "$s"/*.h "$prefix/include/stb/"
  cp "$s/stb_vorbis.c" "$prefix/include/stb/stb_vorbis.h"
  cp "$s/LICENSE" "$prefix/share/licenses/stb/"
  rm -rf "$b"
  stamp stb
fi

if ! done_stamp spng; then
  s=$(fetch bookworm libspng)
  # Against Debian's zlib for MinGW, which the game links too. Its CMake
  # file cannot be configured without the shared library; only the static
  # one is built.
  b=$cache/build/spng; rm -rf "$b"
  log "building libspng"
  cmake -S "$s" -B "$b" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -Wno-dev \
    -DSPNG_SHARED=ON -DSPNG_STATIC=ON -DBUILD_EXAMPLES=OFF >"$b.log" 2>&1 \
    && cmake --build "$b" -j "$jobs" --target spng_static >>"$b.log" 2>&1 \
    || { log "building libspng failed; see $b.log"; tail -n 30 "$b.log" >&2; exit 1; }
  mkdir -p "$prefix/include" "$prefix/lib" "$prefix/share/licenses/libspng"
  cp "$b/libspng_static.a" "$prefix/lib/libspng.a"
  cp "$s/spng/spng.h" "$prefix/include/"
  cp "$s/LICENSE" "$prefix/share/licenses/libspng/"
  rm -rf "$b"
  stamp spng
fi

if ! done_stamp openal; then
  s=$(fetch trixie openal-soft)
  # The DLL carries its own copy of the C++ and thread runtimes.
  cmake_dep openal "$s" -DLIBTYPE=SHARED -DCMAKE_SHARED_LINKER_FLAGS=-static -DALSOFT_UTILS=OFF -DALSOFT_EXAMPLES=OFF \
    -DALSOFT_TESTS=OFF -DALSOFT_NO_CONFIG_UTIL=ON -DALSOFT_INSTALL_EXAMPLES=OFF \
    -DALSOFT_INSTALL_UTILS=OFF -DALSOFT_BACKEND_SDL2=OFF -DALSOFT_REQUIRE_WINMM=OFF
  mkdir -p "$prefix/share/licenses/OpenAL-Soft"; cp "$s/COPYING" "$prefix/share/licenses/OpenAL-Soft/"
  stamp openal
fi

# Debian's copyright file of each source package lists every licence inside
# it (OpenAL Soft carries fmt and pffft, SDL2 hidapi), beside the upstream one.
for pair in SDL2:bookworm-libsdl2 curl:bookworm-curl OpenAL-Soft:trixie-openal-soft \
            nlohmann-json:bookworm-nlohmann-json3 stb:bookworm-libstb libspng:bookworm-libspng; do
  d=$(find "$src/${pair#*:}" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  if [ -f "$d/debian/copyright" ]; then cp "$d/debian/copyright" "$prefix/share/licenses/${pair%%:*}/copyright"; fi
done

echo "$prefix"

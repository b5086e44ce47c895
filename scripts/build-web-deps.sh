#!/usr/bin/env bash
# Builds SDL2, zlib and libspng for WebAssembly from Debian's own source packages into
# a prefix outside the source tree, once per machine, and links the
# header-only libraries into it. Emscripten's own ports download from the
# internet, which a build must not depend on.
#
# Prints nothing when the prefix is already complete. Usage:
#   build-web-deps.sh [PREFIX]   (default: $XDG_CACHE_HOME/vantorra/web)
set -euo pipefail

cache="${XDG_CACHE_HOME:-$HOME/.cache}/vantorra"
prefix="${1:-$cache/web}"
jobs="${JOBS:-2}"
stamp="$prefix/.complete-2"
[ -f "$stamp" ] && exit 0

export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
src="$cache/src"
mkdir -p "$prefix/include" "$prefix/lib" "$src"

# A private apt configuration whose only entries are the source twins of the
# machine's own: nothing on the system changes.
fetch_source() {  # fetch_source PACKAGE -> prints the unpacked folder
  local pkg="$1"
  if ! ls -d "$src/$pkg"-*/ >/dev/null 2>&1; then
    # A mirror without the security archive's sources still has the release's.
    apt_source "$pkg" all || apt_source "$pkg" no-security
  fi
  ls -d "$src/$pkg"-*/ | head -n1
}

apt_source() {  # apt_source PACKAGE all|no-security
  local pkg="$1" which="$2" apt="$cache/apt-$2" keep='1'
  [ "$which" = no-security ] && keep='!/security/'
  mkdir -p "$apt/lists/partial" "$apt/archives/partial"
  : >"$apt/sources.list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" | awk "$keep" >>"$apt/sources.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" | awk -v RS= -v ORS='\n\n' "$keep" >"$apt/$(basename "$f")"
  done
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt"
              -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache::Archives=$apt/archives"
              -o "Debug::NoLocking=1")
  [ -f "$apt/lists/.updated" ] || { apt-get "${opts[@]}" update -qq && touch "$apt/lists/.updated"; }
  (cd "$src" && apt-get "${opts[@]}" source -qq --only-source "$pkg" >/dev/null 2>&1)
}

if [ ! -f "$prefix/lib/libz.a" ]; then
  echo "web deps: building zlib"
  d="$(fetch_source zlib)"
  (cd "$d" && make distclean >/dev/null 2>&1 || true
   cd "$d" && emconfigure ./configure --static --prefix="$prefix" >/dev/null &&
     emmake make -j"$jobs" libz.a >/dev/null &&
     cp libz.a "$prefix/lib/" && cp zlib.h zconf.h "$prefix/include/")
fi

if [ ! -f "$prefix/lib/libspng.a" ]; then
  echo "web deps: building libspng"
  d="$(fetch_source libspng)"
  b="$cache/spng-build"
  rm -rf "$b"
  # Against the zlib above; its SIMD filters are x86 code. Only the static
  # library is built, though its CMake file cannot be configured without the
  # shared one.
  emcmake cmake -Wno-dev -S "$d" -B "$b" -DCMAKE_BUILD_TYPE=Release -DSPNG_SHARED=ON -DSPNG_STATIC=ON \
    -DBUILD_EXAMPLES=OFF -DENABLE_OPT=OFF -DZLIB_INCLUDE_DIR="$prefix/include" \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" >/dev/null
  cmake --build "$b" -j "$jobs" --target spng_static >/dev/null
  cp "$b/libspng_static.a" "$prefix/lib/libspng.a"
  cp "$d/spng/spng.h" "$prefix/include/"
  rm -rf "$b"
fi

if [ ! -f "$prefix/lib/libSDL2.a" ]; then
  echo "web deps: building SDL2 (a few minutes)"
  d="$(fetch_source libsdl2)"
  b="$cache/sdl2-build"
  rm -rf "$b"
  emcmake cmake -S "$d" -B "$b" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >/dev/null
  cmake --build "$b" -j "$jobs" >/dev/null
  cmake --install "$b" >/dev/null
  rm -rf "$b"
fi

# Header-only libraries from Debian, folder by folder: the system include
# folder itself would bring the host's C library headers in.
ln -sfn /usr/include/stb "$prefix/include/stb"
ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
ln -sf /usr/include/SimpleIni.h "$prefix/include/SimpleIni.h"
[ -f /usr/include/ConvertUTF.h ] && ln -sf /usr/include/ConvertUTF.h "$prefix/include/ConvertUTF.h"
touch "$stamp"
echo "web deps: ready in $prefix"

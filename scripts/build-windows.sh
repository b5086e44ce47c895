#!/usr/bin/env bash
# make windows: installs what the Windows build needs, builds the libraries
# once per machine into the cache, cross-builds the game and its tests with
# MinGW-w64 and packs dist/vantorra-windows-x64.zip.
#
# Usage: build-windows.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-2}
# shellcheck source=windows-env.sh
. scripts/windows-env.sh

bash scripts/install-windows-deps.sh
bash scripts/build-windows-deps.sh "$jobs" >/dev/null
vt_wine_boot
wine_copy=$(mktemp -d)
vt_wine_private "$wine_copy/wine" || { rm -rf "$wine_copy"; exit 1; }
trap 'vt_wine_stop; rm -rf "$wine_copy"' EXIT

cmake -S . -B "$vt_build_dir" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DVT_WINDOWS_PREFIX="$VT_WINDOWS_PREFIX" >/dev/null
# GoogleTest's test discovery runs the test program under Wine at build time.
env -u DISPLAY cmake --build "$vt_build_dir" -j "$jobs"

# The zip: one folder a player unpacks anywhere and starts the game from.
stage=$vt_build_dir/package
name=Vantorra
rm -rf "$stage"
mkdir -p "$stage/$name/licenses" dist
cp "$vt_build_dir/vantorra.exe" "$vt_build_dir/OpenAL32.dll" "$stage/$name/"
x86_64-w64-mingw32-strip "$stage/$name/vantorra.exe" "$stage/$name/OpenAL32.dll"
cp -r data "$stage/$name/data"
# Notepad shows CRLF text best.
sed 's/$/\r/' src/platform/windows/README.txt > "$stage/$name/README.txt"
sed 's/$/\r/' LICENSE > "$stage/$name/LICENSE.txt"
sed 's/$/\r/' NOTICES > "$stage/$name/NOTICES.txt"
cp -r "$VT_WINDOWS_PREFIX/share/licenses/." "$stage/$name/licenses/"
mkdir -p "$stage/$name/licenses/zlib" "$stage/$name/licenses/mingw-w64" "$stage/$name/licenses/gcc-runtime"
cp /usr/share/doc/libz-mingw-w64/copyright "$stage/$name/licenses/zlib/"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$stage/$name/licenses/mingw-w64/"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/$name/licenses/gcc-runtime/"
zip_file=$PWD/dist/vantorra-windows-x64.zip
rm -f "$zip_file"
(cd "$stage" && zip -qr -9 "$zip_file" "$name")
echo "windows: $(du -h "$zip_file" | cut -f1) in dist/vantorra-windows-x64.zip"

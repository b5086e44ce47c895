#!/usr/bin/env bash
# The packages players and portals take:
#   OUT/vantorra-web.zip          the browser build, index.html at its root
#   OUT/vantorra_VERSION_amd64.deb the desktop build (CPack)
# Usage: make-dist.sh WEB_BUILD_DIR OUT_DIR   (run from the source tree)
set -euo pipefail
web=$1
out=$2
jobs=${JOBS:-2}
mkdir -p "$out"
for f in index.html vantorra.js vantorra.wasm vantorra.data vantorra.png; do
    [ -f "$web/$f" ] || { echo "make-dist: $web/$f is missing (make web)"; exit 1; }
done
rm -f "$out/vantorra-web.zip"
(cd "$web" && zip -q -9 -X "$OLDPWD/$out/vantorra-web.zip" index.html vantorra.js vantorra.wasm vantorra.data vantorra.png)
echo "dist: $out/vantorra-web.zip ($(du -k "$out/vantorra-web.zip" | cut -f1) KiB)"

cmake -S . -B build-dist -DCMAKE_BUILD_TYPE=Release -DVT_TESTS=OFF -DVT_BENCH=OFF >/dev/null
cmake --build build-dist -j "$jobs" >/dev/null
rm -f build-dist/vantorra_*.deb
(cd build-dist && cpack -G DEB >/dev/null)
deb=$(ls build-dist/vantorra_*_amd64.deb 2>/dev/null | head -1 || true)
[ -n "$deb" ] || { echo "make-dist: cpack made no .deb"; exit 1; }
rm -f "$out"/vantorra_*.deb
cp "$deb" "$out/"
echo "dist: $out/$(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"

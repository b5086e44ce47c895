#!/usr/bin/env bash
# The packages players and portals take:
#   OUT/vantorra-web.zip          the browser build, index.html at its root,
#                                 with .gz and .br copies beside each file
#   OUT/vantorra_VERSION_amd64.deb the desktop build (CPack)
# Usage: make-dist.sh WEB_BUILD_DIR NATIVE_BUILD_DIR OUT_DIR
# (from the source tree; both builds made already: make web build)
set -euo pipefail
web=$1
native=$2
out=$3
mkdir -p "$out"
for f in index.html page.js page.css data.js vantorra.js vantorra.wasm vantorra.data vantorra-data-1.data vantorra.png; do
    [ -f "$web/$f" ] || { echo "make-dist: $web/$f is missing (make web)"; exit 1; }
done
# The licence, the notices and the full licence texts of the libraries
# compiled into the page, from their Debian packages' copyright files (the
# browser's SDL2, zlib and libspng are built from those packages' sources).
notes=$(mktemp -d)
trap 'rm -rf "$notes"' EXIT
cp LICENSE NOTICES "$notes/"
for pair in SDL2:libsdl2-dev zlib:zlib1g libspng:libspng-dev stb:libstb-dev nlohmann-json:nlohmann-json3-dev \
            SimpleIni:libsimpleini-dev Emscripten:emscripten; do
    f=/usr/share/doc/${pair#*:}/copyright
    [ -f "$f" ] || { echo "make-dist: $f is missing (install ${pair#*:})"; exit 1; }
    mkdir -p "$notes/licenses/${pair%%:*}"
    cp "$f" "$notes/licenses/${pair%%:*}/copyright"
done
rm -f "$out/vantorra-web.zip"
# The page, its data in parts and the compressed copies beside each file.
(cd "$web" && zip -q -9 -X "$OLDPWD/$out/vantorra-web.zip" index.html page.js page.css data.js vantorra.js \
    vantorra.wasm vantorra.data vantorra-data-*.data vantorra.png \
    $(ls index.html.* page.js.* page.css.* data.js.* vantorra.js.* vantorra.wasm.* vantorra.data.* \
        vantorra-data-*.data.* vantorra.png.* 2>/dev/null | grep -E '\.(gz|br)$'))
(cd "$notes" && zip -q -9 -X -r "$OLDPWD/$out/vantorra-web.zip" LICENSE NOTICES licenses)
echo "dist: $out/vantorra-web.zip ($(du -k "$out/vantorra-web.zip" | cut -f1) KiB)"

# The package takes only the game and its data from the desktop build (stripped).
rm -f "$native"/vantorra_*.deb
(cd "$native" && cpack -G DEB >/dev/null)
deb=$(ls "$native"/vantorra_*_amd64.deb 2>/dev/null | head -1 || true)
[ -n "$deb" ] || { echo "make-dist: cpack made no .deb"; exit 1; }
rm -f "$out"/vantorra_*.deb
cp "$deb" "$out/"
echo "dist: $out/$(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"

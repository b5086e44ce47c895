#!/usr/bin/env bash
# Compressed copies beside every file of the browser build, for servers that
# send a file's .br or .gz to browsers that accept it (see README.md). Only
# files newer than their copies are compressed again.
#   scripts/compress-web.sh WEB_BUILD_DIR
set -euo pipefail
dir=${1:?usage: compress-web.sh WEB_BUILD_DIR}
for tool in gzip brotli; do
    command -v "$tool" >/dev/null || { echo "compress-web: $tool is missing" >&2; exit 1; }
done
cd "$dir"
for f in index.html page.js page.css data.js vantorra.js vantorra.wasm vantorra.data vantorra-data-*.data vantorra.png; do
    [ -f "$f" ] || continue
    [ "$f.gz" -nt "$f" ] || gzip -9 -n -k -f "$f"
    [ "$f.br" -nt "$f" ] || brotli -q 11 -k -f "$f"
done
# Copies of files that are gone go too.
for c in *.gz *.br; do
    [ -e "$c" ] || continue
    [ -f "${c%.*}" ] || rm -f "$c"
done

#!/usr/bin/env bash
# Serves the browser build on 127.0.0.1 and plays it in headless Chromium
# (tests/web/browser.js), then loads it over throttled connections
# (tests/web/load.js). Screenshots and figures go to OUT_DIR.
#   tests/web/browser.sh WEB_BUILD_DIR [OUT_DIR]
# Exits 77 (skipped) when Chromium or puppeteer-core cannot be had.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
web=$(cd "$1" && pwd)
out=${2:-$web/browser-test}
cache="${XDG_CACHE_HOME:-$HOME/.cache}/vantorra"
chromium=${CHROMIUM:-$(command -v chromium || true)}
if [ -z "$chromium" ]; then echo "SKIPPED: no chromium"; exit 77; fi

# puppeteer-core 23 drives Debian's Chromium with Debian's node; it is kept
# beside the other cached tools.
mods="$cache/npm"
if [ ! -d "$mods/node_modules/puppeteer-core" ]; then
    mkdir -p "$mods"
    (cd "$mods" && npm install --no-audit --no-fund --loglevel=error puppeteer-core@23 >/dev/null) || {
        echo "SKIPPED: puppeteer-core could not be installed"; exit 77; }
fi

rm -rf "$out"; mkdir -p "$out"
python3 "$here/serve.py" "$web" --port 0 --quiet >"$out/server" 2>&1 &
server=$!
: >"$out/service.log"
python3 "$here/standin_service.py" test-private-key "$out/service.log" >"$out/service" 2>&1 &
service=$!
trap 'kill $server $service 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -s "$out/server" ] && [ -s "$out/service" ] && break; sleep 0.1; done
url=$(head -1 "$out/server")
service_url=$(head -1 "$out/service")
echo "serving $web at $url"
rc=0
NODE_PATH="$mods/node_modules" CHROMIUM="$chromium" timeout 400 node "$here/browser.js" "$url" "$out" "$service_url" test-private-key || rc=1
# The same page over a phone's connection, from the same plain server.
NODE_PATH="$mods/node_modules" CHROMIUM="$chromium" timeout 400 node "$here/load.js" "$url" "$out" || rc=1
exit $rc

#!/usr/bin/env bash
# The browser build, run headless under node, plays every input script in
# tests/runs/ and must write the same trace, byte for byte, as the desktop
# build: the same steps on every build, from the data as the browser build
# ships it (the staged folder the page's parts are cut from).
#   tests/web/node_runs.sh NATIVE_BINARY WEB_BUILD_DIR SOURCE_DIR
set -euo pipefail
game=$1
web=$(cd "$2" && pwd)
src=$(cd "$3" && pwd)
if ! command -v node >/dev/null; then echo "SKIPPED: no node"; exit 77; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail=0
for script in "$src"/tests/runs/*.txt; do
    name=$(basename "$script" .txt)
    start=$(sed -n '1s/^# room \([A-Za-z0-9_]*\).*/\1/p' "$script")
    steps=$(grep -v '^#' "$script" | awk 'NF { n += $1 } END { print n + 1 }')
    args=(--headless --room "$start" --steps "$steps")
    "$game" "${args[@]}" --inputs "$script" --trace "$work/native.jsonl" \
        --data-dir "$work/native-save" --game-data "$src/data" >"$work/log" 2>&1 || {
        echo "FAIL: $name: the desktop build stopped:"; tail -5 "$work/log"; fail=1; continue; }
    t0=$(date +%s.%N)
    node --no-experimental-fetch "$src/tests/web/node_run.js" "$web" "${args[@]}" \
        --inputs "/host$script" --trace "/host$work/web.jsonl" --data-dir /save \
        --game-data "/host$web/data-web" >"$work/log" 2>&1 || {
        echo "FAIL: $name: the browser build stopped:"; tail -5 "$work/log"; fail=1; continue; }
    t1=$(date +%s.%N)
    if cmp -s "$work/native.jsonl" "$work/web.jsonl"; then
        echo "ok: $name: $steps steps, traces identical (wasm $(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", b - a }') s)"
    else
        echo "FAIL: $name: traces differ; first differing step:"
        cmp "$work/native.jsonl" "$work/web.jsonl" | head -1 || true
        diff <(cut -c1-400 "$work/native.jsonl") <(cut -c1-400 "$work/web.jsonl") | head -4 || true
        fail=1
    fi
done
exit $fail

#!/usr/bin/env bash
# The same seed, room and input script give the same run, step for step: two
# headless runs must write byte-identical traces, and a third with another
# seed must still be a valid run of the same length.
set -u
bin=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script="$src/tests/fixtures/inputs/template_tour.txt"
run() {
    "$bin" --headless --game-data "$src/data" --data-dir "$work/$1" --room level_template \
        --inputs "$script" --steps 400 --seed "$2" --trace "$work/$1.jsonl" >/dev/null 2>&1
}
run a 7 || { echo "FAIL: first run exited with $?"; exit 1; }
run b 7 || { echo "FAIL: second run exited with $?"; exit 1; }
run c 8 || { echo "FAIL: third run exited with $?"; exit 1; }
lines=$(wc -l < "$work/a.jsonl")
[ "$lines" -eq 400 ] || { echo "FAIL: expected 400 trace lines, got $lines"; exit 1; }
cmp -s "$work/a.jsonl" "$work/b.jsonl" || { echo "FAIL: same seed, different traces"; exit 1; }
[ "$(wc -l < "$work/c.jsonl")" -eq 400 ] || { echo "FAIL: other seed broke the run"; exit 1; }
# The script really moves the cook: his x at the end differs from the start.
first=$(head -n 1 "$work/a.jsonl" | grep -o '"player":{"x":[-0-9.e+]*' | head -n 1)
last=$(tail -n 1 "$work/a.jsonl" | grep -o '"player":{"x":[-0-9.e+]*' | head -n 1)
[ "$first" != "$last" ] || { echo "FAIL: the player never moved ($first)"; exit 1; }
echo "identical traces over $lines steps"

#!/usr/bin/env bash
# Headless outputs describe the last step: --dump is the trace's last line
# whether or not a trace is written beside it, and --screenshot shows the
# last step's frame even though earlier steps fill no pixels.
#   tests/headless_outputs.sh GAME_BINARY SOURCE_DIR
set -euo pipefail
game=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

script="$src/tests/runs/butcher.txt"
play() {  # STEPS OUTPUT-OPTIONS...
    local steps=$1
    shift
    "$game" --headless --room butcher_1 --steps "$steps" --inputs "$script" \
        --data-dir "$work/save" --game-data "$src/data" "$@" >/dev/null
}

fail=0
# The player walks through butcher_1 and into butcher_2 in these steps.
for steps in 1 90 400; do
    play "$steps" --trace t.jsonl --dump with_trace.json
    play "$steps" --dump alone.json
    tail -n 1 t.jsonl > last.json
    for d in with_trace alone; do
        if ! cmp -s last.json "$d.json"; then
            echo "FAIL: $steps steps: the dump ($d) is not the trace's last line"
            fail=1
        fi
    done
    if play "$steps" --screenshot "shot_$steps.png"; then :; else
        echo "FAIL: $steps steps: no screenshot"; fail=1
    fi
done
# Each screenshot is the frame of its own last step.
if cmp -s shot_1.png shot_90.png || cmp -s shot_90.png shot_400.png; then
    echo "FAIL: screenshots of different steps are the same picture"
    fail=1
fi
[ "$fail" -eq 0 ] && echo "headless outputs describe the last step"
exit $fail

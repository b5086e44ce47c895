#!/usr/bin/env bash
# Plays every input script in tests/runs/ headless and checks that the game
# goes through the rooms the script names, in order, and ends where it says.
#   tests/full_runs.sh GAME_BINARY SOURCE_DIR
# A script starts with "# room NAME" (entered with --room), names each room
# it passes with a line "# --- NAME ..." and ends with "# expect NAME".
# The scripts are made by tools/levels/plan_runs.py.
set -euo pipefail
game=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A run takes seconds (a minute sanitized); one that crawls because a rule is
# broken fails at this limit instead of holding the suite.
limit=120
[ "${VT_SANITIZED:-0}" = 1 ] && limit=600

shopt -s nullglob
scripts=("$src"/tests/runs/*.txt)
if [ ${#scripts[@]} -eq 0 ]; then echo "FAIL: no scripts in tests/runs"; exit 1; fi

# Plays one script and says ok or FAIL; status 1 on a failure.
play() {
    local script=$1 name start expect steps
    name=$(basename "$script" .txt)
    start=$(sed -n '1s/^# room \([A-Za-z0-9_]*\).*/\1/p' "$script")
    expect=$(sed -n 's/^# expect \([A-Za-z0-9_]*\).*/\1/p' "$script" | tail -1)
    if [ -z "$start" ] || [ -z "$expect" ]; then
        echo "FAIL: $name: needs a first line '# room NAME' and a last line '# expect NAME'"
        return 1
    fi
    steps=$(grep -v '^#' "$script" | awk 'NF { n += $1 } END { print n + 1 }')
    # The rooms the script passes, then its end, each change of room once.
    { sed -n 's/^# --- \([A-Za-z0-9_]*\).*/\1/p' "$script"; echo "$expect"; } | uniq > "$work/$name.want"
    local rc=0
    timeout "$limit" "$game" --headless --room "$start" --steps "$steps" --inputs "$script" \
        --trace "$work/$name.jsonl" --data-dir "$work/save-$name" --game-data "$src/data" \
        >"$work/$name.log" 2>&1 || rc=$?
    if [ "$rc" -eq 124 ]; then
        echo "FAIL: $name: not done after $limit s ($(wc -l < "$work/$name.jsonl") of $steps steps)"; return 1
    elif [ "$rc" -ne 0 ]; then
        echo "FAIL: $name: the game stopped:"; tail -5 "$work/$name.log"; return 1
    fi
    sed -n 's/^{"step":[0-9]*,"room":"\([^"]*\)".*/\1/p' "$work/$name.jsonl" | uniq > "$work/$name.got"
    if ! cmp -s "$work/$name.want" "$work/$name.got"; then
        echo "FAIL: $name: rooms visited differ (want | got):"
        diff -y "$work/$name.want" "$work/$name.got" || true
        tail -1 "$work/$name.jsonl" | cut -c1-300
        return 1
    else
        echo "ok: $name: $(wc -l < "$work/$name.got") rooms, $steps steps, ends in $expect"
    fi
}

# The runs are independent: played side by side, reported in order.
pids=()
for script in "${scripts[@]}"; do
    play "$script" > "$work/$(basename "$script" .txt).out" 2>&1 &
    pids+=($!)
done
fail=0
for i in "${!scripts[@]}"; do
    wait "${pids[$i]}" || fail=1
    cat "$work/$(basename "${scripts[$i]}" .txt).out"
done
exit $fail

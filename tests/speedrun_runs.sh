#!/usr/bin/env bash
# A speedrun made from an input script and checked from its file: the
# tutorial run played headless with the speedrun timer on leaves a personal
# best file that --verify replays to the same time (exit 0); with one input
# changed it finishes at another time (exit 1, the time given). Neither the
# ghost nor the timer changes the run, and --record works headless.
#   tests/speedrun_runs.sh GAME_BINARY SOURCE_DIR
set -u
game=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script="$src/tests/runs/tutorial.txt"
steps=$(grep -v '^#' "$script" | awk 'NF { n += $1 } END { print n + 1 }')
fail() { echo "FAIL: $*"; exit 1; }
# settings DIR TIMER GHOST
settings() {
    mkdir -p "$1"
    printf '[Options]\nFullscreen=0\nSpeedrun Timer=%s\nSpeedrun Ghost=%s\n' "$2" "$3" > "$1/saveDataVT.ini"
}
# play DIR INPUTS TRACE [more options]
play() {
    local dir=$1 inputs=$2 trace=$3
    shift 3
    "$game" --headless --room PP_1 --steps "$steps" --inputs "$inputs" --trace "$trace" \
        --data-dir "$dir" --game-data "$src/data" "$@" >"$work/log" 2>&1 || { tail -5 "$work/log"; fail "the game stopped"; }
}
# verify FILE OUT: the exit code (the Windows build ends its lines in CR LF)
verify() {
    "$game" --verify "$1" --game-data "$src/data" "${@:3}" >"$2.raw" 2>"$work/verify.err"
    local rc=$?
    tr -d '\r' < "$2.raw" > "$2"
    return $rc
}
no_texts() { sed -E 's/"texts":\[(\[[^]]*\],?)*\],?//' "$1"; }

settings "$work/a" 1 1
play "$work/a" "$script" "$work/timer.jsonl" --record "$work/recorded.txt"
best="$work/a/speedrun_tutorial.json"
[ -f "$best" ] || fail "no personal best file after the tutorial run"

# The splits are the clock at each room entry of the run's own trace.
paste -d' ' <(grep -o '"room":"[^"]*"' "$work/timer.jsonl" | sed 's/"room":"\(.*\)"/\1/') \
    <(grep -o '"clock":\[[^]]*\]' "$work/timer.jsonl" | sed 's/"clock":\[\([0-9]*\)[.0-9]*,\([0-9]*\)[.0-9]*,\([0-9]*\)[.0-9]*\]/\1 \2 \3/') |
    awk '$1 != p { if (NR > 1) printf "[\"%s\",%d],", p, ($2 * 60 + $3) * 60 + $4; p = $1 }' | sed 's/,$//' > "$work/entries"
want="\"splits\":[$(cat "$work/entries")]"
[ -s "$work/entries" ] && grep -qF "$want" "$best" ||
    fail "the splits are not the clock at the room entries: want $want"

verify "$best" "$work/v" --lss "$work/t.lss"
rc=$?
[ $rc -eq 0 ] || { cat "$work/v" "$work/verify.err"; fail "--verify of an untouched run exited $rc"; }
grep -q '^route: Tutorial (tutorial)$' "$work/v" || fail "no route line"
grep -q '^result: match$' "$work/v" || fail "no match line"
recorded=$(sed -n 's/^recorded time: //p' "$work/v")
grep -q "^replayed time: $recorded\$" "$work/v" || fail "replayed time differs: $(cat "$work/v")"
[ "$(grep -c '<SplitTime name="Personal Best">' "$work/t.lss")" -eq 5 ] || fail "the splits file has not five splits"

# One input changed: the cook waits 20 steps less before he starts.
sed 's/"journal":"# recorded input\\n40 -/"journal":"# recorded input\\n20 -/' "$best" > "$work/changed.json"
cmp -s "$best" "$work/changed.json" && fail "the input change did not apply"
verify "$work/changed.json" "$work/v2"
rc=$?
[ $rc -eq 1 ] || { cat "$work/v2"; fail "--verify of a changed run exited $rc"; }
grep -q '^result: no match$' "$work/v2" || fail "no 'no match' line"
changed=$(sed -n 's/^replayed time: \([0-9:.]*\) .*/\1/p' "$work/v2")
[ -n "$changed" ] && [ "$changed" != "${recorded%% *}" ] || fail "the changed run's time is not given: $(cat "$work/v2")"

# Made by another build: it says so, and a matching run still matches.
sed 's/"build":"[^"]*"/"build":"0.0.1 elsewhere"/' "$best" > "$work/other.json"
verify "$work/other.json" "$work/v3" || fail "--verify of another build's run exited $?"
grep -q '^build: made by 0.0.1 elsewhere; this is ' "$work/v3" || fail "the build is not named: $(cat "$work/v3")"

# Not a run file, or one that would replay for longer than a day: a clear
# error, exit 2.
echo '{"format":1}' > "$work/bad.json"
sed 's/"journal_steps":[0-9]*/"journal_steps":999999999999/' "$best" > "$work/long.json"
for bad in bad long; do
    verify "$work/$bad.json" "$work/v4"
    [ $? -eq 2 ] || fail "--verify of $bad.json did not exit 2"
    grep -q 'is not a run file' "$work/verify.err" || fail "no message for $bad.json"
done

# The second run races the ghost of the first; without the ghost the trace
# is the same, byte for byte.
play "$work/a" "$script" "$work/ghost.jsonl"
settings "$work/b" 1 0
cp "$best" "$work/b/"
play "$work/b" "$script" "$work/noghost.jsonl"
cmp -s "$work/ghost.jsonl" "$work/noghost.jsonl" || fail "the ghost changed the run"

# With the timer off nothing is recorded, and the run is the one with the
# timer on but for what the overlay writes.
settings "$work/c" 0 1
play "$work/c" "$script" "$work/off.jsonl"
ls "$work/c" | grep -q speedrun && fail "a speedrun file was written with the timer off"
cmp -s <(no_texts "$work/timer.jsonl") <(no_texts "$work/off.jsonl") || fail "the timer changed the run"

# --record headless: the recorded journal plays the same run again.
settings "$work/d" 0 1
play "$work/d" "$work/recorded.txt" "$work/replayed.jsonl"
cmp -s "$work/off.jsonl" "$work/replayed.jsonl" || fail "the journal recorded headless plays another run"

echo "ok: verified $recorded, a changed input gave $changed, ghost and timer leave the run as it was"

#!/usr/bin/env bash
# Windowed benchmark: the game in a real window on a virtual X display with
# SDL's software renderer, beside a trivial SDL2 program (500 rectangles and
# 300 textured quads a frame, 60 a second) run in the same job, so that the
# figures are ratios on the same machine. Plays every full-run script of
# tests/runs/ and reports per room: frame work time median, 99th percentile
# and longest, frames over 16.7 ms, the longest gap between two presented
# frames (what a player sees as a hitch), resident size at entry and exit,
# and CPU per frame; and three new games from the disclaimer through the
# title and its start into PP_1, with the time from launch to the first
# presented frame.
#
# It reports figures and fails only when the game does not run: a shared
# machine's timing noise is no fault. Runs when CI is set or with
# VT_WINDOW_BENCH=1 (about five minutes: the runs play in real time).
#   tests/window_bench.sh GAME_BINARY SOURCE_DIR
set -uo pipefail
game=${1:?usage: window_bench.sh GAME_BINARY SOURCE_DIR}
src=${2:?usage: window_bench.sh GAME_BINARY SOURCE_DIR}
trivial=$(dirname "$game")/vantorra_trivial_window

if [ -z "${CI:-}" ] && [ "${VT_WINDOW_BENCH:-}" != 1 ]; then
    echo "windowed benchmark skipped: set VT_WINDOW_BENCH=1 (or CI) to run it"
    exit 77
fi
if [ -n "${VT_SANITIZED:-}" ]; then
    echo "windowed benchmark skipped: timings of a sanitizer build say nothing"
    exit 77
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "windowed benchmark skipped: xvfb-run is not installed"
    exit 77
fi
if [ ! -x "$trivial" ]; then
    echo "windowed benchmark skipped: no trivial program beside the game ($trivial)"
    exit 77
fi

# Under a display of its own from here on.
if [ -z "${VT_BENCH_INSIDE:-}" ]; then
    VT_BENCH_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x720x24" bash "$0" "$game" "$src"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=x11
# No sound card here: OpenAL mixes into nothing, so music is still decoded
# and mixed as in play.
export ALSOFT_DRIVERS=null
unset SDL_AUDIODRIVER

now_ms() { date +%s%3N; }

# Median, 99th percentile and longest of column 1 of stdin.
spread() {
    sort -n | awk '{ v[NR] = $1 } END {
        if (NR == 0) { print "0 0 0"; exit }
        m = int((NR + 1) / 2); p = int(NR * 0.99 + 0.999); if (p > NR) p = NR
        printf "%.2f %.2f %.2f\n", v[m], v[p], v[NR] }'
}

# A log's steady figures: median/p99/max work, CPU ms per frame, peak RSS,
# frames over 16.7 ms, frames, the longest gap between presented frames and
# the gaps over 20 ms.
summary() {
    local log=$1
    local s
    s=$(grep -v '^#' "$log" | awk '{ print $3 }' | spread)
    grep -v '^#' "$log" | awk -v s="$s" '
        NR == 1 { c0 = $4 } { c1 = $4; if ($5 > peak) peak = $5; n++; over += ($3 > 16.7) }
        $6 >= 0 { if (last != "") { g = $6 - last; if (g > gap) gap = g; late += (g > 20) } last = $6 }
        END { cpu = n > 1 ? (c1 - c0) / (n - 1) : 0
              printf "%s %.3f %.1f %d %d %.2f %d\n", s, cpu, peak / 1024, over, n, gap, late }'
}

fail=0
echo "== trivial SDL2 program, 600 frames"
"$trivial" 600 "$work/trivial.log" || { echo "FAIL: the trivial program did not run"; exit 1; }
read -r t_med t_p99 t_max t_cpu t_rss t_over t_n _ _ < <(summary "$work/trivial.log")
echo "frame work median $t_med ms, p99 $t_p99 ms, longest $t_max ms, over 16.7 ms: $t_over;" \
     "CPU $t_cpu ms a frame; peak resident $t_rss MiB"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

# Per room of a run: the frame log joined with the rooms of the same steps.
per_room() {  # LOG ROOMS
    grep -v '^#' "$1" > "$work/steps"
    paste -d ' ' "$2" "$work/steps" |
        awk '{ if ($1 != prev) { seg++; prev = $1 } print seg, $0 }' > "$work/segs"
    printf '%-18s %6s %7s %7s %7s %5s %7s %9s %9s %7s %6s\n' room frames median p99 longest over \
        gap "rss-in" "rss-out" "cpu/fr" "x-triv"
    for seg in $(cut -d ' ' -f 1 "$work/segs" | uniq); do
        awk -v s="$seg" '$1 == s' "$work/segs" > "$work/seg"
        read -r med p99 mx < <(awk '{ print $5 }' "$work/seg" | spread)
        # A room's gaps start from the last frame presented before it.
        awk -v med="$med" -v p99="$p99" -v mx="$mx" -v tc="$t_cpu" -v s="$seg" '
            $1 == s - 1 && $8 >= 0 { last = $8 }
            $1 != s { next }
            n == 0 { room = $2; c0 = $6; r0 = $7 } { n++; over += ($5 > 16.7); c1 = $6; r1 = $7 }
            $8 >= 0 { if (last != "" && $8 - last > gap) gap = $8 - last; last = $8 }
            END {
                cpu = n > 1 ? (c1 - c0) / (n - 1) : 0
                x = tc > 0 ? sprintf("%.2f", cpu / tc) : "-"
                printf "%-18s %6d %7.2f %7.2f %7.2f %5d %7.2f %8.1fM %8.1fM %7.3f %6s\n", room, n, med, p99, mx,
                       over, gap, r0 / 1024, r1 / 1024, cpu, x }' "$work/segs"
    done
}

# A new game: the disclaimer, on to the title, its menu, and its start
# choice through the curtain and the scroll into PP_1, then a few seconds
# there.
printf '90 -\n2 jump\n150 -\n2 jump\n60 -\n2 jump\n300 -\n' > "$work/title.txt"
title_steps=606
"$game" --headless --steps "$title_steps" --inputs "$work/title.txt" --trace "$work/trace.jsonl" \
    --data-dir "$work/save-h-title" --game-data "$src/data" >/dev/null 2>&1 || {
    echo "FAIL: the headless run from the start stopped"; exit 1; }
sed -n 's/^{"step":[0-9]*,"room":"\([^"]*\)".*/\1/p' "$work/trace.jsonl" > "$work/title.rooms"
echo "== a new game from the start into PP_1, $title_steps steps"
for i in 1 2 3; do
    rm -rf "$work/save-title"
    t0=$(now_ms)
    VANTORRA_FRAME_LOG="$work/title.log" timeout 120 "$game" --software --steps "$title_steps" \
        --replay "$work/title.txt" --data-dir "$work/save-title" --game-data "$src/data" \
        >/dev/null 2>&1 || { echo "FAIL: the game did not run from the start"; fail=1; break; }
    first=$(awk -v t0="$t0" '/^# opened_unix_ms/ { o = $3 } !/^#/ && !done { printf "%.0f", o + $2 + $3 - t0; done = 1 }' "$work/title.log")
    read -r g_med g_p99 g_max g_cpu g_rss g_over g_n g_gap g_late < <(summary "$work/title.log")
    echo "start $i: first frame after $first ms; frame work median $g_med ms, p99 $g_p99 ms," \
         "longest $g_max ms, over 16.7 ms: $g_over; longest gap between presented frames $g_gap ms," \
         "gaps over 20 ms: $g_late; CPU $g_cpu ms a frame" \
         "($(ratio "$g_cpu" "$t_cpu") x trivial); peak resident $g_rss MiB ($(ratio "$g_rss" "$t_rss") x trivial)"
done
[ -s "$work/title.log" ] && per_room "$work/title.log" "$work/title.rooms"

shopt -s nullglob
for script in "$src"/tests/runs/*.txt; do
    name=$(basename "$script" .txt)
    start=$(sed -n '1s/^# room \([A-Za-z0-9_]*\).*/\1/p' "$script")
    steps=$(grep -v '^#' "$script" | awk 'NF { n += $1 } END { print n + 1 }')
    echo "== full run '$name' from $start, $steps steps"
    # The room of every step, from the same script played headless.
    "$game" --headless --room "$start" --steps "$steps" --inputs "$script" --trace "$work/trace.jsonl" \
        --data-dir "$work/save-h-$name" --game-data "$src/data" >/dev/null 2>&1 || {
        echo "FAIL: $name: the headless run stopped"; fail=1; continue; }
    sed -n 's/^{"step":[0-9]*,"room":"\([^"]*\)".*/\1/p' "$work/trace.jsonl" > "$work/rooms"
    VANTORRA_FRAME_LOG="$work/$name.log" timeout 900 "$game" --software --room "$start" \
        --steps "$steps" --replay "$script" --data-dir "$work/save-w-$name" \
        --game-data "$src/data" >/dev/null 2>&1 || {
        echo "FAIL: $name: the windowed run stopped"; fail=1; continue; }
    per_room "$work/$name.log" "$work/rooms"
    read -r g_med g_p99 g_max g_cpu g_rss g_over g_n g_gap g_late < <(summary "$work/$name.log")
    echo "whole run: $g_n frames, median $g_med ms, p99 $g_p99 ms, longest $g_max ms," \
         "over 16.7 ms: $g_over; longest gap between presented frames $g_gap ms, gaps over 20 ms: $g_late;" \
         "CPU $g_cpu ms a frame ($(ratio "$g_cpu" "$t_cpu") x trivial);" \
         "peak resident $g_rss MiB ($(ratio "$g_rss" "$t_rss") x trivial)"
done
exit $fail

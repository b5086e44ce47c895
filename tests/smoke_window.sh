#!/usr/bin/env bash
# Windowed smoke test: the game opens a real window on a virtual X display,
# runs two seconds of steps and takes a screenshot of its canvas, which must
# show a picture. Run once with the renderer the game picks for itself and
# once with the software renderer.
#
# usage: smoke_window.sh GAME_BINARY [SOURCE_DIR]
# SMOKE_VIDEODRIVER names SDL's video driver (x11 unless given).
set -u

bin=${1:?usage: smoke_window.sh GAME_BINARY [SOURCE_DIR]}
src=${2:-}

# 77: ctest reports the test as skipped, not passed.
for tool in xvfb-run xauth; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed (Debian packages xvfb, xauth): windowed smoke test not run"
        exit 77
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

game_data=()
[ -n "$src" ] && [ -d "$src/data" ] && game_data=(--game-data "$src/data")

fail() {
    echo "FAIL ($1): $2"
    exit 1
}

run() {
    local label=$1
    shift
    rm -f out.png
    # The settings go to a scratch folder, never to the user's own; the
    # dummy audio driver keeps a machine without sound from mattering.
    local out rc
    out=$(SDL_VIDEODRIVER=${SMOKE_VIDEODRIVER:-x11} SDL_AUDIODRIVER=dummy timeout 120 \
        xvfb-run -a -s "-screen 0 1280x720x24" \
        "$bin" --room level_template --steps 120 --screenshot out.png --data-dir "$work/settings" \
        "${game_data[@]}" "$@" 2>&1)
    rc=$?
    echo "[$label] $out"
    [ "$rc" -eq 0 ] || fail "$label" "the game exited with status $rc"
    [ -s out.png ] || fail "$label" "no screenshot written"

    # A PNG of the canvas size: the signature, then IHDR width and height.
    local head
    head=$(od -An -tx1 -N24 out.png | tr -d ' \n')
    [ "${head:0:16}" = "89504e470d0a1a0a" ] || fail "$label" "the screenshot is not a PNG"
    [ "${head:32:16}" = "000003c00000021c" ] || fail "$label" "the screenshot is not 960x540"

    local n
    # (Windows builds end their lines with CR LF.)
    n=$(tr -d '\r' <<<"$out" | sed -n 's/^screenshot: \([0-9][0-9]*\) non-black pixels$/\1/p' | tail -n 1)
    [ -n "$n" ] || fail "$label" "no pixel count reported"
    [ "$n" -gt 1000 ] || fail "$label" "the screenshot is blank ($n non-black pixels)"
}

run default
run software --software
echo "windowed smoke test passed"

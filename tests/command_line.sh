#!/usr/bin/env bash
# Bad command lines and unusable files get a message naming what is wrong and
# a failing status (2 for options), never a silent default, a hang or a
# success; problems the game can play on through are warnings.
#   tests/command_line.sh GAME_BINARY SOURCE_DIR
set -u
game=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
data=(--game-data "$src/data" --data-dir "$work/save")

# expect STATUS TEXT COMMAND...: the run ends with STATUS and says TEXT.
expect() {
    local want=$1 text=$2
    shift 2
    local out rc
    out=$(timeout 60 "$@" 2>&1)
    rc=$?
    if [ "$rc" -ne "$want" ] || ! grep -qF -- "$text" <<<"$out"; then
        echo "FAIL: $* -> status $rc (want $want), said: $out (want '$text')"
        fail=1
    fi
}

h=("$game" --headless "${data[@]}")
expect 2 "--scale takes a whole number from 1 to 16, not '0'" "${h[@]}" --scale 0
expect 2 "not '-2'" "${h[@]}" --scale -2
expect 2 "not 'abc'" "${h[@]}" --scale abc
expect 2 "--steps takes a whole number from 0 to 1000000000000, not '-1'" "${h[@]}" --steps -1
expect 2 "not '99999999999999999999'" "${h[@]}" --steps 99999999999999999999
expect 2 "not 'abc'" "${h[@]}" --steps abc
expect 2 "not '1e3'" "${h[@]}" --steps 1e3
expect 2 "--seed takes a whole number" "${h[@]}" --seed x --steps 1
expect 2 "--door Q: room 'PP_2' has no door Q" "${h[@]}" --room PP_2 --door Q --steps 1
# A mistyped room is named with the rooms there are, before any window opens.
expect 2 "no room named 'PP_9'; the rooms are: afterdemo_playground, butcher_1, butcher_2," "${h[@]}" --room PP_9
expect 2 "butcher_9, butcher_10, butcher_11" \
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$game" "${data[@]}" --room PP_9
expect 0 "" "${h[@]}" --room PP_2 --door B --steps 2 --seed 18446744073709551615

# A modder's door to nowhere is named and stays shut; the game plays on.
cat > "$work/mod.tmj" <<'MAP'
{"type": "map", "orientation": "orthogonal", "width": 8, "height": 4, "tilewidth": 32, "tileheight": 32,
 "properties": [{"name": "name", "type": "string", "value": "mod_room"}],
 "layers": [{"type": "objectgroup", "name": "Instances", "objects": [
   {"id": 7, "type": "door", "x": 64, "y": 0,
    "properties": [{"name": "targetRoom", "type": "string", "value": "Nowhere"}]}]}]}
MAP
expect 0 "mod.tmj: door 7 leads to 'Nowhere', which does not exist; it stays shut" \
    "${h[@]}" --map "$work/mod.tmj" --room mod_room --steps 2

# A picture of the game's own claiming more than a picture may be is named,
# drawn as the stand-in, and the game plays on.
cp -r "$src/data" "$work/data"
printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x4e\x20\0\0\0\x14\x08\x06\0\0\0\0\0\0\0' \
    > "$work/data/sprites/chars/player/spr_player_idle.png"
expect 0 "sprite 'spr_player_idle' (sprites/chars/player/spr_player_idle.png)" \
    "$game" --headless --game-data "$work/data" --data-dir "$work/save" --room PP_2 --steps 30
expect 0 "the picture is 20000x20; a picture may be at most 16384 pixels a side" \
    "$game" --headless --game-data "$work/data" --data-dir "$work/save" --room PP_2 --steps 30
rm -rf "$work/data"

# What follows names devices, pipes and folders of this machine; the Windows
# build, run here through its Wine wrapper, has none of them.
case "$game" in
    *-wine) [ $fail -ne 0 ] && exit 1
            # 77: ctest reports the test as skipped; half of it did not run.
            echo "every bad option was named and refused; the file checks were skipped"
            exit 77 ;;
esac

# Endless or blocking files are refused by kind, not read until memory runs out.
mkfifo "$work/fifo"
expect 1 "input script '/dev/zero' is not a regular file" "${h[@]}" --inputs /dev/zero --steps 1
expect 1 "/dev/zero: is not a regular file" "${h[@]}" --map /dev/zero --steps 1
expect 1 "$work/fifo: is not a regular file" "${h[@]}" --map "$work/fifo" --steps 1
expect 1 "input script '$work/fifo' is not a regular file" "${h[@]}" --inputs "$work/fifo" --steps 1

# Played on, but told: nothing will be saved; the screenshot could not be written.
expect 0 "cannot create the data folder '/proc/vantorra/save'; nothing will be saved" \
    "$game" --headless --game-data "$src/data" --data-dir /proc/vantorra/save --steps 1
if [ "$(id -u)" -ne 0 ]; then  # permissions do not stop root
    mkdir -p "$work/locked" && chmod 555 "$work/locked"
    expect 0 "cannot write to the data folder '$work/locked'; nothing will be saved" \
        "$game" --headless --game-data "$src/data" --data-dir "$work/locked" --steps 1
fi
expect 1 "cannot write the screenshot to '/proc/vantorra.png'" "${h[@]}" --steps 1 --screenshot /proc/vantorra.png
# A trace or dump that cannot be written is a failed run, not a silent success.
mkdir -p "$work/folder"
expect 1 "cannot write the dump to '$work/folder'" "${h[@]}" --steps 2 --dump "$work/folder"
expect 1 "cannot write trace '$work/folder'" "${h[@]}" --steps 2 --trace "$work/folder"
if [ -w /dev/full ]; then
    expect 1 "the trace '/dev/full' could not be written whole" "${h[@]}" --steps 200 --trace /dev/full
    expect 1 "cannot write the dump to '/dev/full'" "${h[@]}" --steps 2 --dump /dev/full
fi
# With no usable home the game says it will save nothing, and saves nothing
# where it stands.
expect 0 "no folder to keep settings in" env -C "$work" HOME= XDG_DATA_HOME= "$(realpath "$game")" --headless \
    --game-data "$(realpath "$src/data")" --steps 30
[ -e "$work/saveDataVT.ini" ] && { echo "FAIL: settings written to the current folder"; fail=1; }

# A windowed run with no display opens nothing and says so.
expect 1 "could not open the window (try --headless)" \
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$game" "${data[@]}" --steps 1

[ $fail -eq 0 ] && echo "every bad command line was named and refused"
exit $fail

#!/usr/bin/env bash
# The checker names every fault of a map or a mod with its file, its place
# and what is wrong, and exits 0 only when there is none: a table of
# fixtures with one fault each, one with five, the shipped data and the
# template mod.
#   tests/check_faults.sh GAME_BINARY SOURCE_DIR
set -uo pipefail
game=$1
src=$2
command -v python3 >/dev/null || { echo "SKIPPED: no python3 to write the fixtures"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
base=$src/tests/fixtures/check/room.tmj
fail=0

# A copy of the base room with one change: `edit` is Python acting on the
# map `m`, its objects `o` (by id) and the helper prop(obj, name, type, value).
mutate() {
    python3 - "$base" "$1" "$2" <<'PY'
import json, sys
m = json.load(open(sys.argv[1]))
o = {ob["id"]: ob for ob in m["layers"][0]["objects"]}
def prop(ob, name, type_, value):
    ob.setdefault("properties", [])
    ob["properties"] = [p for p in ob["properties"] if p["name"] != name] + [{"name": name, "type": type_, "value": value}]
exec(sys.argv[3])
open(sys.argv[2], "w").write(json.dumps(m))
PY
}

# A mod folder: a manifest entry `entry` (JSON) under `section`, and a
# 64x64 picture and a sound that is not one.
make_mod() {
    local dir=$1 section=$2 entry=$3
    mkdir -p "$dir/manifest" "$dir/sprites" "$dir/sounds"
    python3 - "$dir/sprites/spr_modthing.png" <<'PY'
import struct, sys, zlib
w = h = 64
def chunk(t, d): return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
raw = b"".join(b"\0" + b"\xff\x00\x00\xff" * w for _ in range(h))
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                              + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
PY
    echo "not a sound at all" > "$dir/sounds/sfx_modthing.ogg"
    printf '{"%s": {%s}}\n' "$section" "$entry" > "$dir/manifest/zz_mod.json"
}

# expect NAME WANT_RC WANT_TEXT ARGS...: the checker's exit code and a line of its output.
expect() {
    local name=$1 want_rc=$2 want=$3
    shift 3
    "$game" --check "$@" --game-data "$src/data" >"$work/out.txt" 2>&1
    local rc=$?
    if [ "$rc" -ne "$want_rc" ] || ! grep -qF -- "$want" "$work/out.txt"; then
        echo "FAIL: $name: wanted exit $want_rc and '$want', got exit $rc:"; cat "$work/out.txt"; fail=1
    fi
}

# name | edit of the base room | what the checker must say
while IFS='|' read -r name edit want; do
    [ -z "$name" ] && continue
    mutate "$work/$name.tmj" "$edit"
    expect "$name" 1 "$want" "$work/$name.tmj"
    # Each fixture holds its one fault only.
    n=$(grep -c . "$work/out.txt")
    [ "$n" -eq 2 ] || { echo "FAIL: $name: wanted one fault, got:"; cat "$work/out.txt"; fail=1; }
done <<'CASES'
unknown_kind|o[1]["type"] = "wal"|unknown_kind.tmj: object 1 (wal): unknown kind 'wal'
code_only_kind|o[1]["type"] = "camera"|object 1 (camera): kind 'camera' is made by the game itself
no_kind|o[1]["type"] = ""|object 1 (no kind): has no kind
wrong_type|prop(o[4], "frankposx", "string", "far")|object 4 (frankposchange): 'frankposx' must be a number, not 'far'
not_whole|prop(o[3], "text_width", "int", 1)|object 3 (door): door has no setting 'text_width'
flag_type|prop(o[4], "removefrank", "int", 7)|'removefrank' must be true or false (or 0 or 1), not 7
missing_room|prop(o[3], "targetRoom", "string", "PP_9")|object 3 (door): 'targetRoom' names room 'PP_9', which does not exist
no_marker|prop(o[3], "targetRoom", "string", "check_1"); prop(o[3], "targetDoor", "string", "D")|object 3 (door): sends the player to door D of 'check_1', which has no doorD marker
bad_letter|prop(o[3], "targetDoor", "string", "E")|'targetDoor' must be a door letter (A, B, C, D or F), not 'E'
missing_sprite|prop(o[5], "debrisspr", "string", "spr_nope")|object 5 (secretdestroyable): 'debrisspr' names sprite 'spr_nope', which is not in the asset manifest
map_rule|prop(m, "clock", "string", "sometimes")|map: 'clock' must be one of none, start, stop, glitch, not 'sometimes'
map_track|prop(m, "music", "string", "mus_nope")|map: 'music' names music track 'mus_nope', which is not
limit|m["width"] = 3000|the map is too large (96000 x 544 pixels
bad_tiles|m["layers"].append({"id": 9, "name": "Tiles_1", "type": "tilelayer", "width": 30, "height": 17, "x": 0, "y": 0, "visible": True, "opacity": 1, "data": [0] * 99})|layer 'Tiles_1': tile data has 99 cells, expected 510
CASES

# Faults of a mod's folder: its manifest, its pictures, its sounds.
make_mod "$work/mod_box" sprites '"spr_modthing": {"file": "sprites/spr_modthing.png", "width": 64, "height": 64, "frames": 4}'
expect picture_box 1 "sprite 'spr_modthing' (sprites/spr_modthing.png) in $work/mod_box/manifest/zz_mod.json: the image is 64x64 but 4 frames of 64x64 need 256x64" "$work/mod_box"
make_mod "$work/mod_bbox" sprites '"spr_modthing": {"file": "sprites/spr_modthing.png", "width": 64, "height": 64, "bbox": [0, 0, 70, 10]}'
expect bbox 1 "bbox [0, 0, 70, 10] is outside the 64x64 frame" "$work/mod_bbox"
make_mod "$work/mod_sound" sounds '"sfx_modthing": {"file": "sounds/sfx_modthing.ogg"}'
expect sound 1 "sound 'sfx_modthing' (sounds/sfx_modthing.ogg): does not decode as WAV or Ogg Vorbis" "$work/mod_sound"
make_mod "$work/mod_json" sprites '"spr_modthing": '
expect manifest_json 1 "zz_mod.json: not valid JSON" "$work/mod_json"

# Five faults at once, in a mod: each is named, and so is their number.
make_mod "$work/mod_five" sprites '"spr_modthing": {"file": "sprites/spr_modthing.png", "width": 64, "height": 64, "frames": 4}'
mkdir -p "$work/mod_five/rooms"
mutate "$work/mod_five/rooms/check_1.tmj" '
o[1]["type"] = "wal"
prop(o[4], "frankposx", "string", "far")
prop(o[3], "targetRoom", "string", "check_1")
prop(o[3], "targetDoor", "string", "D")
prop(o[5], "debrisspr", "string", "spr_nope")'
"$game" --check "$work/mod_five" --game-data "$src/data" >"$work/five.txt" 2>&1
rc=$?
for want in "unknown kind 'wal'" "'frankposx' must be a number" "which has no doorD marker" \
            "names sprite 'spr_nope', which is not in the asset manifest" "4 frames of 64x64 need 256x64" "5 faults"; do
    grep -qF -- "$want" "$work/five.txt" || { echo "FAIL: five faults: '$want' not named"; fail=1; }
done
[ $rc -eq 1 ] || { echo "FAIL: five faults: exit $rc"; fail=1; }
[ $fail -eq 0 ] || cat "$work/five.txt"

# What the game ships, and the template mod, pass.
expect shipped 0 "no faults: "
expect shipped_folder 0 "no faults" "$src/data"
expect template 0 "no faults: 1 room" "$src/docs/mod-template"
expect missing 1 "$work/nothing: not found" "$work/nothing"

[ $fail -eq 0 ] && echo "the checker names every fault"
exit $fail

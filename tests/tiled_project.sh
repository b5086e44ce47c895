#!/usr/bin/env bash
# The Tiled project knows every kind and setting the game reads (its
# generator's --check), Tiled opens it, and a map whose objects Tiled gives
# the project's defaults loads and passes the game's checker.
#   tests/tiled_project.sh GAME_BINARY SOURCE_DIR
set -uo pipefail
game=$1
src=$2
command -v python3 >/dev/null || { echo "SKIPPED: no python3"; exit 77; }
python3 "$src/tools/maps/tiled_project.py" "$game" --check || exit 1

command -v tiled >/dev/null 2>&1 || {
    echo "SKIP: the Tiled editor is not installed (Debian package 'tiled'); only the project's contents were checked"
    exit 77
}
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

# A room whose objects name only their kind, beside a copy of the project.
python3 - "$src/tests/fixtures/check/room.tmj" "$work/plain.tmj" <<'PY'
import json, sys
m = json.load(open(sys.argv[1]))
for o in m["layers"][0]["objects"]:
    if o["type"] != "door":
        o.pop("properties", None)
json.dump(m, open(sys.argv[2], "w"))
PY
cp "$src/data/vantorra.tiled-project" "$src/data/vantorra-objecttypes.json" "$work/"
# Tiled reopens its last session, and the session names the project; a
# script writes the room out with every property the project's types give
# its objects.
mkdir -p "$work/cfg/mapeditor.org" "$work/home" "$work/run" "$work/extensions"
chmod 700 "$work/run"
printf '[Project]\nLastSession=%s/last.tiled-session\n' "$work" >"$work/cfg/mapeditor.org/tiled.conf"
printf '{"project": "%s/vantorra.tiled-project"}\n' "$work" >"$work/last.tiled-session"
cat >"$work/extensions/resolve.js" <<JS
var map = tiled.open("$work/plain.tmj");
for (var i = 0; i < map.layerCount; ++i) {
    var layer = map.layerAt(i);
    if (!layer.isObjectLayer) continue;
    for (var j = 0; j < layer.objects.length; ++j)
        layer.objects[j].setProperties(layer.objects[j].resolvedProperties());
}
tiled.mapFormat("json").write(map, "$work/saved.tmj");
JS
# Tiled 1.8 runs the scripts of its own extensions folder at start.
mkdir -p "$work/cfg/tiled"
cp -r "$work/extensions" "$work/cfg/tiled/"
HOME=$work/home XDG_CONFIG_HOME=$work/cfg XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=offscreen \
    tiled >"$work/tiled.log" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
    [ -s "$work/saved.tmj" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
[ -s "$work/saved.tmj" ] || { echo "FAIL: Tiled did not open the project and save the room:"; cat "$work/tiled.log"; exit 1; }
sleep 0.5
kill "$pid" 2>/dev/null
pid=

fail=0
python3 - "$work/saved.tmj" <<'PY' || fail=1
import json, sys
m = json.load(open(sys.argv[1]))
props = {o["type"]: {p["name"]: p["value"] for p in o.get("properties", [])} for o in m["layers"][0]["objects"]}
want = [("door", "targetDoor", "A"), ("door", "sprite_index", "spr_door"), ("door", "image_speed", 0),
        ("frankposchange", "removefrank", False), ("secretdestroyable", "debrisspr", "spr_destroyabledebris"),
        ("doorA", "visible", False)]
for kind, name, value in want:
    got = props.get(kind, {}).get(name, "(missing)")
    if got != value:
        print("FAIL: Tiled gave %s '%s' the value %r, not the project's %r" % (kind, name, got, value))
        sys.exit(1)
PY
"$game" --check "$work/saved.tmj" --game-data "$src/data" >"$work/check.txt" 2>&1 ||
    { echo "FAIL: the room saved from the project does not pass the checker:"; cat "$work/check.txt"; fail=1; }
"$game" --headless --map "$work/saved.tmj" --room check_1 --steps 30 --data-dir "$work/save" \
    --game-data "$src/data" >"$work/game.log" 2>&1 ||
    { echo "FAIL: the game cannot play the room saved from the project:"; cat "$work/game.log"; fail=1; }
if grep -q "has no setting" "$work/game.log"; then
    echo "FAIL: the game refused a setting Tiled wrote from the project:"; cat "$work/game.log"; fail=1
fi
[ $fail -eq 0 ] && echo "Tiled opens the project, and a room saved with its defaults plays"
exit $fail

#!/usr/bin/env bash
# The map generators reproduce the shipped rooms byte for byte, and a map
# written again keeps its objects' ids (the game remembers broken blocks,
# killed enemies and collected items by id).
#   tests/level_generators.sh GAME_BINARY SOURCE_DIR
set -u
src=$2
command -v python3 >/dev/null || { echo "SKIPPED: no python3"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

for gen in tools/maps/make_rooms.py tools/levels/build_levels.py; do
    python3 "$src/$gen" "$work/rooms" --ids-from "$src/data/rooms" >/dev/null || { echo "FAIL: $gen stopped"; fail=1; }
done
for f in "$src"/data/rooms/*.tmj; do
    name=$(basename "$f")
    if [ ! -e "$work/rooms/$name" ]; then
        echo "FAIL: no generator writes $name"; fail=1
    elif ! cmp -s "$f" "$work/rooms/$name"; then
        echo "FAIL: $name differs from what the generators write:"
        diff "$f" "$work/rooms/$name" | head -20; fail=1
    fi
done

# An object put in front of the others, one taken out, one moved: the rest
# keep their ids, the new one takes one never given out before.
python3 - "$src/tools/maps" <<'PY' || fail=1
import sys
sys.path.insert(0, sys.argv[1])
from make_rooms import keep_ids

def obj(kind, x, oid=0):
    return {"id": oid, "name": "", "type": kind, "x": x, "y": 0, "width": 0, "height": 0}

old = {"nextobjectid": 9, "nextlayerid": 3, "layers": [
    {"id": 1, "name": "Tiles_1"},
    {"id": 2, "name": "Instances", "objects": [
        obj("forknight", 10, 3), obj("collect", 20, 4), obj("collect", 30, 5), obj("door", 40, 6)]}]}
new = {"layers": [
    {"id": 1, "name": "Tiles_1"},
    {"id": 2, "name": "Decor"},
    {"id": 3, "name": "Instances", "objects": [
        obj("cheeseslime", 5), obj("forknight", 12), obj("collect", 30), obj("door", 40)]}]}
keep_ids(new, old)
ids = [o["id"] for o in new["layers"][2]["objects"]]
layers = [l["id"] for l in new["layers"]]
want = ([9, 3, 5, 6], 10, [1, 3, 2], 4)
got = (ids, new["nextobjectid"], layers, new["nextlayerid"])
if got != want:
    print("FAIL: ids after an insertion:", got, "want", want)
    sys.exit(1)
PY

[ $fail -eq 0 ] && echo "the generators write the shipped rooms; ids stay put"
exit $fail

#!/usr/bin/env bash
# Every shipped room opens in the Tiled editor and in the game: Tiled's own
# command-line export reads each map (and writes it back as JSON), and the
# game loads the map and runs a step in it.
#   tests/tiled_export.sh GAME_BINARY SOURCE_DIR
set -euo pipefail
game=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail=0
have_tiled=0
command -v tiled >/dev/null 2>&1 && have_tiled=1
if [ $have_tiled -eq 1 ]; then
    export QT_QPA_PLATFORM=offscreen
    for map in "$src"/data/rooms/*.tmj; do
        name=$(basename "$map" .tmj)
        # Tiled writes relative paths against the output file, so export
        # next to the rooms and move the result away.
        out="$src/data/rooms/.export-$name.json"
        if ! timeout 60 tiled --export-map json "$map" "$out" >"$work/$name.log" 2>&1 || [ ! -s "$out" ]; then
            echo "FAIL: Tiled cannot open $name.tmj:"; cat "$work/$name.log"
            fail=1
        elif ! python3 - "$map" "$out" <<'PY'
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
def shape(m):
    return (m["width"], m["height"], [(l["name"], l["type"], len(l.get("objects", l.get("data", []))))
                                      for l in m["layers"]])
if shape(a) != shape(b):
    print("Tiled read a different map:", shape(a), shape(b))
    sys.exit(1)
PY
        then
            echo "FAIL: $name.tmj changes when Tiled reads it"; fail=1
        fi
        rm -f "$out"
    done
else
    echo "SKIP: the Tiled editor is not installed (Debian package 'tiled'); only the game's loader is checked"
fi

for map in "$src"/data/rooms/*.tmj; do
    name=$(basename "$map" .tmj)
    if ! "$game" --headless --map "$map" --room "$name" --steps 1 --data-dir "$work/save" \
            --game-data "$src/data" >"$work/game.log" 2>&1; then
        echo "FAIL: the game cannot load $name.tmj:"; cat "$work/game.log"
        fail=1
    fi
done
[ $fail -ne 0 ] && exit 1
# 77: ctest reports the test as skipped; half of it did not run.
[ $have_tiled -eq 0 ] && { echo "every room opens in the game; the Tiled half was skipped"; exit 77; }
echo "every room opens in Tiled and in the game"

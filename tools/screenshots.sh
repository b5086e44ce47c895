#!/usr/bin/env bash
# Remakes the store screenshots in packaging/screenshots/ (the AppStream
# metainfo lists them) from the game itself, headless, at 960 x 540.
#   tools/screenshots.sh GAME_BINARY
set -euo pipefail
game=${1:?usage: screenshots.sh GAME_BINARY}
here=$(cd "$(dirname "$0")/.." && pwd)
out=$here/packaging/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
# The title lit up with its menu in, then the cook walking into a room.
printf '30 -\n2 jump\n120 -\n' > "$work/title.txt"
printf '60 -\n40 right\n' > "$work/walk.txt"
shot() {  # NAME ROOM STEPS SCRIPT
    "$game" --headless --room "$2" --steps "$3" --inputs "$work/$4" --data-dir "$work/save" \
        --game-data "$here/data" --screenshot "$out/$1.png" >/dev/null
}
shot title Titlescreen 150 title.txt
shot tutorial PP_1 100 walk.txt
shot butcher butcher_3 100 walk.txt

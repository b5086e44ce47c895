#!/usr/bin/env bash
# No folder of src/ includes a header of a higher layer (the layers are
# written down in tools/check_layers.py), and the check itself catches an
# upward include in a header or a source, spaced or not, and a folder given
# no layer, while it lets sideways and downward includes pass.
#   tests/layering.sh GAME_BINARY SOURCE_DIR
set -u
src=$2
command -v python3 >/dev/null || { echo "SKIPPED: no python3"; exit 77; }
check=$src/tools/check_layers.py
fail=0

python3 "$check" "$src/src" || { echo "FAIL: the source tree breaks its layers"; fail=1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# file | its include line | what the check must say about it ("" for nothing)
while IFS='|' read -r file line expect; do
    mkdir -p "$(dirname "$work/src/$file")"
    printf '%s\n' "$line" >> "$work/src/$file"
    printf '%s|%s\n' "$file" "$expect" >> "$work/cases"
done <<'CASES'
world/flow.cpp|#include "player/player.h"|world/flow.cpp:1: world/ includes "player/player.h" from player/, a higher layer
engine/kinds.h|#include "level/door.h"|engine/kinds.h:1: engine/ includes "level/door.h" from level/, a higher layer
physics/collision.cpp|  #  include "world/runstate.h"|physics/collision.cpp:1: physics/
level/exit.cpp|#include "app/trace.h"|level/exit.cpp:1: level/ includes "app/trace.h"
cheats/noclip.cpp|#include "engine/world.h"|cheats/noclip.cpp: folder 'cheats' has no layer
player/player.cpp|#include "audio/sound.h"|
world/rooms.cpp|#include "engine/world.h"|
app/wiring.cpp|#include "player/player.h"|
platform/files.cpp|#include <vector>|
CASES
out=$(python3 "$check" "$work/src"); rc=$?
[ $rc -eq 1 ] || { echo "FAIL: the check of a tree with upward includes exited $rc, not 1"; fail=1; }
while IFS='|' read -r file expect; do
    if [ -n "$expect" ]; then
        grep -qF -- "$expect" <<<"$out" || { echo "FAIL: nothing said '$expect'"; fail=1; }
    elif grep -q "^$file" <<<"$out"; then
        echo "FAIL: $file was flagged:"; grep "^$file" <<<"$out"; fail=1
    fi
done < "$work/cases"
[ $fail -eq 0 ] && echo "layers kept"
exit $fail

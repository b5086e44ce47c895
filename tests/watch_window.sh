#!/usr/bin/env bash
# Live reload in a real window: the game runs a copy of PP_1 with --watch,
# the player walks off its door and stops, the map is saved again with a
# wall moved, and within a second the room holds the wall in its new place
# while the player stands where it stood. A map saved broken leaves the room
# as it was, with the fault on screen.
#   tests/watch_window.sh GAME_BINARY SOURCE_DIR
set -u
game=$1
src=$2
for tool in xvfb-run xauth python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed: live reload not tried"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/rooms"
cp -r "$src/data/tiles" "$work/"
cp "$src/data/rooms/PP_1.tmj" "$work/rooms/PP_1.tmj"
printf '20 -\n40 right\n2000 -\n' >"$work/walk.txt"

cat >"$work/run.sh" <<'SH'
set -u
game=$1 src=$2 work=$3
SDL_AUDIODRIVER=dummy "$game" --watch --map "$work/rooms/PP_1.tmj" --room "$work/rooms/PP_1.tmj" \
    --replay "$work/walk.txt" --steps 1200 --trace "$work/trace.jsonl" --data-dir "$work/save" \
    --game-data "$src/data" >"$work/game.log" 2>&1 &
pid=$!
python3 - "$work" <<'PY'
import json, os, sys, time
work = sys.argv[1]
path = os.path.join(work, "rooms", "PP_1.tmj")

def lines():
    try:
        with open(os.path.join(work, "trace.jsonl")) as f:
            out = []
            for line in f:
                try:
                    out.append(json.loads(line))
                except ValueError:
                    break  # a line still being written
            return out
    except OSError:
        return []

def wait_for(test, seconds):
    end = time.time() + seconds
    while time.time() < end:
        got = test(lines())
        if got is not None:
            return got
        time.sleep(0.05)
    return None

def fail(why):
    print("FAIL:", why)
    print(open(os.path.join(work, "game.log")).read())
    sys.exit(1)

def wall_at(step, x, y):
    return any(e["kind"] == "wall" and abs(e["x"] - x) < 0.5 and abs(e["y"] - y) < 0.5 for e in step["entities"])

# The player has walked off door A and stands still.
settled = wait_for(lambda t: t[-1] if len(t) >= 150 else None, 30)
if settled is None:
    fail("the game did not run 150 steps in the window")
door_x = 304
if abs(settled["player"]["x"] - door_x) < 32:
    fail("the player did not walk off the door (x %s)" % settled["player"]["x"])
if not wall_at(settled, 896, 480):
    fail("the room has no wall at (896, 480) to move")

# Saved again with that wall moved, as an editor saves: whole, in one go.
def rewrite(edit):
    m = json.load(open(path))
    edit(m)
    with open(path + ".tmp", "w") as f:
        f.write(json.dumps(m))
    os.replace(path + ".tmp", path)

def objects(m):
    def walk(layers):
        for l in layers:
            if l["type"] == "group":
                yield from walk(l["layers"])
            elif l["type"] == "objectgroup":
                yield from l["objects"]
    return walk(m["layers"])

def move_wall(m):
    for o in objects(m):
        if o["type"] == "wall" and o["x"] == 896 and o["y"] == 480:
            o["x"], o["y"] = 1216, 448
before = lines()[-1]
rewrite(move_wall)
saved_at = before["step"]
seen = wait_for(lambda t: next((s for s in t if s["step"] > saved_at and wall_at(s, 1216, 448)), None), 5)
if seen is None:
    fail("the room did not change after the map was saved")
if seen["step"] - saved_at > 60:
    fail("the room changed %d steps after the save, more than a second" % (seen["step"] - saved_at))
if wall_at(seen, 896, 480):
    fail("the wall stands at its old place as well")
for k in ("x", "y"):
    if abs(seen["player"][k] - before["player"][k]) > 0.5:
        fail("the player moved from %s to %s (%s) on the reload" % (before["player"], seen["player"], k))
if seen["room"] != "PP_1":
    fail("the game is in room %s after the reload" % seen["room"])

# A map saved broken: the room stays as it is, and the fault is on screen.
with open(path, "w") as f:
    f.write("{\"width\": ")
at = lines()[-1]["step"]
shown = wait_for(lambda t: next((s for s in t if s["step"] > at and
                                  "Not reloaded" in json.dumps(s.get("texts", []))), None), 5)
if shown is None:
    fail("a broken map was not shown on screen")
if not wall_at(shown, 1216, 448):
    fail("the room changed when its map was broken")
print("reloaded %d steps after the save, the player kept its place; a broken map stays on screen"
      % (seen["step"] - saved_at))
PY
rc=$?
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit $rc
SH
# The window first: under Wine the first program started picks the window
# driver for all that follow, and only one started on the display shows a
# window that has the focus.
xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/run.sh" "$game" "$src" "$work" || exit $?

# Headless, --watch changes nothing: the trace is the same step for step.
for w in "" --watch; do
    "$game" --headless $w --room PP_1 --steps 120 --inputs "$work/walk.txt" --trace "$work/headless$w.jsonl" \
        --data-dir "$work/save" --game-data "$src/data" >/dev/null 2>&1 || { echo "FAIL: headless run $w"; exit 1; }
done
cmp -s "$work/headless.jsonl" "$work/headless--watch.jsonl" || { echo "FAIL: --watch changed a headless trace"; exit 1; }

#!/usr/bin/env python3
"""Turns the routes through the levels into input scripts for the headless
game (tests/runs/*.txt), by playing them.

    python3 tools/levels/plan_runs.py GAME_BINARY [output folder]

A route is a list of moves per room ("hold right until x >= 1200", "jump
holding right for 20 steps", "press up at the door"). Each move is played
in the real game from the room's arrival marker and measured from its
trace, so the step counts in the scripts are the game's own; when the
movement code changes, run this again. A script's first line names the
room it starts in and its last line the room it must end in.
"""

import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

WAIT_ARRIVAL = 40   # standing still while the fade-in clears and doors lock
WAIT_DOOR = 36      # the walk-in takes 30 steps
WAIT_HALLWAY = 24   # a hallway takes 18


class Planner:
    def __init__(self, game, room, door, work):
        self.game, self.room, self.door, self.work = game, room, door, work
        self.lines = []        # (count, keys, comment)
        self.steps = 0

    def _play(self, extra):
        inputs = os.path.join(self.work, "in.txt")
        trace = os.path.join(self.work, "trace.jsonl")
        with open(inputs, "w") as f:
            for (n, keys, _) in self.lines + extra:
                f.write("%d %s\n" % (n, keys))
        total = self.steps + sum(n for (n, _, _) in extra)
        run = subprocess.run([self.game, "--headless", "--room", self.room, "--door", self.door,
                              "--steps", str(total), "--inputs", inputs, "--trace", trace,
                              "--data-dir", os.path.join(self.work, "save")],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            raise RuntimeError("%s: the game failed: %s" % (self.room, run.stderr.strip()[-400:]))
        out = []
        with open(trace) as f:
            for i, line in enumerate(f):
                if i < self.steps:
                    continue
                d = json.loads(line)
                p = d["player"]
                chaser = [e["x"] for e in d.get("entities", []) if e["kind"] == "frankwurst"]
                out.append({"room": d["room"], "x": p["x"], "y": p["y"], "state": p["state"],
                            "onground": p["onground"], "vsp": p["vsp"], "hsp": p["hsp"],
                            "chaser_x": chaser[0] if chaser else None})
        return out

    def state(self):
        """The player after the steps so far."""
        if self.steps == 0:
            return None
        return self._play([(1, "-", "")])[0]

    def add(self, n, keys, why=""):
        if n <= 0:
            return
        if self.lines and self.lines[-1][1] == keys and not why:
            c, k, w = self.lines[-1]
            self.lines[-1] = (c + n, k, w)
        else:
            self.lines.append((n, keys, why))
        self.steps += n

    def until(self, keys, cond, limit=1500, why="", extra=0):
        """Hold keys until cond(player) holds (then `extra` steps more)."""
        trace = self._play([(limit, keys, "")])
        for i, p in enumerate(trace):
            if cond(p):
                self.add(i + 1 + extra, keys, why)
                return p
        last = trace[-1]
        raise RuntimeError("%s: '%s' never got there (%s): ended at x=%.0f y=%.0f state=%s room=%s"
                           % (self.room, keys, why, last["x"], last["y"], last["state"], last["room"]))

    # Moves ------------------------------------------------------------------
    def wait(self, n, why=""):
        self.add(n, "-", why)

    def walk_to(self, x, keys="right", why=""):
        if "right" in keys:
            return self.until(keys, lambda p: p["x"] >= x, why=why)
        return self.until(keys, lambda p: p["x"] <= x, why=why)

    def land(self, keys="right", why=""):
        """Hold keys until standing on ground again."""
        self.add(1, keys)
        q = self.until(keys, lambda p: p["onground"] and p["vsp"] >= 0, why=why)
        if os.environ.get("PLAN_DEBUG"):
            print("  landed at x=%.0f y=%.0f state=%s" % (q["x"], q["y"], q["state"]))
        return q

    def jump(self, keys="right", hold=25, why=""):
        both = "jump" if keys == "-" else keys + "+jump"
        self.add(1, both, why)
        self.add(hold, both)

    def enter_door(self, why="through the door"):
        self.add(3, "up", why)
        self.wait(WAIT_DOOR)

    def script(self, target):
        return self.lines, target


def write_script(path, segments):
    """segments: [(room, door, lines, target)] played one after another."""
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("# room %s\n" % segments[0][0])
        for (room, door, lines, target) in segments:
            f.write("# --- %s (from door %s) to %s\n" % (room, door, target))
            for (n, keys, why) in lines:
                f.write("%d %s%s\n" % (n, keys, ("  # " + why) if why else ""))
        f.write("# expect %s\n" % segments[-1][3])


def plan(game, routes, work):
    segments = []
    for (room, door, target, route) in routes:
        p = Planner(game, room, door, work)
        p.wait(WAIT_ARRIVAL, "arrive")
        route(p)
        end = p._play([(1, "-", "")])[0]
        if end["room"] != target:
            raise RuntimeError("%s: the route ends in %s, not %s (x=%.0f y=%.0f state=%s)"
                               % (room, end["room"], target, end["x"], end["y"], end["state"]))
        print("%-12s -> %-18s %5d steps" % (room, target, p.steps))
        segments.append((room, door, p.lines, target))
    return segments


def main(argv):
    sys.path.insert(0, HERE)
    import routes
    game = argv[1]
    out = argv[2] if len(argv) > 2 else os.path.join(HERE, "..", "..", "tests", "runs")
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for name, rs in routes.SCRIPTS:
            segs = plan(game, rs, work)
            write_script(os.path.join(out, name + ".txt"), segs)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

"""The routes through the levels, room by room, for tools/levels/plan_runs.py.

Each route starts standing at the room's arrival marker and ends in the
next room. Positions are the player's x in pixels (its body centre); tile
columns are 32 px. The routes walk where they can and keep clear of
enemies: they are meant to pass every time, not to be fast.
"""

T = 32


def hop(p, edge_col, hold=30, run_up=70, keys="right", why=""):
    """Jump onto or over something whose near side is at edge_col."""
    if "right" in keys:
        p.walk_to(edge_col * T - run_up, keys)
    else:
        p.walk_to(edge_col * T + run_up, keys)
    p.jump(keys, hold, why)
    p.land(keys)


def leap(p, x, to, hold=30, keys="right", why=""):
    """Walk to x, jump there, steer until above `to` and drop straight down
    (the air control is immediate)."""
    p.walk_to(x, keys)
    p.add(1, keys + "+jump", why)
    if "right" in keys:
        p.until(keys + "+jump", lambda q: q["x"] >= to)
    else:
        p.until(keys + "+jump", lambda q: q["x"] <= to)
    p.until("jump", lambda q: q["onground"] and q["vsp"] >= 0, limit=200)
    p.wait(2)


def wall_climb(p, first, sides):
    """From the floor beside a wall on the `first` side: jump, cling, and
    wall-jump across to the walls named in `sides` in turn."""
    p.add(1, first + "+jump", "jump at the wall")
    p.until(first + "+jump", lambda q: q["vsp"] > -2)
    p.until(first, lambda q: q["state"] == 3, why="cling")
    for side in sides:
        p.add(1, side + "+jump", "wall jump")
        p.until(side + "+jump", lambda q: q["state"] != 3)
        q = p.until(side + "+jump", lambda q: q["state"] == 3 or q["onground"], limit=120)
        p.add(1, side)
        if q["onground"]:
            return


def door(p, col):
    """Walk to the door standing at col and go in."""
    p.walk_to(col * T + 36, "right", why="to the door")
    p.enter_door()


def pp_1(p):
    door(p, 42)


def pp_2(p):
    hop(p, 13, why="over the counter")
    p.walk_to(19 * T + 40)          # down into the dip
    hop(p, 24, hold=20, run_up=40, why="out of the dip")
    hop(p, 27, why="onto the tall counter")
    p.walk_to(31 * T + 20)
    p.land()
    p.walk_to(36 * T - 20)
    p.until("down", lambda q: q["state"] == 5, why="crouch")
    p.walk_to(46 * T + 20, "down+right", why="through the crawlspace")
    door(p, 57)


def pp_3(p):
    leap(p, 13 * T - 20, 15 * T + 16, why="onto the first ledge")
    leap(p, 17 * T - 20, 21 * T + 16, why="up to the second")
    leap(p, 23 * T - 20, 27 * T + 16, why="down to the third")
    leap(p, 29 * T - 20, 32 * T, why="back to solid ground")
    p.walk_to(37 * T + 36, why="to the stairs")
    p.until("up", lambda q: q["state"] == 11, why="onto the stairs")
    p.until("up", lambda q: q["state"] != 11, why="climb")
    p.land("-")
    hop(p, 47, hold=30, run_up=60, why="the high step")
    p.walk_to(56 * T - 14, why="into the shaft")
    p.wait(5)
    wall_climb(p, "right", ["left", "right"])
    p.land("right")
    p.walk_to(72 * T + 16, why="over the marble slabs")
    p.jump("-", 8)
    p.add(3, "down", "body slam")
    p.land("-")
    door(p, 100)


def slap_through(p, col, slaps=1, why="slap the marble"):
    """Walk up to a block wall at col and slap it down."""
    p.walk_to(col * T - 16, why=why)
    for _ in range(slaps):
        p.add(24, "attack")
        p.wait(2)


def pp_4(p):
    p.walk_to(12 * T, why="to the practice slime")
    p.add(24, "attack", "slap it")
    p.wait(2)
    slap_through(p, 25)
    slap_through(p, 33, slaps=2)
    hop(p, 40, hold=30, run_up=60, why="over the marble on the counter")
    door(p, 56)


def pp_5(p):
    p.walk_to(10 * T, why="past the sign")
    p.walk_to(29 * T - 10, "right+dash", why="sprint")
    p.add(1, "right+dash+jump", "sprint jump over the pit")
    p.until("right+dash+jump", lambda q: q["onground"] and q["vsp"] >= 0)
    p.walk_to(64 * T, "right+dash", why="through the marble walls")
    p.until("right", lambda q: q["state"] == 0, why="let go")
    p.walk_to(77 * T - 14, why="into the shaft")
    p.wait(5)
    wall_climb(p, "right", ["left", "right", "left", "right", "left", "right"])
    p.wait(3)
    p.walk_to(100 * T, "right+dash", why="sprint at the dummies")
    p.add(1, "right+dash+attack", "dash attack the knight")
    p.walk_to(112 * T, "right+dash")
    p.add(1, "right+dash+attack", "and the slime")
    p.until("right+dash", lambda q: q["room"] != "PP_5", why="out through the hallway")
    p.wait(10)


TUTORIAL = [
    ("PP_1", "A", "PP_2", pp_1),
    ("PP_2", "B", "PP_3", pp_2),
    ("PP_3", "C", "PP_4", pp_3),
    ("PP_4", "B", "PP_5", pp_4),
    ("PP_5", "C", "butcher_1", pp_5),
]

SCRIPTS = [("tutorial", TUTORIAL)]

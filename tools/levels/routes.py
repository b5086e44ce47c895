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

def hallway_out(p, keys="right", why="out through the hallway"):
    room = p.room
    p.until(keys, lambda q: q["room"] != room, why=why)
    p.wait(10)


def b1(p):
    hop(p, 14, why="onto the crates")
    hop(p, 22, hold=30, run_up=40, why="up the stack")
    p.walk_to(25 * T + 20)
    p.land()
    hop(p, 30, why="over the hollow crates")
    p.walk_to(36 * T + 20)
    p.land()
    hop(p, 53, hold=35, run_up=60, why="over the spikes")
    hallway_out(p)


def b2(p):
    leap(p, 24 * T - 20, 28 * T, why="onto the bridge over the spikes")
    leap(p, 30 * T - 20, 33 * T + 10, why="across the rest of the trench")
    hop(p, 40, why="onto the meat counter")
    p.walk_to(48 * T + 20)
    p.land()
    door(p, 76)


def b3(p):
    hop(p, 16, hold=30, run_up=50, why="up the boxes")
    hop(p, 20, hold=30, run_up=40)
    hop(p, 24, hold=30, run_up=40)
    p.walk_to(40 * T + 20)
    p.land()
    p.walk_to(44 * T + 20)
    p.land()
    leap(p, 55 * T - 40, 63 * T + 20, why="over the spikes")
    door(p, 84)


def b4(p):
    p.walk_to(95 * T, why="along the catwalk over the kitchen")
    hallway_out(p)


def b5(p):
    hop(p, 14, why="onto the boxes")
    p.walk_to(22 * T + 20)
    p.land()
    p.walk_to(60 * T, why="tiptoe past the sleeping butcher")
    hop(p, 64, hold=32, run_up=60, why="onto the cold boxes")
    p.walk_to(78 * T + 20)
    p.land()
    door(p, 84)


def b6(p):
    leap(p, 20 * T - 20, 24 * T, why="onto the bridge over the spikes")
    leap(p, 26 * T - 20, 29 * T + 10, why="across")
    hop(p, 34, hold=32, run_up=60, why="over the box")
    p.walk_to(38 * T + 20)
    p.land()
    door(p, 80)


def b7(p):
    # He walks at the player and gives chase when close; a sprint jump clears
    # him and a sprint outruns him (10 against 8 pixels a step).
    p.walk_to(8 * T, "right+dash", why="sprint at him")
    p.until("right+dash", lambda q: q["chaser_x"] is not None and q["chaser_x"] - q["x"] < 170,
            why="until he is close")
    p.add(1, "right+dash+jump", "and jump over him")
    p.until("right+dash+jump", lambda q: q["onground"] and q["vsp"] >= 0)
    hallway_out(p, "right+dash", why="down and away through the cold store")


def b8(p):
    hop(p, 22, why="over the boxes")
    p.walk_to(26 * T + 20)
    p.land()
    hop(p, 48, hold=32, run_up=60)
    p.walk_to(52 * T + 20)
    p.land()
    leap(p, 57 * T - 40, 65 * T + 20, why="over the spikes")
    door(p, 94)


def b9(p):
    hop(p, 12, why="onto the crates")
    p.walk_to(24 * T + 20)
    p.land()
    p.walk_to(66 * T, why="tiptoe across the slaughter floor")
    leap(p, 67 * T - 40, 73 * T + 20, why="over the spikes")
    door(p, 88)


def b10_low(p):
    hop(p, 12, why="over the box")
    p.walk_to(16 * T + 20)
    p.land()
    hop(p, 40, hold=32, run_up=60, why="onto the tall boxes")
    p.walk_to(50 * T + 20)
    p.land()
    door(p, 66)


def b10_up(p):
    hop(p, 24, hold=32, run_up=60, why="up onto the boxes")
    p.walk_to(30 * T + 20)
    p.land()
    hop(p, 56, why="over the crates")
    p.walk_to(60 * T + 20)
    p.land()
    door(p, 74)


def b11(p):
    leap(p, 30 * T - 20, 34 * T, why="onto the bridge over the spikes")
    leap(p, 36 * T - 20, 39 * T + 10, why="across")
    hop(p, 44, hold=32, run_up=60, why="over the box")
    p.walk_to(48 * T + 20)
    p.land()
    hallway_out(p)


def b12(p):
    p.walk_to(24 * T, why="he is right behind you")
    p.walk_to(140 * T, "right+dash", why="run through the cracked walls")
    hallway_out(p, "right+dash")


BUTCHER = [
    ("butcher_1", "A", "butcher_2", b1),
    ("butcher_2", "B", "butcher_3", b2),
    ("butcher_3", "A", "butcher_4", b3),
    ("butcher_4", "B", "butcher_5", b4),
    ("butcher_5", "A", "butcher_6", b5),
    ("butcher_6", "B", "butcher_7", b6),
    ("butcher_7", "A", "butcher_8", b7),
    ("butcher_8", "B", "butcher_9", b8),
    ("butcher_9", "A", "butcher_10", b9),
    ("butcher_10", "B", "butcher_10", b10_low),
    ("butcher_10", "D", "butcher_11", b10_up),
    ("butcher_11", "A", "butcher_12", b11),
    ("butcher_12", "B", "halloween_demoend", b12),
]

SCRIPTS = [("tutorial", TUTORIAL), ("butcher", BUTCHER)]

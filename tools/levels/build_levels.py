#!/usr/bin/env python3
"""Writes the rooms of the two levels, the secret room and the end rooms as
Tiled JSON maps.

    python3 tools/levels/build_levels.py [output folder] [--ids-from FOLDER]
                                             (default: data/rooms, ids kept from it)

An object keeps the id the map it replaces gave it (the game remembers broken
blocks, killed enemies and collected items by id); new objects take new ids.

Deterministic: the same script gives the same bytes. The maps open in the
Tiled editor; edits made there are lost when this script runs again, so
change the layouts here. Layout language: tools/levels/levelkit.py.

Where a room's exits go, the arrival markers, the sign texts and the other
per-thing settings are fixed by the game's door graph; the layouts around
them are free. Doors: an exit that is a door arrives inside the door back
in the other room (so the walk-in ends there); a hallway arrives a few tiles
away from the hallway back, on the floor.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from levelkit import Level, T  # noqa: E402
import levelkit as K  # noqa: E402

PIZZA, BUTCHER = "tiles_pizzeria", "tiles_butcher"


def shell(r, floor, ceiling=2, left=2, right=2):
    """Outer walls, ceiling and a flat floor over the whole width."""
    r.solid(0, 0, left, r.h)
    r.solid(r.w - right, 0, r.w, r.h)
    if ceiling:
        r.ceiling(left, r.w - right, ceiling)
    if floor is not None:
        r.ground(left, r.w - right, floor)


# Wall pieces (see Level.put): dr counts rows from the floor, -1 standing on
# it. What hangs on the wall and what stands on the floor are dressed apart,
# each with its own rhythm.
P_WINDOW = ((0, -4, K.D_WIN_TOP), (0, -3, K.D_WIN_BOTTOM), (1, -4, K.D_WIN_TOP), (1, -3, K.D_WIN_BOTTOM))
P_SHELF = ((0, -3, K.D_SHELF), (1, -3, K.D_SHELF))
P_POSTER = ((0, -3, K.D_POSTER),)
P_PANS = ((0, -4, K.D_PANS), (1, -4, K.D_PANS), (0, -3, K.D_SHELF), (1, -3, K.D_SHELF))
P_WINDOW_POSTER = ((0, -4, K.D_WIN_TOP), (0, -3, K.D_WIN_BOTTOM), (2, -3, K.D_POSTER))
P_SHELVES = ((0, -3, K.D_SHELF), (0, -4, K.D_SHELF))
P_PANS_ALONE = ((0, -4, K.D_PANS),)
P_SHELF_POSTER = ((0, -3, K.D_SHELF), (2, -4, K.D_POSTER))
PIZZERIA_WALL = (P_WINDOW, P_SHELF, P_POSTER, P_PANS, P_WINDOW_POSTER, P_SHELVES)
PIZZERIA_HIGH = (
    ((0, -9, K.D_WIN_TOP), (0, -8, K.D_WIN_BOTTOM), (1, -9, K.D_WIN_TOP), (1, -8, K.D_WIN_BOTTOM)),
    ((0, -9, K.D_WIN_TOP), (0, -8, K.D_WIN_BOTTOM)),
)
F_SACKS_CRATE = ((0, -1, K.D_SACKS), (1, -1, K.D_CRATE))
F_CHAIR = ((0, -1, K.CHAIR),)
F_CRATE = ((0, -1, K.D_CRATE),)
F_CHAIRS = ((0, -1, K.CHAIR), (2, -1, K.CHAIR_LEFT))
F_SACKS = ((0, -1, K.D_SACKS),)
PIZZERIA_FLOOR = (F_SACKS_CRATE, F_CHAIR, F_CRATE, F_CHAIRS, F_SACKS)

# Each tutorial room is a part of the shop of its own, its walls dressed from
# its own pieces, so no two rooms show the same wall: the dining room has
# windows, the kitchen pans, the store shelves. (What stands on the floor is
# placed alike everywhere: the chairs are objects of the room.)
PIZZERIA_ROOMS = {
    "dining": (P_WINDOW, P_POSTER, P_WINDOW_POSTER),
    "kitchen": (P_PANS, P_PANS_ALONE, P_SHELF_POSTER),
    "store": (P_SHELVES, P_SHELF, P_SHELF_POSTER),
    "parlour": (P_WINDOW_POSTER, P_POSTER, P_SHELF),
}

BUTCHER_WALL = (
    # a meat rail: hooks along a pipe, one of them empty
    ((0, -6, K.B_PIPE_ACROSS), (1, -6, K.B_PIPE_ACROSS), (2, -6, K.B_PIPE_ACROSS),
     (0, -5, K.B_HOOK), (0, -4, K.B_MEAT), (1, -5, K.B_HOOK), (2, -5, K.B_HOOK), (2, -4, K.B_MEAT)),
    ((0, -4, K.B_WIN_TOP), (0, -3, K.B_WIN_BOTTOM), (1, -4, K.B_WIN_TOP), (1, -3, K.B_WIN_BOTTOM)),
    ((0, -3, K.B_CLEAVERS), (0, -2, K.B_STAIN)),
    ((0, -3, K.B_WARNING),),
    ((0, -4, K.B_GRATE), (1, -2, K.D_STAIN)),
    ((0, -5, K.B_HOOK), (0, -4, K.B_MEAT), (2, -3, K.B_CLEAVERS)),
)
BUTCHER_HIGH = (
    tuple((i, -9, K.B_PIPE_ACROSS) for i in range(7)),
    ((0, -9, K.B_WIN_TOP), (0, -8, K.B_WIN_BOTTOM)),
    tuple((i, -8, K.B_PIPE_ACROSS) for i in range(4)) + ((4, -8, K.B_PIPE_ELBOW), (4, -7, K.B_PIPE_DOWN),
                                                         (4, -6, K.B_PIPE_DOWN), (4, -5, K.B_GRATE)),
)
BUTCHER_FLOOR = (
    ((0, -1, K.B_BARREL), (1, -1, K.B_BARREL)),
    ((0, -1, K.B_DRAIN),),
    ((0, -1, K.B_CRATE), (1, -1, K.B_BARREL)),
    ((0, -1, K.B_BARREL),),
    ((0, -1, K.B_CRATE),),
)


def finish_pizzeria(r, seed=0, posts=13, part=None):
    """Timber posts, lamps under the ceilings, kitchen things on the walls
    and chairs and sacks along them, around whatever the room placed by hand;
    a room that is one part of the shop is dressed from that part's pieces."""
    wall = PIZZERIA_ROOMS[part] if part else PIZZERIA_WALL
    r.frame_openings()
    r.pillars(posts, first=posts // 2 + seed % 5)
    r.hang([K.D_LAMP], 7, first=4 + seed % 3)
    r.dress(wall, seed=seed)
    r.dress(PIZZERIA_HIGH, gap=(5, 9), seed=seed)
    r.dress(PIZZERIA_FLOOR, gap=(2, 6), seed=seed + 1)


def finish_butcher(r, seed=0, posts=15):
    """Steel columns, cage lamps and meat on chains under the ceilings, and
    hooks, racks, barrels and grime along the walls; away from the lamps
    the walls sink into shadow."""
    r.gloom = 0.45
    r.frame_openings()
    r.pillars(posts, first=posts // 2 + seed % 5)
    r.hang([K.B_LAMP], 9, first=5 + seed % 3)
    r.hang([K.B_CHAINS, K.B_CHAINS, K.B_HOOK, K.B_MEAT], 18, first=9 + seed % 3, room_below=3)
    r.dress(BUTCHER_WALL, gap=(4, 8), seed=seed)
    r.dress(BUTCHER_HIGH, gap=(6, 12), seed=seed)
    r.dress(BUTCHER_FLOOR, gap=(2, 7), seed=seed + 2)
    # Old stains low on the walls.
    for (f, c0, c1) in r.floors():
        for c in range(c0, c1):
            for dr in (-1, -2):
                if K.mr.variety(c, f + dr + seed, 11) == 0 and r.free(c, f + dr):
                    r.deco(c, f + dr, K.B_STAIN if (c + f) % 2 else K.D_STAIN)


# ====================================================================== tutorial

def pp_1():
    r = Level("PP_1", 50, 20, PIZZA)
    floor = 16
    r.solid(0, 0, 1, r.h)
    r.solid(1, 0, 4, 13)           # above the hidden chamber
    r.solid(4, 0, 6, 13)
    r.solid(r.w - 2, 0, r.w, r.h)
    r.ceiling(6, r.w - 2, 2)
    r.ground(0, r.w - 2, floor)
    # A little hill in the dining room.
    r.ramp(26, floor, 2, 1)
    r.solid(28, floor - 1, 34, floor)
    r.ramp(34, floor, 2, 1, left=True)

    # Exits in the room's order: the kitchen door, then the hidden link.
    r.door(42, floor, "PP_2", "B", arrive="C")
    # Behind the left wall: a cracked stretch of wall that breaks, and a
    # passage that leads somewhere else entirely.
    r.secret_block(4, 14, big=True)
    r.secret_block(4, 13)
    r.secret_block(5, 13)
    r.hallway(1, 13, 16, "tutorialskip_1", "A")
    r.hidden_room(1, 13, 4, 16)

    r.marker("A", 9 * T, floor)
    r.sign(12, floor)  # the sign's own welcome
    r.deco_oven(16, floor)
    r.deco_chair(24, floor, -1)
    r.picture_window(13, 3, 22, 10)
    r.collect_row(28, 34, floor - 3)
    r.collect(45, floor - 2)
    finish_pizzeria(r, seed=1, part="dining")
    r.display()
    return r


def pp_2():
    r = Level("PP_2", 64, 20, PIZZA)
    floor = 16
    shell(r, None)
    r.ground(2, 19, floor)
    r.ground(19, 24, floor + 2)      # a dip to hop out of
    r.ground(24, r.w - 2, floor)
    r.solid(13, floor - 2, 15, floor)   # a counter in the way
    r.solid(27, floor - 3, 31, floor)   # a taller one
    # The crawlspace: a ceiling one tile above the floor.
    r.solid(37, 2, 46, floor - 1)

    r.door(3, floor, "PP_1", "C", arrive="B")
    r.door(57, floor, "PP_3", "C", arrive="C")
    r.sign(8, floor, "Press [{jump}] to jump! Hold [{down}] to crouch!")

    r.counter_block(13, 15, floor, 2)
    r.counter_block(27, 31, floor, 3)
    r.collect_row(20, 23, floor + 1)
    r.collect_row(27, 31, floor - 4)
    r.collect_row(38, 45, floor - 1)
    r.collect(52, floor - 3, big=True)
    r.deco_oven(48, floor)
    r.picture_window(21, 3, 31, 10)
    r.picture_window(50, 3, 58, 10)
    finish_pizzeria(r, seed=2, part="kitchen")
    r.display()
    return r


def pp_3():
    r = Level("PP_3", 112, 32, PIZZA)
    low = 28
    shell(r, None)
    r.ground(2, 13, low)
    r.ground(31, r.w - 2, low)
    # Platforms over a pit that drops out of the room.
    r.solid(14, 26, 17, 27)
    r.solid(20, 24, 23, 25)
    r.solid(26, 26, 29, 27)
    # The shelf, reached by the stairs.
    shelf = 20
    r.solid(40, shelf, 62, low)
    r.thing("stairs", 37 * T, shelf * T, 72, (low - shelf) * T)
    r.plat(37, 40, shelf)
    # A step that only a full jump clears.
    high = 17
    r.solid(47, high, 62, shelf)
    # The shaft: a pillar to jump off and the cliff face.
    r.solid(50, 2, 52, 13)
    top = 6
    r.solid(56, top, 62, high)
    # The upper walkway, with marble slabs over a drop.
    r.solid(62, top, 72, top + 3)
    r.block(72, top)
    r.block(73, top)
    r.solid(74, top, 80, top + 3)

    r.door(3, low, "PP_2", "C", arrive="C")
    r.door(100, low, "PP_4", "B", arrive="B")
    r.sign(8, low, "Press [{jump}] to jump to the next platform!")
    r.sign(33, low, "Hold [{up}] to climb up stairs!")
    r.sign(42, shelf, "Hold [{jump}] to jump higher!")
    r.sign(47, high, "Press [{jump}] on a wall to do a wall jump!")
    r.sign(66, top, "Press [{down}] in air to do a body slam!")

    # High windows over the pit; below them the pit darkens to where it
    # drops out of the room.
    r.no_backwall(13, 2, 31, 12)
    r.collect(15, 24)
    r.collect(21, 22)
    r.collect(27, 24)
    r.collect_row(48, 50, high - 2)
    r.collect_row(53, 55, 9)
    r.collect(72, 14, big=True)
    r.collect_row(84, 96, low - 2, step=2)
    r.deco_oven(64, low)
    finish_pizzeria(r, seed=3, part="store")
    r.display()
    return r


def pp_4():
    r = Level("PP_4", 64, 20, PIZZA)
    floor = 16
    shell(r, floor)
    r.door(3, floor, "PP_3", "B", arrive="B")
    r.sign(8, floor, "Press [{attack}] to perform a slap attack!")
    r.enemy("tutorialslime", 14, floor)
    r.sign(19, floor, "You can also break marble blocks!")
    r.solid(25, 2, 27, floor - 2)
    r.block(25, floor - 2, big=True)
    r.solid(33, 2, 34, floor - 2)
    r.block(33, floor - 2)
    r.block(33, floor - 1)
    # Marble stacked on a counter, for the fun of it.
    r.solid(40, floor - 1, 44, floor)
    r.counter_block(40, 44, floor, 1)
    r.block(40, floor - 3, big=True)
    r.block(42, floor - 2)
    r.block(43, floor - 2)
    r.door(56, floor, "PP_5", "C", arrive="C")
    r.collect_row(28, 32, floor - 2)
    r.collect_row(45, 52, floor - 2)
    r.deco_oven(29, floor)
    r.picture_window(28, 3, 32, 10)
    r.picture_window(45, 3, 54, 10)
    finish_pizzeria(r, seed=4, part="parlour")
    r.display()
    return r


def pp_5():
    r = Level("PP_5", 150, 30, PIZZA)
    floor = 26
    shell(r, None)
    r.ground(2, 30, floor)
    r.ground(30, 38, floor + 3)      # too wide to walk-jump; sprint over
    r.ground(38, 77, floor)
    # Marble walls across the corridor, too thick to slap through in a hurry.
    r.solid(52, 2, 54, floor - 2)
    r.block(52, floor - 2, big=True)
    r.solid(58, 2, 60, floor - 2)
    r.block(58, floor - 2, big=True)
    # A shaft for sprint wall jumps, up to the dining hall.
    r.solid(70, 2, 72, floor - 4)
    up = 10
    r.solid(77, up, r.w - 2, r.h)

    r.door(3, floor, "PP_4", "C", arrive="C")
    r.sign(8, floor, "Hold [{dash}] to sprint! You can also turn at will!", {"text_last": 0})
    r.sign(44, floor, "Sprinting can also break marble blocks!")
    r.sign(64, floor, "You can also pair it with walljumping!")
    r.sign(92, up, "BEWARE! Some enemies might hurt you. Press [{attack}] while dashing to attack "
                   "them! You can use it on other enemies too!", {"text_width": 800})
    r.enemy("tutorialknight", 106, up)
    r.enemy("tutorialslime", 118, up)
    r.hallway(r.w - 3, up - 4, up, "butcher_1", "A")

    r.collect_row(31, 37, floor + 1)
    r.collect_row(30, 38, floor - 5, step=2)
    r.collect_row(73, 77, 14)
    r.collect_row(124, 140, up - 2, step=2)
    r.deco_oven(20, floor)
    # The dining hall upstairs looks out over the town.
    r.picture_window(82, 3, 90, 7)
    r.picture_window(100, 3, 114, 7)
    r.picture_window(126, 3, 140, 7)
    finish_pizzeria(r, seed=5)
    r.display()
    return r


def tutorialskip_1():
    r = Level("tutorialskip_1", 30, 17, PIZZA)
    floor = 14
    shell(r, floor)
    r.marker("A", 14 * T, floor)
    r.thing("tutorialskip", 15 * T, floor * T - 1, point=True)
    r.deco_oven(5, floor)
    r.picture_window(12, 3, 18, 9)
    finish_pizzeria(r, seed=6, posts=10)
    return r


# ====================================================================== butcher
# Room heights of 20 rows keep a one-floor room inside two screens; tall rooms
# say so. The butcher's own solids mirror the terrain in rooms he walks in.

def butcher_1():
    r = Level("butcher_1", 72, 20, BUTCHER)
    floor = 16
    shell(r, floor)
    r.marker("A", 4 * T, floor)
    # Crates stacked in the delivery bay; two of the stacks are hollow.
    r.solid(14, floor - 2, 17, floor)
    r.solid(22, floor - 3, 25, floor)
    r.secret_block(30, floor - 2, big=True, debris="spr_destroyable_bigbutcherdebris1")
    r.solid(32, floor - 2, 34, floor)
    r.secret_block(34, floor - 2, big=True, debris="spr_destroyable_bigbutcherdebris2")
    r.collect(30, floor - 2, big=True)
    r.solid(42, 2, 44, floor - 3)     # a low beam
    r.enemy("cheeseslime", 48, floor)
    r.solid(53, floor - 1, 54, floor)
    r.spikes(54, 57, floor - 1)
    r.solid(57, floor - 1, 58, floor)
    r.marker("B", 64 * T, floor)
    r.hallway(r.w - 3, floor - 4, floor, "butcher_2", "B")
    r.collect_row(14, 17, floor - 3)
    r.collect_row(22, 25, floor - 4)
    r.collect_row(53, 58, floor - 4)
    r.eye(40, 5)
    r.picture_window(26, 3, 38, 10)    # a look into the cold store
    finish_butcher(r, seed=1)
    r.display()
    return r


def butcher_2():
    r = Level("butcher_2", 84, 22, BUTCHER)
    floor = 18
    shell(r, None)
    r.ground(2, 24, floor)
    r.ground(24, 32, floor + 2)          # a spike trench with a bridge of platforms
    r.spikes(24, 32, floor + 1)
    r.solid(26, floor - 2, 30, floor - 1)
    r.ground(32, r.w - 2, floor)
    r.solid(40, floor - 3, 48, floor)    # the meat counter
    r.solid(56, 2, 58, floor - 4)
    # Hollow cold-store walls: a cache behind marble-looking tiles.
    r.solid(62, floor - 6, 70, floor - 4)
    for i, d in enumerate(("1", "1", "2", "2")):
        r.secret_block(62 + 2 * i, floor - 4, big=True, debris="spr_destroyable_bigbutcherdebris" + d)
    r.collect_row(62, 70, floor - 1, step=2)
    # Exits in the room's order: on to the cold store, back to the bay.
    r.door(76, floor, "butcher_3", "A", arrive="A")
    r.hallway(2, floor - 4, floor, "butcher_1", "B")
    r.marker("B", 6 * T, floor)
    # Two cardboard butchers standing guard.
    cut = {"sprite_index": "spr_frankcutout", "deadspr": "spr_frankcutout"}
    r.enemy("cheeseslime", 16, floor, props=cut)
    r.enemy("cheeseslime", 50, floor, facing=-1, props=cut)
    r.collect_row(25, 31, floor - 4)
    r.collect_row(40, 48, floor - 4, step=2)
    r.hp(73, floor)
    r.eye(20, 6)
    r.eye(52, 5)
    finish_butcher(r, seed=2)
    r.display()
    return r


def butcher_3():
    r = Level("butcher_3", 92, 24, BUTCHER)
    floor = 20
    shell(r, floor)
    # Exits in the room's order: on to the kitchen, back to the shop.
    r.door(84, floor, "butcher_4", "B", arrive="B")
    r.door(3, floor, "butcher_2", "A", arrive="A")
    # A staircase of boxes up to a catwalk, and down again.
    r.solid(16, floor - 2, 20, floor)
    r.solid(20, floor - 4, 24, floor)
    r.solid(24, floor - 6, 40, floor)
    r.plat(28, 34, floor - 10)            # a shelf with a reward
    r.enemy("forknight", 31, floor - 10)
    r.collect_row(28, 34, floor - 12)
    r.solid(40, floor - 3, 44, floor)
    r.crate(48, floor)                    # the first hiding crate
    r.spikes(56, 62, floor - 1)
    r.solid(55, floor - 1, 56, floor)
    r.solid(62, floor - 1, 63, floor)
    r.fly(59, floor - 12)
    r.toppin(70, floor)                   # the mushroom toppin
    r.hp(66, floor)
    r.collect_row(16, 24, floor - 7, step=2)
    r.collect_row(55, 63, floor - 5)
    r.eye(46, 8)
    finish_butcher(r, seed=3)
    r.display()
    return r


def butcher_4():
    """The scene room: the player crosses a catwalk over the kitchen where
    the butcher works, and he walks off through a gap in the far wall."""
    r = Level("butcher_4", 104, 24, BUTCHER)
    r.monster = True
    walk, kitchen = 12, 20
    r.solid(0, 0, 2, r.h)
    r.solid(r.w - 2, 0, r.w, kitchen - 4)   # the far wall, open below
    r.ceiling(2, r.w - 2, 2)
    r.ground(0, r.w, kitchen)
    r.solid(2, walk, 8, kitchen)            # landing by the door
    r.solid(8, walk, r.w - 8, walk + 1)      # the catwalk
    r.solid(r.w - 8, walk, r.w - 2, kitchen - 4)
    r.door(3, walk, "butcher_3", "B", arrive="B")
    r.hallway(r.w - 3, walk - 4, walk, "butcher_5", "A")
    r.marker("A", (r.w - 10) * T, walk)
    r.chaser(26, kitchen, facing=-1)
    r.collect_row(14, 90, walk - 2, step=4)
    r.eye(40, 5)
    r.eye(70, 5)
    finish_butcher(r, seed=4)
    r.display()
    return r


def butcher_5():
    r = Level("butcher_5", 92, 22, BUTCHER)
    r.monster = True
    floor = 18
    shell(r, floor)
    r.hallway(2, floor - 4, floor, "butcher_4", "A")
    r.marker("A", 6 * T, floor)
    r.solid(14, floor - 2, 18, floor)
    r.secret_block(18, floor - 2, big=True, debris="spr_destroyable_bigbutcherdebris1")
    r.solid(20, floor - 2, 22, floor)
    r.collect(18, floor - 2, big=True)
    cut = {"sprite_index": "spr_frankcutout", "deadspr": "spr_frankcutout"}
    r.enemy("cheeseslime", 28, floor, props=cut)
    # The butcher asleep in the middle of his shop; running or slapping
    # near him wakes him.
    r.chaser(48, floor)
    r.zone("alarm", 36, 6, 60, floor)
    r.monsterwall(64, 2, 65, floor)
    r.solid(64, floor - 3, 72, floor)
    r.secret_block(72, floor - 3, big=True, debris="spr_destroyable_bigbutcherdebris1")
    r.secret_block(74, floor - 3, big=True, debris="spr_destroyable_bigbutcherdebris2")
    r.solid(72, floor - 1, 76, floor)
    r.solid(76, floor - 3, 78, floor)
    r.collect_row(72, 76, floor - 4)
    r.door(84, floor, "butcher_6", "B", arrive="B")
    r.collect_row(36, 60, floor - 3, step=3)
    r.eye(44, 6)
    r.eye(52, 6)
    r.picture_window(40, 3, 56, 9)
    finish_butcher(r, seed=5)
    r.display()
    return r


def butcher_6():
    r = Level("butcher_6", 88, 24, BUTCHER)
    floor = 20
    shell(r, None)
    r.ground(2, 20, floor)
    r.ground(20, 28, floor + 2)
    r.spikes(20, 28, floor + 1)
    r.solid(22, floor - 2, 26, floor - 1)
    r.ground(28, r.w - 2, floor)
    r.solid(34, floor - 3, 38, floor)
    r.solid(38, floor - 6, 50, floor - 5)  # a shelf over the aisle
    r.enemy("forknight", 44, floor - 6)
    r.collect_row(39, 49, floor - 8, step=2)
    r.fly(60, floor - 9)
    r.hp(56, floor)
    r.crate(68, floor)
    r.crate(74, floor)
    # Exits in the room's order: into the freezer, back to the shop.
    r.door(80, floor, "butcher_7", "A", arrive="A")
    r.door(3, floor, "butcher_5", "B", arrive="B")
    r.collect_row(21, 27, floor - 5)
    r.eye(64, 6)
    r.eye(76, 6)
    finish_butcher(r, seed=6)
    r.display()
    return r


def butcher_7():
    """The long freezer: the butcher lies in wait, walks at the player and
    is dodged in the crates; two markers move him on."""
    r = Level("butcher_7", 180, 44, BUTCHER)
    r.monster = True
    up, mid1, mid2, low = 12, 20, 28, 40
    r.solid(0, 0, 2, r.h)
    r.solid(r.w - 2, 0, r.w, r.h)
    r.ceiling(6, r.w - 2, 2)                # open above the corner he drops into
    r.ground(2, 60, up)
    r.ground(60, 70, mid1)
    r.ground(70, 80, mid2)
    r.ground(80, r.w - 2, low)
    r.door(3, up, "butcher_6", "A", arrive="A")
    r.chaser(42, up, props={"state": 3, "active": 1, "sprite_index": "spr_frankwurst_walk",
                            "image_index": 0})
    r.crate(21, up)
    r.zone("frankposchange", 52, up - 5, 54, up, {"frankposx": 5248, "frankposy": 1216})
    r.toppin(56, up, "cheese")
    r.crate(143, low)
    r.zone("frankposchange", 168, low - 5, 170, low,
           {"frankposx": 112, "frankposy": -92, "removefrank": 1})
    r.hallway(r.w - 3, low - 4, low, "butcher_8", "B")
    r.marker("B", (r.w - 7) * T, low)
    r.collect_row(24, 40, up - 2, step=3)
    r.collect_row(62, 68, mid1 - 2, step=2)
    r.collect_row(72, 78, mid2 - 2, step=2)
    r.collect_row(84, 100, low - 2, step=3)
    r.collect_row(118, 124, low - 2)
    r.hp(130, low)
    r.enemy("cheeseslime", 110, low)
    r.eye(30, 5)
    r.eye(90, 30)
    r.eye(140, 30)
    r.no_backwall(60, 2, 100, 24)
    finish_butcher(r, seed=7)
    r.display()
    return r


def butcher_8():
    r = Level("butcher_8", 104, 24, BUTCHER)
    floor = 20
    shell(r, floor)
    r.hallway(2, floor - 4, floor, "butcher_7", "B")
    r.marker("B", 7 * T, floor)
    # The walls of the sausage room are hollow: a passage runs above the
    # ceiling beams, cluttered with cracked crates, up a ladder.
    beam = 12
    r.solid(6, beam, 90, beam + 2)
    r.solid(10, 2, 90, 6)
    r.thing("ladder", 3 * T, beam * T, 72, (floor - beam) * T)
    r.plat(3, 6, beam)
    big = ["1"] * 7 + ["2"] * 4
    small = ["1"] * 3 + ["2"] * 3
    c = 14
    for d in big:                      # a line of big cracked blocks across the passage
        r.secret_block(c, beam - 2, big=True, debris="spr_destroyable_bigbutcherdebris" + d)
        r.collect(c, beam - 4)
        c += 6
    for i, d in enumerate(small):       # a cracked wall closing off the far end
        r.secret_block(84, 6 + i, debris="spr_destroyable_butcherdebris" + d)
    r.toppin(86, beam, "tomato")
    r.solid(92, 2, 102, beam + 2)
    # Down on the floor, the way on.
    r.solid(22, floor - 2, 26, floor)
    r.fly(40, beam - 4)
    r.solid(48, floor - 3, 52, floor)
    r.spikes(58, 64, floor - 1)
    r.solid(57, floor - 1, 58, floor)
    r.solid(64, floor - 1, 65, floor)
    r.enemy("cheeseslime", 72, floor)
    r.door(94, floor, "butcher_9", "A", arrive="A")
    r.collect_row(22, 26, floor - 3)
    r.collect_row(57, 65, floor - 5)
    r.eye(44, 15)
    finish_butcher(r, seed=8)
    r.display()
    return r


def butcher_9():
    r = Level("butcher_9", 96, 26, BUTCHER)
    r.monster = True
    floor = 22
    shell(r, floor)
    r.door(3, floor, "butcher_8", "A", arrive="A")
    r.solid(12, floor - 2, 16, floor)
    for i, d in enumerate(("1", "2", "2")):
        r.secret_block(16 + 2 * i, floor - 2, big=True, debris="spr_destroyable_bigbutcherdebris" + d)
    r.solid(22, floor - 2, 24, floor)
    # A raised slaughter floor with the sleeping butcher.
    r.ramp(28, floor, 2, 1)
    r.solid(30, floor - 1, 64, floor)
    r.ramp(64, floor, 2, 1, left=True)
    r.chaser(46, floor - 1, facing=-1)
    r.zone("alarm", 32, 8, 62, floor - 1)
    r.solid(70, floor - 8, 80, floor - 7)   # a high shelf
    r.enemy("forknight", 75, floor - 8)
    # Crates of cracked tiles on the shelf, with points inside.
    for i, d in enumerate(("1", "1", "2", "1", "1")):
        r.secret_block(70 + 2 * i, floor - 13, big=True, debris="spr_destroyable_bigbutcherdebris" + d)
    r.collect_row(70, 80, floor - 15, step=2)
    r.hp(84, floor)
    r.spikes(68, 72, floor - 1)
    r.solid(67, floor - 1, 68, floor)
    r.solid(72, floor - 1, 73, floor)
    r.door(88, floor, "butcher_10", "B", arrive="B")
    r.collect_row(16, 22, floor - 3)
    r.collect_row(34, 62, floor - 4, step=4)
    r.eye(40, 8)
    r.eye(56, 8)
    r.picture_window(36, 3, 58, 10)
    finish_butcher(r, seed=9)
    r.display()
    return r


def butcher_10():
    """Two floors joined by a pair of doors that lead into each other."""
    r = Level("butcher_10", 84, 34, BUTCHER)
    low, up = 30, 12
    shell(r, low)
    r.solid(2, up, r.w - 2, up + 3)          # the floor between the two halls
    r.solid(12, low - 2, 16, low)
    r.solid(40, low - 3, 46, low)
    r.secret_block(46, low - 2, big=True, debris="spr_destroyable_bigbutcherdebris1")
    r.solid(48, low - 2, 50, low)
    r.collect(46, low - 2, big=True)
    r.enemy("cheeseslime", 58, low)
    # Exits in the room's order: the lower door up, the upper door down,
    # back to the slaughter floor, on to the offices.
    r.door(66, low, "butcher_10", "D", arrive="C")
    r.door(8, up, "butcher_10", "C", arrive="D")
    r.door(3, low, "butcher_9", "B", arrive="B")
    r.door(74, up, "butcher_11", "A", arrive="A")
    r.solid(24, up - 3, 30, up)
    r.toppin(36, up, "sausage")
    r.fly(50, up - 8)
    r.solid(56, up - 2, 60, up)
    r.collect_row(24, 30, up - 4)
    r.collect_row(18, 40, low - 4, step=3)
    r.eye(30, 20)
    r.eye(60, 4)
    finish_butcher(r, seed=10)
    r.display()
    return r


def butcher_11():
    r = Level("butcher_11", 100, 24, BUTCHER)
    floor = 20
    shell(r, None)
    r.ground(2, 30, floor)
    r.ground(30, 38, floor + 2)
    r.spikes(30, 38, floor + 1)
    r.solid(32, floor - 2, 36, floor - 1)
    r.ground(38, r.w - 2, floor)
    r.solid(44, floor - 3, 48, floor)
    r.solid(52, floor - 6, 60, floor - 5)
    r.enemy("forknight", 56, floor - 6)
    r.collect_row(52, 60, floor - 8, step=2)
    r.enemy("cheeseslime", 66, floor)
    r.crate(76, floor)
    r.crate(84, floor)
    r.hp(72, floor)
    r.hallway(r.w - 3, floor - 4, floor, "butcher_12", "B")
    r.door(3, floor, "butcher_10", "A", arrive="A")
    r.marker("B", 90 * T, floor)
    r.collect_row(31, 37, floor - 5)
    r.eye(70, 6)
    r.eye(80, 6)
    r.picture_window(58, 3, 70, 10)
    finish_butcher(r, seed=11)
    r.display()
    return r


def butcher_12():
    """The way out: the butcher appears behind the player and the chase runs
    to the exit, through cracked walls that a sprint breaks."""
    r = Level("butcher_12", 150, 24, BUTCHER)
    r.monster = True
    floor = 20
    shell(r, floor)
    r.marker("B", 10 * T, floor)
    r.chaser(3, floor, hidden=True, facing=-1)
    r.zone("alarm", 24, 6, 26, floor)
    cut = {"sprite_index": "spr_frankcutout", "deadspr": "spr_frankcutout"}
    r.enemy("cheeseslime", 18, floor, facing=-1, props=cut)
    # Cracked walls across the corridor: big blocks under low ceilings.
    walls = ["1", "1", "2", "1", "1", "2", "1", "1"]
    for i, d in enumerate(walls):
        c = 36 + 12 * i
        r.solid(c, 2, c + 2, floor - 2)
        r.secret_block(c, floor - 2, big=True, debris="spr_destroyable_bigbutcherdebris" + d)
    r.toppin(30, floor, "pineapple")
    r.hallway(r.w - 3, floor - 4, floor, "halloween_demoend", "A")
    r.collect_row(38, 140, floor - 2, step=6)
    r.eye(20, 8)
    r.eye(60, 8)
    r.eye(100, 8)
    finish_butcher(r, seed=12)
    r.display()
    return r


# ====================================================================== the end

def halloween_demoend():
    r = Level("halloween_demoend", 30, 17, BUTCHER)
    floor = 14
    shell(r, floor)
    r.marker("A", 14 * T, floor)
    r.thing("titlecreature", 15 * T, floor * T - 1, point=True)
    for c in (6, 10, 20, 24):
        r.thing("pizzaboxcreature", c * T, floor * T - 1, point=True)
    r.deco_hook(4, 3)
    r.deco_hook(25, 3)
    r.deco_window(9, 6)
    r.deco_window(20, 6)
    # The thanks on a banner under the ceiling, in the middle of the view;
    # the wall dressing keeps clear of it.
    r.props.append(("spr_thanksbanner", r.w * T // 2, 2 * T, 1))
    r.busy.update((c, row) for c in range(7, 23) for row in range(2, 6))
    finish_butcher(r, seed=13, posts=7)
    r.display()
    return r


def afterdemo_playground():
    r = Level("afterdemo_playground", 72, 22, PIZZA)
    floor = 18
    shell(r, floor)
    r.marker("A", 8 * T, floor)
    r.thing("afterdemo", 0, 0, point=True)
    r.solid(20, floor - 2, 24, floor)
    r.counter_block(20, 24, floor, 2)
    r.plat(26, 30, floor - 4)
    r.plat(32, 36, floor - 7)
    r.solid(40, floor - 3, 48, floor)
    r.counter_block(40, 48, floor, 3)
    for c in range(40, 48, 2):
        r.block(c, floor - 5, big=True)
    r.solid(52, 2, 54, floor - 2)
    r.block(52, floor - 2, big=True)
    r.thing("ladder", 60 * T, 8 * T, 72, (floor - 8) * T)
    r.plat(60, 63, 8)
    r.solid(63, 8, 70, 10)
    r.block(64, 6)
    r.block(65, 6)
    r.thing("pepchair", 30 * T, 4 * T, point=True)
    r.collect_row(26, 30, floor - 6)
    r.collect_row(32, 36, floor - 9)
    r.collect_row(64, 69, 5)
    r.collect(12, floor - 3, big=True)
    r.deco_oven(14, floor)
    r.picture_window(6, 3, 16, 10)
    finish_pizzeria(r, seed=7)
    r.display()
    return r


ROOMS = (pp_1, pp_2, pp_3, pp_4, pp_5, tutorialskip_1,
         butcher_1, butcher_2, butcher_3, butcher_4, butcher_5, butcher_6,
         butcher_7, butcher_8, butcher_9, butcher_10, butcher_11, butcher_12,
         halloween_demoend, afterdemo_playground)



def main(argv):
    return K.mr.write_rooms(ROOMS, argv, os.path.join(HERE, "..", "..", "data", "rooms"))


if __name__ == "__main__":
    sys.exit(main(sys.argv))

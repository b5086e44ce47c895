"""Collectibles: five small toppings, six big treats, the health slice and the
rising "+1".  Every pickup bobs a pixel and catches a glint as it turns."""
import math

from canvas import Canvas, mix
from colors import (OUTLINE, TEXT, CHEESE, DOUGH, TOMATO, BASIL, MUSHROOM, SAUSAGE, PINEAPPLE,
                    PEPPERONI, OLIVE, STEEL, MEAT, WOOD, rgb)
from registry import art

BOB = [0, 0, -1, -1, 0, 0]  # art pixels, one entry per frame


def shade_blob(c, pred, ramp, cx, cy, r):
    """Fill the pixels where pred(x, y) holds, lit from the upper left."""
    for y in range(c.h):
        for x in range(c.w):
            if pred(x, y):
                d = math.hypot(x - (cx - r * 0.4), y - (cy - r * 0.4)) / (r * 1.7)
                k = len(ramp) - 1 - min(len(ramp) - 1, int(d * len(ramp)))
                c.set(x, y, ramp[k])


def glint(c, x, y, size):
    c.set(x, y, TEXT)
    for d in range(1, size + 1):
        col = TEXT if d < size else CHEESE[2]
        for ox, oy in ((d, 0), (-d, 0), (0, d), (0, -d)):
            if c.get(x + ox, y + oy) is None:
                c.set(x + ox, y + oy, col)


def animate(draw, w, h, glints):
    """Six frames: the drawing bobs by BOB, glints[f] = (x, y, size) or None."""
    frames = []
    base = Canvas(w, h)
    draw(base)
    base.outline()
    for f in range(6):
        c = Canvas(w, h)
        c.blit(base, 0, BOB[f])
        g = glints[f]
        if g:
            glint(c, g[0], g[1] + BOB[f], g[2])
        frames.append(c)
    return frames


SMALL_GLINTS = [None, (4, 4, 1), (4, 4, 2), (4, 4, 1), None, None]
BIG_GLINTS = [None, (7, 7, 1), (7, 7, 2), (7, 7, 3), (7, 7, 1), None]


# ---------------------------------------------------------------- small
def mushroom(c):
    # stem
    c.rect(6, 9, 9, 13, MUSHROOM[2])
    c.vline(9, 9, 13, MUSHROOM[1])
    # cap
    shade_blob(c, lambda x, y: ((x - 7.5) / 6.0) ** 2 + ((y - 8.5) / 5.5) ** 2 <= 1 and y <= 9,
               [MUSHROOM[0], MUSHROOM[1], MUSHROOM[1], MUSHROOM[2]], 7.5, 6, 5)
    c.hline(2, 13, 9, MUSHROOM[0])
    c.set(5, 5, TEXT)
    c.set(9, 6, MUSHROOM[2])


def cheese(c):
    c.poly([(2, 12), (13, 12), (13, 5), (3, 9)], CHEESE[1])
    c.poly([(2, 12), (13, 12), (13, 10), (2, 10)], CHEESE[0])
    c.line(3, 9, 13, 5, CHEESE[2])
    c.set(7, 9, CHEESE[0])
    c.set(10, 8, CHEESE[0])
    c.set(11, 11, OUTLINE)
    c.set(5, 11, OUTLINE)


def tomato(c):
    shade_blob(c, lambda x, y: math.hypot(x - 7.5, y - 8.5) <= 5.2,
               [TOMATO[0], TOMATO[1], TOMATO[1], TOMATO[2]], 7.5, 8.5, 5)
    c.set(7, 3, BASIL[0])
    c.set(6, 4, BASIL[1])
    c.set(8, 4, BASIL[1])
    c.set(9, 3, BASIL[1])
    c.set(5, 6, TEXT)


def sausage(c):
    for i in range(9):
        x, y = 3 + i, 11 - i * 0.8
        c.circle(x, y, 2.3, SAUSAGE[1])
    for i in range(9):
        x, y = 3 + i, 11 - i * 0.8
        c.set(x - 1, y - 1, SAUSAGE[2])
        c.set(x + 1, y + 2, SAUSAGE[0])
    c.set(2, 13, DOUGH[0])
    c.set(13, 4, DOUGH[0])
    c.set(6, 9, OUTLINE)
    c.set(9, 7, OUTLINE)


def pineapple(c):
    # a chunk: a rounded wedge with the rind on its back
    c.poly([(3, 12), (12, 12), (12, 4), (6, 5)], PINEAPPLE[1])
    c.poly([(10, 12), (12, 12), (12, 4), (10, 4.5)], PINEAPPLE[0])
    c.line(4, 11, 7, 6, PINEAPPLE[2])
    c.set(6, 9, PINEAPPLE[0])
    c.set(8, 7, PINEAPPLE[0])
    c.set(8, 10, PINEAPPLE[0])
    c.vline(12, 4, 12, WOOD[1])
    c.vline(13, 5, 11, WOOD[0])


SMALL = {"spr_collect1": mushroom, "spr_collect2": cheese, "spr_collect3": tomato,
         "spr_collect4": sausage, "spr_collect5": pineapple}


@art(*SMALL)
def small(name):
    return animate(SMALL[name], 16, 16, SMALL_GLINTS)


# ---------------------------------------------------------------- big
def whole_pizza(c):
    cx, cy = 15.5, 16.5
    c.circle(cx, cy, 12, DOUGH[0])
    c.circle(cx - 0.5, cy - 0.5, 11.5, DOUGH[1])
    c.circle(cx - 1, cy - 1.5, 10, DOUGH[2])
    c.circle(cx, cy, 9.5, TOMATO[1])
    shade_blob(c, lambda x, y: math.hypot(x - cx, y - cy) <= 8.8,
               [CHEESE[0], CHEESE[1], CHEESE[1], CHEESE[2]], cx, cy, 9)
    for a in range(0, 360, 60):
        t = math.radians(a + 15)
        px, py = cx + math.cos(t) * 5.5, cy + math.sin(t) * 5.5
        c.circle(px, py, 1.8, PEPPERONI[1])
        c.set(px - 1, py - 1, PEPPERONI[2])
    c.circle(cx, cy, 1.6, PEPPERONI[1])
    for a in (40, 160, 280):
        t = math.radians(a)
        c.set(cx + math.cos(t) * 3, cy + math.sin(t) * 3, BASIL[1])
        c.set(cx + math.cos(t) * 3 + 1, cy + math.sin(t) * 3, BASIL[0])


def cheese_wheel(c):
    """A fat wedge of cheese: rind at the back, holes on the cut faces."""
    p0, p1, p2 = (3, 17), (20, 6), (29, 11)
    h = 10
    c.poly([p1, p2, (p2[0], p2[1] + h), (p1[0], p1[1] + h)], CHEESE[0])
    c.poly([p0, p2, (p2[0], p2[1] + h), (p0[0], p0[1] + h)], CHEESE[1])
    c.poly([p0, p1, p2], CHEESE[2])
    c.line(p0[0], p0[1], p2[0], p2[1], CHEESE[1])
    c.line(p0[0] + 1, p0[1] + 1, p2[0], p2[1] + 1, TEXT)
    c.vline(p2[0], p2[1], p2[1] + h, CHEESE[0])
    # holes on the front face and the top
    for hx, hy, r in ((9, 22, 1.6), (16, 23, 2.2), (23, 19, 1.5), (20, 25, 1.0), (12, 26, 1.0)):
        c.circle(hx, hy, r, CHEESE[0])
        c.set(hx - 1, hy + 1, CHEESE[2])
    for hx, hy in ((14, 12), (20, 10), (22, 13)):
        c.ellipse(hx, hy, 1.5, 0.8, CHEESE[1])
    c.set(8, 15, TEXT)
    c.set(9, 14, TEXT)


def baguette(c):
    for i in range(22):
        x, y = 5 + i, 23 - i * 0.75
        c.circle(x, y, 4, DOUGH[0])
    for i in range(22):
        x, y = 5 + i, 23 - i * 0.75
        c.circle(x - 0.5, y - 0.8, 3, DOUGH[1])
    for i in range(0, 22, 5):
        x, y = 7 + i, 21 - i * 0.75
        c.line(x - 1, y + 1, x + 2, y - 2, DOUGH[2])
        c.line(x - 1, y + 2, x + 2, y - 1, DOUGH[0])
    # garlic butter and herbs
    for i in range(2, 20, 4):
        c.set(6 + i, 20 - i * 0.75, BASIL[1])
    c.set(8, 19, TEXT)


def calzone(c):
    cx, cy = 15.5, 20
    for y in range(c.h):
        for x in range(c.w):
            dx, dy = (x - cx) / 12.5, (y - cy) / 11.0
            if dx * dx + dy * dy <= 1 and y <= cy + 2:
                d = math.hypot(x - (cx - 6), y - (cy - 8)) / 20
                c.set(x, y, DOUGH[2] if d < 0.35 else (DOUGH[1] if d < 0.75 else DOUGH[0]))
    # crimped edge along the bottom
    for x in range(4, 28):
        c.set(x, cy + 2, DOUGH[0])
        if x % 3 == 0:
            c.set(x, cy + 1, DOUGH[0])
            c.set(x, cy + 3, DOUGH[0])
    # steam vents and a tomato peek
    for x, y in ((11, 14), (16, 12), (21, 14)):
        c.set(x, y, TOMATO[1])
        c.set(x + 1, y, TOMATO[0])
    for x, y in ((9, 17), (14, 16), (19, 17)):
        c.set(x, y, DOUGH[0])


def tomato_can(c):
    x0, x1, y0, y1 = 7, 24, 5, 27
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            t = (x - x0) / float(x1 - x0)
            col = STEEL[2] if t < 0.2 else (STEEL[1] if t < 0.75 else STEEL[0])
            if y0 + 4 <= y <= y1 - 4:
                col = TOMATO[2] if t < 0.2 else (TOMATO[1] if t < 0.75 else TOMATO[0])
            c.set(x, y, col)
    c.ellipse(15.5, y0, 8.5, 2, STEEL[3])
    c.ellipse(15.5, y0, 6.5, 1, STEEL[2])
    c.ellipse(15.5, y1, 8.5, 1.5, STEEL[0])
    # label: a tomato on a cream band
    c.rect(x0, 14, x1, 19, DOUGH[2])
    c.hline(x0, x1, 14, DOUGH[1])
    c.circle(15.5, 16.5, 2.5, TOMATO[1])
    c.set(15, 14, BASIL[1])
    c.set(14, 15, TOMATO[2])
    c.vline(x0 + 1, y0 + 1, y1 - 1, STEEL[3])
    c.hline(x0, x1, y0 + 3, STEEL[0])
    c.hline(x0, x1, y1 - 3, STEEL[0])


def ham(c):
    # a ham leg, the bone sticking out to the upper right
    cx, cy = 13, 18
    for y in range(c.h):
        for x in range(c.w):
            dx, dy = (x - cx) / 10.0, (y - cy) / 8.0
            if dx * dx + dy * dy <= 1:
                d = math.hypot(x - (cx - 4), y - (cy - 4)) / 13.0
                col = MEAT[1] if d < 0.5 else (MEAT[0] if d < 0.95 else SAUSAGE[0])
                c.set(x, y, col)
    c.poly([(19, 13), (24, 8), (26, 10), (21, 16)], DOUGH[2])
    c.circle(25.5, 7.5, 2.2, DOUGH[2])
    c.circle(27, 9, 1.8, DOUGH[2])
    c.set(25, 6, TEXT)
    c.line(20, 15, 25, 10, DOUGH[1])
    # glaze criss-cross
    for k in range(-6, 8, 4):
        c.line(cx + k - 4, cy - 5, cx + k + 2, cy + 5, SAUSAGE[1])
    c.set(8, 14, TEXT)
    c.set(9, 14, rgb("#f6c0b0"))


BIG = {"spr_bigcollect1": whole_pizza, "spr_bigcollect2": cheese_wheel,
       "spr_bigcollect3": baguette, "spr_bigcollect4": calzone,
       "spr_bigcollect5": tomato_can, "spr_bigcollect6": ham}


@art(*BIG)
def big(name):
    return animate(BIG[name], 32, 32, BIG_GLINTS)


# ---------------------------------------------------------------- health
@art("spr_hppickup")
def hppickup(name):
    """A hot slice (the same slices the health gauge counts), steaming."""
    base = Canvas(24, 24)
    # crust along the top, tip at the bottom
    base.poly([(4, 7), (20, 7), (12, 21)], CHEESE[1])
    base.poly([(4, 7), (20, 7), (19, 9), (5, 9)], CHEESE[2])
    base.poly([(12, 21), (20, 7), (18, 7), (12, 18)], CHEESE[0])
    base.rect(3, 4, 20, 6, DOUGH[1])
    base.hline(4, 19, 4, DOUGH[2])
    base.hline(3, 20, 7, DOUGH[0])
    base.hline(3, 20, 6, TOMATO[1])
    for px, py in ((9, 10), (14, 11), (11, 15)):
        base.circle(px, py, 1.4, PEPPERONI[1])
        base.set(px - 1, py - 1, PEPPERONI[2])
    base.set(16, 9, BASIL[1])
    base.set(8, 13, BASIL[1])
    # a cheese drip off the tip
    base.vline(12, 21, 22, CHEESE[1])
    base.outline()
    frames = []
    for f in range(6):
        c = Canvas(24, 24)
        c.blit(base, 0, BOB[f])
        # steam wisps rise and fade
        for k, x0 in enumerate((8, 15)):
            ph = (f + k * 3) % 6
            y = 3 - ph // 2
            if ph < 5:
                wob = 1 if (ph + k) % 2 else 0
                col = rgb("#f7f5ee", 220 - ph * 40)
                c.blend(x0 + wob, y, col)
                c.blend(x0 + wob, y - 1, col)
                c.blend(x0 + 1 - wob, y - 2, col)
        # a soft green "heal" twinkle
        if f in (2, 3):
            glint(c, 19, 12 + BOB[f], 1 if f == 2 else 2)
        frames.append(c)
    return frames


PLUS = ["..#..", "..#..", "#####", "..#..", "..#.."]
ONE = [".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"]


@art("spr_plusnumber")
def plusnumber(name):
    """"+1" in fat green numerals, flashing as it rises."""
    greens = [rgb("#4f9a3a"), rgb("#7ccf52"), rgb("#c9f29a")]
    frames = []
    for f in range(4):
        c = Canvas(24, 16)
        ink = greens if f % 2 == 0 else [CHEESE[0], CHEESE[1], CHEESE[2]]
        for r, row in enumerate(PLUS):
            for q, p in enumerate(row):
                if p == "#":
                    c.rect(2 + q * 2, 3 + r * 2, 3 + q * 2, 4 + r * 2, ink[1])
        for r, row in enumerate(ONE):
            for q, p in enumerate(row):
                if p == "#":
                    col = ink[2] if r < 2 else (ink[1] if r < 5 else ink[0])
                    c.rect(13 + q * 2, 1 + r * 2, 14 + q * 2, 2 + r * 2, col)
        c.outline(OUTLINE, diagonal=True)
        frames.append(c)
    return frames

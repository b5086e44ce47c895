"""Heads-up display: the weapon plate and its backing, the pizza health gauge
(one slice per point of health, 0 to 8) and the score plate."""
import math

from canvas import Canvas, mix
from colors import (OUTLINE, TEXT, CHEESE, DOUGH, TOMATO, BASIL, STEEL, WOOD, PEPPERONI,
                    PANEL, PANEL_BORDER, rgb)
from registry import art


def disc_shaded(c, cx, cy, r, ramp):
    """A ball-lit disc: ramp dark..light, light from the upper left."""
    for y in range(int(cy - r - 1), int(cy + r + 2)):
        for x in range(int(cx - r - 1), int(cx + r + 2)):
            d = math.hypot(x - cx, y - cy)
            if d > r + 0.3:
                continue
            lx = math.hypot(x - (cx - r * 0.45), y - (cy - r * 0.45)) / (r * 1.6)
            k = len(ramp) - 1 - int(min(len(ramp) - 1, lx * len(ramp)))
            c.set(x, y, ramp[max(0, k)])


def badge(c, cx, cy, r):
    """The round dark badge with a cream rim and a cheese inner ring."""
    c.circle(cx, cy, r, OUTLINE)
    c.circle(cx, cy, r - 1, PANEL_BORDER)
    c.circle(cx, cy, r - 3, CHEESE[0])
    c.circle(cx, cy, r - 4, rgb("#2a1a2e"))
    c.circle(cx, cy, r - 6, rgb("#23152a"))
    # soft sheen on the upper left of the rim
    for a in range(200, 260, 4):
        t = math.radians(a)
        c.set(cx + math.cos(t) * (r - 2), cy + math.sin(t) * (r - 2), TEXT)


@art("spr_weaponHUD_BG")
def weapon_bg(name):
    c = Canvas(64, 64)
    badge(c, 31.5, 31.5, 29)
    # rivets at the four diagonals
    for a in (45, 135, 225, 315):
        t = math.radians(a)
        x, y = 31.5 + math.cos(t) * 27, 31.5 + math.sin(t) * 27
        c.set(x, y, STEEL[3])
    return [c]


@art("spr_weaponHUD_0")
def weapon_plate(name):
    """The pizza cutter: its wheel turns and a glint runs round the blade."""
    frames = []
    for f in range(8):
        c = Canvas(64, 64)
        # handle from the lower left towards the wheel hub
        c.poly([(9, 50), (13, 54), (31, 36), (27, 32)], WOOD[1])
        c.poly([(9, 50), (11, 52), (29, 34), (27, 32)], WOOD[2])
        c.line(10, 49, 27, 32, WOOD[3])
        # ferrule
        c.poly([(25, 34), (30, 39), (35, 34), (30, 29)], STEEL[2])
        c.line(26, 34, 30, 30, STEEL[3])
        # wheel
        wx, wy, wr = 37, 26, 16
        disc_shaded(c, wx, wy, wr, [STEEL[1], STEEL[2], STEEL[3]])
        c.ring(wx, wy, wr - 1.2, wr - 0.4, STEEL[3])
        # spokes turn by 45/8 degrees a frame (a full eighth per loop)
        for k in range(4):
            a = math.radians(k * 90 + f * 11.25)
            c.line(wx, wy, wx + math.cos(a) * (wr - 3), wy + math.sin(a) * (wr - 3), STEEL[1])
        c.circle(wx, wy, 2, STEEL[0])
        c.set(wx - 1, wy - 1, STEEL[3])
        # glint runs round the edge
        a = math.radians(-140 + f * 45)
        gx, gy = wx + math.cos(a) * (wr - 1), wy + math.sin(a) * (wr - 1)
        c.set(gx, gy, TEXT)
        c.set(gx + 1, gy, TEXT)
        c.set(gx, gy + 1, TEXT)
        c.set(gx - 1, gy, mix(TEXT, STEEL[3], 0.5))
        c.set(gx, gy - 1, mix(TEXT, STEEL[3], 0.5))
        c.outline()
        # sparkle star that blinks on two frames
        if f in (2, 3, 6):
            sx, sy = (50, 12) if f != 6 else (20, 20)
            for d in range(1, 3 if f != 3 else 4):
                for ox, oy in ((d, 0), (-d, 0), (0, d), (0, -d)):
                    c.set(sx + ox, sy + oy, CHEESE[2])
            c.set(sx, sy, TEXT)
        frames.append(c)
    return frames


@art("spr_healthHUD")
def health(name):
    frames = []
    cx, cy, r = 39.5, 39.5, 33
    for hp in range(9):
        c = Canvas(80, 80)
        # the pan
        c.circle(cx, cy, r + 3, OUTLINE)
        c.circle(cx, cy, r + 2, STEEL[1])
        c.circle(cx, cy, r + 1, STEEL[0])
        c.ring(cx, cy, r + 1, r + 2, STEEL[2])
        for a in range(200, 250, 3):
            t = math.radians(a)
            c.set(cx + math.cos(t) * (r + 2), cy + math.sin(t) * (r + 2), STEEL[3])
        # empty pan floor shows greasy crumbs
        for (dx, dy) in ((-8, 12), (10, -6), (4, 18), (-16, -10), (18, 10)):
            c.set(cx + dx, cy + dy, DOUGH[0])
        # slices, starting at the top and going clockwise
        for y in range(80):
            for x in range(80):
                dx, dy = x - cx, y - cy
                d = math.hypot(dx, dy)
                if d > r:
                    continue
                ang = (math.degrees(math.atan2(dx, -dy)) + 360) % 360
                k = int(ang // 45)
                if k >= hp:
                    continue
                # gap between slices
                frac = ang - k * 45
                edge = d * math.sin(math.radians(min(frac, 45 - frac)))
                if d > 2 and edge < 0.8:
                    continue
                lit = (dx + dy) < -10
                if d > r - 3:
                    col = DOUGH[2] if (lit and d < r - 1.5) else (DOUGH[1] if d < r - 1 else DOUGH[0])
                elif d > r - 4:
                    col = TOMATO[1]
                else:
                    col = CHEESE[2] if lit else CHEESE[1]
                    if (dx - dy) > 18:
                        col = CHEESE[0] if (x + y) % 3 else CHEESE[1]
                c.set(x, y, col)
        # toppings sit on the slice centres
        for k in range(hp):
            a = math.radians(k * 45 + 22.5)
            px, py = cx + math.sin(a) * r * 0.58, cy - math.cos(a) * r * 0.58
            c.circle(px, py, 3.2, PEPPERONI[0])
            c.circle(px, py, 2.4, PEPPERONI[1])
            c.set(px - 1, py - 1, PEPPERONI[2])
            c.set(px - 1, py - 2, PEPPERONI[2])
            bx, by = cx + math.sin(a + 0.35) * r * 0.3, cy - math.cos(a + 0.35) * r * 0.3
            c.set(bx, by, BASIL[1])
            c.set(bx + 1, by, BASIL[0])
            ox, oy = cx + math.sin(a - 0.3) * r * 0.84, cy - math.cos(a - 0.3) * r * 0.84
            c.set(ox, oy, OUTLINE)
        c.outline()
        frames.append(c)
    return frames


@art("spr_plate")
def plate(name):
    """The score plate: a dark rounded board with a cream rim; the score sits
    in its middle, the little pizza and the star frame it."""
    c = Canvas(112, 28)
    body = rgb("#2a1a2e")
    y0, y1 = 1, 26
    c.rect(4, y0, 107, y1, OUTLINE)
    c.rect(2, y0 + 2, 109, y1 - 2, OUTLINE)
    c.rect(3, y0 + 1, 108, y1 - 1, OUTLINE)
    c.rect(4, y0 + 1, 107, y1 - 1, PANEL_BORDER)
    c.rect(3, y0 + 2, 108, y1 - 2, PANEL_BORDER)
    c.rect(5, y0 + 3, 106, y1 - 3, CHEESE[0])
    c.rect(6, y0 + 4, 105, y1 - 4, body)
    c.hline(6, 105, y0 + 4, rgb("#3a2842"))
    c.hline(6, 105, y1 - 4, rgb("#1f1224"))
    my = (y0 + y1) / 2.0
    # pizza emblem on the left end
    px, py = 13, my
    c.circle(px, py, 6, OUTLINE)
    c.circle(px, py, 5, DOUGH[1])
    c.circle(px, py, 4, CHEESE[1])
    c.set(px - 2, py - 2, CHEESE[2])
    c.set(px + 1, py - 1, PEPPERONI[1])
    c.set(px - 1, py + 2, PEPPERONI[1])
    c.set(px + 2, py + 2, BASIL[1])
    # star on the right end
    sx, sy = 98, int(my)
    for d in range(0, 4):
        for ox, oy in ((d, 0), (-d, 0), (0, d), (0, -d)):
            c.set(sx + ox, sy + oy, CHEESE[1] if d < 3 else CHEESE[0])
    c.set(sx, sy, CHEESE[2])
    c.set(sx - 1, sy - 1, CHEESE[2])
    c.set(sx + 1, sy - 1, CHEESE[1])
    c.set(sx - 1, sy + 1, CHEESE[1])
    c.set(sx + 1, sy + 1, CHEESE[1])
    return [c]

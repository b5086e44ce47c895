"""Level props: spikes, ladders, stairs, doors, the hiding crate, the chair,
the tutorial sign and the rising curtain of the title's start sequence."""
import math

from canvas import Canvas, rng, mix, dither
from colors import (OUTLINE, TEXT, WOOD, STEEL, BRICK, CHEESE, DOUGH, TOMATO, DRIED_RED, TILE,
                    DARKNESS, BASIL, PEPPERONI, rgb)
from registry import art
from draw_fonts import draw_text


@art("spr_spike")
def spike(name):
    frames = []
    for f in range(4):
        c = Canvas(16, 16)
        # base plate
        c.rect(0, 12, 15, 15, STEEL[1])
        c.hline(0, 15, 12, STEEL[2])
        c.hline(0, 15, 15, OUTLINE)
        c.hline(0, 15, 11, OUTLINE)
        for x in (2, 13):
            c.set(x, 13, STEEL[3])
        # two broad spikes per tile, lit on their left faces
        for k in range(2):
            x0 = k * 8
            cx = x0 + 3.5
            for y in range(1, 11):
                half = (y - 0.5) / 10.0 * 3.6
                for x in range(x0, x0 + 8):
                    dx = x + 0.5 - (cx + 0.5)
                    if abs(dx) <= half:
                        if dx < -0.9:
                            col = STEEL[3]
                        elif dx < 0.6:
                            col = STEEL[2]
                        else:
                            col = STEEL[1]
                        c.set(x, y, col)
            # old stains on the tips
            c.set(x0 + 3, 1, DRIED_RED[2])
            c.set(x0 + 4, 1, DRIED_RED[1])
            c.set(x0 + 3, 2, DRIED_RED[2])
            c.set(x0 + 4, 3, DRIED_RED[1])
        # outline every spike (top side only, the plate has its own)
        tmp = c.copy()
        for y in range(0, 11):
            for x in range(16):
                if not tmp.opaque(x, y) and (tmp.opaque(x - 1, y) or tmp.opaque(x + 1, y)
                                             or tmp.opaque(x, y + 1)):
                    c.set(x, y, OUTLINE)
        # a glint runs along the tips
        gx, gy = [(3, 4), (2, 7), (11, 4), (10, 7)][f]
        c.set(gx, gy, TEXT)
        c.set(gx, gy + 1, STEEL[3])
        frames.append(c)
    return frames


@art("spr_ladder")
def ladder(name):
    """Rails at the edges and two rungs per 32 pixels; the game stretches it
    to the ladder's width and stacks it to its height."""
    c = Canvas(16, 16)
    for x0 in (0, 13):
        c.vline(x0, 0, 15, OUTLINE)
        c.vline(x0 + 1, 0, 15, WOOD[3] if x0 == 0 else WOOD[2])
        c.vline(x0 + 2, 0, 15, OUTLINE)
    for y0 in (3, 11):
        c.hline(3, 12, y0 - 1, OUTLINE)
        c.hline(3, 12, y0, WOOD[3])
        c.hline(3, 12, y0 + 1, WOOD[1])
        c.hline(3, 12, y0 + 2, OUTLINE)
        c.set(1, y0, STEEL[3])
        c.set(14, y0, STEEL[3])
    return [c]


@art("spr_stairs")
def stairs(name):
    """A steep stair: broad treads between side boards."""
    c = Canvas(16, 16)
    for x0 in (0, 13):
        c.vline(x0, 0, 15, OUTLINE)
        c.vline(x0 + 1, 0, 15, WOOD[1])
        c.vline(x0 + 2, 0, 15, OUTLINE)
    for y0 in (0, 8):
        c.hline(3, 12, y0, OUTLINE)
        c.hline(3, 12, y0 + 1, WOOD[3])
        c.hline(3, 12, y0 + 2, WOOD[2])
        c.hline(3, 12, y0 + 3, WOOD[2])
        c.hline(3, 12, y0 + 4, OUTLINE)
        # riser in shadow behind the tread
        c.hline(3, 12, y0 + 5, rgb("#2a1a10"))
        c.hline(3, 12, y0 + 6, rgb("#2a1a10"))
        c.hline(3, 12, y0 + 7, rgb("#22140c"))
        c.set(4, y0 + 2, WOOD[3])
    return [c]


@art("spr_door")
def door(name):
    frames = []
    for f in range(2):
        c = Canvas(42, 64)
        # stone frame with a round arch
        for y in range(64):
            for x in range(42):
                dx = (x - 20.5) / 20.5
                top = 14 - math.sqrt(max(0.0, 1 - dx * dx)) * 14
                if y >= top:
                    c.set(x, y, BRICK[1] if ((x // 4 + y // 3) % 3) else BRICK[2])
        c.outline()
        inner = []
        for y in range(64):
            for x in range(42):
                dx = (x - 20.5) / 16.5
                top = 17 - math.sqrt(max(0.0, 1 - dx * dx)) * 12
                if 4 <= x <= 37 and y >= top and y <= 63:
                    inner.append((x, y))
        for x, y in inner:
            c.set(x, y, OUTLINE)
        if f == 0:
            # closed: plank door with iron bands and a brass handle
            for x, y in inner:
                if x in (4, 37) or y < 7:
                    continue
                dx = (x - 20.5) / 15.5
                top = 18 - math.sqrt(max(0.0, 1 - dx * dx)) * 11
                if y < top:
                    continue
                plank = (x - 5) // 8
                col = [WOOD[2], WOOD[1], WOOD[2], WOOD[1]][plank % 4]
                if (x - 5) % 8 == 0:
                    col = WOOD[0]
                elif (x - 5) % 8 == 1:
                    col = WOOD[3]
                c.set(x, y, col)
            for yb in (22, 50):
                c.hline(5, 36, yb, STEEL[1])
                c.hline(5, 36, yb - 1, STEEL[2])
                c.hline(5, 36, yb + 1, OUTLINE)
                for xr in (8, 33):
                    c.set(xr, yb - 1, STEEL[3])
            # little window
            c.rect(16, 28, 25, 34, rgb("#f0c27a"))
            c.box(15, 27, 26, 35, OUTLINE)
            c.vline(20, 28, 34, OUTLINE)
            c.hline(16, 25, 31, OUTLINE)
            c.set(17, 29, TEXT)
            # handle
            c.circle(31, 40, 1.6, CHEESE[1])
            c.set(30, 39, CHEESE[2])
            c.set(32, 42, OUTLINE)
        else:
            # open: a warm light spills out of the doorway, the door swung in
            for x, y in inner:
                if x in (4, 37):
                    continue
                dx = (x - 20.5) / 15.5
                top = 18 - math.sqrt(max(0.0, 1 - dx * dx)) * 11
                if y < top:
                    continue
                t = (y - 8) / 56.0
                col = mix(rgb("#2a1414"), rgb("#6b2e22"), t * 0.8)
                if dither(x, y, 0.5 - abs(x - 22) / 40.0):
                    col = mix(col, CHEESE[0], 0.35)
                c.set(x, y, col)
            # the door seen edge-on, swung inward on the left
            for y in range(16, 64):
                c.set(5, y, WOOD[3])
                c.set(6, y, WOOD[2])
                c.set(7, y, WOOD[1])
                c.set(8, y, OUTLINE)
            c.set(7, 40, CHEESE[1])
            # a floor light pool
            for x in range(9, 37):
                for y in range(58, 64):
                    if dither(x, y, 0.35):
                        c.set(x, y, mix(c.get(x, y), CHEESE[1], 0.4))
        # threshold step
        c.rect(1, 62, 40, 63, STEEL[1])
        c.hline(1, 40, 62, STEEL[2])
        c.hline(0, 41, 63, OUTLINE)
        c.vline(0, 62, 63, OUTLINE)
        c.vline(41, 62, 63, OUTLINE)
        # keystone
        c.rect(18, 0, 23, 4, DOUGH[1])
        c.box(17, 0, 24, 5, OUTLINE)
        c.hline(18, 23, 1, DOUGH[2])
        frames.append(c)
    return frames


@art("spr_hidecrate")
def hidecrate(name):
    """A big slatted crate; the gaps are dark so a hider stays hidden."""
    c = Canvas(64, 48)
    x0, y0, x1, y1 = 3, 4, 60, 47
    c.rect(x0, y0, x1, y1, WOOD[1])
    # slats
    for i, y in enumerate(range(y0 + 3, y1 - 2, 7)):
        c.rect(x0 + 3, y, x1 - 3, y + 4, WOOD[2] if i % 2 else mix(WOOD[2], WOOD[1], 0.4))
        c.hline(x0 + 3, x1 - 3, y, WOOD[3])
        c.hline(x0 + 3, x1 - 3, y + 5, rgb("#1f140c"))
        c.hline(x0 + 3, x1 - 3, y + 6, rgb("#1f140c"))
    # frame boards
    for (ax, ay, bx, by) in ((x0, y0, x1, y0 + 3), (x0, y1 - 3, x1, y1), (x0, y0, x0 + 3, y1),
                             (x1 - 3, y0, x1, y1)):
        c.rect(ax, ay, bx, by, WOOD[2])
    c.hline(x0, x1, y0, WOOD[3])
    c.vline(x0, y0, y1, WOOD[3])
    c.hline(x0, x1, y1, WOOD[0])
    c.vline(x1, y0, y1, WOOD[0])
    # diagonal brace
    c.line(x0 + 4, y1 - 4, x1 - 4, y0 + 4, WOOD[3])
    c.line(x0 + 5, y1 - 4, x1 - 3, y0 + 4, WOOD[2])
    c.line(x0 + 6, y1 - 4, x1 - 2, y0 + 4, WOOD[0])
    # steel corners and grime
    for cx, cy in ((x0, y0), (x1 - 4, y0), (x0, y1 - 4), (x1 - 4, y1 - 4)):
        c.rect(cx, cy, cx + 4, cy + 4, STEEL[1])
        c.set(cx + 1, cy + 1, STEEL[3])
        c.set(cx + 2, cy + 2, OUTLINE)
    # a stencilled mark: a cleaver
    c.rect(40, 30, 47, 35, rgb("#3a0f0f", 200))
    c.rect(47, 32, 52, 33, rgb("#3a0f0f", 200))
    r = rng(9)
    for _ in range(40):
        x, y = r.randrange(x0, x1), r.randrange(y1 - 8, y1)
        c.set(x, y, mix(c.get(x, y) or WOOD[1], DRIED_RED[0], 0.5))
    c.box(x0 - 1, y0 - 1, x1 + 1, y1, OUTLINE)
    c.outline()
    return [c]


def chair_canvas(broken):
    c = Canvas(32, 32)
    # back rest, seat and legs seen from the side
    c.rect(9, 3, 11, 19, WOOD[2])
    c.vline(9, 3, 19, WOOD[3])
    for y in (6, 11):
        c.rect(11, y, 13, y + 2, WOOD[2])
    c.rect(9, 17, 23, 19, WOOD[2])
    c.hline(9, 23, 17, WOOD[3])
    c.hline(9, 23, 19, WOOD[1])
    # seat cushion, tomato red
    c.rect(10, 15, 22, 16, TOMATO[1])
    c.hline(11, 21, 15, TOMATO[2])
    if not broken:
        c.rect(10, 20, 11, 30, WOOD[1])
        c.rect(21, 20, 22, 30, WOOD[1])
        c.vline(10, 20, 30, WOOD[2])
        c.vline(21, 20, 30, WOOD[2])
        c.hline(12, 20, 25, WOOD[1])
    else:
        # one leg snapped off short, splinters showing
        c.rect(10, 20, 11, 30, WOOD[1])
        c.vline(10, 20, 30, WOOD[2])
        c.rect(21, 20, 22, 23, WOOD[1])
        c.set(21, 24, DOUGH[1])
        c.set(22, 24, WOOD[3])
        c.hline(12, 16, 25, WOOD[1])
        c.set(17, 26, WOOD[1])
        c.set(3, 27, WOOD[2])
        c.set(4, 26, WOOD[2])
    c.rect(8, 2, 12, 3, WOOD[3])
    c.outline()
    return c


@art("spr_pepchair", "pepchair")
def chair(name):
    return [chair_canvas(False), chair_canvas(True)]


@art("spr_tutorialsign")
def tutorialsign(name):
    """A chalkboard A-frame with a pizza doodle; the chalk "!" blinks."""
    frames = []
    for f in range(4):
        c = Canvas(32, 40)
        # legs
        c.line(5, 39, 9, 8, WOOD[1])
        c.line(6, 39, 10, 8, WOOD[2])
        c.line(26, 39, 22, 8, WOOD[1])
        c.line(25, 39, 21, 8, WOOD[1])
        # board
        c.rect(4, 4, 27, 29, WOOD[2])
        c.hline(4, 27, 4, WOOD[3])
        c.vline(4, 4, 29, WOOD[3])
        c.hline(4, 27, 29, WOOD[0])
        c.vline(27, 4, 29, WOOD[0])
        c.rect(6, 6, 25, 27, rgb("#2b3a30"))
        c.hline(6, 25, 6, rgb("#3b4e40"))
        # chalk: a slice and squiggle lines
        chalk = rgb("#e9e4dc")
        c.line(9, 10, 17, 10, chalk)
        c.line(9, 10, 13, 19, chalk)
        c.line(17, 10, 13, 19, chalk)
        c.set(12, 12, TOMATO[2])
        c.set(14, 13, TOMATO[2])
        c.hline(9, 22, 23, mix(chalk, rgb("#2b3a30"), 0.4))
        c.hline(9, 18, 25, mix(chalk, rgb("#2b3a30"), 0.4))
        # the blinking "!" in cheese chalk
        bright = f in (0, 1)
        ink = CHEESE[2] if bright else mix(CHEESE[1], rgb("#2b3a30"), 0.45)
        c.vline(21, 10, 16, ink)
        c.vline(22, 10, 16, ink)
        c.rect(21, 18, 22, 19, ink)
        if f == 1:
            c.set(24, 9, TEXT)
            c.set(19, 9, CHEESE[2])
        # chalk tray
        c.rect(3, 30, 28, 31, WOOD[1])
        c.hline(3, 28, 30, WOOD[3])
        c.set(10, 29, chalk)
        c.set(11, 29, chalk)
        c.outline()
        frames.append(c)
    return frames


@art("spr_fade")
def fade(name):
    """The curtain that rises over the title: a melted-cheese edge, a band
    of sauce, a crust line, and dark below so the screen goes black."""
    w, h = 576, 700
    c = Canvas(w, h, OUTLINE)
    r = rng(21)
    # wavy leading edge with drips hanging up into the screen
    edge = []
    for x in range(w):
        e = 26 + 5 * math.sin(x / 13.0) + 3 * math.sin(x / 5.3 + 1.0)
        edge.append(e)
    drips = [(r.randrange(w), r.uniform(8, 20), r.uniform(2.5, 4.5)) for _ in range(30)]
    for x in range(w):
        top = edge[x]
        for dx, dl, dw in drips:
            d = abs(x - dx)
            if d < dw:
                top = min(top, edge[x] - dl * math.sqrt(1 - (d / dw) ** 2))
        for y in range(0, int(top)):
            c.set(x, y, None)
        t0 = int(top)
        for y in range(t0, min(h, t0 + 60)):
            d = y - t0
            if d == 0:
                col = OUTLINE
            elif d <= 2:
                col = CHEESE[2]
            elif d <= 14:
                col = CHEESE[1] if not dither(x, y, (d - 8) / 12.0) else CHEESE[0]
            elif d == 15:
                col = OUTLINE
            elif d <= 26:
                col = TOMATO[1] if d > 17 else TOMATO[2]
                if d > 23:
                    col = TOMATO[0]
            elif d == 27:
                col = OUTLINE
            elif d <= 33:
                col = DOUGH[1] if d > 28 else DOUGH[2]
                if d == 33:
                    col = DOUGH[0]
            elif d == 34:
                col = OUTLINE
            else:
                col = OUTLINE
            c.set(x, y, col)
    # pepperoni and basil riding on the sauce band
    for k in range(20):
        x = 14 + k * 28 + r.randrange(-5, 6)
        y = int(edge[min(w - 1, x)]) + 21
        c.circle(x, y, 3.2, PEPPERONI[0])
        c.circle(x, y, 2.4, PEPPERONI[1])
        c.set(x - 1, y - 1, PEPPERONI[2])
        bx = x + 14
        if bx < w:
            by = int(edge[bx]) + 8
            c.set(bx, by, BASIL[1])
            c.set(bx + 1, by, BASIL[0])
            c.set(bx, by + 1, BASIL[0])
    return [c]


@art("spr_thanksbanner")
def thanks_banner(name):
    """The cloth banner of the thank-you room, hung from the ceiling on two
    chains: tomato red with a cheese hem, swallow-tailed ends and the
    thanks in the game font at twice its size."""
    w, h = 256, 52
    c = Canvas(w, h)
    top, bottom = 8, 49
    left, right = 6, w - 7
    # chains up to the ceiling, a link every other row
    for cx in (40, w - 41):
        for y in range(0, top + 1):
            c.set(cx, y, STEEL[2] if y % 2 else STEEL[1])
            if y % 2 == 0:
                c.set(cx - 1, y, STEEL[1])
                c.set(cx + 1, y, STEEL[1])
    mid = (top + bottom) // 2
    for y in range(top, bottom + 1):
        # the tails: a notch cut into each end, deepest at the middle
        notch = max(0, 6 - abs(y - mid))
        for x in range(left + notch, right - notch + 1):
            d = min(y - top, bottom - y)
            if d <= 1:
                col = CHEESE[1] if d == 1 else CHEESE[0]
            elif d == 2:
                col = OUTLINE
            else:
                # a soft fold every 32 columns
                fold = (x - left) % 32
                col = TOMATO[0] if fold in (0, 1) else TOMATO[2] if fold in (2, 3) else TOMATO[1]
            c.set(x, y, col)
    # rings where the chains hold the cloth
    for cx in (40, w - 41):
        c.set(cx, top, STEEL[3])
        c.set(cx, top + 1, STEEL[2])
    text = "Thanks for playing!"
    from draw_fonts import text_width
    tx = (w - text_width(text, scale=2)) // 2
    draw_text(c, tx, mid - 9, text, scale=2)
    c.outline()
    return [c]

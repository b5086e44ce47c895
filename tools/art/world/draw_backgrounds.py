"""Parallax backgrounds, 960x540, seamless left to right so a layer can
repeat across a room.  Far layers are opaque; mid layers leave holes for the
far layer to show through.  Both keep their contrast low so the tiles and
the cast stay in front."""
import math

from canvas import Canvas, rng, mix, dither, with_alpha
from colors import (OUTLINE, TEXT, WOOD, BRICK, TOMATO, DOUGH, CHEESE, BASIL, PLASTER, TILE,
                    STEEL, DRIED_RED, MEAT, LAMP, DARKNESS, GREEN_TILE, SKY_TOP, SKY_BOTTOM, rgb)
from registry import art

W, H = 480, 270


class Wrap(Canvas):
    """A canvas that wraps horizontally, so shapes crossing the right edge
    come back on the left and the picture tiles without a seam."""

    def set(self, x, y, c):
        x = int(x) % self.w
        y = int(y)
        if 0 <= y < self.h:
            self.px[y * self.w + x] = c

    def get(self, x, y):
        x = int(x) % self.w
        y = int(y)
        if 0 <= y < self.h:
            return self.px[y * self.w + x]
        return None

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, int(y0)), min(self.h, int(y1) + 1)):
            for x in range(int(x0), int(x1) + 1):
                self.set(x, y, c)

    def poly(self, pts, c):
        # draw through a scratch canvas wide enough for the shape, then wrap
        xs = [p[0] for p in pts]
        ox = int(math.floor(min(xs)))
        tmp = Canvas(int(math.ceil(max(xs))) - ox + 2, self.h)
        Canvas.poly(tmp, [(x - ox, y) for x, y in pts], c)
        for y in range(tmp.h):
            for x in range(tmp.w):
                p = tmp.px[y * tmp.w + x]
                if p is not None:
                    self.set(x + ox, y, p)


def gradient(c, top, bottom, y0=0, y1=None, steps=6):
    """Banded vertical gradient with dithered seams."""
    y1 = c.h - 1 if y1 is None else y1
    for y in range(y0, y1 + 1):
        t = (y - y0) / max(1.0, float(y1 - y0))
        lvl = t * steps
        i = int(lvl)
        for x in range(c.w):
            k = i + (1 if dither(x, y, lvl - i) else 0)
            c.set(x, y, mix(top, bottom, min(1.0, k / float(steps))))


def outline_layer(c, col=OUTLINE):
    """Outline the opaque shapes of a mid layer (wrapping)."""
    add = []
    for y in range(c.h):
        for x in range(c.w):
            if c.get(x, y) is not None:
                continue
            if (c.get(x - 1, y) is not None or c.get(x + 1, y) is not None
                    or c.get(x, y - 1) is not None or c.get(x, y + 1) is not None):
                add.append((x, y))
    for x, y in add:
        c.set(x, y, col)


# ---------------------------------------------------------------- pizzeria
@art("bg_pizzeria_far")
def pizzeria_far(name):
    """Sunset over the old town's roofs."""
    c = Wrap(W, H)
    gradient(c, SKY_TOP, SKY_BOTTOM, 0, H - 1, steps=8)
    r = rng(31)
    # the sun, low and big
    for y in range(H):
        for x in range(W):
            d = math.hypot(x - 120, y - 150)
            if d < 34:
                c.set(x, y, rgb("#ffe9a8") if d < 30 else rgb("#fbd98a"))
            elif d < 60 and dither(x, y, (60 - d) / 60.0 * 0.5):
                c.set(x, y, mix(c.get(x, y), rgb("#ffe9a8"), 0.35))
    # long soft clouds
    for k in range(7):
        cx, cy, ln = r.uniform(0, W), r.uniform(30, 120), r.uniform(40, 90)
        for i in range(int(ln)):
            yy = cy + math.sin(i / 9.0) * 1.5
            th = 3 + 2 * math.sin(i / ln * math.pi)
            for t in range(int(th)):
                col = rgb("#f6dfb3") if t < 2 else rgb("#eab37a")
                c.set(cx + i, yy + t, col)
    # two rows of rooftops: far (hazy) and nearer (darker)
    for row, (base, col, roof, hmin, hmax) in enumerate((
            (190, rgb("#c77a55"), rgb("#b56246"), 20, 50),
            (215, rgb("#9c5240"), rgb("#8a4236"), 25, 60))):
        x = 0
        while x < W:
            bw = r.randint(24, 46)
            if x + bw > W:
                bw = W - x
            bh = r.randint(hmin, hmax)
            top = base - bh
            c.rect(x, top, x + bw - 1, H - 1, col)
            # pitched roof or a tower
            kind = r.random()
            if kind < 0.55:
                c.poly([(x - 2, top), (x + bw + 1, top), (x + bw / 2.0, top - bw * 0.35)], roof)
            elif kind < 0.7:
                tw = max(6, bw // 3)
                tx = x + bw // 2 - tw // 2
                c.rect(tx, top - 24, tx + tw, top, col)
                c.poly([(tx - 2, top - 24), (tx + tw + 2, top - 24), (tx + tw / 2.0, top - 36)], roof)
            # lit windows
            for wy in range(top + 6, base + 30, 10):
                for wx in range(x + 4, x + bw - 5, 8):
                    if r.random() < 0.35:
                        c.rect(wx, wy, wx + 2, wy + 3, rgb("#ffd27a") if row else rgb("#f0b070"))
            # chimney
            if r.random() < 0.5:
                cx = x + r.randint(3, max(4, bw - 6))
                c.rect(cx, top - 10, cx + 3, top, roof)
            x += bw
    # the street haze at the bottom
    for y in range(236, H):
        for x in range(W):
            if dither(x, y, (y - 236) / 40.0):
                c.set(x, y, mix(c.get(x, y), rgb("#6b2e22"), 0.5))
    return [c]


@art("bg_pizzeria_mid")
def pizzeria_mid(name):
    """The dining room wall: plaster, brick pillars, arched windows open to
    the far layer, a wood wainscot and a string of warm lights."""
    c = Wrap(W, H)
    wall_a = mix(PLASTER[1], SKY_BOTTOM, 0.25)
    wall_b = mix(PLASTER[0], SKY_BOTTOM, 0.3)
    mottle = rng(33)
    for y in range(H):
        for x in range(W):
            c.set(x, y, wall_a)
    for _ in range(W * H // 28):
        c.set(mottle.randrange(W), mottle.randrange(H), wall_b)
    period = 160
    for k in range(W // period):
        ox = k * period
        # brick pillar between windows
        for y in range(0, 200):
            for x in range(ox - 10, ox + 10):
                row = y // 6
                bx = (x + (6 if row % 2 else 0)) % 12
                col = mix(BRICK[1], SKY_BOTTOM, 0.3) if bx != 11 and y % 6 != 5 else mix(BRICK[0], SKY_BOTTOM, 0.2)
                c.set(x, y, col)
        for y in range(0, 200):
            c.set(ox - 11, y, OUTLINE)
            c.set(ox + 10, y, OUTLINE)
        # arched window: a hole onto the far layer
        wx0, wx1 = ox + 40, ox + 120
        wy0, wy1 = 40, 180
        cxw = (wx0 + wx1) / 2.0
        rw = (wx1 - wx0) / 2.0
        for y in range(wy0 - 40, wy1 + 1):
            for x in range(wx0, wx1 + 1):
                dx = (x - cxw) / rw
                top = wy0 - math.sqrt(max(0.0, 1 - dx * dx)) * 40
                if y >= top:
                    c.set(x, y, None)
        # frame round the hole and mullions
        frame = mix(WOOD[2], SKY_BOTTOM, 0.2)
        for y in range(wy0 - 42, wy1 + 3):
            for x in range(wx0 - 3, wx1 + 4):
                if c.get(x, y) is None:
                    continue
                near = False
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1), (2, 0), (-2, 0), (0, 2), (0, -2)):
                    if c.get(x + dx, y + dy) is None and wy0 - 42 <= y + dy <= wy1:
                        near = True
                if near:
                    c.set(x, y, frame)
        for y in range(wy0 - 40, wy1 + 1):
            if c.get(int(cxw), y) is None or c.get(int(cxw), y) == frame:
                c.set(cxw, y, frame)
                c.set(cxw + 1, y, frame)
        for x in range(wx0, wx1 + 1):
            for yy in (90, 135):
                if c.get(x, yy) is None:
                    c.set(x, yy, frame)
                    c.set(x, yy + 1, frame)
        # sill
        c.rect(wx0 - 6, wy1, wx1 + 6, wy1 + 4, mix(WOOD[3], SKY_BOTTOM, 0.2))
        c.hline(wx0 - 6, wx1 + 6, wy1 + 5, OUTLINE)
        # a pot of basil on each sill
        px = wx0 + 10
        c.rect(px, wy1 - 8, px + 8, wy1 - 1, mix(TOMATO[0], SKY_BOTTOM, 0.2))
        for i in range(5):
            c.circle(px + 2 + i * 1.2, wy1 - 11 - (i % 2) * 2, 2.5, mix(BASIL[1], SKY_BOTTOM, 0.25))
    # wainscot
    for y in range(200, H):
        for x in range(W):
            col = mix(WOOD[2], SKY_BOTTOM, 0.25) if x % 24 not in (0, 1) else mix(WOOD[1], SKY_BOTTOM, 0.2)
            if y in (200, 201):
                col = mix(WOOD[3], SKY_BOTTOM, 0.2)
            if y == 199:
                col = OUTLINE
            c.set(x, y, col)
    # string lights swinging between the pillars
    for k in range(W // period):
        ox = k * period
        for x in range(ox, ox + period):
            t = (x - ox) / float(period)
            y = 24 + math.sin(t * math.pi) * 16
            if c.get(x, y) is not None or True:
                c.set(x, y, OUTLINE)
            if (x - ox) % 16 == 8:
                bulb = [CHEESE[2], TOMATO[2], rgb("#7ccf52")][((x - ox) // 16) % 3]
                c.rect(x - 1, y + 1, x + 1, y + 3, bulb)
                c.set(x - 1, y + 1, TEXT)
    outline_layer(c)
    return [c]


# ---------------------------------------------------------------- butcher
@art("bg_butcher_far")
def butcher_far(name):
    """The cold room beyond: rows of carcasses on rails fading into the dark,
    a few dim lamps."""
    c = Wrap(W, H)
    gradient(c, rgb("#0c0f12"), rgb("#1c2a2e"), 0, H - 1, steps=6)
    r = rng(41)
    # tiled back wall barely visible
    for y in range(60, H):
        for x in range(W):
            if x % 24 == 0 or y % 24 == 0:
                c.set(x, y, mix(c.get(x, y), TILE[2], 0.25))
    # lamps with cones of light
    for lx in (60, 220, 380):
        for y in range(0, H):
            half = 6 + y * 0.45
            for x in range(int(lx - half), int(lx + half) + 1):
                a = (1 - abs(x - lx) / half) * (1 - y / float(H)) * 0.5
                if dither(x, y, a):
                    c.set(x, y, mix(c.get(x, y), LAMP, 0.18))
        c.rect(lx - 5, 8, lx + 5, 12, STEEL[1])
        c.rect(lx - 2, 0, lx + 2, 8, STEEL[0])
        c.rect(lx - 3, 13, lx + 3, 14, LAMP)
    # two rails of carcasses, the far one fainter
    for rail_y, col, scale, gap in ((40, rgb("#2a2226"), 0.7, 34), (70, rgb("#3a2226"), 1.0, 52)):
        c.rect(0, rail_y, W - 1, rail_y + 2, mix(STEEL[0], col, 0.5))
        x = r.randint(0, gap)
        while x < W + gap:
            hang = int(10 * scale)
            c.rect(x, rail_y + 3, x, rail_y + hang, STEEL[0])
            bh = r.uniform(60, 90) * scale
            bw = r.uniform(12, 18) * scale
            top = rail_y + hang
            for y in range(int(top), int(top + bh)):
                t = (y - top) / bh
                half = bw * (0.35 + 0.65 * math.sin(min(1.0, t * 1.3) * math.pi * 0.5)) * (1 - t * 0.35)
                for xx in range(int(x - half), int(x + half) + 1):
                    shade = col if xx < x + half * 0.4 else mix(col, DARKNESS, 0.4)
                    c.set(xx, y, shade)
            x += int(gap * r.uniform(0.8, 1.2))
    # floor fog
    for y in range(220, H):
        for x in range(W):
            if dither(x, y, (y - 220) / 60.0):
                c.set(x, y, mix(c.get(x, y), rgb("#2f3e45"), 0.5))
    return [c]


@art("bg_butcher_mid")
def butcher_mid(name):
    """Near rails: pipes along the ceiling, chains and hooks, a hanging side
    of meat now and then, grimy tile pillars.  Open between them."""
    c = Wrap(W, H)
    r = rng(43)
    # ceiling pipes
    for py, th in ((6, 8), (18, 5)):
        for i in range(th):
            t = i / float(th - 1)
            col = mix(STEEL[2], STEEL[0], t) if i else STEEL[3]
            c.rect(0, py + i, W - 1, py + i, mix(col, DARKNESS, 0.35))
        for fx in range(20, W, 80):
            c.rect(fx, py - 1, fx + 3, py + th, mix(STEEL[3], DARKNESS, 0.3))
    # tile pillars
    for px in (0, 240):
        for y in range(24, H):
            for x in range(px - 18, px + 18):
                gx, gy = x % 8, y % 8
                col = mix(TILE[3], DARKNESS, 0.45) if gx and gy else mix(TILE[1], DARKNESS, 0.4)
                if y > 200 and dither(x, y, (y - 200) / 90.0):
                    col = mix(col, DRIED_RED[0], 0.5)
                c.set(x, y, col)
        for y in range(24, H):
            c.set(px - 19, y, OUTLINE)
            c.set(px + 18, y, OUTLINE)
    # chains with hooks, some with meat
    x = 40
    k = 0
    while x < W - 20:
        if abs(((x + 18) % 240) - 18) < 30:
            x += 20
            continue
        ln = r.randint(40, 110)
        for y in range(24, 24 + ln):
            c.set(x, y, mix(STEEL[2], DARKNESS, 0.3) if y % 3 else OUTLINE)
        hy = 24 + ln
        c.set(x, hy, STEEL[1])
        c.set(x + 1, hy + 1, STEEL[1])
        c.set(x + 2, hy, STEEL[1])
        c.set(x + 2, hy - 1, STEEL[1])
        if k % 2 == 0:
            mh, mw = r.uniform(40, 56), r.uniform(12, 16)
            for y in range(int(hy + 1), int(hy + mh)):
                t = (y - hy) / mh
                half = mw * (0.4 + 0.6 * math.sin(min(1.0, t * 1.4) * math.pi * 0.5)) * (1 - t * 0.3)
                for xx in range(int(x - half), int(x + half) + 1):
                    u = (xx - (x - half)) / (2 * half + 0.01)
                    col = mix(MEAT[0], DARKNESS, 0.45) if u > 0.3 else mix(MEAT[1], DARKNESS, 0.4)
                    if u > 0.75:
                        col = mix(DRIED_RED[1], DARKNESS, 0.3)
                    if (xx * 5 + y * 3) % 19 == 0:
                        col = mix(rgb("#f0c0b0"), DARKNESS, 0.5)
                    c.set(xx, y, col)
        k += 1
        x += r.randint(34, 60)
    outline_layer(c)
    return [c]


# ---------------------------------------------------------------- title
@art("bg_title")
def title(name):
    """The pizzeria after closing: the oven still glowing in the middle,
    brick walls, a checked floor."""
    c = Wrap(W, H)
    r = rng(51)
    dark = 0.35
    for y in range(H):
        for x in range(W):
            row = y // 6
            bx = (x + (6 if row % 2 else 0)) % 12
            col = BRICK[1] if ((x + (6 if row % 2 else 0)) // 12 + row) % 3 else BRICK[2]
            if bx == 11 or y % 6 == 5:
                col = BRICK[0]
            c.set(x, y, mix(col, OUTLINE, dark))
    # the oven dome, centre stage
    ox, oy = 240, 200
    for y in range(60, 206):
        for x in range(150, 331):
            dx, dy = (x - ox) / 90.0, (y - oy) / 140.0
            if dx * dx + dy * dy <= 1:
                row = y // 5
                bx = (x + (5 if row % 2 else 0)) % 10
                col = BRICK[2] if ((x // 10 + row) % 4) else BRICK[1]
                if bx == 9 or y % 5 == 4:
                    col = BRICK[0]
                c.set(x, y, mix(col, OUTLINE, 0.15))
    # mouth and fire
    for y in range(130, 206):
        for x in range(190, 291):
            dx, dy = (x - ox) / 50.0, (y - 205) / 70.0
            e = dx * dx + dy * dy
            if e <= 1:
                h = (205 - y) / 70.0
                flick = 0.08 * math.sin(x * 0.35) + 0.05 * math.sin(x * 0.9)
                if e > 0.86:
                    col = OUTLINE
                elif h < 0.2 + flick:
                    col = CHEESE[2]
                elif h < 0.36 + flick:
                    col = CHEESE[1]
                elif h < 0.52 + flick:
                    col = TOMATO[1]
                elif h < 0.6 + flick:
                    col = TOMATO[0]
                else:
                    col = rgb("#2a1414")
                c.set(x, y, col)
    # the glow spilling onto the walls
    for y in range(H):
        for x in range(W):
            d = math.hypot((x - ox) / 220.0, (y - 190) / 150.0)
            if d < 1 and dither(x, y, (1 - d) * 0.55):
                c.set(x, y, mix(c.get(x, y), CHEESE[1], 0.25))
    # chimney
    c.rect(226, 0, 254, 62, mix(STEEL[1], OUTLINE, 0.2))
    c.rect(230, 0, 234, 62, STEEL[2])
    c.vline(225, 0, 62, OUTLINE)
    c.vline(255, 0, 62, OUTLINE)
    # shelves with jars on both sides
    for sx in (40, 360):
        for sy in (70, 120):
            c.rect(sx, sy, sx + 80, sy + 3, WOOD[2])
            c.hline(sx, sx + 80, sy, WOOD[3])
            c.hline(sx, sx + 80, sy + 4, OUTLINE)
            for jx in range(sx + 4, sx + 76, 12):
                col = [TOMATO[1], BASIL[1], CHEESE[1], DOUGH[1]][(jx // 12 + sy) % 4]
                hgt = r.randint(8, 14)
                c.rect(jx, sy - hgt, jx + 7, sy - 1, mix(col, OUTLINE, 0.25))
                c.rect(jx + 1, sy - hgt - 2, jx + 6, sy - hgt, DOUGH[0])
                c.vline(jx + 1, sy - hgt + 2, sy - 3, mix(TEXT, col, 0.5))
                c.box(jx - 1, sy - hgt - 3, jx + 8, sy, OUTLINE)
    # checked floor, darker towards the front
    for y in range(206, H):
        for x in range(W):
            row = (y - 207) // 9
            check = ((x // 16) + row) % 2
            col = rgb("#e9e4dc") if check else TOMATO[0]
            if (y - 207) % 9 == 8:
                col = mix(col, OUTLINE, 0.5)
            t = (y - 206) / 64.0
            col = mix(col, OUTLINE, 0.25 + t * 0.3)
            if dither(x, y, max(0.0, 0.3 - abs(x - 240) / 400.0)):
                col = mix(col, CHEESE[1], 0.3)
            c.set(x, y, col)
    c.hline(0, W - 1, 205, OUTLINE)
    c.hline(0, W - 1, 206, mix(WOOD[2], OUTLINE, 0.2))
    return [c]

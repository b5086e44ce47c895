"""Tile sets: tiles_pizzeria (warm) and tiles_butcher (cold).

Both sheets are 8 columns x 8 rows of 32x32 tiles and share one index
layout, so a map generator can use the same numbers for either level
(Tiled gid = firstgid + index).  "Solid" tiles are the art over walls; the
collision itself comes from the placed wall, slope and platform entities.

  Terrain autotile (exposed sides in brackets)
   0 top-left corner [T L]      1 floor top [T]          2 top-right corner [T R]
   3 floor top, variant [T]     4 column top [T L R]     5 ledge left end [T B L]
   6 ledge middle [T B]         7 ledge right end [T B R]
   8 left edge [L]              9 fill                  10 right edge [R]
  11 fill, variant             12 column middle [L R]   13 inner corner, open up-left
  14 inner corner, open up-right                        15 single block [T B L R]
  16 bottom-left corner [B L]  17 ceiling underside [B] 18 bottom-right corner [B R]
  19 fill, variant             20 column bottom [B L R] 21 inner corner, open down-left
  22 inner corner, open down-right                      23 fill, deep (darker)
  Slopes (surface drawn; solid below it)
  24 32x32 slope rising to the right   25 32x32 slope rising to the left
  26 64x32 slope rising right, low half   27 64x32 slope rising right, high half
  28 64x32 slope rising left, high half   29 64x32 slope rising left, low half
  30 ceiling slope, solid up-left         31 ceiling slope, solid up-right
  One-way platforms and back wall (not solid)
  32 platform left end   33 platform middle   34 platform right end   35 platform single
  36 back wall           37 back wall, variant 38 back wall under a ceiling (trim)
  39 back wall above a floor (skirting)
  Decoration (40-55, per level; each carries its own piece of back wall,
  except 46, which is a see-through overlay like 62)
   pizzeria: 40-43 brick oven 2x2 (40 TL, 41 TR, 42 BL, 43 BR; fire in the mouth),
             44 counter top left, 45 counter top middle, 46 counter top right,
             47 counter front, 48 shelf with jars, 49 window top, 50 window bottom,
             51 pizza poster, 52 flour sacks, 53 tomato crate, 54 hanging pans,
             55 hanging lamp
   butcher:  40 meat hook, 41 hanging meat (under 40), 42 pipe across, 43 pipe down,
             44 pipe elbow, 45 floor grate, 46 blood stain (overlay), 47 drain,
             48 cleaver rack, 49 grimy window top, 50 grimy window bottom,
             51 warning sign, 52 barrel, 53 crate, 54 chains, 55 cage lamp
  Extras
  56 back wall in shadow   57 pillar top   58 pillar middle   59 pillar bottom
  60 cracked fill (hints at a secret block)   61 floor top, worn [T]
  62 stain / dirt overlay  63 empty (transparent)
"""
import json
import math
import os

from common.png import write_png
from canvas import Canvas, strip_rgba, rng, mix, dither
from colors import (OUTLINE, WOOD, BRICK, TOMATO, DOUGH, CHEESE, BASIL, PLASTER, TILE, STEEL,
                    DRIED_RED, MEAT, LAMP, DARKNESS, GREEN_TILE, MARBLE, VEIN, TEXT, rgb)
from geometry import TILESETS, TILE_SIZE

N = 16  # art pixels per tile side

# The butcher shop's terrain stone: mortar, shadow, face, lit top, rim. It
# stands well above the back wall in value, so a floor still reads as a floor
# under the shop's darkening.
SLATE = [rgb(c) for c in ("#3a404a", "#9aa5b2", "#bac3cd", "#d8dfe6", "#f2f5f8")]
# How far the tiled back wall sinks toward darkness: it is the depth behind
# the lit stone, not a second floor.
WALL_RECESS = 0.6


# ---------------------------------------------------------------- themes
class Pizzeria:
    name = "tiles_pizzeria"
    trim_depth = 5

    def body(self, x, y, variant=0):
        """Brick: 8x4 bricks, rows offset by half a brick, 1px mortar."""
        row = y // 4
        bx = (x + (4 if row % 2 else 0)) % 8
        by = y % 4
        if by == 3 or bx == 7:
            return BRICK[0] if variant != 3 else mix(BRICK[0], OUTLINE, 0.4)
        # each brick gets its own tone
        k = ((x + (4 if row % 2 else 0)) // 8 * 7 + row * 3 + variant * 5) % 5
        base = BRICK[1] if k in (0, 2, 3) else (BRICK[2] if k == 1 else mix(BRICK[1], BRICK[0], 0.5))
        if by == 0 and bx < 6:
            base = mix(base, BRICK[2], 0.5)
        if variant == 3:
            base = mix(base, OUTLINE, 0.35)
        return base

    def trim(self, x, d):
        """Wooden floor boards, d = depth below the surface (0 = outline row)."""
        if d == 0:
            return OUTLINE
        if d == 1:
            return WOOD[3]
        if (x % 8) == 7:
            return WOOD[0]
        if d == 4:
            return WOOD[1]
        return WOOD[2] if (x % 8) != 6 or d != 2 else WOOD[3]

    def edge_light(self):
        return BRICK[2]

    def edge_dark(self):
        return BRICK[0]

    def back(self, x, y, variant=0):
        """Plaster with a soft mottle."""
        r = (x * 7 + y * 13 + (x * y) % 5) % 11
        c = PLASTER[1]
        if r == 0:
            c = PLASTER[0]
        elif r == 5 and variant:
            c = mix(PLASTER[1], DOUGH[2], 0.5)
        if variant == 2:
            c = mix(c, OUTLINE, 0.35)
        return c


class Butcher:
    name = "tiles_butcher"
    trim_depth = 5

    def body(self, x, y, variant=0):
        """Slate blocks in running bond, four courses a tile: each block lit
        along its top, shadowed at its foot, with dark mortar between. A
        material of its own, so floors, walls and pillars never read as the
        tiled back wall behind them."""
        row = y // 4
        bx = (x + (row % 2) * 4) % 8
        by = y % 4
        if by == 3 or bx == 7:
            return SLATE[0]
        c = SLATE[2]
        # speckle fixed per block so the sheet stays stable
        block = ((x + (row % 2) * 4) // 8) * 7 + row * 13 + variant * 5
        if block % 5 == 0:
            c = mix(SLATE[2], SLATE[1], 0.5)
        if by == 0:
            c = SLATE[3] if bx < 6 else SLATE[2]
        elif by == 2:
            c = mix(c, SLATE[1], 0.6)
        if bx == 0 and by < 3:
            c = mix(c, SLATE[3], 0.5)
        h = (x * 73 + y * 151 + variant * 31) % 37
        if h == 0 and by in (1, 2):
            c = mix(c, DRIED_RED[0], 0.5)
        if variant == 2:
            c = mix(c, SLATE[1], 0.3)
        if variant == 3:
            c = mix(c, DARKNESS, 0.15)
        return c

    def trim(self, x, d):
        """Steel tread plate."""
        if d == 0:
            return OUTLINE
        if d == 1:
            return STEEL[3]
        if d == 2:
            return STEEL[2] if (x % 4) != 1 else STEEL[3]
        if d == 3:
            return STEEL[2] if (x % 4) != 3 else STEEL[1]
        return STEEL[1] if (x % 4) != 1 else STEEL[0]

    def edge_light(self):
        return SLATE[4]

    def edge_dark(self):
        return SLATE[0]

    def back(self, x, y, variant=0):
        """Once-white tiles gone grey, with a sick green band lower down."""
        gx, gy = x % 8, y % 8
        if gx == 7 or gy == 7:
            return TILE[2]
        c = TILE[4] if ((x // 8 + y // 8) % 2 == 0) else mix(TILE[4], TILE[3], 0.45)
        if gx == 0 and gy < 6:
            c = mix(c, TEXT, 0.4)
        if variant == 1:
            c = mix(c, GREEN_TILE[3], 0.6)
        if variant == 2:
            c = mix(c, DARKNESS, 0.45)
        return mix(c, DARKNESS, WALL_RECESS)


# ---------------------------------------------------------------- solid pieces
def solid(theme, T=False, B=False, L=False, R=False, inner=(), variant=0):
    c = Canvas(N, N)
    for y in range(N):
        for x in range(N):
            c.set(x, y, theme.body(x, y, variant))
    light, dark = theme.edge_light(), theme.edge_dark()
    if L:
        c.vline(1, 0, N - 1, light)
        c.vline(0, 0, N - 1, OUTLINE)
    if R:
        c.vline(N - 2, 0, N - 1, dark)
        c.vline(N - 1, 0, N - 1, OUTLINE)
    if B:
        c.hline(0, N - 1, N - 2, dark)
        c.hline(0, N - 1, N - 1, OUTLINE)
        if L:
            c.set(1, N - 2, OUTLINE)
            c.set(0, N - 1, None)
        if R:
            c.set(N - 2, N - 2, OUTLINE)
            c.set(N - 1, N - 1, None)
    if T:
        for d in range(theme.trim_depth):
            for x in range(N):
                c.set(x, d, theme.trim(x, d))
        # the boards hang over the wall by a pixel at open sides
        if L:
            c.set(0, 0, None)
            c.set(1, 0, OUTLINE)
            c.set(0, 1, OUTLINE)
        if R:
            c.set(N - 1, 0, None)
            c.set(N - 2, 0, OUTLINE)
            c.set(N - 1, 1, OUTLINE)
        c.hline(0 if not L else 1, N - 1 if not R else N - 2, theme.trim_depth, OUTLINE)
    for corner in inner:
        if corner == "TL":
            c.set(0, 0, OUTLINE)
            c.set(1, 0, OUTLINE)
            c.set(0, 1, OUTLINE)
        elif corner == "TR":
            c.set(N - 1, 0, OUTLINE)
            c.set(N - 2, 0, OUTLINE)
            c.set(N - 1, 1, OUTLINE)
        elif corner == "BL":
            c.set(0, N - 1, OUTLINE)
            c.set(1, N - 1, OUTLINE)
            c.set(0, N - 2, OUTLINE)
        elif corner == "BR":
            c.set(N - 1, N - 1, OUTLINE)
            c.set(N - 2, N - 1, OUTLINE)
            c.set(N - 1, N - 2, OUTLINE)
    return c


def slope(theme, surface, ceiling=False, variant=0):
    """surface(x) gives the surface row (float) at column x.  Solid below
    (or above, for ceilings)."""
    c = Canvas(N, N)
    for x in range(N):
        s = surface(x + 0.5)
        top = int(math.floor(s))
        for y in range(N):
            if not ceiling:
                if y < top:
                    continue
                d = y - top
                if d < theme.trim_depth:
                    c.set(x, y, theme.trim(x, d))
                elif d == theme.trim_depth:
                    c.set(x, y, OUTLINE)
                else:
                    c.set(x, y, theme.body(x, y, variant))
            else:
                if y > top:
                    continue
                d = top - y
                if d == 0:
                    c.set(x, y, OUTLINE)
                elif d == 1:
                    c.set(x, y, theme.edge_dark())
                else:
                    c.set(x, y, theme.body(x, y, variant))
    # close the staircase of the outline so the edge reads as one line
    if not ceiling:
        for x in range(N - 1):
            a = int(math.floor(surface(x + 0.5)))
            b = int(math.floor(surface(x + 1.5)))
            if b < a - 1:
                for y in range(b, a):
                    if c.get(x, y) is None:
                        c.set(x, y, OUTLINE)
            if b > a + 1:
                for y in range(a, b):
                    if c.get(x + 1, y) is None:
                        c.set(x + 1, y, OUTLINE)
    return c


# ---------------------------------------------------------------- platforms
def platform(theme, left, right):
    c = Canvas(N, N)
    pz = isinstance(theme, Pizzeria)
    for x in range(N):
        c.set(x, 0, OUTLINE)
        for d in range(1, 5):
            if pz:
                col = WOOD[3] if d == 1 else (WOOD[2] if d < 4 else WOOD[1])
                if x % 8 == 5 and d > 1:
                    col = WOOD[0]
            else:
                col = STEEL[3] if d == 1 else (STEEL[1] if (x + d) % 3 == 0 else STEEL[2])
                if d in (2, 3) and x % 3 == 1:
                    col = OUTLINE  # grating holes
            c.set(x, d, col)
        c.set(x, 5, OUTLINE)
    if left:
        c.vline(0, 0, 5, OUTLINE)
        c.set(0, 0, None)
        c.set(0, 5, None)
        # bracket
        for i in range(6):
            c.set(2, 6 + i, OUTLINE)
            c.set(3, 6 + i, WOOD[1] if pz else STEEL[1])
            c.set(4, 6 + i, OUTLINE)
            if i < 5:
                c.set(4 + i, 6 + i, WOOD[1] if pz else STEEL[1])
                c.set(5 + i, 6 + i, OUTLINE)
                c.set(4 + i, 7 + i, OUTLINE)
        c.hline(2, 4, 12, OUTLINE)
    if right:
        c.vline(N - 1, 0, 5, OUTLINE)
        c.set(N - 1, 0, None)
        c.set(N - 1, 5, None)
        for i in range(6):
            c.set(N - 3, 6 + i, OUTLINE)
            c.set(N - 4, 6 + i, WOOD[1] if pz else STEEL[1])
            c.set(N - 5, 6 + i, OUTLINE)
            if i < 5:
                c.set(N - 5 - i, 6 + i, WOOD[1] if pz else STEEL[1])
                c.set(N - 6 - i, 6 + i, OUTLINE)
                c.set(N - 5 - i, 7 + i, OUTLINE)
        c.hline(N - 5, N - 3, 12, OUTLINE)
    if not pz:
        for x in (3, 12):
            c.set(x, 2, STEEL[0])
    return c


# ---------------------------------------------------------------- back wall
def back(theme, variant=0, trim_top=False, skirting=False):
    c = Canvas(N, N)
    for y in range(N):
        for x in range(N):
            c.set(x, y, theme.back(x, y, variant))
    pz = isinstance(theme, Pizzeria)
    if trim_top:
        # the shadow under a ceiling and a crown moulding
        for x in range(N):
            c.set(x, 0, OUTLINE)
            c.set(x, 1, WOOD[2] if pz else STEEL[2])
            c.set(x, 2, WOOD[1] if pz else STEEL[1])
            c.set(x, 3, OUTLINE)
            for y in range(4, 7):
                c.set(x, y, mix(c.get(x, y), OUTLINE, 0.35 - (y - 4) * 0.1))
    if skirting:
        for x in range(N):
            if pz:
                for y in range(8, 16):
                    col = WOOD[2] if (x % 4) else WOOD[1]
                    if y == 8:
                        col = OUTLINE
                    elif y == 9:
                        col = WOOD[3]
                    c.set(x, y, col)
            else:
                for y in range(9, 16):
                    c.set(x, y, theme.back(x, y, 1))
                c.set(x, 8, OUTLINE)
                # grime creeping up from the floor
                for y in range(11, 16):
                    if dither(x, y, (y - 10) / 7.0):
                        c.set(x, y, mix(c.get(x, y), DRIED_RED[0], 0.35))
    return c


def pillar(theme, part):
    c = back(theme)
    pz = isinstance(theme, Pizzeria)
    ramp = [WOOD[1], WOOD[2], WOOD[3]] if pz else [STEEL[1], STEEL[2], STEEL[3]]
    x0, x1 = 3, 12
    for y in range(N):
        for x in range(x0, x1 + 1):
            if x in (x0, x1):
                col = OUTLINE
            elif x == x0 + 1:
                col = ramp[2]
            elif x >= x1 - 2:
                col = ramp[0]
            else:
                col = ramp[1]
            c.set(x, y, col)
    if part == "top":
        c.rect(1, 0, 14, 4, ramp[1])
        c.hline(1, 14, 0, OUTLINE)
        c.hline(1, 14, 4, OUTLINE)
        c.vline(1, 0, 4, OUTLINE)
        c.vline(14, 0, 4, OUTLINE)
        c.hline(2, 13, 1, ramp[2])
    if part == "bottom":
        c.rect(1, 11, 14, 15, ramp[1])
        c.hline(1, 14, 11, OUTLINE)
        c.hline(1, 14, 15, OUTLINE)
        c.vline(1, 11, 15, OUTLINE)
        c.vline(14, 11, 15, OUTLINE)
        c.hline(2, 13, 12, ramp[2])
    return c


# ---------------------------------------------------------------- decoration
def deco_canvas(theme, transparent=False):
    return Canvas(N, N) if transparent else back(theme)


def pz_oven(theme, part):
    """A 2x2 brick oven; the four parts join into one dome with a fire mouth."""
    big = Canvas(32, 32)
    for y in range(32):
        for x in range(32):
            big.set(x, y, theme.back(x, y))
    # dome
    for y in range(32):
        for x in range(32):
            dx, dy = (x - 15.5) / 15.5, (y - 22) / 20.0
            if dx * dx + dy * dy <= 1.0 or (y >= 22 and 1 <= x <= 30):
                big.set(x, y, Pizzeria().body(x, y))
    big.outline(OUTLINE)
    for y in range(32):
        for x in range(32):
            dx, dy = (x - 15.5) / 15.5, (y - 22) / 20.0
            e = dx * dx + dy * dy
            if 0.78 < e <= 1.0 and y < 22 and x < 16:
                big.set(x, y, BRICK[2])
    # the chimney stub
    big.rect(13, 0, 18, 3, STEEL[1])
    big.vline(12, 0, 3, OUTLINE)
    big.vline(19, 0, 3, OUTLINE)
    big.hline(12, 19, 3, OUTLINE)
    big.vline(14, 0, 2, STEEL[2])
    # mouth with fire
    for y in range(17, 30):
        for x in range(7, 25):
            dx, dy = (x - 15.5) / 8.5, (y - 29) / 11.0
            if dx * dx + dy * dy <= 1.0:
                big.set(x, y, OUTLINE)
                if dx * dx + dy * dy <= 0.7:
                    h = (29 - y) / 11.0
                    flick = math.sin(x * 1.7) * 0.15
                    if h < 0.25 + flick:
                        col = CHEESE[2]
                    elif h < 0.45 + flick:
                        col = CHEESE[1]
                    elif h < 0.65 + flick:
                        col = TOMATO[1]
                    else:
                        col = rgb("#2a1414")
                    big.set(x, y, col)
    big.hline(6, 25, 30, OUTLINE)
    big.hline(5, 26, 31, STEEL[1])
    big.hline(5, 26, 30, STEEL[2])
    # arch bricks round the mouth
    for a in range(0, 181, 20):
        t = math.radians(a)
        big.set(15.5 + math.cos(t) * 9.5, 29 - math.sin(t) * 12, DOUGH[0])
    ox = 0 if part in ("TL", "BL") else 16
    oy = 0 if part in ("TL", "TR") else 16
    c = Canvas(N, N)
    for y in range(N):
        for x in range(N):
            c.set(x, y, big.get(ox + x, oy + y))
    return c


def pz_counter(theme, kind):
    c = back(theme, skirting=False)
    if kind == "front":
        for y in range(N):
            for x in range(N):
                col = WOOD[2] if x % 8 not in (0, 7) else WOOD[1]
                if y in (0, 15) or x % 8 == 0:
                    col = OUTLINE
                if y == 1:
                    col = WOOD[3]
                c.set(x, y, col)
        # drawer pulls
        c.rect(3, 6, 4, 7, CHEESE[1])
        c.rect(11, 6, 12, 7, CHEESE[1])
        c.set(3, 6, CHEESE[2])
        c.set(11, 6, CHEESE[2])
        return c
    # a marble counter top on a wooden front
    for y in range(5, N):
        for x in range(N):
            col = WOOD[2] if x % 8 not in (0,) else WOOD[1]
            if x % 8 == 0:
                col = OUTLINE
            c.set(x, y, col)
    for y in range(0, 5):
        for x in range(N):
            col = MARBLE[2] if y == 1 else (MARBLE[1] if y < 4 else MARBLE[0])
            if (x * 3 + y * 5) % 11 == 0 and y in (2, 3):
                col = VEIN
            c.set(x, y, col)
    c.hline(0, N - 1, 0, OUTLINE)
    c.hline(0, N - 1, 5, OUTLINE)
    if kind == "left":
        c.vline(0, 0, N - 1, OUTLINE)
        c.set(0, 0, None)
    if kind == "right":
        c.vline(N - 1, 0, N - 1, OUTLINE)
        c.set(N - 1, 0, None)
    if kind == "mid":
        # a little pizza waiting on the counter
        c.ellipse(8, 2, 5, 1.5, DOUGH[1])
        c.ellipse(8, 2, 4, 1, CHEESE[1])
        c.set(6, 2, TOMATO[1])
        c.set(10, 2, TOMATO[1])
        c.hline(3, 13, 0, OUTLINE)
        c.set(8, 1, CHEESE[2])
    return c


def pz_shelf(theme):
    c = back(theme)
    # plank
    c.hline(0, 15, 11, OUTLINE)
    c.hline(0, 15, 12, WOOD[3])
    c.hline(0, 15, 13, WOOD[1])
    c.hline(0, 15, 14, OUTLINE)
    # jars: tomato, basil, cheese
    jars = [(1, 4, TOMATO), (6, 3, [BASIL[0], BASIL[1], BASIL[1]]), (11, 5, CHEESE)]
    for x0, top, ramp in jars:
        c.rect(x0, top + 1, x0 + 3, 10, ramp[1])
        c.vline(x0, top + 2, 10, ramp[0] if len(ramp) < 3 else ramp[2])
        c.rect(x0 + 1, top - 1, x0 + 2, top, DOUGH[0])
        c.set(x0 + 1, top + 3, TEXT)
        c.set(x0 + 1, top + 4, mix(TEXT, ramp[1], 0.5))
        # outline
        c.vline(x0 - 1, top + 1, 10, OUTLINE)
        c.vline(x0 + 4, top + 1, 10, OUTLINE)
        c.hline(x0, x0 + 3, top, OUTLINE)
        c.hline(x0, x0 + 3, top, OUTLINE)
        c.set(x0 + 1, top - 2, OUTLINE)
        c.set(x0 + 2, top - 2, OUTLINE)
        c.set(x0, top - 1, OUTLINE)
        c.set(x0 + 3, top - 1, OUTLINE)
        c.rect(x0 + 1, top - 1, x0 + 2, top - 1, DOUGH[1])
    return c


def window(theme, part, grimy=False):
    c = back(theme)
    sky_a = rgb("#f6dfb3") if not grimy else rgb("#3a4a44")
    sky_b = rgb("#f0c27a") if not grimy else rgb("#26302e")
    frame = WOOD if not grimy else [STEEL[0], STEEL[1], STEEL[2], STEEL[3]]
    for y in range(N):
        for x in range(2, 14):
            gy = y if part == "top" else y + 16
            t = gy / 32.0
            col = mix(sky_a, sky_b, t)
            if dither(x, y, t * 0.5):
                col = mix(col, sky_b, 0.5)
            c.set(x, y, col)
    # frame and cross bars
    for y in range(N):
        c.set(1, y, OUTLINE)
        c.set(2, y, frame[2])
        c.set(13, y, frame[1])
        c.set(14, y, OUTLINE)
        c.set(7, y, frame[1])
        c.set(8, y, frame[2])
    if part == "top":
        c.hline(1, 14, 0, OUTLINE)
        c.hline(2, 13, 1, frame[2])
        c.hline(1, 14, 15, frame[1])
        # glare
        c.line(4, 3, 6, 1, TEXT if not grimy else TILE[3])
        c.line(10, 6, 12, 4, TEXT if not grimy else TILE[3])
    else:
        c.hline(1, 14, 0, frame[2])
        c.hline(0, 15, 11, OUTLINE)
        c.hline(0, 15, 12, frame[3] if not grimy else STEEL[3])
        c.hline(0, 15, 13, frame[1])
        c.hline(0, 15, 14, OUTLINE)
        for x in range(2, 14):
            c.set(x, 15, theme.back(x, 15))
        if not grimy:
            # a basil pot on the sill
            c.rect(10, 7, 12, 10, TOMATO[0])
            c.set(10, 7, TOMATO[1])
            c.set(10, 5, BASIL[1])
            c.set(11, 4, BASIL[1])
            c.set(12, 5, BASIL[0])
            c.set(11, 6, BASIL[0])
        else:
            for x in range(2, 14):
                for y in range(0, 11):
                    if dither(x + 3, y, 0.15 + y / 40.0):
                        c.set(x, y, mix(c.get(x, y), DRIED_RED[0], 0.5))
    return c


def pz_poster(theme):
    c = back(theme)
    c.rect(2, 1, 13, 14, DOUGH[2])
    c.box(1, 0, 14, 15, OUTLINE)
    c.rect(3, 2, 12, 3, TOMATO[1])
    # a slice on the poster
    c.poly([(4, 6), (11, 6), (7.5, 13)], CHEESE[1])
    c.hline(4, 11, 5, DOUGH[0])
    c.hline(4, 11, 6, DOUGH[1])
    c.set(6, 8, PEPPERONI_C)
    c.set(8, 10, PEPPERONI_C)
    c.set(9, 7, PEPPERONI_C)
    c.set(2, 1, TEXT)
    # pins
    c.set(2, 1, STEEL[3])
    c.set(13, 1, STEEL[3])
    return c


PEPPERONI_C = rgb("#b02a22")


def pz_sacks(theme):
    c = back(theme, skirting=True)
    for cx, w, h in ((4.5, 4, 8), (11, 4, 10)):
        for y in range(16 - h, 16):
            for x in range(int(cx - w), int(cx + w) + 1):
                c.set(x, y, DOUGH[2] if x < cx else DOUGH[1])
        c.hline(int(cx - 1), int(cx + 1), 16 - h - 1, DOUGH[0])
        c.set(int(cx), 16 - h - 2, DOUGH[0])
    tmp = Canvas(N, N)
    for cx, w, h in ((4.5, 4, 8), (11, 4, 10)):
        for y in range(16 - h, 16):
            for x in range(int(cx - w), int(cx + w) + 1):
                tmp.set(x, y, DOUGH[1])
        tmp.hline(int(cx - 1), int(cx + 1), 16 - h - 1, DOUGH[0])
        tmp.set(int(cx), 16 - h - 2, DOUGH[0])
    for y in range(N):
        for x in range(N):
            if not tmp.opaque(x, y) and (tmp.opaque(x + 1, y) or tmp.opaque(x - 1, y)
                                         or tmp.opaque(x, y + 1) or tmp.opaque(x, y - 1)):
                c.set(x, y, OUTLINE)
    # the separating line between the sacks
    c.vline(8, 7, 15, OUTLINE)
    c.set(10, 11, TOMATO[1])
    c.set(11, 11, TOMATO[1])
    c.set(11, 12, TOMATO[1])
    return c


def crate(theme, tomatoes=True):
    c = back(theme, skirting=True)
    pz = isinstance(theme, Pizzeria)
    ramp = WOOD if pz else [STEEL[0], WOOD[0], WOOD[1], WOOD[2]]
    top = 5
    if tomatoes:
        for cx in (4, 8, 12):
            c.circle(cx, top + 1, 2, TOMATO[1])
            c.set(cx - 1, top, TOMATO[2])
            c.set(cx, top - 1, BASIL[1])
    c.rect(1, top + 2, 14, 15, ramp[2])
    for y in range(top + 2, 16):
        c.set(1, y, OUTLINE)
        c.set(14, y, OUTLINE)
        c.set(2, y, ramp[3])
    for yy in (top + 2, top + 6, 15):
        c.hline(1, 14, yy, OUTLINE)
    c.hline(2, 13, top + 3, ramp[3])
    c.hline(2, 13, top + 7, ramp[3])
    c.line(2, 14, 13, top + 7, ramp[1])
    if tomatoes:
        tmp = Canvas(N, N)
        for cx in (4, 8, 12):
            tmp.circle(cx, top + 1, 2, TOMATO[1])
        for y in range(N):
            for x in range(N):
                if y < top + 2 and not tmp.opaque(x, y) and (
                        tmp.opaque(x + 1, y) or tmp.opaque(x - 1, y) or tmp.opaque(x, y + 1)
                        or tmp.opaque(x, y - 1)) and c.get(x, y) not in (BASIL[1],):
                    c.set(x, y, OUTLINE)
    return c


def pz_pans(theme):
    c = back(theme, trim_top=True)
    # a rail with two pans hanging
    for cx, r in ((5, 3.5), (11, 2.5)):
        c.vline(int(cx), 4, int(8 - r), OUTLINE)
        c.circle(cx, 9, r + 1, OUTLINE)
        c.circle(cx, 9, r, STEEL[1])
        c.circle(cx - 0.5, 8.5, r - 1, STEEL[2])
        c.set(cx - 1, 8 - r + 1.5, STEEL[3])
    return c


def lamp(theme, cold=False):
    c = back(theme, trim_top=True)
    c.vline(7, 4, 7, OUTLINE)
    c.vline(8, 4, 7, OUTLINE)
    shade = TOMATO if not cold else [STEEL[0], STEEL[1], STEEL[2]]
    c.poly([(3, 12), (12, 12), (10, 8), (5, 8)], shade[1])
    c.line(5, 8, 3, 12, shade[2])
    c.hline(4, 11, 12, OUTLINE)
    c.line(4, 8, 2, 12, OUTLINE)
    c.line(11, 8, 13, 12, OUTLINE)
    c.hline(5, 10, 7, OUTLINE)
    bulb = CHEESE[2] if not cold else LAMP
    c.rect(6, 13, 9, 14, bulb)
    c.hline(6, 9, 15, OUTLINE)
    c.set(5, 13, OUTLINE)
    c.set(10, 13, OUTLINE)
    c.set(5, 14, OUTLINE)
    c.set(10, 14, OUTLINE)
    for x in range(N):
        for y in range(13, 16):
            if dither(x, y, 0.3) and c.get(x, y) not in (OUTLINE, bulb):
                c.set(x, y, mix(c.get(x, y), bulb, 0.5))
    return c


# ---- butcher decoration
def bt_hook(theme, meat=False):
    c = back(theme)
    if not meat:
        # chain from the top, hook at the bottom
        for y in range(0, 11):
            c.set(7, y, STEEL[2] if y % 2 else STEEL[3])
            c.set(8, y, OUTLINE if y % 2 else STEEL[1])
        c.set(6, 11, STEEL[2])
        c.set(7, 12, STEEL[2])
        c.set(8, 12, STEEL[2])
        c.set(9, 11, STEEL[2])
        c.set(9, 10, STEEL[3])
        c.set(6, 12, OUTLINE)
        c.set(7, 13, OUTLINE)
        c.set(8, 13, OUTLINE)
        c.set(10, 10, OUTLINE)
        c.set(10, 11, OUTLINE)
        c.set(5, 11, OUTLINE)
        c.set(9, 12, OUTLINE)
        # the hook's point pierces the meat below
        c.vline(7, 14, 15, STEEL[2])
        c.vline(8, 14, 15, OUTLINE)
        return c
    # hanging meat: a side of ham on the hook, bone knuckle at the top
    tmp = Canvas(N, N)
    for y in range(N):
        t = y / 15.0
        half = 1.5 + 5.0 * math.sin(min(1.0, t * 1.25) * math.pi * 0.5) * (1 - 0.25 * t)
        if y > 12:
            half -= (y - 12) * 1.2
        for x in range(N):
            if abs(x - 7.5) <= half:
                tmp.set(x, y, MEAT[0])
    for y in range(N):
        for x in range(N):
            if tmp.opaque(x, y):
                u = x - 7.5
                col = MEAT[1] if u < -1 else MEAT[0]
                if u > 2.5:
                    col = DRIED_RED[2]
                if (y in (6, 10) and abs(u) < 4) or (y == 8 and u < 1):
                    col = rgb("#f0c0b0")  # streaks of fat
                c.set(x, y, col)
    c.rect(6, 0, 9, 1, rgb("#f0e6d8"))
    c.set(7, 0, STEEL[2])
    for y in range(N):
        for x in range(N):
            if not tmp.opaque(x, y) and (tmp.opaque(x + 1, y) or tmp.opaque(x - 1, y)
                                         or tmp.opaque(x, y + 1) or tmp.opaque(x, y - 1)):
                c.set(x, y, OUTLINE)
    c.set(8, 15, DRIED_RED[1])
    return c


def bt_pipe(theme, kind):
    c = back(theme)
    ramp = [OUTLINE, STEEL[0], STEEL[1], STEEL[2], STEEL[3], STEEL[1], OUTLINE]
    if kind == "across":
        for i, col in enumerate(ramp):
            c.hline(0, 15, 5 + i, col)
        # a flange
        for i in range(1, 6):
            c.set(10, 5 + i, STEEL[3])
            c.set(11, 5 + i, STEEL[1])
        c.vline(9, 4, 12, OUTLINE)
        c.vline(12, 4, 12, OUTLINE)
        c.set(10, 4, OUTLINE)
        c.set(11, 4, OUTLINE)
        c.set(10, 12, OUTLINE)
        c.set(11, 12, OUTLINE)
        c.set(4, 11, rgb("#3a5040"))
        c.set(4, 12, rgb("#3a5040"))
        c.set(4, 14, rgb("#3a5040"))
    elif kind == "down":
        for i, col in enumerate(ramp):
            c.vline(5 + i, 0, 15, col)
    else:
        # elbow: in from the left, round a bend, out at the bottom
        ramp4 = [STEEL[0], STEEL[1], STEEL[2], STEEL[3]]
        for y in range(N):
            for x in range(N):
                px, py = x + 0.5, y + 0.5
                if px <= 2:
                    qx, qy = px, 8.0
                elif py >= 14:
                    qx, qy = 8.0, py
                else:
                    a = math.atan2(py - 14, px - 2)
                    a = max(-math.pi / 2, min(0.0, a))
                    qx, qy = 2 + 6 * math.cos(a), 14 + 6 * math.sin(a)
                vx, vy = px - qx, py - qy
                d = math.hypot(vx, vy)
                if d > 3.5:
                    continue
                if d > 2.6:
                    c.set(x, y, OUTLINE)
                    continue
                b = (-vx - vy) * 0.707 / 2.6
                k = int((b + 1) / 2 * 3.99)
                c.set(x, y, ramp4[max(0, min(3, k))])
    return c


def bt_grate(theme):
    c = Canvas(N, N)
    for y in range(N):
        for x in range(N):
            col = STEEL[1]
            if x % 4 == 0 or y % 4 == 0:
                col = STEEL[2]
            if x % 4 == 0 and y % 4 == 0:
                col = STEEL[3]
            if x % 4 == 2 and y % 4 == 2:
                col = DARKNESS
            c.set(x, y, col)
    c.box(0, 0, 15, 15, OUTLINE)
    return c


def bt_stain(theme, size=1.0, seed=3):
    c = Canvas(N, N)
    r = rng(seed)
    blobs = [(8 + r.uniform(-3, 3), 9 + r.uniform(-2, 2), r.uniform(2, 4) * size) for _ in range(4)]
    for y in range(N):
        for x in range(N):
            v = 0
            for bx, by, br in blobs:
                d = math.hypot(x - bx, (y - by) * 1.3)
                v = max(v, 1 - d / br)
            if v > 0.45:
                c.set(x, y, rgb("#5e1818", 200))
            elif v > 0.2:
                c.set(x, y, rgb("#3a0f0f", 150))
            elif v > 0.05 and dither(x, y, v * 3):
                c.set(x, y, rgb("#3a0f0f", 110))
    # a few drips running down
    for x in (6, 10):
        for y in range(11, 16):
            if y < 11 + (x % 5):
                c.set(x, y, rgb("#5e1818", 180))
    return c


def bt_drain(theme):
    c = back(theme, skirting=True)
    c.rect(4, 10, 11, 15, STEEL[1])
    c.box(3, 9, 12, 15, OUTLINE)
    for x in range(5, 11, 2):
        c.vline(x, 11, 14, DARKNESS)
    c.hline(4, 11, 10, STEEL[3])
    c.set(7, 8, DRIED_RED[1])
    c.set(8, 8, DRIED_RED[1])
    return c


def bt_cleavers(theme):
    c = back(theme)
    c.hline(0, 15, 2, OUTLINE)
    c.hline(0, 15, 3, WOOD[1])
    c.hline(0, 15, 4, OUTLINE)
    for x0 in (1, 9):
        # handle
        c.vline(x0 + 2, 5, 8, WOOD[0])
        c.vline(x0 + 3, 5, 8, WOOD[2])
        # blade
        c.rect(x0, 9, x0 + 5, 14, STEEL[2])
        c.hline(x0, x0 + 5, 14, STEEL[3])
        c.vline(x0, 9, 14, STEEL[1])
        c.box(x0 - 1, 8, x0 + 6, 15, OUTLINE)
        c.set(x0 + 4, 10, OUTLINE)
        c.set(x0 + 1, 13, DRIED_RED[1])
    c.set(2, 5, OUTLINE)
    c.set(5, 5, OUTLINE)
    return c


def bt_sign(theme):
    c = back(theme)
    c.rect(2, 3, 13, 12, CHEESE[1])
    c.box(1, 2, 14, 13, OUTLINE)
    c.hline(2, 13, 3, CHEESE[2])
    # a knife pictogram
    c.line(4, 10, 8, 6, OUTLINE)
    c.line(5, 10, 9, 6, OUTLINE)
    c.line(8, 6, 11, 5, OUTLINE)
    c.set(11, 4, OUTLINE)
    c.set(4, 11, OUTLINE)
    # rust spots
    c.set(12, 11, DRIED_RED[2])
    c.set(3, 4, DRIED_RED[2])
    return c


def bt_barrel(theme):
    c = back(theme, skirting=True)
    for y in range(3, 16):
        for x in range(2, 14):
            dx = (x - 7.5) / 6
            col = STEEL[2] if dx < -0.3 else (STEEL[1] if dx < 0.5 else STEEL[0])
            if x == 3:
                col = STEEL[3]
            c.set(x, y, col)
    for y in (5, 12):
        c.hline(2, 13, y, OUTLINE)
    c.vline(1, 3, 15, OUTLINE)
    c.vline(14, 3, 15, OUTLINE)
    c.hline(2, 13, 2, OUTLINE)
    c.hline(2, 13, 3, STEEL[3])
    c.set(6, 8, DRIED_RED[2])
    c.set(7, 9, DRIED_RED[1])
    c.set(7, 10, DRIED_RED[1])
    return c


def bt_chains(theme):
    c = back(theme)
    for x, off in ((4, 0), (11, 1)):
        for y in range(N):
            if (y + off) % 3 == 0:
                c.set(x, y, OUTLINE)
                c.set(x + 1, y, OUTLINE)
            else:
                c.set(x, y, STEEL[3] if (y + off) % 3 == 1 else STEEL[1])
                c.set(x + 1, y, OUTLINE)
                c.set(x - 1, y, OUTLINE)
    return c


# ---- extras
def cracked(theme):
    c = solid(theme)
    pts = [(3, 2), (6, 5), (5, 8), (9, 10), (8, 13), (12, 15)]
    if isinstance(theme, Butcher):
        # Broken stone must be told from whole stone at a glance in the
        # dark: pale lips along a deep crack, chips knocked out of the
        # face, and a rust-red chalk tick on it.
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            c.line(ax + 1, ay, bx + 1, by, SLATE[4])
        c.line(7, 5, 11, 4, SLATE[4])
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            c.line(ax, ay, bx, by, OUTLINE)
        c.line(6, 5, 10, 4, OUTLINE)
        for (x, y) in ((10, 5), (11, 6), (4, 9), (3, 10), (10, 12)):
            c.set(x, y, SLATE[0])
        for (x, y) in ((11, 5), (12, 6), (5, 9), (4, 10), (11, 12)):
            c.set(x, y, SLATE[4])
        for i in range(4):
            c.set(11 + i, 9 + (i if i < 2 else 3 - i), TOMATO[1])
        return c
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        c.line(ax, ay, bx, by, OUTLINE)
    c.line(6, 5, 10, 4, OUTLINE)
    c.set(7, 6, theme.edge_light())
    return c


def stain_overlay(theme):
    if isinstance(theme, Pizzeria):
        c = Canvas(N, N)
        # flour dust and a sauce splat
        for y in range(N):
            for x in range(N):
                d = math.hypot(x - 9, y - 10)
                if d < 3:
                    c.set(x, y, rgb("#c8332a", 200))
                elif d < 4.5 and dither(x, y, 0.5):
                    c.set(x, y, rgb("#8e1f1a", 160))
                elif (x * 7 + y * 11) % 17 == 0:
                    c.set(x, y, rgb("#f6dfb3", 160))
        return c
    return bt_stain(theme, 1.2, seed=11)


def build_tiles(theme):
    t = [None] * 64
    S = solid
    t[0] = S(theme, T=True, L=True)
    t[1] = S(theme, T=True)
    t[2] = S(theme, T=True, R=True)
    t[3] = S(theme, T=True, variant=1)
    t[4] = S(theme, T=True, L=True, R=True)
    t[5] = S(theme, T=True, B=True, L=True)
    t[6] = S(theme, T=True, B=True)
    t[7] = S(theme, T=True, B=True, R=True)
    t[8] = S(theme, L=True)
    t[9] = S(theme)
    t[10] = S(theme, R=True)
    t[11] = S(theme, variant=1)
    t[12] = S(theme, L=True, R=True)
    t[13] = S(theme, inner=("TL",))
    t[14] = S(theme, inner=("TR",))
    t[15] = S(theme, T=True, B=True, L=True, R=True)
    t[16] = S(theme, B=True, L=True)
    t[17] = S(theme, B=True)
    t[18] = S(theme, B=True, R=True)
    t[19] = S(theme, variant=2)
    t[20] = S(theme, B=True, L=True, R=True)
    t[21] = S(theme, inner=("BL",))
    t[22] = S(theme, inner=("BR",))
    t[23] = S(theme, variant=3)
    t[24] = slope(theme, lambda x: N - x)
    t[25] = slope(theme, lambda x: x)
    t[26] = slope(theme, lambda x: N - x / 2.0)
    t[27] = slope(theme, lambda x: N / 2.0 - x / 2.0)
    t[28] = slope(theme, lambda x: x / 2.0)
    t[29] = slope(theme, lambda x: N / 2.0 + x / 2.0)
    t[30] = slope(theme, lambda x: N - 1 - x, ceiling=True)
    t[31] = slope(theme, lambda x: x - 1, ceiling=True)
    t[32] = platform(theme, True, False)
    t[33] = platform(theme, False, False)
    t[34] = platform(theme, False, True)
    t[35] = platform(theme, True, True)
    t[36] = back(theme)
    t[37] = back(theme, 1)
    t[38] = back(theme, trim_top=True)
    t[39] = back(theme, skirting=True)
    if isinstance(theme, Pizzeria):
        t[40] = pz_oven(theme, "TL")
        t[41] = pz_oven(theme, "TR")
        t[42] = pz_oven(theme, "BL")
        t[43] = pz_oven(theme, "BR")
        t[44] = pz_counter(theme, "left")
        t[45] = pz_counter(theme, "mid")
        t[46] = pz_counter(theme, "right")
        t[47] = pz_counter(theme, "front")
        t[48] = pz_shelf(theme)
        t[49] = window(theme, "top")
        t[50] = window(theme, "bottom")
        t[51] = pz_poster(theme)
        t[52] = pz_sacks(theme)
        t[53] = crate(theme, True)
        t[54] = pz_pans(theme)
        t[55] = lamp(theme)
    else:
        t[40] = bt_hook(theme, False)
        t[41] = bt_hook(theme, True)
        t[42] = bt_pipe(theme, "across")
        t[43] = bt_pipe(theme, "down")
        t[44] = bt_pipe(theme, "elbow")
        t[45] = bt_grate(theme)
        t[46] = bt_stain(theme)
        t[47] = bt_drain(theme)
        t[48] = bt_cleavers(theme)
        t[49] = window(theme, "top", grimy=True)
        t[50] = window(theme, "bottom", grimy=True)
        t[51] = bt_sign(theme)
        t[52] = bt_barrel(theme)
        t[53] = crate(theme, False)
        t[54] = bt_chains(theme)
        t[55] = lamp(theme, cold=True)
    t[56] = back(theme, 2)
    t[57] = pillar(theme, "top")
    t[58] = pillar(theme, "mid")
    t[59] = pillar(theme, "bottom")
    t[60] = cracked(theme)
    t[61] = S(theme, T=True, variant=2)
    if isinstance(theme, Pizzeria):
        # worn boards: a darker plank and a nail
        for x in range(4, 10):
            t[61].set(x, 2, WOOD[1])
        t[61].set(12, 2, STEEL[3])
    else:
        for x in range(3, 12):
            if x % 2:
                t[61].set(x, 2, DRIED_RED[1])
    t[62] = stain_overlay(theme)
    t[63] = Canvas(N, N)
    return t


def fill_tile(level):
    """The plain fill tile of a level (secret blocks wear it)."""
    theme = Pizzeria() if level == "pizzeria" else Butcher()
    return solid(theme)


def write_sheet(data_dir, name, tiles, columns):
    rows = (len(tiles) + columns - 1) // columns
    big = Canvas(N * columns, N * rows)
    for i, t in enumerate(tiles):
        big.blit(t, (i % columns) * N, (i // columns) * N)
    w, h, buf = strip_rgba([big], 2)
    write_png(os.path.join(data_dir, TILESETS[name]["file"]), w, h, buf)
    return w, h


README = """# Tile sets

`tiles_pizzeria.png` (tutorial, warm) and `tiles_butcher.png` (butcher shop,
cold) are sheets of 32x32 tiles, 8 columns by 8 rows, with a Tiled tileset
file (`.tsj`) beside each.  Both sheets share one index layout, so the same
numbers work for either level (Tiled gid = firstgid + index).  The tiles are
only pictures: collision comes from the wall, slope and platform entities
placed in the rooms.  Generated by `python3 tools/art/build.py`; do not edit
the PNGs by hand.

"""


def build(data_dir):
    out = {}
    for theme in (Pizzeria(), Butcher()):
        name = theme.name
        info = TILESETS[name]
        w, h = write_sheet(data_dir, name, build_tiles(theme), info["columns"])
        out[name] = {"file": info["file"], "tilewidth": TILE_SIZE, "tileheight": TILE_SIZE,
                     "columns": info["columns"], "tilecount": info["tilecount"]}
        tsj = {"columns": info["columns"], "image": os.path.basename(info["file"]),
               "imageheight": h, "imagewidth": w, "margin": 0, "name": name, "spacing": 0,
               "tilecount": info["tilecount"], "tiledversion": "1.8.2", "tileheight": TILE_SIZE,
               "tilewidth": TILE_SIZE, "type": "tileset", "version": "1.8"}
        with open(os.path.join(data_dir, "tiles", name + ".tsj"), "w") as f:
            json.dump(tsj, f, indent=1, sort_keys=True)
            f.write("\n")
    with open(os.path.join(data_dir, "manifest", "tilesets.json"), "w") as f:
        json.dump({"tilesets": out}, f, indent=1, sort_keys=True)
        f.write("\n")
    layout = __doc__.split("\n\n", 2)[2] if __doc__ else ""
    with open(os.path.join(data_dir, "tiles", "README.md"), "w") as f:
        f.write(README + "## Index layout\n\n```\n" + layout.strip("\n") + "\n```\n")

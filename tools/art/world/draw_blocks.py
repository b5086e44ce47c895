"""Breakable blocks (marble, plain and big; secret ones wearing the wall tile)
and the debris they throw."""
import math

from canvas import Canvas, rng, mix
from colors import OUTLINE, MARBLE, VEIN, TILE, DRIED_RED, TEXT, GREEN_TILE
from registry import art
import tiles


def marble(w, h, seed, bevel=1):
    r = rng(seed)
    c = Canvas(w, h)
    c.rect(0, 0, w - 1, h - 1, MARBLE[1])
    # soft clouding
    for _ in range(w * h // 10):
        x, y = r.randrange(w), r.randrange(h)
        c.set(x, y, mix(MARBLE[1], MARBLE[2], 0.5))
    # veins: wandering lines from one side to another
    for k in range(2 if w < 24 else 3):
        x, y = r.uniform(0, w * 0.4), r.uniform(0, h)
        dx, dy = 1.0, r.uniform(-0.8, 0.8)
        col = VEIN if k == 0 else MARBLE[0]
        for _ in range(w * 2):
            c.set(x, y, col)
            if r.random() < 0.25:
                c.set(x, y + 1, mix(col, MARBLE[1], 0.5))
            dy += r.uniform(-0.35, 0.35)
            dy = max(-1.2, min(1.2, dy))
            x += dx * 0.7
            y += dy * 0.7
            if x >= w:
                break
    # bevel: light on top and left, dark on bottom and right
    for i in range(bevel):
        c.hline(i, w - 1 - i, i, MARBLE[2])
        c.vline(i, i, h - 1 - i, MARBLE[2])
        c.hline(i, w - 1 - i, h - 1 - i, MARBLE[0])
        c.vline(w - 1 - i, i, h - 1 - i, MARBLE[0])
    c.set(bevel, bevel, TEXT)
    c.set(bevel + 1, bevel, TEXT)
    c.set(bevel, bevel + 1, TEXT)
    c.box(0, 0, w - 1, h - 1, OUTLINE)
    return c


@art("spr_destroyable")
def small(name):
    c = Canvas(16, 16)
    m = marble(16, 16, 7, bevel=1)
    c.blit(m, 0, 0)
    return [c]


@art("spr_destroyablebig")
def big(name):
    c = marble(32, 32, 12, bevel=2)
    # a carved panel so the big block reads as one stone, not four
    c.box(5, 5, 26, 26, MARBLE[0])
    c.hline(6, 26, 6, mix(MARBLE[0], MARBLE[1], 0.5))
    c.hline(5, 26, 27, MARBLE[2])
    c.vline(27, 5, 27, MARBLE[2])
    return [c]


@art("spr_secretdestroyable")
def secret_small(name):
    return [tiles.fill_tile("pizzeria")]


@art("spr_secretdestroyablebig")
def secret_big(name):
    c = Canvas(32, 32)
    t = tiles.fill_tile("pizzeria")
    for oy in (0, 16):
        for ox in (0, 16):
            c.blit(t, ox, oy)
    return [c]


def shard(size, seed, fill_fn, outline=True):
    """An irregular chunk: a jittered polygon filled by fill_fn(x, y)."""
    r = rng(seed)
    c = Canvas(size, size)
    cx = cy = (size - 1) / 2.0
    n = r.randint(5, 7)
    rad = size * 0.36
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n + r.uniform(-0.3, 0.3)
        d = rad * r.uniform(0.55, 1.0)
        pts.append((cx + math.cos(a) * d, cy + math.sin(a) * d))
    mask = Canvas(size, size)
    mask.poly(pts, OUTLINE)
    for y in range(size):
        for x in range(size):
            if mask.opaque(x, y):
                c.set(x, y, fill_fn(x, y, mask))
    if outline:
        c.outline()
    return c


def lit(mask, x, y):
    """1 on the upper-left rim, -1 on the lower-right rim, else 0."""
    if not mask.opaque(x - 1, y) or not mask.opaque(x, y - 1):
        return 1
    if not mask.opaque(x + 1, y) or not mask.opaque(x, y + 1):
        return -1
    return 0


def marble_fill(seed):
    def f(x, y, mask):
        l = lit(mask, x, y)
        if l > 0:
            return MARBLE[2]
        if l < 0:
            return MARBLE[0]
        return VEIN if (x * 3 + y * 2 + seed) % 9 == 0 else MARBLE[1]
    return f


def tile_fill(light, seed):
    """Pieces of wall tile: the pale grey tiles, or the green band tiles."""
    ramp = [TILE[2], TILE[3], TILE[4]] if light else [GREEN_TILE[1], GREEN_TILE[2], GREEN_TILE[3]]

    def f(x, y, mask):
        l = lit(mask, x, y)
        if (x + seed) % 7 == 0:
            return TILE[1] if light else GREEN_TILE[0]  # grout line across the piece
        if l > 0:
            return ramp[2]
        if l < 0:
            return ramp[0]
        if (x * 5 + y * 7 + seed) % 13 == 0:
            return DRIED_RED[1]
        return ramp[1]
    return f


@art("spr_destroyabledebris")
def debris(name):
    return [shard(16, 100 + i, marble_fill(i)) for i in range(3)]


@art("spr_destroyable_bigdebris")
def bigdebris(name):
    return [shard(24, 200 + i, marble_fill(i)) for i in range(3)]


@art("spr_destroyable_butcherdebris1")
def bdebris1(name):
    return [shard(16, 300 + i, tile_fill(True, i)) for i in range(2)]


@art("spr_destroyable_butcherdebris2")
def bdebris2(name):
    return [shard(16, 400 + i, tile_fill(False, i)) for i in range(2)]


@art("spr_destroyable_bigbutcherdebris1")
def bbdebris1(name):
    return [shard(24, 500 + i, tile_fill(True, i)) for i in range(2)]


@art("spr_destroyable_bigbutcherdebris2")
def bbdebris2(name):
    return [shard(24, 600 + i, tile_fill(False, i)) for i in range(2)]

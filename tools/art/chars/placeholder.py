"""Stand-in picture for a sprite that has no art yet: its collision box."""
from common.canvas import Canvas
from common.palette import OUTLINE, rgb

from .registry import SCALE


def draw(spr, i):
    c = Canvas(spr.w // SCALE, spr.h // SCALE)
    l, t, r, b = [v // SCALE for v in spr.bbox]
    fill = rgb("#d8432f", 160) if i % 2 == 0 else rgb("#efb92c", 160)
    c.rect(l, t, r, b, fill)
    for x in range(l, r + 1):
        c.put(x, t, OUTLINE)
        c.put(x, b, OUTLINE)
    for y in range(t, b + 1):
        c.put(l, y, OUTLINE)
        c.put(r, y, OUTLINE)
    return c

"""Layered drawing for characters.

A figure is drawn part by part, back to front.  Each part is painted on its
own layer and outlined before it is laid over the parts behind it, so the
outline of an arm crossing the belly separates the two.
"""
import math

from common.canvas import Canvas, pick_tone
from common.palette import OUTLINE


def shade4(tones):
    """Turn a dark/mid/light material into a four-step ramp that is mostly
    the light tone, for bright materials such as chef whites and skin."""
    if len(tones) == 3:
        return [tones[0], tones[1], tones[2], tones[2]]
    return list(tones)


def rot_ellipse(c, cx, cy, rx, ry, ang, tones=None, color=None, light=(-0.55, -0.83)):
    """Filled ellipse rotated by ang degrees (clockwise on screen), shaded."""
    a = math.radians(ang)
    ca, sa = math.cos(a), math.sin(a)
    r = max(rx, ry) + 1
    for y in range(int(math.floor(cy - r)), int(math.ceil(cy + r)) + 1):
        for x in range(int(math.floor(cx - r)), int(math.ceil(cx + r)) + 1):
            dx, dy = x - cx, y - cy
            u = (dx * ca + dy * sa) / max(rx, 0.5)
            v = (-dx * sa + dy * ca) / max(ry, 0.5)
            if u * u + v * v <= 1.0:
                if tones:
                    # normal back in screen space
                    nx = u * ca - v * sa
                    ny = u * sa + v * ca
                    c.put(x, y, pick_tone(tones, nx, ny, light))
                else:
                    c.put(x, y, color)


def rotate(pts, cx, cy, ang):
    a = math.radians(ang)
    ca, sa = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca) for x, y in pts]


class Figure:
    """Collects parts and composites them back to front."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.out = Canvas(w, h)

    def layer(self):
        return Canvas(self.w, self.h)

    def add(self, layer, outline=True):
        self.out.blit(layer.outlined(OUTLINE) if outline else layer)

    def part(self, fn, outline=True):
        """fn(layer) paints one part."""
        lay = self.layer()
        fn(lay)
        self.add(lay, outline)

"""Small decorations drawn with a pose: speed lines, dust, stars, sweat, swooshes.

Each maker returns a function f(canvas, cook) placing the decoration in cook
units; set f.outline = True to have it outlined like a part.
"""
import math

from common import palette as P

DUST = [P.CHEF_WHITE[0], P.CHEF_WHITE[1], P.CHEF_WHITE[2]]
SWOOSH = [P.WHITE, P.CHEF_WHITE[2], P.CHEF_WHITE[1]]


def outlined(fn):
    fn.outline = True
    return fn


def speedlines(rows, x0, length, color=None):
    """Horizontal streaks; rows is a list of (y, x offset) in cook units."""
    color = color or P.CHEF_WHITE[1]

    def f(c, ck):
        for y, dx in rows:
            X0, X1 = ck.X(x0 + dx - length), ck.X(x0 + dx)
            c.line(X0, ck.Y(y), X1, ck.Y(y), color, width=max(1, int(ck.k)))
    return f


def vlines(cols, y0, length, color=None):
    """Vertical streaks (air rushing past a falling cook); cols = [(x, dy)]."""
    color = color or P.CHEF_WHITE[1]

    def f(c, ck):
        for x, dy in cols:
            c.line(ck.X(x), ck.Y(y0 + dy), ck.X(x), ck.Y(y0 + dy + length), color, width=max(1, int(ck.k)))
    return f


def dust(puffs):
    """Round dust puffs, list of (x, y, r)."""
    @outlined
    def f(c, ck):
        for x, y, r in puffs:
            if r > 0.4:
                c.ellipse(ck.X(x), ck.Y(y), r * ck.k, r * ck.k * 0.85, None, DUST)
    return f


def stars(cx, cy, rx, ry, phase, n=3):
    """Little yellow stars circling (dizzy)."""
    @outlined
    def f(c, ck):
        for j in range(n):
            a = 2 * math.pi * (phase + j / n)
            x, y = ck.X(cx + rx * math.cos(a)), ck.Y(cy + ry * math.sin(a))
            col = P.CHEESE[2] if math.sin(a) > 0 else P.CHEESE[1]
            for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
                c.put(x + dx, y + dy, col)
    return f


def sweat(drops):
    """Sweat drops, list of (x, y)."""
    @outlined
    def f(c, ck):
        for x, y in drops:
            X, Y = ck.X(x), ck.Y(y)
            c.put(X, Y - 1, P.WHITE)
            c.put(X, Y, P.CHEF_WHITE[2])
            c.put(X - 1, Y + 1, P.CHEF_WHITE[1])
            c.put(X, Y + 1, P.CHEF_WHITE[2])
            c.put(X + 1, Y + 1, P.CHEF_WHITE[1])
    return f


def swoosh(cx, cy, r, a0, a1, thick=2.5):
    """A curved motion smear from angle a0 to a1 (degrees, screen)."""
    def f(c, ck):
        steps = 40
        for i in range(steps + 1):
            t = i / steps
            a = math.radians(a0 + (a1 - a0) * t)
            w = thick * math.sin(math.pi * min(1.0, t * 1.15)) + 0.3
            for j in range(int(w * 2) + 1):
                rr = r - w / 2 + j * 0.5
                x, y = ck.X(cx + rr * math.cos(a)), ck.Y(cy + rr * math.sin(a))
                col = SWOOSH[0] if j <= 1 else (SWOOSH[1] if j < w * 1.4 else SWOOSH[2])
                c.put(x, y, col)
    return f


def shock_lines(cx, cy, r0, r1, n=8, phase=0.0):
    """Short radial lines around a point (surprise, impact)."""
    def f(c, ck):
        for j in range(n):
            a = 2 * math.pi * (j / n + phase)
            c.line(ck.X(cx + r0 * math.cos(a)), ck.Y(cy + r0 * math.sin(a)),
                   ck.X(cx + r1 * math.cos(a)), ck.Y(cy + r1 * math.sin(a)), P.CHEESE[2])
    return f

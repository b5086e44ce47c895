"""Effects around the cook: the up-arrow hint, dust clouds, the slam's air wave."""
import math

from common import palette as P
from common.canvas import Canvas

from .registry import art

DUST = [P.CHEF_WHITE[0], P.CHEF_WHITE[1], P.CHEF_WHITE[2], P.WHITE]
AIR = [P.CHEF_WHITE[1], P.CHEF_WHITE[2], P.WHITE]


def puffs(c, items):
    """Dust puffs (x, bottom y, r) on their own outlined layer."""
    lay = Canvas(c.w, c.h)
    for x, y, r in items:
        if r >= 0.8:
            lay.ellipse(x, y - r * 0.85, r, r * 0.85, None, DUST)
    c.blit(lay.outlined(P.OUTLINE))


@art("spr_uparrow")
def uparrow(i):
    # bobs one pixel up and down; points at the thing to press up on
    c = Canvas(16, 16)
    dy = [0, -1, -1, 0][i]
    lay = Canvas(16, 16)
    tip = 3 + dy
    lay.poly([(8, tip - 0.5), (13.2, tip + 5.5), (10.2, tip + 5.5), (10.2, tip + 10), (5.8, tip + 10),
              (5.8, tip + 5.5), (2.8, tip + 5.5), (7.9, tip - 0.5)], None, [P.CHEESE[0], P.CHEESE[1], P.CHEESE[2], P.CHEESE[2]], center=(6, tip + 2), radius=7)
    lay.put(7, tip + 1, P.WHITE)
    lay.put(6, tip + 2, P.CHEESE[2])
    c.blit(lay.outlined(P.OUTLINE))
    return c


# Clouds are spawned 8 pixels under the cook's origin; his soles are 41 pixels
# (20.5 art pixels) further down, so the puffs sit on FEET.
FEET = 20.5


@art("spr_walkcloud")
def walkcloud(i):
    c = Canvas(24, 24)
    t = i / 5.0
    if i < 5:
        r = [1.6, 2.6, 3.0, 2.4, 1.4][i]
        x = 9.0 - 4.0 * t        # drifts back, away from the way he walks
        puffs(c, [(x, FEET - t * 2, r), (x - 2.5 - t * 2, FEET - t, r * 0.7)])
    return c


@art("spr_jumpsmoke")
def jumpsmoke(i):
    c = Canvas(48, 24)
    if i >= 6:
        return c
    t = i / 5.0
    spread = 3 + 14 * math.sqrt(t)
    r = [2.2, 3.4, 3.6, 3.0, 2.2, 1.2][i]
    items = []
    for side in (-1, 1):
        items.append((24 + side * spread, FEET - 1.2 * t, r))
        items.append((24 + side * (spread - 4.5), FEET - 1.0 - 2.5 * t, r * 0.75))
    if i < 3:
        items.append((24, FEET, 2.6 - i * 0.6))
    puffs(c, items)
    return c


@art("spr_dashcloud")
def dashcloud(i):
    c = Canvas(48, 24)
    if i >= 5:
        return c
    t = i / 4.0
    base = 20 - 11 * t          # rolls back behind the runner
    items = [(base, FEET - t, 3.4 - 1.2 * t), (base - 5.5, FEET, 2.6 - 1.0 * t),
             (base + 4.5, FEET, 2.0 - 1.0 * t)]
    puffs(c, items)
    # a couple of streaks of kicked-up air
    for k, (yy, ln) in enumerate(((FEET - 6 - 2 * t, 7), (FEET - 9 - t, 5))):
        x0 = base + 8 - 6 * t
        if i < 4:
            c.line(x0, yy, x0 + ln - 2 * i, yy, AIR[0])
    return c


@art("spr_bodyslameffect")
def bodyslameffect(i):
    # Origin (32, 24) sits 16 screen pixels (8 art) under his soles.  A bow wave
    # of air under the feet and streaks rushing up past his sides; the middle
    # is left clear because this draws in front of him.
    c = Canvas(64, 48)
    feet = 16
    lay = Canvas(64, 48)
    for n, (ry, rx) in enumerate(((4.5, 14.0), (8.5, 20.0), (12.0, 26.0))):
        wob = [0.0, 0.8, 1.2, 0.6][(i + n) % 4]
        for s in range(-40, 41):
            a = math.radians(s * 2.2)
            x = 32 + (rx + wob) * math.sin(a)
            y = feet + 1 + (ry + wob * 0.5) * math.cos(a) - ry * 0.25
            col = AIR[2] if n == 0 else (AIR[1] if n == 1 else AIR[0])
            if n == 2 and abs(s) < 8:
                continue
            lay.put(x, y, col)
            if n == 0:
                lay.put(x, y + 1, AIR[1])
    c.blit(lay)
    for n, (x, ln, ph) in enumerate(((6, 10, 0), (11, 7, 5), (3, 6, 9), (58, 10, 2), (53, 7, 7), (61, 6, 11))):
        y0 = ((30 - (i * 6 + ph * 3)) % 26) + 1
        c.line(x, y0, x, y0 + ln, AIR[(n + i) % 3])
    return c

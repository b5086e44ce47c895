"""Enemies: the fork knight, the cheese slime, the olive fly, the two training
dummies and the cardboard cut-out of Vuder.

Each is drawn in art pixels on a 50x50 canvas whose origin is (25, 25) and
whose bottom row is the sole line, like the cook: they patrol with his mask.
"""
import math

from common import palette as P
from common.canvas import Canvas

from .rig import Figure, rot_ellipse
from .registry import art

TAU = 2 * math.pi
O = 25          # origin column and row
STEEL = [P.STEEL[1], P.STEEL[2], P.STEEL[3], P.STEEL[3]]
STEEL_DARK = P.STEEL[0]
GOLD = [P.CHEESE[0], P.CHEESE[1], P.CHEESE[2]]
RED = [P.TOMATO[0], P.TOMATO[1], P.TOMATO[2]]
WOOD = [P.WOOD[0], P.WOOD[1], P.WOOD[2], P.WOOD[3]]
CHEESE = [P.CHEESE[0], P.CHEESE[1], P.CHEESE[1], P.CHEESE[2]]
OLIVE = [P.BASIL[0], P.BASIL[1], P.BASIL[1], P.CHEESE[2]]
BURLAP = [P.DOUGH[0], P.DOUGH[1], P.DOUGH[1], P.DOUGH[2]]
STRAW = P.CHEESE[2]


def X(x):
    return O + x


def Y(y):
    return O + y


def cyc(i, n, ph=0.0):
    return math.sin(TAU * (i / n + ph))


# ---------------------------------------------------------------------------
# Fork knight

def fork(c, x0, y0, x1, y1, shaft=WOOD, metal=STEEL):
    """A giant dinner fork from the butt (x0, y0) to the tine tips (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    vx, vy = -uy, ux
    neck = (x1 - ux * 8, y1 - uy * 8)
    c.capsule(X(x0), Y(y0), X(neck[0]), Y(neck[1]), 1.1, None, shaft)
    # the head: a flat plate, then four tines
    hb = (x1 - ux * 6.5, y1 - uy * 6.5)
    c.poly([(X(neck[0] + vx * 1.2), Y(neck[1] + vy * 1.2)), (X(hb[0] + vx * 3.4), Y(hb[1] + vy * 3.4)),
            (X(hb[0] - vx * 3.4), Y(hb[1] - vy * 3.4)), (X(neck[0] - vx * 1.2), Y(neck[1] - vy * 1.2))], None,
           metal, center=(X(neck[0]) - 2, Y(neck[1]) - 2), radius=5)
    for t in (-2.6, -0.9, 0.9, 2.6):
        a = (hb[0] + vx * t, hb[1] + vy * t)
        b = (x1 + vx * t * 1.05, y1 + vy * t * 1.05)
        c.line(X(a[0]), Y(a[1]), X(b[0]), Y(b[1]), metal[2] if t < 0 else metal[1])


def knight(i, n, dead=False):
    s = cyc(i, n) if n else 0.0
    bob = -abs(s) * 1.0
    f = Figure(50, 50)
    # far leg, far arm holding the shaft
    def leg(c, x, lift):
        c.capsule(X(x - 0.5), Y(13 + bob), X(x), Y(20.5 - lift), 2.3, None, STEEL)
        rot_ellipse(c, X(x + 1.2), Y(22.2 - lift), 3.2, 1.9, 0, [STEEL_DARK, P.STEEL[1], P.STEEL[2]])
    ln = max(0.0, -math.cos(TAU * i / max(n, 1))) * 2.0 if n else 0.0
    lf = max(0.0, math.cos(TAU * i / max(n, 1))) * 2.0 if n else 0.0
    f.part(lambda c: leg(c, -2.5 - 3 * s, lf))
    f.part(lambda c: c.capsule(X(-3), Y(2 + bob), X(3), Y(8 + bob), 1.9, None, STEEL))
    if not dead:
        f.part(lambda c: fork(c, -10, 9.0 + bob, 22.5, 4.5 + bob * 0.5))
    f.part(lambda c: leg(c, 2.5 + 3 * s, ln))

    def body(c):
        c.ellipse(X(0), Y(6 + bob), 6.8, 7.0, None, STEEL)
        # red tabard with a little pizza-slice badge
        c.poly([(X(-4.5), Y(1 + bob)), (X(4.8), Y(1 + bob)), (X(5.0), Y(12.5 + bob)), (X(-4.7), Y(12.5 + bob))], None,
               RED, center=(X(-2), Y(3 + bob)), radius=9)
        c.poly([(X(-1.8), Y(4 + bob)), (X(2.2), Y(4 + bob)), (X(0.2), Y(9 + bob))], None, GOLD, center=(X(0), Y(4 + bob)), radius=4)
        c.put(X(0.2), Y(5.5 + bob), P.TOMATO[1])
        c.line(X(-5.5), Y(10 + bob), X(5.5), Y(10 + bob), P.WOOD[0])
        c.put(X(2), Y(10 + bob), P.CHEESE[2])
    f.part(body)

    def helm(c):
        hy = -4.5 + bob
        c.poly([(X(-5.5), Y(hy - 5)), (X(5.5), Y(hy - 5)), (X(6), Y(hy + 4.5)), (X(-6), Y(hy + 4.5))], None,
               STEEL, center=(X(-2), Y(hy - 3)), radius=8)
        c.ellipse(X(0), Y(hy - 5), 5.5, 2.6, None, STEEL)
        # visor slit with two beady eyes
        c.rect(X(0), Y(hy - 0.5), X(5.5), Y(hy + 0.5), P.OUTLINE)
        if dead:
            for ex in (2, 4.5):
                c.put(X(ex), Y(hy), P.WHITE)
                c.put(X(ex) - 1, Y(hy) - 1, P.WHITE)
                c.put(X(ex) + 1, Y(hy) + 1, P.WHITE)
        else:
            c.put(X(2.5), Y(hy), P.CHEESE[2])
            c.put(X(4.5), Y(hy), P.CHEESE[2])
        for hx in (1.5, 3.0, 4.5):
            c.put(X(hx), Y(hy + 2.5), STEEL_DARK)
        c.line(X(-6), Y(hy + 4), X(6), Y(hy + 4), GOLD[0])
    f.part(helm)

    def plume(c):
        sway = cyc(i, n, 0.2) if n else 0.0
        for j in range(6):
            t = j / 5.0
            c.ellipse(X(-1 - 7 * t - sway * t), Y(-11 + bob - 3 * math.sin(math.pi * t * 0.9) + 2 * t), 2.6 - t, 2.2 - t * 0.8,
                      None, RED)
    f.part(plume)
    # near arm gripping the shaft
    if dead:
        f.part(lambda c: c.capsule(X(3), Y(2 + bob), X(9), Y(-6), 2.0, None, STEEL))
        f.part(lambda c: c.ellipse(X(9.5), Y(-7), 2.0, 2.0, None, [STEEL_DARK, P.STEEL[1], P.STEEL[2]]))
    else:
        f.part(lambda c: c.capsule(X(3), Y(2 + bob), X(8), Y(7.5 + bob), 2.0, None, STEEL))
        f.part(lambda c: c.ellipse(X(8.5), Y(7.2 + bob * 0.7), 2.0, 2.0, None, [STEEL_DARK, P.STEEL[1], P.STEEL[2]]))
    return f.out


@art("spr_forknight_walk")
def forknight_walk(i):
    return knight(i, 6)


@art("spr_forknight_dead")
def forknight_dead(i):
    return knight(0, 0, dead=True)


@art("spr_forkhitbox")
def forkhitbox(i):
    # only a collision shape: the knight's body and the reach of his fork
    c = Canvas(50, 50)
    c.rect(17, 20, 39, 49, P.rgb("#c8332a", 110))
    return c


# ---------------------------------------------------------------------------
# Cheese slime

def slime(i, n, dead=False, palette=CHEESE, eyes=True, stitched=False):
    s = cyc(i, n) if n else 0.0
    rx = 11.0 + 1.4 * s
    ry = 6.8 - 1.1 * s
    if dead:
        rx, ry = 12.5, 4.0
    cx = 0.5 * s
    cy = 23.0 - ry
    f = Figure(50, 50)

    def body(c):
        c.ellipse(X(cx), Y(cy), rx, ry + 0.2, None, palette)
        # the melted lower edge sits flat on the floor
        c.rect(X(cx - rx + 1.5), Y(cy + 0.5), X(cx + rx - 1.5), Y(23), palette[1])
        # a pointed wedge top, like a slice of cheese melting
        c.poly([(X(cx - rx * 0.75), Y(cy - ry * 0.5)), (X(cx - 3), Y(cy - ry - 3.2 - s)), (X(cx + rx * 0.4), Y(cy - ry * 0.6))],
               None, palette, center=(X(cx - 3), Y(cy - ry)), radius=6)
        # holes
        for hx, hy, hr in ((-5.5, 0.5, 1.5), (-1.0, -2.5, 1.0), (2.5, 2.5, 1.3), (-7.5, 3.5, 0.9)):
            px, py = X(cx + hx * rx / 11), Y(cy + hy * ry / 6.8)
            c.ellipse(px, py, hr, hr * 0.8, palette[0])
            c.put(px - 0.5, py - 0.5, palette[0])
        # drips
        for dx in (-6.0, 1.0, 6.5):
            c.rect(X(cx + dx * rx / 11), Y(22), X(cx + dx * rx / 11 + 1), Y(23), palette[0])
        if stitched:
            for j in range(-8, 9, 2):
                c.put(X(cx + j), Y(cy - 1 + (j % 4) * 0.25), P.WOOD[1])
        if eyes:
            ey = cy - ry * 0.3
            for ex in (4.0, 7.8):
                if dead:
                    for d in (-1, 0, 1):
                        c.put(X(cx + ex) + d, Y(ey) + d, P.OUTLINE)
                        c.put(X(cx + ex) + d, Y(ey) - d, P.OUTLINE)
                else:
                    c.ellipse(X(cx + ex), Y(ey), 1.6, 2.0, P.WHITE)
                    c.rect(X(cx + ex + 0.5), Y(ey - 0.5), X(cx + ex + 1), Y(ey + 1), P.OUTLINE)
            if not dead:
                c.line(X(cx + 2.2), Y(ey - 3.2), X(cx + 5.5), Y(ey - 2.0), P.OUTLINE)
                c.line(X(cx + 6.5), Y(ey - 2.0), X(cx + 9.5), Y(ey - 3.2), P.OUTLINE)
            # grin
            my = cy + ry * 0.35
            c.line(X(cx + 3.0), Y(my), X(cx + 9.0), Y(my - 0.5), P.OUTLINE)
            c.put(X(cx + 5.0), Y(my + 1), P.WHITE)
        # highlight
        c.line(X(cx - rx * 0.7), Y(cy - ry * 0.1), X(cx - rx * 0.45), Y(cy - ry * 0.55), P.WHITE)
    f.part(body)
    return f.out


@art("spr_cheeseslime_walk")
def cheeseslime_walk(i):
    return slime(i, 6)


@art("spr_cheeseslime_dead")
def cheeseslime_dead(i):
    return slime(0, 0, dead=True)


# ---------------------------------------------------------------------------
# Olive fly: a green olive with a pimento snout, on buzzing wings.
# It faces left unmirrored.

def olive(i, dead=False):
    f = Figure(50, 50)
    flap = [-1.0, 0.0, 1.0, 0.0][i % 4] if not dead else 0.6
    wing = [P.WHITE, P.CHEF_WHITE[2], P.CHEF_WHITE[2], P.CHEF_WHITE[1]]

    def wings(c, back):
        for side, dx in ((0, 2.5), (1, 5.5)):
            if (side == 1) != back:
                continue
            a = -60 - 45 * flap + side * 15
            r = math.radians(a)
            cx, cy = X(dx + 5 * math.cos(r) * 0.6), Y(-4 + 5 * math.sin(r) * 0.9)
            rot_ellipse(c, cx, cy, 5.5, 2.6, a + 180 if False else a, wing)
    f.part(lambda c: wings(c, True))

    def legs(c):
        for lx in (-2.0, 1.0, 4.0):
            c.line(X(lx), Y(6), X(lx - 1 + flap * 0.5), Y(9.5), P.OUTLINE)
    f.part(legs, outline=False)

    def body(c):
        c.ellipse(X(0.5), Y(0), 9.0, 7.0, None, OLIVE)
        # pimento stuffed in the front end
        c.ellipse(X(-8.0), Y(0.5), 2.6, 3.0, None, RED)
        c.put(X(-8.5), Y(-0.5), P.TOMATO[2])
        # eyes and a cross brow
        ey = -2.0
        for ex in (-4.0, -1.0):
            if dead:
                for d in (-1, 0, 1):
                    c.put(X(ex) + d, Y(ey) + d, P.OUTLINE)
                    c.put(X(ex) + d, Y(ey) - d, P.OUTLINE)
            else:
                c.ellipse(X(ex), Y(ey), 1.3, 1.7, P.WHITE)
                c.put(X(ex) - 1, Y(ey), P.OUTLINE)
                c.put(X(ex) - 1, Y(ey) + 1, P.OUTLINE)
        if not dead:
            c.line(X(-5.5), Y(-5.0), X(-3.0), Y(-3.8), P.OUTLINE)
            c.line(X(-2.0), Y(-3.8), X(0.5), Y(-5.0), P.OUTLINE)
        # little stinger at the back
        c.poly([(X(9.2), Y(-1)), (X(12.5), Y(0.5)), (X(9.2), Y(2))], P.BASIL[0])
        # highlight
        c.line(X(2), Y(-5), X(5), Y(-4.5), P.CHEESE[2])
    f.part(body)
    f.part(lambda c: wings(c, False))
    out = f.out
    if dead:
        # belly up, legs in the air
        flipped = Canvas(50, 50)
        for y in range(50):
            for x in range(50):
                flipped.put(x, y, out.get(x, 49 - y))
        return flipped
    return out


@art("spr_olivefly")
def olivefly(i):
    return olive(i)


@art("spr_olivefly_dead")
def olivefly_dead(i):
    return olive(0, dead=True)


# ---------------------------------------------------------------------------
# Training dummies: straw-stuffed burlap on a wooden post, shaped like the
# real enemies.

def dummy_base(c, sway):
    # a wooden post on a cross-footed stand
    c.rect(X(-1.2), Y(10), X(1.2), Y(21), P.WOOD[1])
    c.rect(X(-0.2), Y(10), X(0.5), Y(21), P.WOOD[2])
    c.rect(X(-7), Y(21), X(7), Y(23), P.WOOD[1])
    c.line(X(-7), Y(21), X(7), Y(21), P.WOOD[3])


@art("spr_tutorialknight")
def tutorialknight(i):
    sway = [0.0, 1.0, 0.0, -1.0][i]
    f = Figure(50, 50)
    f.part(lambda c: dummy_base(c, sway))
    f.part(lambda c: fork(c, -9, 8.0 + sway * 0.3, 22.0, 4.0 + sway * 0.5, shaft=WOOD, metal=WOOD))

    def sack(c):
        c.ellipse(X(0 + sway * 0.5), Y(5), 7.0, 7.0, None, BURLAP)
        # rope belt and stitches
        c.line(X(-6.5 + sway * 0.5), Y(8), X(6.5 + sway * 0.5), Y(8), P.WOOD[1])
        for j in range(-4, 5, 2):
            c.put(X(j + sway * 0.5), Y(2), P.WOOD[1])
        # straw poking out
        for sx, sy in ((-7, 9), (-6, 10), (6, 9), (7, 10)):
            c.put(X(sx + sway * 0.5), Y(sy), STRAW)
    f.part(sack)

    def head(c):
        hx = sway
        # a dented cooking pot for a helmet
        c.ellipse(X(hx), Y(-5), 5.6, 5.4, None, BURLAP)
        c.rect(X(hx - 6.2), Y(-10), X(hx + 6.2), Y(-6), P.STEEL[1])
        c.line(X(hx - 6.2), Y(-10), X(hx + 6.2), Y(-10), P.STEEL[3])
        c.rect(X(hx + 6.2), Y(-9), X(hx + 7.5), Y(-8), P.STEEL[0])
        # painted target for a face
        c.ellipse(X(hx + 1.5), Y(-2.8), 2.6, 2.4, P.TOMATO[1])
        c.ellipse(X(hx + 1.5), Y(-2.8), 1.4, 1.3, P.DOUGH[2])
        c.put(X(hx + 1.5), Y(-2.8), P.TOMATO[1])
        # stitched eyes
        for ex in (-1.5, 3.5):
            c.put(X(hx + ex), Y(-6.5 + 1.4), P.OUTLINE)
    f.part(head)
    return f.out


@art("spr_tutorialslime")
def tutorialslime(i):
    # a burlap pillow in the slime's shape, tied to a low stand
    w = [0.0, 0.6, 0.0, -0.6][i]
    c = slime(0, 0, palette=BURLAP, eyes=False, stitched=True)
    f = Figure(50, 50)
    f.part(lambda k: (k.rect(X(-8), Y(22), X(8), Y(23), P.WOOD[1]), k.line(X(-8), Y(22), X(8), Y(22), P.WOOD[3])))
    f.add(c.shifted(int(round(w)), -1), outline=False)

    def face(k):
        for ex in (4.0, 7.5):
            k.put(X(ex + w), Y(15), P.OUTLINE)
            k.put(X(ex + w) - 1, Y(14), P.OUTLINE)
            k.put(X(ex + w) + 1, Y(14), P.OUTLINE)
        k.line(X(3.5 + w), Y(18.5), X(8.5 + w), Y(18.5), P.TOMATO[1])
        for sx, sy in ((-11, 20), (-12, 19), (11, 20)):
            k.put(X(sx + w), Y(sy), STRAW)
    f.part(face, outline=False)
    return f.out


# ---------------------------------------------------------------------------
# Cardboard cut-out of Vuder on a stand, enemy-sized, facing right.

@art("spr_frankcutout")
def frankcutout(i):
    from . import vuder
    brute = vuder.Brute(w=50, h=50, ox=25, oy=34.2, k=0.45)
    pic = brute.draw(vuder.stand(0.0), mirror=False)
    pic.px = [None if p == P.OUTLINE else p for p in pic.px]
    # printed on warm cardboard: every colour pulled well toward the board's
    # tan and lifted, so the cut-out stands off the cold grey-green tiles
    def dull(p):
        if p is None:
            return None
        r, g, b, a = p
        return (min(255, int(r * 0.5 + 222 * 0.5 + 12)), min(255, int(g * 0.5 + 172 * 0.5 + 6)),
                int(b * 0.5 + 108 * 0.5), 255)
    pic.px = [dull(p) for p in pic.px]
    c = Canvas(50, 50)
    # the brace at the back and the wooden foot
    c.blit(Canvas(50, 50))
    back = Canvas(50, 50)
    back.line(X(-4), Y(5), X(-9), Y(22), P.DOUGH[0], width=2)
    back.rect(X(-11), Y(22), X(11), Y(23), P.WOOD[1])
    back.line(X(-11), Y(22), X(11), Y(22), P.WOOD[2])
    c.blit(back.outlined(P.OUTLINE))
    # cardboard edge around the printed figure
    edge = Canvas(50, 50)
    for y in range(50):
        for x in range(50):
            if pic.get(x, y) is None and any(pic.get(x + dx, y + dy) is not None
                                             for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                edge.put(x, y, P.DOUGH[2])  # the light rim of the cut edge
    edge.blit(pic)
    c.blit(edge.outlined(P.OUTLINE))
    return c

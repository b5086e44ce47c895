"""Title screen figures: the cook showing off a pizza, the slice creature,
and the pizza-box creature of the secret room."""
import math

from common import palette as P
from common.canvas import Canvas

from .cook import Cook, Pose
from .rig import Figure, rot_ellipse
from .registry import art

TAU = 2 * math.pi
BIG = Cook(w=160, h=160, ox=80, oy=80, k=3.0)


def pizza(x, y, tilt=0.0, spin=0.0, k=3.0):
    """A whole pizza seen a little from above; spin squashes it as it turns."""
    def f(c, ck):
        cx, cy = ck.X(x), ck.Y(y)
        rx = 9.0 * k
        ry = (2.6 + 1.8 * abs(math.cos(spin))) * k
        lay = Canvas(c.w, c.h)
        rot_ellipse(lay, cx, cy, rx, ry, tilt, [P.DOUGH[0], P.DOUGH[1], P.DOUGH[2], P.DOUGH[2]])
        rot_ellipse(lay, cx, cy - 0.3 * k, rx - 1.4 * k, ry - 0.9 * k, tilt, [P.TOMATO[0], P.TOMATO[1], P.TOMATO[1]])
        rot_ellipse(lay, cx - 0.4 * k, cy - 0.5 * k, rx - 2.6 * k, ry - 1.4 * k, tilt, [P.CHEESE[1], P.CHEESE[2], P.CHEESE[2]])
        a = math.radians(tilt)
        for px, py, col in ((-4.5, 0.1, P.TOMATO[0]), (0.5, -0.3, P.TOMATO[0]), (4.0, 0.2, P.TOMATO[0]),
                            (-2.0, 0.45, P.BASIL[1]), (2.5, -0.5, P.BASIL[0]), (-0.5, 0.6, P.TOMATO[0])):
            dx, dy = px * k, py * ry
            qx = cx + dx * math.cos(a) - dy * math.sin(a)
            qy = cy + dx * math.sin(a) + dy * math.cos(a)
            lay.ellipse(qx, qy, 1.2 * k, max(0.6, 0.8 * k * ry / (4.4 * k)), col)
        c.blit(lay.outlined(P.OUTLINE))
    f.outline = False
    return f


def show_pose(b=0.0, **kw):
    """Standing proud, a pizza up on his palm, the other fist on his hip."""
    p = Pose(by=7.5 + 0.4 * b, hy=-7.0 + 0.6 * b, expr="grin",
             near_arm=dict(h=(11.5, -9.5 + 0.4 * b), e=(10.0, 0.5), kind="open"),
             far_arm=dict(h=(-9.0, 8.0), e=(-10.5, 2.0)),
             near_leg=dict(f=(4.5, 24), k=None, dir=1), far_leg=dict(f=(-5.0, 24), k=None, dir=1))
    for key, v in kw.items():
        setattr(p, key, v)
    return p


@art("spr_pepmenu_idle")
def pepmenu_idle(i):
    b = math.sin(TAU * i / 8)
    p = show_pose(b)
    p.fx = [pizza(13.5, -14.0 + 0.4 * b, tilt=3 * b)]
    return BIG.draw(p)


@art("spr_pepmenu_trans")
def pepmenu_trans(i):
    # start pressed: he flips the pizza high, watches it spin and catches it
    if i == 0:
        p = show_pose(0.0, by=9.5, hy=-4.5, hat_sq=0.9)
        p.near_arm = dict(h=(11.0, -4.0), e=(10.0, 3.0), kind="open")
        p.fx = [pizza(12.0, -8.0)]
        return BIG.draw(p)
    if i == 1:
        p = show_pose(0.0, by=6.5, hy=-8.5, hat_sq=1.05)
        p.near_arm = dict(h=(10.0, -19.0), e=(10.5, -7.0), kind="open")
        p.fx = [pizza(12.0, -19.0, tilt=-14, spin=0.6)]
        return BIG.draw(p)
    if i in (2, 3, 4):
        # looking up at it, mouth open, arm ready
        up = [-19.5, -20.5, -19.0][i - 2]
        p = show_pose(0.0, expr="shock", hx=0.5, hy=-7.5)
        p.near_arm = dict(h=(12.0, -12.0), e=(10.5, -2.0), kind="open")
        p.far_arm = dict(h=(-11.0, -6.0), e=(-10.0, 1.0), kind="open")
        p.fx = [pizza(12.0 + (i - 2) * 0.5, up, tilt=[14, -8, 10][i - 2], spin=[1.5, 2.4, 3.0][i - 2])]
        return BIG.draw(p)
    if i == 5:   # caught
        p = show_pose(0.0, by=8.5, hy=-5.5, hat_sq=0.92)
        p.near_arm = dict(h=(11.5, -7.0), e=(10.0, 1.5), kind="open")
        p.fx = [pizza(12.5, -11.0, tilt=-6)]
        return BIG.draw(p)
    b = [0.6, 0.0][i - 6]
    p = show_pose(b)
    p.fx = [pizza(13.5, -14.0 + 0.4 * b, tilt=4 * b)]
    return BIG.draw(p)


# ---------------------------------------------------------------------------
# The slice creature: a pizza slice on legs that waves at the player.

@art("spr_titlecreature")
def titlecreature(i):
    s = math.sin(TAU * i / 8)
    hop = max(0.0, math.sin(TAU * i / 8 * 2)) * 1.5
    f = Figure(48, 48)
    ox, oy = 24, 47 - hop

    def legs(c):
        for lx in (-3.5, 3.5):
            c.capsule(ox + lx, oy - 8, ox + lx + 0.5, oy - 2.5, 1.3, None, [P.WOOD[0], P.WOOD[1]])
            c.ellipse(ox + lx + 1.2, oy - 1.6, 2.3, 1.3, None, [P.SHOES[0], P.SHOES[1]])
    f.part(legs)

    def arm(c, side, wave):
        sx, sy = ox + side * 8.5, oy - 19
        a = math.radians(-90 + side * (40 + wave))
        hx, hy = sx + 7 * math.cos(a) * side * side, sy + 7 * math.sin(a)
        if side < 0:
            hx = sx - 5
            hy = sy + 6
        c.capsule(sx, sy, hx, hy, 1.2, None, [P.DOUGH[0], P.DOUGH[1], P.DOUGH[1]])
        c.ellipse(hx, hy, 1.8, 1.8, None, [P.DOUGH[0], P.DOUGH[1], P.DOUGH[2]])
    f.part(lambda c: arm(c, -1, 0))

    def slice_(c):
        top, tip = oy - 34, oy - 6
        # point down, crust on top
        c.poly([(ox - 11, top + 2), (ox + 11, top + 2), (ox + 0.5, tip)], None,
               [P.CHEESE[0], P.CHEESE[1], P.CHEESE[1], P.CHEESE[2]], center=(ox - 5, top + 4), radius=16)
        c.capsule(ox - 11, top + 1.5, ox + 11, top + 1.5, 2.6, None, [P.DOUGH[0], P.DOUGH[1], P.DOUGH[2], P.DOUGH[2]])
        # melted drips and pepperoni
        for dx, dy in ((-5, 9), (4.5, 7), (0, 14)):
            c.ellipse(ox + dx, top + dy, 2.2, 1.8, None, [P.TOMATO[0], P.TOMATO[1], P.TOMATO[2]])
        c.rect(ox - 7, top + 4, ox - 6, top + 6, P.CHEESE[2])
        # face
        for ex in (-3.0, 2.5):
            c.ellipse(ox + ex, top + 10 + 0.5, 1.4, 1.9, P.WHITE)
            c.rect(ox + ex + 0.5, top + 10, ox + ex + 0.5, top + 11.5, P.OUTLINE)
        c.line(ox - 2, top + 15, ox + 1.5, top + 15, P.OUTLINE)
        c.put(ox - 3, top + 14, P.OUTLINE)
        c.put(ox + 2.5, top + 14, P.OUTLINE)
    f.part(slice_)
    f.part(lambda c: arm(c, 1, 25 * s))
    return f.out


# ---------------------------------------------------------------------------
# The pizza-box creature: a box that peeks out from under its own lid.

@art("spr_pizzaboxcreature")
def pizzaboxcreature(i):
    lift = [0.0, 1.0, 3.0, 4.0, 3.0, 1.0][i]
    step = [0, 1, 0, -1, 0, 1][i]
    f = Figure(32, 32)
    base = 29

    def legs(c):
        for lx, up in ((-5, max(0, step)), (5, max(0, -step))):
            c.rect(16 + lx, base - 1 - up, 16 + lx + 1, base + 0 - up, P.WOOD[0])
            c.ellipse(16 + lx + 1.0, base + 0.8 - up, 1.8, 1.0, None, [P.SHOES[0], P.SHOES[1]])
    f.part(legs)

    def box(c):
        c.rect(3, base - 7, 28, base - 1, P.DOUGH[0])
        c.rect(3, base - 7, 28, base - 6, P.DOUGH[1])
        c.line(3, base - 1, 28, base - 1, P.WOOD[2])
    f.part(box)

    def inside(c):
        # the dark gap under the lid, with two eyes in it
        if lift > 0.5:
            c.rect(4, base - 7 - lift, 27, base - 8, P.DARKNESS)
            if lift >= 2:
                for ex in (12, 19):
                    c.rect(ex, base - 8 - lift * 0.6, ex + 1, base - 8 - lift * 0.6 + 1, P.CHEESE[2])
    f.part(inside, outline=False)

    def lid(c):
        y = base - 8 - lift
        c.poly([(2, y - 2), (29, y - 2 + lift * 0.3), (29, y + 1 + lift * 0.3), (2, y + 1)], None,
               [P.DOUGH[0], P.DOUGH[1], P.DOUGH[2], P.DOUGH[2]], center=(6, y - 3), radius=14)
        # a red logo on the lid
        c.ellipse(15.5, y - 0.5 + lift * 0.15, 3.2, 1.0, P.TOMATO[1])
    f.part(lid)
    return f.out

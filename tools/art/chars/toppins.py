"""The five toppins: mushroom, cheese, tomato, sausage and pineapple.

Small creatures on a 32x32 art canvas whose origin is the middle of the
bottom row, their sole line: followers are drawn on the cook's sole line.
Each has an idle bounce and a waddling walk.
"""
import math

from common import palette as P

from .rig import Figure, rot_ellipse
from .registry import art

TAU = 2 * math.pi
OX, OY = 16, 31     # sole row


def X(x):
    return OX + x


def Y(y):
    return OY + y


def eyes(c, cx, cy, gap=2.6, look=0.6, blink=False):
    for ex in (cx - gap / 2 - 0.4, cx + gap / 2 + 0.4):
        if blink:
            c.line(X(ex) - 1, Y(cy), X(ex) + 1, Y(cy), P.OUTLINE)
            continue
        c.ellipse(X(ex), Y(cy), 1.1, 1.6, P.WHITE)
        c.rect(X(ex + look), Y(cy - 0.4), X(ex + look), Y(cy + 1), P.OUTLINE)


def smile(c, cx, cy, w=1.6):
    c.put(X(cx - w), Y(cy - 1), P.OUTLINE)
    c.line(X(cx - w + 1), Y(cy), X(cx + w - 1), Y(cy), P.OUTLINE)
    c.put(X(cx + w), Y(cy - 1), P.OUTLINE)


def feet(f, step, lift=1.5):
    def paint(c):
        for side, ph in ((-1, 0.0), (1, 0.5)):
            up = max(0.0, math.sin(TAU * (step + ph))) * lift
            c.ellipse(X(side * 3.2 + 0.6), Y(-1.6 - up), 2.2, 1.3, None, [P.SHOES[0], P.SHOES[1], P.WOOD[1]])
    f.part(paint)


def body_mushroom(c, sq, dx, blink):
    # cream stem with the face, a broad brown cap with dough spots
    c.ellipse(X(dx), Y(-6.5 * sq), 5.0, 5.6 * sq, None, [P.DOUGH[0], P.DOUGH[1], P.DOUGH[2], P.DOUGH[2]])
    cap = Figure(32, 32)
    cy = -13.5 * sq
    cap.out.ellipse(X(dx), Y(cy), 8.6, 5.4 * sq, None, [P.WOOD[1], P.WOOD[2], P.WOOD[3], P.DOUGH[1]])
    cap.out.rect(X(dx - 8), Y(cy + 2.5 * sq), X(dx + 8), Y(cy + 3.2 * sq), P.WOOD[1])
    for sx, sy, r in ((-4.5, -1.8, 1.4), (1.5, -3.0, 1.6), (5.5, -0.5, 1.1)):
        cap.out.ellipse(X(dx + sx), Y(cy + sy * sq), r, r * 0.8, P.DOUGH[2])
    eyes(c, dx + 0.8, -7.0 * sq, blink=blink)
    smile(c, dx + 0.8, -4.0 * sq, 1.2)
    return cap.out


def body_cheese(c, sq, dx, blink):
    # a chunky wedge: flat top sloping to the front
    h = 15.0 * sq
    c.poly([(X(dx - 7), Y(-1)), (X(dx + 7.5), Y(-1)), (X(dx + 7.5), Y(-h * 0.62)), (X(dx - 7), Y(-h))],
           None, [P.CHEESE[0], P.CHEESE[1], P.CHEESE[1], P.CHEESE[2]], center=(X(dx - 4), Y(-h)), radius=12)
    c.line(X(dx - 7), Y(-h), X(dx + 7.5), Y(-h * 0.62), P.CHEESE[2])
    for hx, hy, r in ((-4.5, 0.42, 1.2), (4.5, 0.25, 0.9), (-1.5, 0.15, 0.7)):
        c.ellipse(X(dx + hx), Y(-h * hy), r, r, P.CHEESE[0])
    eyes(c, dx + 1.5, -h * 0.6, blink=blink)
    smile(c, dx + 1.5, -h * 0.37, 1.3)
    return None


def body_tomato(c, sq, dx, blink):
    r = 7.2
    c.ellipse(X(dx), Y(-r * sq - 0.5), r + 0.6, r * sq, None, [P.TOMATO[0], P.TOMATO[1], P.TOMATO[1], P.TOMATO[2]])
    leaves = Figure(32, 32)
    top = -2 * r * sq - 0.3
    for a in (-50, 0, 50):
        rr = math.radians(a - 90)
        rot_ellipse(leaves.out, X(dx + 2.6 * math.cos(rr)), Y(top + 1.2 + 1.8 * math.sin(rr)), 2.6, 1.1, a + 90,
                    [P.BASIL[0], P.BASIL[1], P.BASIL[1]])
    leaves.out.rect(X(dx), Y(top - 2.5), X(dx + 0.8), Y(top), P.BASIL[0])
    eyes(c, dx + 1.2, -r * sq - 1.0, blink=blink)
    smile(c, dx + 1.2, -r * sq + 2.2, 1.3)
    return leaves.out


def body_sausage(c, sq, dx, blink):
    h = 16.0 * sq
    c.capsule(X(dx), Y(-5.0), X(dx + 0.6), Y(-h + 4.5), 4.6, None, [P.BRICK[1], P.BRICK[2], P.MEAT[0], P.MEAT[1]])
    tie = Figure(32, 32)
    tie.out.rect(X(dx), Y(-h - 0.8), X(dx + 1.2), Y(-h + 0.4), P.DOUGH[1])
    # a grill mark across the belly
    c.line(X(dx - 3.5), Y(-6.0 * sq), X(dx + 3.5), Y(-7.5 * sq), P.BRICK[0])
    eyes(c, dx + 1.2, -h + 6.5, blink=blink)
    smile(c, dx + 1.2, -h + 9.5, 1.2)
    return tie.out


def body_pineapple(c, sq, dx, blink):
    ry = 6.8 * sq
    c.ellipse(X(dx), Y(-ry - 0.6), 6.2, ry, None, [P.CHEESE[0], P.CHEESE[1], P.CHEESE[1], P.CHEESE[2]])
    # diamond rind pattern
    for j in range(-6, 7, 3):
        for y in range(int(-2 * ry), 0):
            x = X(dx + j + (y % 6) * 0.5)
            if c.get(x, Y(y)) not in (None,) and (y % 3 == 0):
                c.put(x, Y(y), P.CHEESE[0])
    crown = Figure(32, 32)
    top = -2 * ry - 0.6
    for a, ln in ((-35, 5.5), (0, 7.0), (35, 5.5)):
        rr = math.radians(a - 90)
        rot_ellipse(crown.out, X(dx + ln * 0.45 * math.cos(rr)), Y(top + ln * 0.45 * math.sin(rr)), ln * 0.55, 1.3,
                    a - 90, [P.BASIL[0], P.BASIL[1], P.BASIL[1]])
    eyes(c, dx + 1.0, -ry - 0.5, blink=blink)
    smile(c, dx + 1.0, -ry + 2.6, 1.2)
    return crown.out


BODIES = {"shroom": body_mushroom, "cheese": body_cheese, "tomato": body_tomato,
          "sausage": body_sausage, "pineapple": body_pineapple}


def toppin(kind, sq, dx, step, blink=False, lift=1.5):
    f = Figure(32, 32)
    feet(f, step, lift)
    lay = f.layer()
    extra = BODIES[kind](lay, sq, dx, blink)
    f.add(lay)
    if extra is not None:
        f.add(extra)
    return f.out


def make(kind):
    def idle(i):
        s = math.sin(TAU * i / 6)
        return toppin(kind, 1.0 + 0.05 * s, 0.0, 0.25, blink=(i == 3), lift=0.0)

    def walk(i):
        s = math.sin(TAU * i / 8 * 2)
        return toppin(kind, 1.0 - 0.05 * abs(s), 0.6 * math.sin(TAU * i / 8), i / 8.0, lift=1.8)

    art("spr_toppin%s_idle" % kind)(idle)
    art("spr_toppin%s_walk" % kind)(walk)


for _k in BODIES:
    make(_k)

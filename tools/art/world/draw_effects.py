"""Hit effects: gibs (12 odd bits), stars (4), and the bang burst (5 frames
at animation speed 0.2, so it flashes for 25 steps)."""
import math

from canvas import Canvas, rng, mix
from colors import (OUTLINE, TEXT, CHEESE, DOUGH, TOMATO, BASIL, MEAT, SAUSAGE, OLIVE,
                    DRIED_RED, STEEL, MUSHROOM, rgb)
from registry import art


def star_shape(c, cx, cy, r_out, r_in, points, col, rot=0.0):
    pts = []
    for i in range(points * 2):
        a = math.radians(rot - 90) + math.pi * i / points
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    c.poly(pts, col)
    return pts


@art("spr_star")
def stars(name):
    frames = []
    specs = [(6.5, 2.8, CHEESE), (5.5, 2.4, [CHEESE[0], TEXT, TEXT]), (6.5, 2.8, CHEESE),
             (4.5, 2.0, [TOMATO[0], TOMATO[2], CHEESE[2]])]
    for i, (ro, ri, ramp) in enumerate(specs):
        c = Canvas(16, 16)
        star_shape(c, 7.5, 8, ro, ri, 5, ramp[1], rot=i * 9)
        star_shape(c, 7.0, 7.5, ro * 0.5, ri * 0.5, 5, ramp[2], rot=i * 9)
        c.outline()
        frames.append(c)
    return frames


def gib(kind, seed):
    r = rng(seed)
    c = Canvas(16, 16)
    if kind == "meat":
        c.ellipse(7.5, 8, 4.5, 3.5, MEAT[0])
        c.ellipse(6.5, 7, 2.5, 1.8, MEAT[1])
        c.set(9, 10, DRIED_RED[2])
        c.set(10, 9, DRIED_RED[2])
    elif kind == "bone":
        c.rect(4, 7, 11, 8, DOUGH[2])
        for x in (3, 12):
            c.circle(x, 6.5, 1.3, DOUGH[2])
            c.circle(x, 9, 1.3, DOUGH[1])
        c.hline(4, 11, 8, DOUGH[1])
    elif kind == "cheese":
        c.poly([(3, 11), (12, 11), (12, 5)], CHEESE[1])
        c.line(4, 10, 11, 5, CHEESE[2])
        c.set(9, 9, CHEESE[0])
    elif kind == "olive":
        c.circle(7.5, 8, 4, OLIVE[1])
        c.circle(7.5, 8, 1.6, TOMATO[1])
        c.set(5, 6, OLIVE[2])
        c.set(6, 5, OLIVE[2])
    elif kind == "tomato":
        c.poly([(3, 9), (8, 4), (12, 8), (8, 12)], TOMATO[1])
        c.set(7, 7, TOMATO[2])
        c.set(8, 9, DOUGH[2])
        c.set(6, 9, DOUGH[2])
    elif kind == "sausage":
        c.ellipse(7.5, 8, 4.5, 2.5, SAUSAGE[1])
        c.ellipse(7.5, 8, 2.5, 1, SAUSAGE[2])
        c.set(11, 8, SAUSAGE[0])
        c.set(4, 9, SAUSAGE[0])
    elif kind == "prong":
        c.rect(7, 2, 8, 13, STEEL[2])
        c.vline(7, 2, 13, STEEL[3])
        c.set(7, 1, STEEL[3])
    elif kind == "dough":
        c.circle(7.5, 8, 3.5, DOUGH[1])
        c.circle(6.5, 7, 1.5, DOUGH[2])
    elif kind == "splat":
        for _ in range(4):
            c.circle(r.uniform(5, 10), r.uniform(5, 10), r.uniform(1, 2.4), DRIED_RED[2])
        c.set(6, 6, MEAT[1])
    elif kind == "basil":
        c.poly([(3, 11), (7, 5), (12, 4), (9, 10)], BASIL[1])
        c.line(3, 11, 11, 5, BASIL[0])
    elif kind == "mushroom":
        c.ellipse(7.5, 7, 4.5, 2.5, MUSHROOM[1])
        c.rect(6, 8, 9, 11, MUSHROOM[2])
        c.hline(3, 12, 8, MUSHROOM[0])
    elif kind == "eye":
        c.circle(7.5, 8, 3.5, TEXT)
        c.circle(8.5, 8, 1.5, OUTLINE)
        c.set(6, 6, TEXT)
        c.set(4, 10, DRIED_RED[2])
    c.outline()
    return c


@art("spr_enemygibs")
def gibs(name):
    kinds = ["meat", "bone", "cheese", "olive", "tomato", "sausage", "prong", "dough", "splat",
             "basil", "mushroom", "eye"]
    return [gib(k, 40 + i) for i, k in enumerate(kinds)]


@art("spr_bangeffect")
def bang(name):
    """A comic burst: a jagged star pops, flashes white, then breaks into a
    ring of sparks."""
    frames = []
    cx, cy = 23.5, 23.5
    for f in range(5):
        c = Canvas(48, 48)
        if f <= 2:
            ro = [12, 20, 22][f]
            ri = ro * 0.5
            star_shape(c, cx, cy, ro, ri, 8, OUTLINE, rot=f * 7)
            star_shape(c, cx, cy, ro - 1.5, ri - 1.2, 8, TOMATO[1], rot=f * 7)
            star_shape(c, cx, cy, ro * 0.72, ri * 0.75, 8, CHEESE[1], rot=f * 7 + 22)
            star_shape(c, cx, cy, ro * 0.45, ri * 0.5, 8, CHEESE[2], rot=f * 7)
            c.circle(cx, cy, ro * 0.22, TEXT)
            if f == 1:
                c.circle(cx, cy, ro * 0.35, TEXT)
        else:
            # the burst breaks up: a ring of sparks flying out
            rad = [16, 20][f - 3] if f > 2 else 0
            for k in range(10):
                a = math.radians(k * 36 + f * 9)
                x, y = cx + math.cos(a) * rad, cy + math.sin(a) * rad
                size = 2.2 if f == 3 else 1.4
                col = CHEESE[1] if k % 2 else TOMATO[1]
                c.circle(x, y, size, col)
                c.set(x - 0.5, y - 0.5, CHEESE[2] if k % 2 else TOMATO[2])
            if f == 3:
                c.ring(cx, cy, 9, 11, rgb("#f7f5ee", 200))
            c.outline()
        frames.append(c)
    return frames

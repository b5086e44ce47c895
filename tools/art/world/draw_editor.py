"""Level-design markers.  The game never draws them; they only make the
invisible kinds visible in the level editor.  See-through colour boxes,
the slopes as right triangles rising to the right."""
from canvas import Canvas, with_alpha
from colors import EDITOR, TEXT, OUTLINE
from registry import art
from draw_fonts import draw_text


def box(col, stripes=False):
    c = Canvas(16, 16)
    c.rect(0, 0, 15, 15, col)
    edge = with_alpha(col, 230)
    c.box(0, 0, 15, 15, edge)
    if stripes:
        for k in range(-16, 16, 4):
            for i in range(16):
                c.set(i, i + k, edge)
    return c


def triangle(col, stripes=False):
    c = Canvas(16, 16)
    edge = with_alpha(col, 230)
    for y in range(16):
        for x in range(16):
            if x + y >= 15:
                c.set(x, y, col)
                if x + y == 15 or x == 15 or y == 15:
                    c.set(x, y, edge)
                elif stripes and (x - y) % 4 == 0:
                    c.set(x, y, edge)
    return c


@art("spr_wall")
def wall(name):
    return [box(EDITOR["wall"])]


@art("spr_platform")
def platform(name):
    c = box(EDITOR["platform"])
    c.rect(0, 0, 15, 2, with_alpha(EDITOR["platform"], 240))
    for x in range(3, 13, 4):
        c.set(x, 6, TEXT)
        c.set(x - 1, 7, TEXT)
        c.set(x + 1, 7, TEXT)
    return [c]


@art("spr_slope")
def slope(name):
    return [triangle(EDITOR["slope"])]


@art("spr_monsterwall")
def monsterwall(name):
    return [box(EDITOR["monster"], stripes=True)]


@art("spr_monsterplatform")
def monsterplatform(name):
    c = box(EDITOR["monster"], stripes=True)
    c.rect(0, 0, 15, 2, with_alpha(EDITOR["monster"], 240))
    return [c]


@art("spr_monsterslope")
def monsterslope(name):
    return [triangle(EDITOR["monster"], stripes=True)]


@art("spr_hallway")
def hallway(name):
    c = box(EDITOR["hallway"])
    for k in range(4):
        c.set(6 + k, 4 + k, OUTLINE)
        c.set(6 + k, 11 - k, OUTLINE)
    return [c]


def lettered(letter, col):
    c = box(col)
    draw_text(c, 5 if letter != "F" else 5, 3, letter, shadow=False)
    return c


@art("spr_doorA", "spr_doorB", "spr_doorC", "spr_doorD", "spr_doorF")
def doors(name):
    return [lettered(name[-1], EDITOR["door"])]


@art("spr_alarm")
def alarm(name):
    c = box(EDITOR["trigger"], stripes=True)
    draw_text(c, 7, 3, "!", shadow=False)
    return [c]


@art("spr_frankposchange")
def poschange(name):
    c = box(EDITOR["marker"])
    for k in range(2, 14):
        c.set(k, 7, TEXT)
        c.set(7, k, TEXT)
    c.box(4, 4, 10, 10, TEXT)
    return [c]

"""On-screen touch controls, drawn at their native size (the game enlarges
them by the layout's scale).  Buttons have a raised and a pressed frame;
`spr_c_button` (pause) is the other way round, pressed first, because the
overlay shows its frame 0 while the pause key is held."""
import math

from canvas import Canvas, mix, with_alpha
from colors import OUTLINE, TEXT, CHEESE, TOMATO, BASIL, STEEL, DOUGH, rgb
from registry import art


def button(ramp, icon, pressed):
    c = Canvas(27, 29)
    cx, cy = 13, 12
    depth = 0 if pressed else 3
    # the button's side, seen below its face
    for d in range(3, -1, -1):
        c.circle(cx, cy + d, 12, OUTLINE)
    c.circle(cx, cy + 3, 11, ramp[0])
    top = cy + (3 - depth)
    c.circle(cx, top, 12, OUTLINE)
    c.circle(cx, top, 11, ramp[1] if not pressed else mix(ramp[1], ramp[0], 0.5))
    if not pressed:
        # highlight arc, upper left
        for a in range(195, 265, 6):
            t = math.radians(a)
            c.set(cx + math.cos(t) * 9, top + math.sin(t) * 9, ramp[2])
            c.set(cx + math.cos(t) * 8, top + math.sin(t) * 8, ramp[2])
    icon(c, cx, top)
    return c


def ink(c, pts, col=TEXT):
    for x, y in pts:
        c.set(x, y, col)


def icon_jump(c, x, y):
    pts = []
    for k in range(5):
        pts += [(x - k, y - 3 + k), (x + k, y - 3 + k)]
        pts += [(x - k, y - 2 + k), (x + k, y - 2 + k)]
    pts += [(x, y + k) for k in range(-3, 6)]
    pts += [(x - 1, y + k) for k in range(0, 6)] + [(x + 1, y + k) for k in range(0, 6)]
    outlined(c, pts)


def icon_attack(c, x, y):
    # an open hand: palm and four fingers
    pts = [(xx, yy) for xx in range(x - 4, x + 4) for yy in range(y - 1, y + 5)]
    for fx, ln in ((x - 4, 4), (x - 2, 5), (x, 5), (x + 2, 4)):
        pts += [(fx, y - 1 - k) for k in range(ln)]
    pts += [(x + 4 + k, y + 1 - k) for k in range(3)]
    outlined(c, pts)


def icon_dash(c, x, y):
    pts = []
    for ox in (-4, 1):
        for k in range(4):
            pts += [(x + ox + k, y - 3 + k), (x + ox + k, y + 3 - k)]
            pts += [(x + ox + k + 1, y - 3 + k), (x + ox + k + 1, y + 3 - k)]
    outlined(c, pts)


def icon_pause(c, x, y):
    pts = [(xx, yy) for xx in (x - 3, x - 2) for yy in range(y - 4, y + 5)]
    pts += [(xx, yy) for xx in (x + 2, x + 3) for yy in range(y - 4, y + 5)]
    outlined(c, pts)


def outlined(c, pts):
    s = set(pts)
    for x, y in pts:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (-1, -1), (1, -1), (-1, 1)):
            if (x + dx, y + dy) not in s:
                c.set(x + dx, y + dy, OUTLINE)
    for x, y in pts:
        c.set(x, y, TEXT)


BUTTONS = {
    "spr_z_button": ([CHEESE[0], CHEESE[1], CHEESE[2]], icon_jump),
    "spr_x_button": ([TOMATO[0], TOMATO[1], TOMATO[2]], icon_attack),
    "spr_S_button": ([BASIL[0], BASIL[1], rgb("#7ccf52")], icon_dash),
    "spr_c_button": ([STEEL[1], STEEL[2], STEEL[3]], icon_pause),
}


@art(*BUTTONS)
def buttons(name):
    ramp, icon = BUTTONS[name]
    up, down = button(ramp, icon, False), button(ramp, icon, True)
    return [down, up] if name == "spr_c_button" else [up, down]


@art("spr_joybase")
def joybase(name):
    c = Canvas(59, 59)
    cx = cy = 29
    c.circle(cx, cy, 29, OUTLINE)
    c.circle(cx, cy, 28, STEEL[1])
    c.circle(cx, cy, 25, STEEL[0])
    c.circle(cx, cy, 24, rgb("#20242a"))
    for a in range(200, 260, 4):
        t = math.radians(a)
        c.set(cx + math.cos(t) * 27, cy + math.sin(t) * 27, STEEL[3])
    # arrow marks in the four directions
    for ang in (0, 90, 180, 270):
        t = math.radians(ang)
        ux, uy = math.cos(t), math.sin(t)
        vx, vy = -uy, ux
        tip = 22
        for k in range(5):
            for w in range(-k, k + 1):
                x = cx + ux * (tip - k) + vx * w
                y = cy + uy * (tip - k) + vy * w
                c.set(round(x), round(y), STEEL[3] if k < 4 else STEEL[2])
    return [c]


@art("spr_joystick")
def joystick(name):
    c = Canvas(41, 41)
    cx = cy = 20
    c.circle(cx, cy, 20, OUTLINE)
    for y in range(41):
        for x in range(41):
            d = math.hypot(x - cx, y - cy)
            if d <= 19:
                l = math.hypot(x - (cx - 7), y - (cy - 7)) / 30.0
                col = TOMATO[2] if l < 0.35 else (TOMATO[1] if l < 0.8 else TOMATO[0])
                c.set(x, y, col)
    c.ring(cx, cy, 12, 13, TOMATO[0])
    c.circle(cx - 7, cy - 8, 3, rgb("#f7a090"))
    c.set(cx - 8, cy - 9, TEXT)
    c.set(cx - 7, cy - 9, TEXT)
    return [c]

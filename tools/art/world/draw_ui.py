"""Interface pictures: dialog box and the cook's portrait, title screen
graphics (logo, choices, lighting, darkness), login button, pause backdrop,
the touch editor backdrop and the credits picture."""
import math

from canvas import Canvas, rng, mix, dither, with_alpha
from colors import (OUTLINE, TEXT, CHEESE, DOUGH, TOMATO, BASIL, WOOD, STEEL, PEPPERONI,
                    PANEL_BORDER, DARKNESS, SKY_TOP, SKY_BOTTOM, BLACK, rgb)
from common.palette import SKIN, CHEF_WHITE, NECKERCHIEF
from registry import art
from draw_fonts import draw_text, text_width, finish_layer, _G, glyph_width

PANEL_DARK = rgb("#2a1a2e")
PANEL_DEEP = rgb("#23152a")
HAIR = [rgb("#2e1a10"), rgb("#4a2c1c"), rgb("#6b4228")]


def panel(c, x0, y0, x1, y1, fill=PANEL_DARK, border=PANEL_BORDER, accent=CHEESE[0], r=3):
    """Rounded interface panel: dark outline, cream rim, cheese inner line."""
    def rounded(x0, y0, x1, y1, col, rad):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                cx = min(max(x, x0 + rad), x1 - rad)
                cy = min(max(y, y0 + rad), y1 - rad)
                if (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad + 0.5:
                    c.set(x, y, col)
    rounded(x0, y0, x1, y1, OUTLINE, r + 1)
    rounded(x0 + 1, y0 + 1, x1 - 1, y1 - 1, border, r)
    rounded(x0 + 2, y0 + 2, x1 - 2, y1 - 2, accent, max(0, r - 1))
    rounded(x0 + 3, y0 + 3, x1 - 3, y1 - 3, fill, max(0, r - 1))


# ---------------------------------------------------------------- dialog
@art("spr_dialogbox")
def dialogbox(name):
    c = Canvas(480, 270)
    x0, y0, x1, y1 = 8, 202, 471, 266
    panel(c, x0, y0, x1, y1, fill=rgb("#1a1020"), r=4)
    # a faint inner sheen along the top
    c.hline(x0 + 6, x1 - 6, y0 + 4, rgb("#2f2036"))
    # cheese drips off the top rim on the right, a little flourish
    for dx, ln in ((380, 4), (392, 6), (400, 3), (445, 5)):
        for k in range(ln):
            c.set(dx, y0 + 2 + k, CHEESE[1])
            c.set(dx + 1, y0 + 2 + k, CHEESE[1] if k < ln - 1 else CHEESE[0])
        c.set(dx, y0 + 2 + ln, OUTLINE)
        c.set(dx + 1, y0 + 2 + ln, OUTLINE)
        c.set(dx - 1, y0 + 2 + ln - 1, OUTLINE)
        c.set(dx + 2, y0 + 2 + ln - 1, OUTLINE)
    # "press to continue" arrow in the lower right corner
    ax, ay = 458, 255
    c.poly([(ax - 4, ay - 3), (ax + 4, ay - 3), (ax, ay + 2)], CHEESE[1])
    c.hline(ax - 3, ax + 3, ay - 3, CHEESE[2])
    return [c]


@art("spr_dialogchar")
def dialogchar(name):
    """The cook, beaming, in a round frame."""
    c = Canvas(96, 96)
    cx, cy = 47.5, 50
    # frame with a warm glow behind the face
    c.circle(cx, cy, 44, OUTLINE)
    c.circle(cx, cy, 43, PANEL_BORDER)
    c.circle(cx, cy, 41, CHEESE[0])
    for y in range(96):
        for x in range(96):
            if math.hypot(x - cx, y - cy) <= 40:
                t = y / 96.0
                col = mix(SKY_TOP, SKY_BOTTOM, t)
                if dither(x, y, t * 0.6):
                    col = mix(col, SKY_BOTTOM, 0.4)
                c.set(x, y, col)
    face = Canvas(96, 96)
    # shoulders: white jacket, red neckerchief
    face.ellipse(48, 100, 34, 18, CHEF_WHITE[2])
    face.ellipse(30, 98, 10, 12, CHEF_WHITE[1])
    face.poly([(40, 80), (56, 80), (48, 92)], NECKERCHIEF)
    face.poly([(44, 80), (52, 80), (48, 86)], rgb("#f06a52"))
    # neck
    face.rect(40, 74, 56, 82, SKIN[0])
    # ears
    face.ellipse(24, 56, 4, 6, SKIN[1])
    face.ellipse(72, 56, 4, 6, SKIN[1])
    face.ellipse(24, 56, 2, 3, SKIN[0])
    face.ellipse(72, 56, 2, 3, SKIN[0])
    # head
    for y in range(96):
        for x in range(96):
            dx, dy = (x - 48) / 23.0, (y - 54) / 25.0
            if dx * dx + dy * dy <= 1:
                l = (x - 38) * 0.5 + (y - 44) * 0.5
                col = SKIN[2] if l < 2 else (SKIN[1] if l < 14 else SKIN[0])
                face.set(x, y, col)
    # hair at the sides and sideburns
    face.poly([(25, 34), (33, 30), (32, 56), (27, 60), (24, 48)], HAIR[1])
    face.poly([(71, 34), (63, 30), (64, 56), (69, 60), (72, 48)], HAIR[1])
    face.line(27, 38, 28, 54, HAIR[2])
    face.line(68, 38, 67, 54, HAIR[0])
    # hat: band and puff
    face.rect(27, 22, 69, 34, CHEF_WHITE[2])
    face.hline(27, 69, 33, CHEF_WHITE[1])
    face.hline(27, 69, 34, CHEF_WHITE[0])
    for (px, py, r) in ((33, 15, 10), (48, 10, 13), (63, 15, 10), (40, 18, 9), (56, 18, 9)):
        face.circle(px, py, r, CHEF_WHITE[2])
    for (px, py, r) in ((58, 13, 6), (66, 18, 5)):
        for y in range(96):
            for x in range(96):
                if math.hypot(x - px - 3, y - py - 3) <= r and face.get(x, y) == CHEF_WHITE[2]:
                    face.set(x, y, CHEF_WHITE[1])
    face.line(41, 21, 43, 6, CHEF_WHITE[1])
    face.line(55, 21, 54, 6, CHEF_WHITE[1])
    face.set(40, 4, TEXT)
    face.hline(29, 40, 24, TEXT)
    # eyebrows
    face.poly([(33, 41), (43, 39), (44, 42), (34, 44)], HAIR[0])
    face.poly([(52, 39), (62, 41), (62, 44), (52, 42)], HAIR[0])
    # eyes
    for ex in (39, 57):
        face.ellipse(ex, 49, 3.5, 4.5, TEXT)
        face.ellipse(ex + 1, 50, 1.5, 2.5, OUTLINE)
        face.set(ex + 1, 48, TEXT)
        face.hline(ex - 3, ex + 3, 44, OUTLINE)
    # cheeks
    for chx in (31, 65):
        face.ellipse(chx, 62, 4, 2.5, rgb("#e8866a"))
    # the nose
    face.ellipse(48, 60, 8.5, 7.5, SKIN[0])
    face.ellipse(47, 59, 7.5, 6.5, SKIN[1])
    face.ellipse(45, 57, 3.5, 2.5, SKIN[2])
    face.set(44, 56, TEXT)
    # moustache
    face.poly([(30, 70), (38, 64), (48, 66), (58, 64), (66, 70), (60, 72), (48, 70), (36, 72)],
              HAIR[1])
    face.poly([(27, 66), (31, 70), (30, 72)], HAIR[1])
    face.poly([(69, 66), (65, 70), (66, 72)], HAIR[1])
    face.line(38, 66, 46, 67, HAIR[2])
    face.line(50, 67, 58, 66, HAIR[2])
    # open smile
    face.poly([(40, 73), (56, 73), (52, 79), (44, 79)], OUTLINE)
    face.hline(42, 54, 74, TEXT)
    face.poly([(45, 77), (51, 77), (50, 79), (46, 79)], TOMATO[1])
    face.outline()
    # the outline round the jacket bottom is cut by the frame
    for y in range(96):
        for x in range(96):
            p = face.get(x, y)
            if p is not None and math.hypot(x - cx, y - cy) <= 43.5 or (p is not None and y < 50):
                c.set(x, y, p)
    # redraw the rim over the shoulders so the bust sits inside the frame
    for y in range(60, 96):
        for x in range(96):
            d = math.hypot(x - cx, y - cy)
            if 41 <= d <= 43:
                c.set(x, y, CHEESE[0] if d < 42 else PANEL_BORDER)
            elif 43 < d <= 44.5:
                c.set(x, y, OUTLINE)
            elif d > 44.5:
                c.set(x, y, None)
    return [c]


# ---------------------------------------------------------------- title
def big_text(c, x, y, s, scale, ramp, rim=TOMATO[0], shadow=2):
    """Thick lettering: every glyph pixel drawn scale x scale, filled with a
    top-to-bottom ramp, ringed by rim and the outline, dropped shadow below."""
    layer = Canvas(c.w, c.h)
    cx = x
    for ch in s:
        if ch == " ":
            cx += 3 * scale
            continue
        top, rows = _G[ch]
        for r, row in enumerate(rows):
            for q, p in enumerate(row):
                if p != "#":
                    continue
                for sy in range(scale):
                    yy = (top + r) * scale + sy
                    t = yy / (9.0 * scale)
                    col = ramp[min(len(ramp) - 1, int(t * len(ramp)))]
                    for sx in range(scale):
                        layer.set(cx + q * scale + sx, y + yy, col)
        cx += (glyph_width(ch) + 1) * scale
    # bright top lip of every stroke
    lip = []
    for yy in range(layer.h):
        for xx in range(layer.w):
            if layer.opaque(xx, yy) and not layer.opaque(xx, yy - 1):
                lip.append((xx, yy))
    for xx, yy in lip:
        layer.set(xx, yy, TEXT)
    layer.outline(rim, diagonal=True)
    layer.outline(OUTLINE, diagonal=True)
    for _ in range(shadow):
        drop = [(xx, yy + 1) for yy in range(layer.h - 1) for xx in range(layer.w)
                if layer.opaque(xx, yy) and not layer.opaque(xx, yy + 1)]
        for xx, yy in drop:
            layer.set(xx, yy, OUTLINE)
    c.blit(layer, 0, 0)
    return cx


def big_width(s, scale):
    return sum(3 * scale if ch == " " else (glyph_width(ch) + 1) * scale for ch in s) - scale


@art("spr_titlelogo")
def logo(name):
    c = Canvas(256, 96)
    s = "VANTORRA"
    scale = 4
    w = big_width(s, scale)
    x = (256 - w) // 2
    # a sauce smear behind the word, with a few drips
    x0, x1, y0, y1 = x - 10, x + w + 10, 26, 50
    c.rect(x0 + 12, y0, x1 - 12, y1, TOMATO[1])
    c.circle(x0 + 12, (y0 + y1) / 2.0, 12, TOMATO[1])
    c.circle(x1 - 12, (y0 + y1) / 2.0, 12, TOMATO[1])
    r = rng(5)
    for k in range(7):
        bx = x0 + 20 + k * (x1 - x0 - 40) / 6.0 + r.uniform(-4, 4)
        ln = r.uniform(5, 13)
        c.rect(bx, y1, bx + 2, y1 + ln, TOMATO[1])
        c.circle(bx + 1, y1 + ln, 2, TOMATO[1])
    c.outline()
    for y in range(96):
        for xx in range(256):
            if c.get(xx, y) == TOMATO[1] and c.get(xx, y - 1) == OUTLINE:
                c.set(xx, y, TOMATO[2])
            elif c.get(xx, y) == TOMATO[1] and c.get(xx, y + 1) == OUTLINE and y > y1 - 3:
                c.set(xx, y, TOMATO[0])
    big_text(c, x, 18, s, scale, [CHEESE[2], CHEESE[2], CHEESE[1], CHEESE[1], CHEESE[0]])
    # ribbon with the word DEMO
    rw = text_width("DEMO") + 20
    rx0 = (256 - rw) // 2
    c.rect(rx0, 70, rx0 + rw, 82, BASIL[1])
    c.hline(rx0, rx0 + rw, 70, rgb("#7ccf52"))
    c.hline(rx0, rx0 + rw, 82, BASIL[0])
    c.poly([(rx0 - 8, 72), (rx0, 72), (rx0, 84), (rx0 - 8, 84), (rx0 - 4, 78)], BASIL[0])
    c.poly([(rx0 + rw + 8, 72), (rx0 + rw, 72), (rx0 + rw, 84), (rx0 + rw + 8, 84),
            (rx0 + rw + 4, 78)], BASIL[0])
    tmp = Canvas(256, 96)
    tmp.blit(c, 0, 0)
    c.box(rx0 - 1, 69, rx0 + rw + 1, 83, OUTLINE)
    c.outline()
    draw_text(c, rx0 + 10, 72, "DEMO")
    return [c]


@art("spr_titleopt")
def titleopt(name):
    frames = []
    for label, icon in (("START", "slice"), ("OPTIONS", "gear"), ("QUIT", "door")):
        c = Canvas(128, 48)
        panel(c, 2, 6, 125, 41, r=4)
        tw = big_width(label, 2)
        x = 22 + (100 - tw) // 2
        big_text(c, x, 14, label, 2, [TEXT, TEXT, DOUGH[2], DOUGH[1]], rim=OUTLINE, shadow=1)
        ix, iy = 15, 23
        if icon == "slice":
            c.poly([(ix - 7, iy - 6), (ix + 7, iy - 6), (ix + 1, iy + 9)], CHEESE[1])
            c.poly([(ix + 1, iy + 9), (ix + 7, iy - 6), (ix + 4, iy - 6)], CHEESE[0])
            c.rect(ix - 8, iy - 9, ix + 8, iy - 6, DOUGH[1])
            c.hline(ix - 7, ix + 7, iy - 9, DOUGH[2])
            c.hline(ix - 8, ix + 8, iy - 6, DOUGH[0])
            for px, py in ((ix - 3, iy - 3), (ix + 2, iy - 1), (ix, iy + 3)):
                c.circle(px, py, 1.3, PEPPERONI[1])
            c.set(ix - 4, iy - 4, PEPPERONI[2])
            c.set(ix + 4, iy - 4, BASIL[1])
        elif icon == "gear":
            for a in range(0, 360, 45):
                t = math.radians(a)
                c.circle(ix + math.cos(t) * 5.5, iy + math.sin(t) * 5.5, 1.6, STEEL[2])
            c.circle(ix, iy, 5, STEEL[2])
            c.circle(ix, iy, 2, PANEL_DARK)
            c.set(ix - 3, iy - 3, STEEL[3])
        else:
            c.rect(ix - 5, iy - 7, ix + 5, iy + 7, WOOD[2])
            c.vline(ix - 5, iy - 7, iy + 7, WOOD[3])
            c.set(ix + 3, iy, CHEESE[1])
            c.hline(ix - 5, ix + 5, iy - 7, WOOD[3])
        frames.append(c)
    return frames


CHOICE_X = (102, 249, 408)   # the choices' centres in art pixels (204, 498, 816 on screen)


@art("spr_titlelighting")
def titlelighting(name):
    """Warm light over the stage: a glow where the cook stands and a beam
    that falls on the highlighted choice."""
    frames = []
    for k in range(3):
        c = Canvas(480, 270)
        tx, ty = CHOICE_X[k], 240
        sx, sy = 240, -10
        for y in range(270):
            for x in range(480):
                a = 0.0
                # the beam: a cone from the top centre to the choice
                vx, vy = tx - sx, ty - sy
                L = math.hypot(vx, vy)
                px, py = x - sx, y - sy
                along = (px * vx + py * vy) / L
                if 0 < along < L + 20:
                    across = abs(px * vy - py * vx) / L
                    width = 10 + along * 0.2
                    if across < width:
                        a = max(a, 0.30 * (1 - across / width) + 0.08)
                # pool of light around the choice
                d = math.hypot((x - tx) / 80.0, (y - ty) / 26.0)
                if d < 1:
                    a = max(a, 0.32 * (1 - d) + 0.05)
                # a soft glow over the middle of the stage
                g = math.hypot((x - 240) / 190.0, (y - 120) / 120.0)
                if g < 1:
                    a = max(a, 0.16 * (1 - g))
                if a <= 0.02:
                    continue
                # banded in three steps with dithered seams, as pixel art light is
                step = a * 3.0
                lvl = int(step)
                if dither(x, y, step - lvl):
                    lvl += 1
                alpha = [0, 55, 95, 135, 160][min(4, lvl)]
                if alpha:
                    c.set(x, y, with_alpha(CHEESE[2], alpha))
        frames.append(c)
    return frames


@art("spr_titledarkness")
def titledarkness(name):
    """Shadow over the stage; its centre lets a little through."""
    c = Canvas(480, 270)
    for y in range(270):
        for x in range(480):
            d = math.hypot((x - 240) / 260.0, (y - 140) / 170.0)
            t = min(1.0, max(0.0, (d - 0.25) / 0.75))
            lvl = t * 4
            i = int(lvl)
            if dither(x, y, lvl - i):
                i += 1
            alpha = [170, 195, 220, 240, 255, 255][min(5, i)]
            c.set(x, y, with_alpha(DARKNESS, alpha))
    return [c]


@art("spr_gamejoltlogin")
def login(name):
    frames = []
    for label in ("LOG IN", "LOG OUT"):
        c = Canvas(96, 32)
        panel(c, 1, 3, 94, 28, r=4)
        # a little person badge
        ix, iy = 14, 15
        col = CHEESE[1] if label == "LOG OUT" else DOUGH[1]
        c.circle(ix, iy - 3, 3, col)
        c.ellipse(ix, iy + 5, 6, 3.5, col)
        c.rect(ix - 7, iy + 7, ix + 7, iy + 9, PANEL_DARK)
        c.set(ix - 1, iy - 4, TEXT)
        if label == "LOG OUT":
            c.circle(ix + 6, iy - 5, 2.2, BASIL[1])
            c.set(ix + 5, iy - 6, rgb("#c9f29a"))
        tw = text_width(label)
        draw_text(c, 26 + (64 - tw) // 2, 10, label)
        frames.append(c)
    return frames


# ---------------------------------------------------------------- menus
@art("spr_menucursor")
def menucursor(name):
    """A slice of pizza lying on its side, tip to the right: it points at the
    highlighted entry of a menu (mirrored, from the other side)."""
    c = Canvas(16, 16)
    c.poly([(3, 2), (3, 13), (14, 8)], CHEESE[1])
    c.poly([(3, 8), (3, 13), (14, 8)], CHEESE[0])
    c.rect(1, 2, 3, 13, DOUGH[1])
    c.vline(1, 3, 12, DOUGH[2])
    c.vline(3, 2, 13, DOUGH[0])
    for px, py in ((6, 5), (9, 8), (6, 10)):
        c.set(px, py, PEPPERONI[1])
        c.set(px + 1, py, PEPPERONI[1])
    c.set(6, 5, PEPPERONI[2])
    c.set(11, 8, BASIL[1])
    c.outline(OUTLINE, diagonal=True)
    return [c]


# ---------------------------------------------------------------- pause
@art("bg_pause")
def bg_pause(name):
    """A quiet tiled pattern: dark diamonds with small slices, drifting."""
    c = Canvas(64, 64)
    a, b = rgb("#24162a"), rgb("#2c1c33")
    for y in range(64):
        for x in range(64):
            d = (abs((x % 32) - 15.5) + abs((y % 32) - 15.5))
            c.set(x, y, b if d < 16 else a)
    # slices on the diamonds, pointing alternately
    for (ox, oy, flip) in ((16, 16, False), (48, 48, True), (48, 16, True), (16, 48, False)):
        col = rgb("#4a2f3c")
        crust = rgb("#5c3b3f")
        if flip:
            c.poly([(ox - 6, oy + 5), (ox + 6, oy + 5), (ox, oy - 7)], col)
            c.hline(ox - 6, ox + 6, oy + 5, crust)
            c.hline(ox - 6, ox + 6, oy + 6, crust)
        else:
            c.poly([(ox - 6, oy - 5), (ox + 6, oy - 5), (ox, oy + 7)], col)
            c.hline(ox - 6, ox + 6, oy - 6, crust)
            c.hline(ox - 6, ox + 6, oy - 5, crust)
        c.set(ox - 1, oy, rgb("#5e2a34"))
        c.set(ox + 2, oy + (2 if not flip else -2), rgb("#5e2a34"))
    return [c]


# ---------------------------------------------------------------- touch editor backdrop, credits
@art("asd")
def editor_backdrop(name):
    """Blueprint grid behind the touch-layout editor (and the credits)."""
    c = Canvas(480, 270)
    base, line, major = rgb("#10243a"), rgb("#1c3a5a"), rgb("#2c5680")
    for y in range(270):
        for x in range(480):
            col = base
            if x % 10 == 0 or y % 10 == 0:
                col = line
            if x % 40 == 0 or y % 40 == 0:
                col = major
            c.set(x, y, col)
    # corner marks
    for (x, y, dx, dy) in ((4, 4, 1, 1), (475, 4, -1, 1), (4, 265, 1, -1), (475, 265, -1, -1)):
        for k in range(12):
            c.set(x + k * dx, y, TEXT)
            c.set(x, y + k * dy, TEXT)
    return [c]


@art("vdssdsd")
def credits(name):
    c = Canvas(380, 170)
    panel(c, 0, 0, 379, 169, fill=rgb("#1f1326"), r=6)
    # logo lettering at the top
    s = "VANTORRA"
    w = big_width(s, 3)
    big_text(c, (380 - w) // 2, 14, s, 3, [CHEESE[2], CHEESE[1], CHEESE[1], CHEESE[0]])
    lines = [("CREDITS", CHEESE[2]), ("", None), ("Made by the Vantorra team", TEXT),
             ("with love, flour and tomato sauce.", TEXT), ("", None),
             ("Thanks for playing!", CHEESE[2])]
    y = 56
    for text, col in lines:
        if text:
            tw = text_width(text)
            draw_text(c, (380 - tw) // 2, y, text, ink=col, shade=mix(col, OUTLINE, 0.15))
        y += 17
    # a pizza on each side
    for px in (40, 340):
        py = 120
        c.circle(px, py, 20, OUTLINE)
        c.circle(px, py, 19, DOUGH[1])
        c.circle(px - 1, py - 1, 17, DOUGH[2])
        c.circle(px, py, 16, TOMATO[1])
        c.circle(px, py, 14.5, CHEESE[1])
        c.circle(px - 3, py - 3, 8, CHEESE[2])
        for a in range(0, 360, 72):
            t = math.radians(a + (0 if px < 200 else 36))
            qx, qy = px + math.cos(t) * 9, py + math.sin(t) * 9
            c.circle(qx, qy, 2.6, PEPPERONI[1])
            c.set(qx - 1, qy - 1, PEPPERONI[2])
        c.set(px + 2, py + 1, BASIL[1])
        c.set(px - 4, py + 5, BASIL[1])
    return [c]

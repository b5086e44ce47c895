"""The game font and the score font.

The game font (`spr_font`) has 69 frames, one per character, in the order
"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!?,.:[]".
Each glyph starts at column 0 of its frame: the game takes a glyph's width
from its opaque columns, so nothing but the glyph may be drawn in a frame.
Glyphs are one art pixel wide strokes, white, ringed by the dark outline
with a second dark row underneath for weight.  Cap height 9 art pixels,
x-height 6, descenders 3; the outline adds one pixel on every side.

The small numerals (`spr_smallfont`, "0123456789:") are the game font's
look at a smaller size, still one art pixel a stroke: 3x5 designs, for the
speedrun clock's sixtieths beside its full-size minutes and seconds.

The score font (`spr_pointcollect`, "0".."9") is a fat cheese-yellow numeral
set: 5x7 designs with every design pixel drawn 2x2.
"""
from canvas import Canvas
from colors import OUTLINE, TEXT, CHEESE, rgb
from registry import art

FONT_ORDER = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!?,.:[]"

# Each glyph: rows from the cap line (row 0) down; baseline is row 8,
# descenders use rows 9-11.  Lower-case letters start at row 3 unless given
# with ascenders.  '#' is ink.
_G = {}


def _g(ch, top, rows):
    _G[ch] = (top, rows.split())


_g("A", 0, ".###. #...# #...# #...# ##### #...# #...# #...# #...#")
_g("B", 0, "####. #...# #...# #...# ####. #...# #...# #...# ####.")
_g("C", 0, ".###. #...# #.... #.... #.... #.... #.... #...# .###.")
_g("D", 0, "####. #...# #...# #...# #...# #...# #...# #...# ####.")
_g("E", 0, "##### #.... #.... #.... ####. #.... #.... #.... #####")
_g("F", 0, "##### #.... #.... #.... ####. #.... #.... #.... #....")
_g("G", 0, ".###. #...# #.... #.... #.### #...# #...# #...# .###.")
_g("H", 0, "#...# #...# #...# #...# ##### #...# #...# #...# #...#")
_g("I", 0, "### .#. .#. .#. .#. .#. .#. .#. ###")
_g("J", 0, "..### ...#. ...#. ...#. ...#. ...#. #..#. #..#. .##..")
_g("K", 0, "#...# #...# #..#. #.#.. ##... #.#.. #..#. #...# #...#")
_g("L", 0, "#.... #.... #.... #.... #.... #.... #.... #.... #####")
_g("M", 0, "#...# ##.## #.#.# #.#.# #...# #...# #...# #...# #...#")
_g("N", 0, "#...# ##..# ##..# #.#.# #.#.# #..## #..## #...# #...#")
_g("O", 0, ".###. #...# #...# #...# #...# #...# #...# #...# .###.")
_g("P", 0, "####. #...# #...# #...# ####. #.... #.... #.... #....")
_g("Q", 0, ".###. #...# #...# #...# #...# #...# #.#.# #..#. .##.#")
_g("R", 0, "####. #...# #...# #...# ####. #.#.. #..#. #...# #...#")
_g("S", 0, ".###. #...# #.... #.... .###. ....# ....# #...# .###.")
_g("T", 0, "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ..#..")
_g("U", 0, "#...# #...# #...# #...# #...# #...# #...# #...# .###.")
_g("V", 0, "#...# #...# #...# .#.#. .#.#. .#.#. .#.#. ..#.. ..#..")
_g("W", 0, "#...# #...# #...# #...# #.#.# #.#.# #.#.# ##.## #...#")
_g("X", 0, "#...# #...# .#.#. .#.#. ..#.. .#.#. .#.#. #...# #...#")
_g("Y", 0, "#...# #...# #...# .#.#. ..#.. ..#.. ..#.. ..#.. ..#..")
_g("Z", 0, "##### ....# ...#. ...#. ..#.. .#... .#... #.... #####")

_g("a", 3, ".###. ....# .#### #...# #...# .####")
_g("b", 0, "#.... #.... #.... ####. #...# #...# #...# #...# ####.")
_g("c", 3, ".### #... #... #... #... .###")
_g("d", 0, "....# ....# ....# .#### #...# #...# #...# #...# .####")
_g("e", 3, ".###. #...# ##### #.... #.... .####")
_g("f", 0, "..## .#.. .#.. #### .#.. .#.. .#.. .#.. .#..")
_g("g", 3, ".#### #...# #...# #...# #...# .#### ....# ....# .###.")
_g("h", 0, "#.... #.... #.... ####. #...# #...# #...# #...# #...#")
_g("i", 1, "# . # # # # # #")
_g("j", 1, "..# ... ..# ..# ..# ..# ..# ..# ..# ..# ##.")
_g("k", 0, "#... #... #... #..# #.#. ##.. #.#. #..# #..#")
_g("l", 0, "#. #. #. #. #. #. #. #. .#")
_g("m", 3, "####. #.#.# #.#.# #.#.# #.#.# #.#.#")
_g("n", 3, "####. #...# #...# #...# #...# #...#")
_g("o", 3, ".###. #...# #...# #...# #...# .###.")
_g("p", 3, "####. #...# #...# #...# #...# ####. #.... #.... #....")
_g("q", 3, ".#### #...# #...# #...# #...# .#### ....# ....# ....#")
_g("r", 3, "#.## ##.. #... #... #... #...")
_g("s", 3, ".#### #.... .###. ....# ....# ####.")
_g("t", 1, ".#.. .#.. #### .#.. .#.. .#.. .#.. ..##")
_g("u", 3, "#...# #...# #...# #...# #...# .####")
_g("v", 3, "#...# #...# #...# .#.#. .#.#. ..#..")
_g("w", 3, "#...# #...# #.#.# #.#.# #.#.# .#.#.")
_g("x", 3, "#...# .#.#. ..#.. ..#.. .#.#. #...#")
_g("y", 3, "#...# #...# #...# #...# #...# .#### ....# ....# .###.")
_g("z", 3, "##### ...#. ..#.. .#... #.... #####")

_g("0", 0, ".###. #...# #..## #.#.# #.#.# #.#.# ##..# #...# .###.")
_g("1", 0, ".#. ##. .#. .#. .#. .#. .#. .#. ###")
_g("2", 0, ".###. #...# ....# ....# ...#. ..#.. .#... #.... #####")
_g("3", 0, ".###. #...# ....# ....# ..##. ....# ....# #...# .###.")
_g("4", 0, "...#. ..##. .#.#. #..#. #..#. ##### ...#. ...#. ...#.")
_g("5", 0, "##### #.... #.... ####. ....# ....# ....# #...# .###.")
_g("6", 0, ".###. #...# #.... #.... ####. #...# #...# #...# .###.")
_g("7", 0, "##### ....# ....# ...#. ...#. ..#.. ..#.. ..#.. ..#..")
_g("8", 0, ".###. #...# #...# #...# .###. #...# #...# #...# .###.")
_g("9", 0, ".###. #...# #...# #...# .#### ....# ....# #...# .###.")

_g("!", 0, "# # # # # # # . #")
_g("?", 0, ".###. #...# ....# ...#. ..#.. ..#.. ..#.. ..... ..#..")
_g(",", 7, ".# .# #.")
_g(".", 7, "# #")
_g(":", 3, "# # . . # #")
_g("[", 0, "### #.. #.. #.. #.. #.. #.. #.. ###")
_g("]", 0, "### ..# ..# ..# ..# ..# ..# ..# ###")

CREAM = rgb("#ddd5c6")


def glyph_rows(ch):
    top, rows = _G[ch]
    return top, rows


def glyph_width(ch):
    if ch == " ":
        return 3
    return max(len(r) for r in _G[ch][1])


def draw_glyph(c, x, y, ch, ink=TEXT, shade=CREAM, scale=1):
    """Ink of one glyph with its cap line at art row y (no outline)."""
    top, rows = _G[ch]
    for r, row in enumerate(rows):
        yy = top + r
        col = ink if yy < 6 else shade
        for q, p in enumerate(row):
            if p == "#":
                for sy in range(scale):
                    for sx in range(scale):
                        c.set(x + q * scale + sx, y + yy * scale + sy, col)


def text_width(s, scale=1):
    return sum((glyph_width(ch) + 1) * scale for ch in s) - scale if s else 0


def draw_text(c, x, y, s, ink=TEXT, shade=CREAM, outline=OUTLINE, scale=1, shadow=True):
    """Write s with the game font's look on canvas c (cap line at row y).
    Draws into a scratch layer first so the outline rings the whole word."""
    layer = Canvas(c.w, c.h)
    cx = x
    for ch in s:
        if ch != " ":
            draw_glyph(layer, cx, y, ch, ink, shade, scale)
        cx += (glyph_width(ch) + 1) * scale
    finish_layer(layer, outline, shadow)
    c.blit(layer, 0, 0)
    return cx


def finish_layer(layer, outline=OUTLINE, shadow=True):
    ink = [(x, y) for y in range(layer.h) for x in range(layer.w) if layer.opaque(x, y)]
    layer.outline(outline, diagonal=True)
    if shadow:
        drop = []
        for y in range(layer.h - 1, -1, -1):
            for x in range(layer.w):
                if layer.opaque(x, y) and not layer.opaque(x, y + 1):
                    drop.append((x, y + 1))
        for x, y in drop:
            layer.set(x, y, outline)
    del ink


@art("spr_font")
def font(name):
    frames = []
    for ch in FONT_ORDER:
        c = Canvas(16, 20)
        # ink starts at column 1 so the outline lands on column 0
        draw_text(c, 1, 2, ch)
        frames.append(c)
    return frames


# Score numerals, 5x7 designs drawn 2x2.
_D = {
    "0": ".###. #...# #..## #.#.# ##..# #...# .###.",
    "1": ".#. ##. .#. .#. .#. .#. ###",
    "2": ".###. #...# ....# ..##. .#... #.... #####",
    "3": "####. ....# ....# .###. ....# ....# ####.",
    "4": "...#. ..##. .#.#. #..#. ##### ...#. ...#.",
    "5": "##### #.... ####. ....# ....# #...# .###.",
    "6": ".###. #.... #.... ####. #...# #...# .###.",
    "7": "##### ....# ...#. ..#.. ..#.. ..#.. ..#..",
    "8": ".###. #...# #...# .###. #...# #...# .###.",
    "9": ".###. #...# #...# .#### ....# ....# .###.",
}


@art("spr_pointcollect")
def pointfont(name):
    ramp = [CHEESE[2], CHEESE[2], CHEESE[1], CHEESE[1], CHEESE[1], CHEESE[0], CHEESE[0]]
    frames = []
    for d in "0123456789":
        c = Canvas(20, 24)
        rows = _D[d].split()
        for r, row in enumerate(rows):
            for q, p in enumerate(row):
                if p == "#":
                    x0, y0 = 1 + q * 2, 4 + r * 2
                    c.rect(x0, y0, x0 + 1, y0 + 1, ramp[r])
                    # a bright lip on the top of each stroke
                    if r == 0 or rows[r - 1][q] != "#":
                        c.set(x0, y0, TEXT)
                        c.set(x0 + 1, y0, CHEESE[2])
        c.outline(OUTLINE, diagonal=True)
        # heavy drop: two more dark rows under the numeral
        for _ in range(2):
            drop = [(x, y + 1) for y in range(c.h - 1) for x in range(c.w)
                    if c.opaque(x, y) and not c.opaque(x, y + 1)]
            for x, y in drop:
                c.set(x, y, OUTLINE)
        frames.append(c)
    return frames


# Small numerals: 3x5 designs, one art pixel a stroke, outlined as the game font.
_S = {
    "0": "### #.# #.# #.# ###",
    "1": ".#. ##. .#. .#. ###",
    "2": "### ..# ### #.. ###",
    "3": "### ..# .## ..# ###",
    "4": "#.# #.# ### ..# ..#",
    "5": "### #.. ### ..# ###",
    "6": "### #.. ### #.# ###",
    "7": "### ..# ..# .#. .#.",
    "8": "### #.# ### #.# ###",
    "9": "### #.# ### ..# ###",
    ":": ". # . # .",
}


def small_frames(order, designs):
    """One 8x10 frame per character of `order`, its 3x5 design from `designs`."""
    frames = []
    for ch in order:
        c = Canvas(8, 10)
        for r, row in enumerate(designs[ch].split()):
            for q, p in enumerate(row):
                if p == "#":
                    c.set(1 + q, 1 + r, TEXT if r < 3 else CREAM)
        finish_layer(c)
        frames.append(c)
    return frames


@art("spr_smallfont")
def smallfont(name):
    return small_frames("0123456789:", _S)

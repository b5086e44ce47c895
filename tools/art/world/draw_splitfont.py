"""The splits font (`spr_splitfont`): the small numerals' look, 3x5 designs
one art pixel a stroke, with the capitals and the signs a speedrun panel
writes ("BUTCHER 7  +1.25").  Its order is SPLIT_FONT_ORDER; the game reads
the same string.
"""
from canvas import Canvas
from colors import TEXT
from draw_fonts import CREAM, _S, finish_layer
from registry import art

SPLIT_FONT_ORDER = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:.-+"

_L = {
    "A": ".#. #.# ### #.# #.#",
    "B": "##. #.# ##. #.# ##.",
    "C": ".## #.. #.. #.. .##",
    "D": "##. #.# #.# #.# ##.",
    "E": "### #.. ##. #.. ###",
    "F": "### #.. ##. #.. #..",
    "G": ".## #.. #.# #.# .##",
    "H": "#.# #.# ### #.# #.#",
    "I": "### .#. .#. .#. ###",
    "J": "..# ..# ..# #.# .#.",
    "K": "#.# #.# ##. #.# #.#",
    "L": "#.. #.. #.. #.. ###",
    "M": "#.# ### ### #.# #.#",
    "N": "##. #.# #.# #.# #.#",
    "O": ".#. #.# #.# #.# .#.",
    "P": "##. #.# ##. #.. #..",
    "Q": ".#. #.# #.# ##. .##",
    "R": "##. #.# ##. #.# #.#",
    "S": ".## #.. .#. ..# ##.",
    "T": "### .#. .#. .#. .#.",
    "U": "#.# #.# #.# #.# ###",
    "V": "#.# #.# #.# #.# .#.",
    "W": "#.# #.# ### ### #.#",
    "X": "#.# #.# .#. #.# #.#",
    "Y": "#.# #.# .#. .#. .#.",
    "Z": "### ..# .#. #.. ###",
    ".": ". . . . #",
    "-": "... ... ### ... ...",
    "+": "... .#. ### .#. ...",
}


@art("spr_splitfont")
def splitfont(name):
    frames = []
    for ch in SPLIT_FONT_ORDER:
        c = Canvas(8, 10)
        design = _L.get(ch) or _S[ch]
        for r, row in enumerate(design.split()):
            for q, p in enumerate(row):
                if p == "#":
                    c.set(1 + q, 1 + r, TEXT if r < 3 else CREAM)
        finish_layer(c)
        frames.append(c)
    return frames

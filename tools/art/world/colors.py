"""World colours: the shared palette plus the materials only the world art
uses (marble, plaster, the warm sky, the interface).  Ramps run dark to light.
"""
from common.palette import (rgb, OUTLINE, WHITE, CLEAR, WOOD, BRICK, TOMATO, DOUGH,
                            CHEESE, BASIL, TILE, STEEL, DRIED_RED, MEAT, LAMP, DARKNESS)

__all__ = [
    "rgb", "OUTLINE", "WHITE", "CLEAR", "WOOD", "BRICK", "TOMATO", "DOUGH", "CHEESE",
    "BASIL", "TILE", "STEEL", "DRIED_RED", "MEAT", "LAMP", "DARKNESS", "MARBLE", "VEIN",
    "PLASTER", "SKY_TOP", "SKY_BOTTOM", "PANEL", "PANEL_BORDER", "ACCENT", "TEXT",
    "GREEN_TILE", "OLIVE", "MUSHROOM", "SAUSAGE", "PINEAPPLE", "PEPPERONI", "BLACK",
    "EDITOR",
]

MARBLE = [rgb("#9a9288"), rgb("#c9c2b8"), rgb("#e9e4dc")]
VEIN = rgb("#7d7468")

PLASTER = [rgb("#b88f62"), rgb("#d9b98c")]
SKY_TOP = rgb("#f0c27a")
SKY_BOTTOM = rgb("#d9733f")

PANEL = rgb("#1a1020", 217)          # 85 % of the outline colour
PANEL_BORDER = rgb("#f7f5ee")
ACCENT = CHEESE[1]
TEXT = rgb("#f7f5ee")
BLACK = rgb("#000000")

# The butcher shop's wall tiles are white gone grey and a sick green.
GREEN_TILE = [rgb("#24332b"), rgb("#35503f"), rgb("#4f7057"), rgb("#7a9a7c")]

# Toppings: built from the tutorial materials where they fit, plus a few
# food colours of their own.
OLIVE = [rgb("#1f2a12"), rgb("#3b4a22"), rgb("#5e7034")]
MUSHROOM = [rgb("#8a6a52"), rgb("#c4a48a"), rgb("#ecdcc8")]
SAUSAGE = [rgb("#6b2e22"), rgb("#a8483a"), rgb("#d06c54")]
PINEAPPLE = [rgb("#b58a10"), rgb("#f2cf3a"), rgb("#fff0a0")]
PEPPERONI = [rgb("#7a1a16"), rgb("#b02a22"), rgb("#d84a3a")]

# Level-design markers: flat see-through colours, never seen in play.
EDITOR = {
    "wall": rgb("#3a6ee8", 140),
    "platform": rgb("#3ae86e", 140),
    "slope": rgb("#3a9ee8", 140),
    "monster": rgb("#e83a8a", 140),
    "hallway": rgb("#e8d23a", 140),
    "door": rgb("#e8883a", 150),
    "trigger": rgb("#e83a3a", 140),
    "marker": rgb("#b43ae8", 140),
}

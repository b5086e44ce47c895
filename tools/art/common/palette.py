"""The game's shared colours.

Every character and object is outlined with OUTLINE; each level has its own
limited set of materials, each material listed dark to light.
"""


def rgb(hexcode, alpha=255):
    """'#rrggbb' -> (r, g, b, a)."""
    h = hexcode.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), alpha)


OUTLINE = rgb("#1a1020")
WHITE = rgb("#ffffff")
CLEAR = (0, 0, 0, 0)

# The cook (dark -> light).
SKIN = [rgb(c) for c in ("#a8623b", "#d9925f", "#f2c192")]
CHEF_WHITE = [rgb(c) for c in ("#8f95a8", "#cfd3dc", "#f7f5ee")]
NECKERCHIEF = rgb("#d8432f")
TROUSERS = [rgb(c) for c in ("#293668", "#3c4f8f")]
SHOES = [rgb(c) for c in ("#2e1a10", "#4a2c1c")]
EYE = OUTLINE
EYE_GLINT = WHITE

# Pizzeria, warm.
WOOD = [rgb(c) for c in ("#3d2414", "#5e3a20", "#86562e", "#a9743e")]
BRICK = [rgb(c) for c in ("#6b2e22", "#8d3f2c", "#b0583c")]
TOMATO = [rgb(c) for c in ("#8e1f1a", "#c8332a", "#e8564a")]
DOUGH = [rgb(c) for c in ("#c99a62", "#e5c08a", "#f6dfb3")]
CHEESE = [rgb(c) for c in ("#c98a16", "#efb92c", "#ffe27a")]
BASIL = [rgb(c) for c in ("#2f6b2a", "#4f9a3a")]

# Butcher shop, cold and grim.
TILE = [rgb(c) for c in ("#1e282d", "#2f3e45", "#4a5e66", "#71878f", "#a9bcc2")]
STEEL = [rgb(c) for c in ("#2a2e35", "#4a515c", "#79838f", "#b7c0c9")]
DRIED_RED = [rgb(c) for c in ("#3a0f0f", "#5e1818", "#8a2a24")]
MEAT = [rgb(c) for c in ("#b5524a", "#d9786a")]
LAMP = rgb("#d8cf8a")
DARKNESS = rgb("#0c0f12")

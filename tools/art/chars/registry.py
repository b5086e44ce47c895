"""The table of character sprites: name, size, frames, origin and collision box.

Sizes, origins and boxes are in screen pixels (the game's units).  Pictures
are drawn in art pixels, SCALE screen pixels each, so a frame of w x h screen
pixels is drawn on a canvas of w/SCALE x h/SCALE.
"""
from collections import OrderedDict

SCALE = 2

SPRITES = OrderedDict()


class Sprite:
    def __init__(self, name, folder, frames, w, h, xo, yo, bbox, draw=None):
        self.name = name
        self.folder = folder
        self.frames = frames
        self.w, self.h = w, h
        self.xo, self.yo = xo, yo
        self.bbox = list(bbox)
        self.draw = draw  # draw(frame_index) -> Canvas of art size

    @property
    def file(self):
        return "sprites/chars/%s/%s.png" % (self.folder, self.name)


def add(name, folder, frames, w, h, xo, yo, bbox):
    if name in SPRITES:
        raise ValueError("sprite defined twice: " + name)
    SPRITES[name] = Sprite(name, folder, frames, w, h, xo, yo, bbox)
    return SPRITES[name]


def art(name):
    """Decorator: the function draws frame i of the named sprite."""
    def wrap(fn):
        SPRITES[name].draw = fn
        return fn
    return wrap


# ---------------------------------------------------------------------------
# The cook.  Every pose shares one 100x100 frame with the origin at the centre
# of the body and the soles on the bottom row (49 pixels below the origin), so
# sprites swap without the figure jumping.
PLAYER_BOX = (36, 36, 63, 99)
PLAYER_POSES = [
    ("idle", 8), ("move", 8), ("jump", 5), ("fall", 3), ("land", 5), ("hurt", 4),
    ("crouchstart", 3), ("crouchend", 3), ("crouchidle", 6), ("crouchwalk", 8),
    ("crouchjump", 3), ("crouchfall", 3), ("crouchland", 3),
    ("bodyslamstart", 6), ("bodyslamfall", 3), ("bodyslamland", 6), ("bodyslambounce", 8),
    ("slap1", 6), ("slap2", 6), ("slap1walk", 6), ("slap2walk", 6), ("slap1air", 6), ("slap2air", 6),
    ("ladderidle", 4), ("ladderclimb", 4), ("ladderdown", 4),
    ("stairupidle", 4), ("stairup", 8), ("stairdownidle", 4), ("stairdown", 8),
    ("sprintstart", 4), ("sprint", 8), ("sprintjump", 5),
    ("sprintslidebooststart", 4), ("sprintslideboost", 3), ("sprintend", 5),
    ("wallsplat", 6), ("walljump", 4), ("dashattack", 6), ("doorin", 6),
    ("deathstart", 6), ("deathairstart", 4), ("deathair", 4), ("deathland", 5), ("deathground", 4),
]
for pose, n in PLAYER_POSES:
    add("spr_player_" + pose, "player", n, 100, 100, 50, 50, PLAYER_BOX)
# Collision masks: standing, and crouching (32 pixels shorter).
add("spr_player_mask", "player", 1, 100, 100, 50, 50, PLAYER_BOX)
add("spr_player_crouchmask", "player", 1, 100, 100, 50, 50, (36, 68, 63, 99))

# Effects around the cook.  Clouds are spawned 8 pixels below the player's
# origin, so their origin sits near the top and the puffs reach the feet.
add("spr_uparrow", "effects", 4, 32, 32, 16, 16, (6, 4, 25, 27))
add("spr_jumpsmoke", "effects", 7, 96, 48, 48, 0, (4, 14, 91, 45))
add("spr_walkcloud", "effects", 6, 48, 48, 24, 0, (2, 24, 45, 45))
add("spr_dashcloud", "effects", 6, 96, 48, 48, 0, (4, 14, 91, 45))
# Drawn 65 pixels below the falling cook: the origin is 16 pixels under his soles.
add("spr_bodyslameffect", "effects", 4, 128, 96, 64, 48, (4, 0, 123, 75))

# ---------------------------------------------------------------------------
# Vuder.  About twice the cook's height.  He moves with the cook's standing
# mask, so his soles also sit 49 pixels below the origin.  Unmirrored he faces
# left; the attack's hit shape reaches out in front of him.
VUDER_BOX = (52, 20, 147, 199)
for pose, n in [("idle", 6), ("walk", 8), ("chase", 8), ("attack", 6), ("activate", 8), ("deactivated", 4)]:
    add("spr_frankwurst_" + pose, "vuder", n, 200, 200, 100, 150, VUDER_BOX)
add("spr_frankwurst_hitmask", "vuder", 1, 200, 200, 100, 150, (0, 60, 104, 199))
add("spr_frankeye", "vuder", 1, 32, 32, 16, 16, (2, 4, 29, 27))

# ---------------------------------------------------------------------------
# Enemies.  They patrol with the cook's standing mask too: same 100x100 frame,
# origin (50, 50), soles on the bottom row.  They face right unmirrored, except
# the olive fly, which flies against its facing value and so faces left.
KNIGHT_BOX = (32, 26, 67, 99)
SLIME_BOX = (26, 62, 73, 99)
FLY_BOX = (30, 30, 69, 69)
add("spr_forknight_walk", "enemies", 6, 100, 100, 50, 50, KNIGHT_BOX)
add("spr_forknight_dead", "enemies", 1, 100, 100, 50, 50, KNIGHT_BOX)
# The knight's hurting shape: his body and the first part of the fork.  It
# reaches 12 pixels past his kill box, less than the dash attack's 14, so a
# charge from the front wins while a slap from the front gets forked.
add("spr_forkhitbox", "enemies", 1, 100, 100, 50, 50, (34, 40, 79, 99))
add("spr_cheeseslime_walk", "enemies", 6, 100, 100, 50, 50, SLIME_BOX)
add("spr_cheeseslime_dead", "enemies", 1, 100, 100, 50, 50, SLIME_BOX)
add("spr_olivefly", "enemies", 4, 100, 100, 50, 50, FLY_BOX)
add("spr_olivefly_dead", "enemies", 1, 100, 100, 50, 50, FLY_BOX)
add("spr_tutorialknight", "enemies", 4, 100, 100, 50, 50, KNIGHT_BOX)
add("spr_tutorialslime", "enemies", 4, 100, 100, 50, 50, SLIME_BOX)
add("spr_frankcutout", "enemies", 1, 100, 100, 50, 50, (24, 8, 75, 99))

# ---------------------------------------------------------------------------
# Toppins.  Followers are drawn 49 pixels below the cook's origin, that is on
# his sole line, so a toppin's origin is on its own sole row.
TOPPIN_BOX = (16, 28, 47, 63)
for kind in ("shroom", "cheese", "tomato", "sausage", "pineapple"):
    add("spr_toppin%s_idle" % kind, "toppins", 6, 64, 64, 32, 63, TOPPIN_BOX)
    add("spr_toppin%s_walk" % kind, "toppins", 8, 64, 64, 32, 63, TOPPIN_BOX)

# ---------------------------------------------------------------------------
# Title screen and props.
add("spr_pepmenu_idle", "title", 8, 320, 320, 160, 160, (40, 16, 279, 319))
add("spr_pepmenu_trans", "title", 8, 320, 320, 160, 160, (40, 16, 279, 319))
add("spr_titlecreature", "title", 8, 96, 96, 48, 95, (14, 26, 81, 95))
add("spr_pizzaboxcreature", "title", 6, 64, 64, 32, 63, (4, 24, 59, 63))

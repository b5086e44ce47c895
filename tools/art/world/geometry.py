"""Geometry of every world sprite: the contract other code relies on.

name: (folder, frames, width, height, xorigin, yorigin, bbox [l, t, r, b], scale)
Sizes and origins are in screen pixels; `scale` is how many screen pixels one
art pixel covers (2 for world objects, 1 for the touch controls, which the
game enlarges itself).  The drawings must match these sizes exactly.
"""

W = "sprites/world"
HUD = "sprites/hud"
UI = "sprites/ui"
ED = "sprites/editor"
BG = "backgrounds"


def full(w, h):
    return [0, 0, w - 1, h - 1]


GEOMETRY = {
    # fonts: glyphs left-aligned in their frames
    "spr_font": (UI, 69, 32, 40, 0, 0, full(32, 40), 2),
    "spr_pointcollect": (UI, 10, 40, 48, 0, 0, full(40, 48), 2),
    "spr_smallfont": (UI, 11, 16, 20, 0, 0, full(16, 20), 2),
    "spr_splitfont": (UI, 40, 16, 20, 0, 0, full(16, 20), 2),
    # the pointer beside a menu's highlighted entry
    "spr_menucursor": (UI, 1, 32, 32, 16, 16, full(32, 32), 2),

    # heads-up display
    "spr_weaponHUD_BG": (HUD, 1, 128, 128, 64, 64, full(128, 128), 2),
    "spr_weaponHUD_0": (HUD, 8, 128, 128, 64, 64, full(128, 128), 2),
    "spr_healthHUD": (HUD, 9, 160, 160, 80, 80, full(160, 160), 2),
    "spr_plate": (HUD, 1, 224, 56, 112, 42, full(224, 56), 2),

    # breakable blocks and their debris
    "spr_destroyable": (W, 1, 32, 32, 0, 0, full(32, 32), 2),
    "spr_destroyablebig": (W, 1, 64, 64, 0, 0, full(64, 64), 2),
    "spr_secretdestroyable": (W, 1, 32, 32, 0, 0, full(32, 32), 2),
    "spr_secretdestroyablebig": (W, 1, 64, 64, 0, 0, full(64, 64), 2),
    "spr_destroyabledebris": (W, 3, 32, 32, 16, 16, [8, 8, 23, 23], 2),
    "spr_destroyable_bigdebris": (W, 3, 48, 48, 24, 24, [10, 10, 37, 37], 2),
    "spr_destroyable_butcherdebris1": (W, 2, 32, 32, 16, 16, [8, 8, 23, 23], 2),
    "spr_destroyable_butcherdebris2": (W, 2, 32, 32, 16, 16, [8, 8, 23, 23], 2),
    "spr_destroyable_bigbutcherdebris1": (W, 2, 48, 48, 24, 24, [10, 10, 37, 37], 2),
    "spr_destroyable_bigbutcherdebris2": (W, 2, 48, 48, 24, 24, [10, 10, 37, 37], 2),

    # collectibles and pickups
    "spr_collect1": (W, 6, 32, 32, 16, 16, [6, 6, 25, 25], 2),
    "spr_collect2": (W, 6, 32, 32, 16, 16, [6, 6, 25, 25], 2),
    "spr_collect3": (W, 6, 32, 32, 16, 16, [6, 6, 25, 25], 2),
    "spr_collect4": (W, 6, 32, 32, 16, 16, [6, 6, 25, 25], 2),
    "spr_collect5": (W, 6, 32, 32, 16, 16, [6, 6, 25, 25], 2),
    "spr_bigcollect1": (W, 6, 64, 64, 32, 32, [10, 10, 53, 53], 2),
    "spr_bigcollect2": (W, 6, 64, 64, 32, 32, [10, 10, 53, 53], 2),
    "spr_bigcollect3": (W, 6, 64, 64, 32, 32, [10, 10, 53, 53], 2),
    "spr_bigcollect4": (W, 6, 64, 64, 32, 32, [10, 10, 53, 53], 2),
    "spr_bigcollect5": (W, 6, 64, 64, 32, 32, [10, 10, 53, 53], 2),
    "spr_bigcollect6": (W, 6, 64, 64, 32, 32, [10, 10, 53, 53], 2),
    "spr_hppickup": (W, 6, 48, 48, 24, 24, [8, 8, 39, 39], 2),
    "spr_plusnumber": (W, 4, 48, 32, 24, 16, full(48, 32), 2),

    # effects
    "spr_enemygibs": (W, 12, 32, 32, 16, 16, [8, 8, 23, 23], 2),
    "spr_star": (W, 4, 32, 32, 16, 16, [8, 8, 23, 23], 2),
    "spr_bangeffect": (W, 5, 96, 96, 48, 48, [16, 16, 79, 79], 2),

    # hazards, climbing, doors, props
    "spr_spike": (W, 4, 32, 32, 0, 0, full(32, 32), 2),
    "spr_ladder": (W, 1, 32, 32, 0, 0, full(32, 32), 2),
    "spr_stairs": (W, 1, 32, 32, 0, 0, full(32, 32), 2),
    "spr_door": (W, 2, 84, 128, 0, 0, full(84, 128), 2),
    "spr_hidecrate": (W, 1, 128, 96, 0, 0, [8, 8, 119, 95], 2),
    "spr_pepchair": (W, 2, 64, 64, 32, 32, [14, 8, 49, 63], 2),
    "pepchair": (W, 2, 64, 64, 32, 32, [14, 8, 49, 63], 2),
    "spr_tutorialsign": (W, 4, 64, 80, 0, 0, full(64, 80), 2),
    # the curtain: origin at the middle of its top so that wherever it is
    # spawned near the canvas's centre it covers the whole width, with room
    # to spare for the camera's shake
    "spr_fade": (UI, 1, 1152, 1400, 576, 0, full(1152, 1400), 2),
    # the banner of the thank-you room, hung by its chains from the middle top
    "spr_thanksbanner": (W, 1, 512, 104, 256, 0, full(512, 104), 2),

    # dialog
    "spr_dialogbox": (UI, 1, 960, 540, 0, 0, full(960, 540), 2),
    "spr_dialogchar": (UI, 1, 192, 192, 96, 96, full(192, 192), 2),

    # title screen
    "spr_titleopt": (UI, 3, 256, 96, 128, 48, full(256, 96), 2),
    "spr_titlelighting": (UI, 3, 960, 540, 0, 0, full(960, 540), 2),
    "spr_titledarkness": (UI, 1, 960, 540, 0, 0, full(960, 540), 2),
    "spr_titlelogo": (UI, 1, 512, 192, 256, 96, full(512, 192), 2),
    "spr_gamejoltlogin": (UI, 2, 192, 64, 96, 32, full(192, 64), 2),

    # pause background (tiled)
    "bg_pause": (BG, 1, 128, 128, 0, 0, full(128, 128), 2),

    # touch controls: drawn at art size, enlarged by the game
    "spr_z_button": (UI, 2, 27, 29, 0, 0, full(27, 29), 1),
    "spr_x_button": (UI, 2, 27, 29, 0, 0, full(27, 29), 1),
    "spr_c_button": (UI, 2, 27, 29, 0, 0, full(27, 29), 1),
    "spr_S_button": (UI, 2, 27, 29, 0, 0, full(27, 29), 1),
    "spr_joybase": (UI, 1, 59, 59, 0, 0, full(59, 59), 1),
    "spr_joystick": (UI, 1, 41, 41, 0, 0, full(41, 41), 1),
    "asd": (UI, 1, 960, 540, 0, 0, full(960, 540), 2),
    "vdssdsd": (UI, 1, 760, 340, 0, 0, full(760, 340), 2),

    # level-design markers (invisible in play)
    "spr_wall": (ED, 1, 32, 32, 0, 0, full(32, 32), 2),
    "spr_platform": (ED, 1, 32, 32, 0, 0, full(32, 32), 2),
    "spr_slope": (ED, 1, 32, 32, 0, 0, full(32, 32), 2),
    "spr_monsterwall": (ED, 1, 32, 32, 0, 0, full(32, 32), 2),
    "spr_monsterplatform": (ED, 1, 32, 32, 0, 0, full(32, 32), 2),
    "spr_monsterslope": (ED, 1, 32, 32, 0, 0, full(32, 32), 2),
    "spr_hallway": (ED, 1, 32, 32, 0, 0, full(32, 32), 2),
    "spr_doorA": (ED, 1, 32, 32, 0, 0, full(32, 32), 2),
    "spr_doorB": (ED, 1, 32, 32, 0, 0, full(32, 32), 2),
    "spr_doorC": (ED, 1, 32, 32, 0, 0, full(32, 32), 2),
    "spr_doorD": (ED, 1, 32, 32, 0, 0, full(32, 32), 2),
    "spr_doorF": (ED, 1, 32, 32, 0, 0, full(32, 32), 2),
    "spr_alarm": (ED, 1, 32, 32, 0, 0, full(32, 32), 2),
    "spr_frankposchange": (ED, 1, 32, 32, 0, 0, full(32, 32), 2),

    # parallax backgrounds (tile horizontally)
    "bg_pizzeria_far": (BG, 1, 960, 540, 0, 0, full(960, 540), 2),
    "bg_pizzeria_mid": (BG, 1, 960, 540, 0, 0, full(960, 540), 2),
    "bg_butcher_far": (BG, 1, 960, 540, 0, 0, full(960, 540), 2),
    "bg_butcher_mid": (BG, 1, 960, 540, 0, 0, full(960, 540), 2),
    "bg_title": (BG, 1, 960, 540, 0, 0, full(960, 540), 2),
}

TILESETS = {
    "tiles_pizzeria": {"file": "tiles/tiles_pizzeria.png", "columns": 8, "tilecount": 64},
    "tiles_butcher": {"file": "tiles/tiles_butcher.png", "columns": 8, "tilecount": 64},
}
TILE_SIZE = 32

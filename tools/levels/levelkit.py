"""Building blocks for the level rooms: terrain in tile units, the things
placed in a room, decoration, and the Tiled JSON output.

The terrain drawing (autotiling, slopes, platforms, back wall) is the shared
map code in tools/maps/make_rooms.py; this module adds what the playable
levels need on top of it:

* secret blocks drawn as part of the terrain, so that breaking one opens a
  hole in the tile art with the back wall showing behind it;
* a back wall with openings where the parallax backgrounds show through;
* a decoration tile layer (ovens, posters, pipes, lamps ...);
* monster solids, the chaser's own copy of the terrain;
* background image layers for the parallax scroller;
* hidden objects and typed properties.

Every coordinate given to a Level method is in tiles unless its name ends in
_px. Rows grow downward; "floor" is the row of the topmost ground tile.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "maps"))

import make_rooms as mr  # noqa: E402  (shared terrain drawing)

T = mr.T

# Player geometry the markers are placed for: the player arrives at
# marker + (16, -62) with its feet 49 px below its origin.
ARRIVAL_DX, ARRIVAL_DY = 16, -62
FEET = 49
DOOR_W, DOOR_H = 84, 128

# Decoration tiles (indices into either tile set; see data/tiles/README.md).
D_OVEN = 40              # 2x2 from here (pizzeria)
D_COUNTER_L, D_COUNTER_M, D_COUNTER_R, D_COUNTER_FRONT = 44, 45, 46, 47
D_SHELF, D_WIN_TOP, D_WIN_BOTTOM, D_POSTER = 48, 49, 50, 51
D_SACKS, D_CRATE, D_PANS, D_LAMP = 52, 53, 54, 55
B_HOOK, B_MEAT, B_PIPE_ACROSS, B_PIPE_DOWN, B_PIPE_ELBOW = 40, 41, 42, 43, 44
B_GRATE, B_STAIN, B_DRAIN, B_CLEAVERS, B_WIN_TOP, B_WIN_BOTTOM = 45, 46, 47, 48, 49, 50
B_WARNING, B_BARREL, B_CRATE, B_CHAINS, B_LAMP = 51, 52, 53, 54, 55
SHADOW, PILLAR_TOP, PILLAR_MID, PILLAR_BOTTOM, CRACKED = 56, 57, 58, 59, 60

BACKGROUNDS = {
    "tiles_pizzeria": ("bg_pizzeria_far", "bg_pizzeria_mid", "#2b1a14"),
    "tiles_butcher": ("bg_butcher_far", "bg_butcher_mid", "#0e1216"),
}


def marker_y(floor_row):
    """Marker y that puts an arriving player's feet on the floor's top."""
    return floor_row * T - 1 - FEET - ARRIVAL_DY


class Level(mr.Room):
    def __init__(self, name, w, h, tileset, caption_group=None):
        bg = BACKGROUNDS[tileset]
        super().__init__(name, w, h, tileset, bg[2])
        self.backwall = True
        self.secret = []        # (x, y, w, h) px of secret blocks (drawn as terrain)
        self.open_back = []     # (c0, r0, c1, r1) tile rects without back wall
        self.decor = {}         # (cx, cy) -> tile index
        self.front = {}         # (cx, cy) -> tile index, drawn in front of the player
        self.monster = False    # mirror the terrain for the chaser
        self.monster_extra = []  # (kind, x, y, w, h) px
        self.exits = []          # (kind, target room, letter), in placement order
        self.markers = {}
        self.hidden_ids = set()

    # Terrain in tiles ------------------------------------------------------
    def solid(self, c0, r0, c1, r1):
        """Wall over columns c0..c1-1 and rows r0..r1-1."""
        self.wall(c0 * T, r0 * T, (c1 - c0) * T, (r1 - r0) * T)

    def ground(self, c0, c1, floor):
        self.solid(c0, floor, c1, self.h)

    def ceiling(self, c0, c1, bottom):
        self.solid(c0, 0, c1, bottom)

    def ramp(self, c, floor, width, rise, left=False):
        """A slope of `rise` tiles over `width` tiles standing on `floor`;
        rising to the right unless `left`. The ground under it must be given
        separately."""
        self.slope(c * T, (floor - rise) * T, width * T, rise * T, rises_left=left)

    def plat(self, c0, c1, row):
        self.platform(c0 * T, row * T, (c1 - c0) * T)

    def no_backwall(self, c0, r0, c1, r1):
        self.open_back.append((c0, r0, c1, r1))

    # Things ------------------------------------------------------------------
    def thing(self, kind, x, y, w=0, h=0, props=None, point=False, hidden=False):
        props = dict(props or {})
        if hidden:
            props["__hidden"] = 1
        self.place(kind, x, y, w, h, props, point)

    def marker(self, letter, x_px, floor_row):
        assert letter not in self.markers, letter
        self.markers[letter] = (x_px, floor_row)
        self.thing("door" + letter, x_px, marker_y(floor_row), point=True)

    def door(self, c, floor, target, letter, arrive=None):
        """A door standing on `floor` with its left edge at column c; `arrive`
        puts that arrival marker inside it."""
        x, y = c * T, floor * T - DOOR_H
        self.exits.append(("door", target, letter))
        self.thing("door", x, y, DOOR_W, DOOR_H, {"targetRoom": target, "targetDoor": letter})
        if arrive:
            self.marker(arrive, x + DOOR_W // 2 - ARRIVAL_DX, floor)

    def hallway(self, c, r0, r1, target, letter, w=1):
        self.exits.append(("hallway", target, letter))
        self.thing("hallway", c * T, r0 * T, w * T, (r1 - r0) * T,
                   {"targetRoom": target, "targetDoor": letter})

    def sign(self, c, floor, text=None, extra=None):
        props = {}
        if text is not None:
            props["text[0]"] = text
        props.update(extra or {})
        self.thing("tutorialsign", c * T, floor * T - 80, 64, 80, props)

    def block(self, c, r, big=False):
        kind = "destroyablebig" if big else "destroyable"
        size = 2 * T if big else T
        self.thing(kind, c * T, r * T, size, size)

    def secret_block(self, c, r, big=False, debris=None):
        kind = "secretdestroyablebig" if big else "secretdestroyable"
        size = 2 * T if big else T
        self.secret.append((c * T, r * T, size, size))
        self.thing(kind, c * T, r * T, size, size, {"debrisspr": debris} if debris else None)

    def collect(self, c, r, big=False):
        """A collectible centred in cell (c, r) (big ones on the cell's
        bottom-right corner, covering four cells)."""
        if big:
            self.thing("bigcollect", (c + 1) * T, (r + 1) * T, point=True)
        else:
            self.thing("collect", c * T + 16, r * T + 16, point=True)

    def collect_row(self, c0, c1, r, step=1):
        for c in range(c0, c1, step):
            self.collect(c, r)

    def hp(self, c, floor):
        self.thing("hppickup", c * T + 16, floor * T - 28, point=True)

    def enemy(self, kind, c, floor, facing=1, props=None):
        props = dict(props or {})
        if facing < 0:
            props["image_xscale"] = -1
        y = floor * T - 50 if kind != "olivefly" else floor * T
        self.thing(kind, c * T + 16, y, props=props, point=True)

    def fly(self, c, r, facing=1):
        props = {"image_xscale": -1} if facing < 0 else None
        self.thing("olivefly", c * T + 16, r * T + 16, props=props, point=True)

    def spikes(self, c0, c1, r, rows=1):
        self.thing("spike", c0 * T, r * T, (c1 - c0) * T, rows * T)

    def crate(self, c, floor):
        self.thing("hidecrate", c * T, floor * T - 96, point=True)

    def eye(self, c, r):
        self.thing("frankeye", c * T + 16, r * T + 16, point=True)

    def toppin(self, c, floor, kind=None):
        props = None
        if kind:
            props = {"idlespr": "spr_toppin%s_idle" % kind, "walkspr": "spr_toppin%s_walk" % kind}
        self.thing("toppinfollowercollect", c * T + 16, floor * T - 1, props=props, point=True)

    def chaser(self, c, floor, props=None, hidden=False, facing=1):
        props = dict(props or {})
        if facing < 0:
            props["image_xscale"] = -1
        self.thing("frankwurst", c * T + 16, floor * T - 50, props=props, point=True, hidden=hidden)

    def zone(self, kind, c0, r0, c1, r1, props=None):
        self.thing(kind, c0 * T, r0 * T, (c1 - c0) * T, (r1 - r0) * T, props)

    def display(self):
        """The parallax scroller and, outside the tutorial, the minimap."""
        self.thing("parallax", 0, 0, point=True)
        if not self.name.startswith("PP_"):
            self.thing("minimap", 0, 0, point=True)

    def monsterwall(self, c0, r0, c1, r1):
        self.monster_extra.append(("monsterwall", c0 * T, r0 * T, (c1 - c0) * T, (r1 - r0) * T))

    # Decoration -------------------------------------------------------------
    def deco(self, c, r, tile):
        self.decor[(c, r)] = tile

    def deco_oven(self, c, floor):
        for i, (dc, dr) in enumerate(((0, -2), (1, -2), (0, -1), (1, -1))):
            self.deco(c + dc, floor + dr, D_OVEN + i)

    def deco_counter(self, c, floor, length):
        for i in range(length):
            top = D_COUNTER_L if i == 0 else D_COUNTER_R if i == length - 1 else D_COUNTER_M
            self.deco(c + i, floor - 2, top)
            self.deco(c + i, floor - 1, D_COUNTER_FRONT)

    def deco_window(self, c, r):
        top, bottom = (D_WIN_TOP, D_WIN_BOTTOM) if self.tileset == "tiles_pizzeria" else (B_WIN_TOP, B_WIN_BOTTOM)
        self.deco(c, r, top)
        self.deco(c, r + 1, bottom)

    def deco_pillar(self, c, r0, r1):
        for r in range(r0, r1):
            self.deco(c, r, PILLAR_TOP if r == r0 else PILLAR_BOTTOM if r == r1 - 1 else PILLAR_MID)

    def deco_hook(self, c, r):
        self.deco(c, r, B_HOOK)
        self.deco(c, r + 1, B_MEAT)

    def deco_pipe(self, c0, c1, r):
        for c in range(c0, c1):
            self.deco(c, r, B_PIPE_ACROSS)

    # Output -----------------------------------------------------------------
    def _solid_grid(self):
        solid, slope_tile = super()._solid_grid()
        for (x, y, w, h) in self.secret:
            for cy in range(y // T, (y + h) // T):
                for cx in range(x // T, (x + w) // T):
                    solid[cy][cx] = True
        return solid, slope_tile

    def _open(self, cx, cy):
        return any(c0 <= cx < c1 and r0 <= cy < r1 for (c0, r0, c1, r1) in self.open_back)

    def backwall_layer(self, solid, slope_tile):
        secret_cells = set()
        for (x, y, w, h) in self.secret:
            for cy in range(y // T, (y + h) // T):
                for cx in range(x // T, (x + w) // T):
                    secret_cells.add((cx, cy))
        plain = [[solid[cy][cx] and (cx, cy) not in secret_cells for cx in range(self.w)]
                 for cy in range(self.h)]
        data = super().backwall_layer(plain, slope_tile)
        for cy in range(self.h):
            for cx in range(self.w):
                if self._open(cx, cy):
                    data[cy * self.w + cx] = 0
        return data

    def _decor_layer(self, cells):
        data = [0] * (self.w * self.h)
        for (cx, cy), tile in cells.items():
            if 0 <= cx < self.w and 0 <= cy < self.h:
                data[cy * self.w + cx] = tile + 1
        return data

    def to_json(self):
        far, mid, _ = BACKGROUNDS[self.tileset]
        self.extra_layers = []
        m = super().to_json()
        layers = m["layers"]

        def tile_layer(name, data, depth):
            return {"type": "tilelayer", "name": name, "width": self.w, "height": self.h,
                    "x": 0, "y": 0, "opacity": 1, "visible": True, "data": data,
                    "properties": [{"name": "depth", "type": "float", "value": depth}]}

        def image_layer(name, sprite):
            return {"type": "imagelayer", "name": name, "image": "../backgrounds/%s.png" % sprite,
                    "x": 0, "y": 0, "offsetx": 0, "offsety": 0, "opacity": 1, "visible": True,
                    "repeatx": True, "repeaty": False,
                    "properties": [{"name": "sprite", "type": "string", "value": sprite}]}

        backs = [image_layer("Backgrounds_stillH1", far), image_layer("Backgrounds_stillH2", mid)]
        out = list(backs)
        for layer in layers:
            out.append(layer)
            if layer["name"] == "Backwall" and self.decor:
                out.append(tile_layer("Decor", self._decor_layer(self.decor), 140))
            if layer["name"] == "Tiles_1" and self.front:
                # Railings and hanging things in front of everyone.
                out.append(tile_layer("Tiles_front", self._decor_layer(self.front), -20))
        if self.monster or self.monster_extra:
            objs = []
            if self.monster:
                for (x, y, w, h) in self.walls + self.secret:
                    objs.append(("monsterwall", x, y, w, h, None))
                for (x, y, w, h, left) in self.slopes:
                    objs.append(("monsterslope", x, y, w, h, {"image_xscale": -1} if left else None))
                for (x, y, w, h) in self.platforms:
                    objs.append(("monsterplatform", x, y, w, h, None))
            for (kind, x, y, w, h) in self.monster_extra:
                objs.append((kind, x, y, w, h, None))
            group = {"type": "objectgroup", "name": "MonsterSolids", "draworder": "topdown",
                     "x": 0, "y": 0, "opacity": 1, "visible": True, "objects": []}
            for (kind, x, y, w, h, props) in objs:
                o = {"id": 0, "name": "", "type": kind, "x": x, "y": y, "width": w, "height": h,
                     "rotation": 0, "visible": True}
                if props:
                    o["properties"] = [{"name": k, "type": "float", "value": v} for k, v in props.items()]
                group["objects"].append(o)
            idx = next(i for i, l in enumerate(out) if l["name"] == "Instances")
            out.insert(idx, group)
        # Ids in final order; hidden things lose their marker property.
        next_layer, next_obj = 1, 1
        for layer in out:
            layer["id"] = next_layer
            next_layer += 1
            for o in layer.get("objects", []):
                o["id"] = next_obj
                next_obj += 1
                props = o.get("properties")
                if props:
                    if any(p["name"] == "__hidden" for p in props):
                        o["visible"] = False
                    props = [p for p in props if p["name"] != "__hidden"]
                    for p in props:
                        if isinstance(p["value"], int) and p["type"] == "float":
                            p["type"] = "int"
                    if props:
                        o["properties"] = props
                    else:
                        del o["properties"]
        m["layers"] = out
        m["nextlayerid"] = next_layer
        m["nextobjectid"] = next_obj
        return m

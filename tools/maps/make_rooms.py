#!/usr/bin/env python3
"""Writes the front rooms and the movement test room as Tiled JSON maps.

    python3 tools/maps/make_rooms.py [output folder] [--ids-from FOLDER]
                                         (default: data/rooms, ids kept from it)

The output is deterministic: running it twice gives the same bytes, so the
maps can be regenerated and diffed. The maps open in the Tiled editor (1.8 or
later); hand edits made there are lost the next time this script runs, so
change the layouts here.

Collision comes from the solid objects (wall, slope, platform); the tile
layers are only pictures, drawn from the same shapes so that what the player
sees is what the player stands on. Tile numbers follow data/tiles/README.md.
"""

import json
import os
import sys

T = 32  # tile size in pixels

# ---------------------------------------------------------------- tile indices
# (see data/tiles/README.md; gid = firstgid + index)

TOP_LEFT, TOP, TOP_RIGHT, TOP_VARIANT, COLUMN_TOP = 0, 1, 2, 3, 4
LEDGE_LEFT, LEDGE_MID, LEDGE_RIGHT = 5, 6, 7
LEFT, FILL, RIGHT, FILL_VARIANT, COLUMN_MID = 8, 9, 10, 11, 12
INNER_UP_LEFT, INNER_UP_RIGHT, SINGLE = 13, 14, 15
BOTTOM_LEFT, CEILING, BOTTOM_RIGHT, FILL_VARIANT2, COLUMN_BOTTOM = 16, 17, 18, 19, 20
INNER_DOWN_LEFT, INNER_DOWN_RIGHT, FILL_DEEP = 21, 22, 23
SLOPE_R, SLOPE_L = 24, 25
GENTLE_R_LOW, GENTLE_R_HIGH, GENTLE_L_HIGH, GENTLE_L_LOW = 26, 27, 28, 29
PLATFORM_LEFT, PLATFORM_MID, PLATFORM_RIGHT, PLATFORM_SINGLE = 32, 33, 34, 35
BACK, BACK_VARIANT, BACK_UNDER_CEILING, BACK_SKIRTING = 36, 37, 38, 39
FLOOR_WORN = 61

# Exposed sides (top, bottom, left, right) -> terrain tile.
AUTOTILE = {
    (False, False, False, False): FILL,
    (True, False, False, False): TOP,
    (True, False, True, False): TOP_LEFT,
    (True, False, False, True): TOP_RIGHT,
    (True, False, True, True): COLUMN_TOP,
    (True, True, True, False): LEDGE_LEFT,
    (True, True, False, False): LEDGE_MID,
    (True, True, False, True): LEDGE_RIGHT,
    (False, False, True, False): LEFT,
    (False, False, False, True): RIGHT,
    (False, False, True, True): COLUMN_MID,
    (True, True, True, True): SINGLE,
    (False, True, True, False): BOTTOM_LEFT,
    (False, True, False, False): CEILING,
    (False, True, False, True): BOTTOM_RIGHT,
    (False, True, True, True): COLUMN_BOTTOM,
}


def variety(cx, cy, n):
    """A fixed pseudo-random pick so long floors do not look stamped."""
    return (cx * 73856093 ^ cy * 19349663) % n


# ---------------------------------------------------------------- map model

class Room:
    def __init__(self, name, width_tiles, height_tiles, tileset, background):
        self.name = name
        self.w = width_tiles
        self.h = height_tiles
        self.tileset = tileset
        self.background = background
        self.walls = []      # (x, y, w, h) in pixels
        self.slopes = []     # (x, y, w, h, rises_left)
        self.platforms = []  # (x, y, w, h)
        self.objects = []    # (kind, x, y, w, h, properties, point)
        self.step_layers = []  # (height_px, [(cx, cy)]): raised floor tops
        self.backwall = False
        self.extra_layers = []  # finished layer dicts (asset layers etc.)

    # Terrain -------------------------------------------------------------
    def wall(self, x, y, w, h):
        self.walls.append((x, y, w, h))

    def slope(self, x, y, w, h, rises_left=False):
        self.slopes.append((x, y, w, h, rises_left))

    def platform(self, x, y, w, h=16):
        self.platforms.append((x, y, w, h))

    def bump(self, x, floor_y, w, h):
        """A step of h pixels (less than a tile) standing on the floor."""
        self.wall(x, floor_y - h, w, h)
        self.step_layers.append((h, [(cx, floor_y // T) for cx in range(x // T, (x + w) // T)]))

    def place(self, kind, x, y, w=0, h=0, props=None, point=False):
        self.objects.append((kind, x, y, w, h, props or {}, point))

    # Tiles ---------------------------------------------------------------
    def _solid_grid(self):
        """Cells drawn as terrain: whole-cell walls and the body under slopes."""
        solid = [[False] * self.w for _ in range(self.h)]
        slope_tile = {}
        for (x, y, w, h) in self.walls:
            if w % T or h % T or x % T or y % T:
                continue  # partial cells are drawn by the step layers
            for cy in range(y // T, (y + h) // T):
                for cx in range(x // T, (x + w) // T):
                    if 0 <= cx < self.w and 0 <= cy < self.h:
                        solid[cy][cx] = True
        for (x, y, w, h, left) in self.slopes:
            cols, rows = w // T, h // T
            for j in range(rows):
                for i in range(cols):
                    cx, cy = x // T + i, y // T + j
                    if cols == rows:  # 45 degrees
                        k = i if left else cols - 1 - i  # rows of empty air above the surface
                        if j == k:
                            slope_tile[(cx, cy)] = SLOPE_L if left else SLOPE_R
                        elif j > k:
                            solid[cy][cx] = True
                    elif cols == 2 * rows:  # 2:1, two tiles per rise of one
                        pair = i // 2
                        k = pair if left else rows - 1 - pair
                        if j == k:
                            half = i % 2
                            if left:
                                slope_tile[(cx, cy)] = GENTLE_L_HIGH if half == 0 else GENTLE_L_LOW
                            else:
                                slope_tile[(cx, cy)] = GENTLE_R_LOW if half == 0 else GENTLE_R_HIGH
                        elif j > k:
                            solid[cy][cx] = True
                    else:
                        raise ValueError("slopes are 45 degrees or 2:1: %r" % ((x, y, w, h),))
        return solid, slope_tile

    def terrain_layer(self):
        solid, slope_tile = self._solid_grid()

        def filled(cx, cy):
            if cx < 0 or cx >= self.w:
                return True  # the room's sides read as walls
            if cy < 0 or cy >= self.h:
                return cy >= self.h  # open sky above, solid ground below
            return solid[cy][cx] or (cx, cy) in slope_tile

        data = [0] * (self.w * self.h)
        for cy in range(self.h):
            for cx in range(self.w):
                if (cx, cy) in slope_tile:
                    tile = slope_tile[(cx, cy)]
                elif solid[cy][cx]:
                    sides = (not filled(cx, cy - 1), not filled(cx, cy + 1),
                             not filled(cx - 1, cy), not filled(cx + 1, cy))
                    tile = AUTOTILE[sides]
                    if tile == TOP:
                        tile = (TOP, TOP, TOP, TOP_VARIANT, FLOOR_WORN)[variety(cx, cy, 5)]
                    elif tile == FILL:
                        def wall_at(x, y):
                            return filled(x, y) and (x, y) not in slope_tile

                        # An inner corner only where two wall faces meet, not
                        # under the air beside a slope.
                        def corner(dx, dy):
                            return (not filled(cx + dx, cy + dy) and wall_at(cx + dx, cy)
                                    and wall_at(cx, cy + dy))

                        if corner(-1, -1):
                            tile = INNER_UP_LEFT
                        elif corner(1, -1):
                            tile = INNER_UP_RIGHT
                        elif corner(-1, 1):
                            tile = INNER_DOWN_LEFT
                        elif corner(1, 1):
                            tile = INNER_DOWN_RIGHT
                        elif all(filled(cx + dx, cy + dy) for dx in (-2, 0, 2) for dy in (-2, 0, 2)):
                            tile = FILL_DEEP
                        else:
                            tile = (FILL, FILL, FILL_VARIANT, FILL_VARIANT2)[variety(cx, cy, 4)]
                else:
                    continue
                data[cy * self.w + cx] = tile + 1
        for (x, y, w, h) in self.platforms:
            cy = y // T
            first, last = x // T, (x + w - 1) // T
            for cx in range(first, last + 1):
                if first == last:
                    tile = PLATFORM_SINGLE
                elif cx == first:
                    tile = PLATFORM_LEFT
                elif cx == last:
                    tile = PLATFORM_RIGHT
                else:
                    tile = PLATFORM_MID
                data[cy * self.w + cx] = tile + 1
        return data, solid, slope_tile

    def backwall_layer(self, solid, slope_tile):
        data = [0] * (self.w * self.h)
        for cy in range(self.h):
            for cx in range(self.w):
                if solid[cy][cx] or (cx, cy) in slope_tile:
                    continue
                below = cy + 1 < self.h and (solid[cy + 1][cx] or (cx, cy + 1) in slope_tile)
                above = cy > 0 and solid[cy - 1][cx]
                if below:
                    tile = BACK_SKIRTING
                elif above:
                    tile = BACK_UNDER_CEILING
                else:
                    tile = (BACK, BACK, BACK_VARIANT)[variety(cx, cy, 3)]
                data[cy * self.w + cx] = tile + 1
        return data

    # Output --------------------------------------------------------------
    def to_json(self):
        layers = []
        next_layer = 1

        def add(layer):
            nonlocal next_layer
            layer["id"] = next_layer
            next_layer += 1
            layers.append(layer)

        def tile_layer(name, data, offsety=0, props=None):
            layer = {
                "type": "tilelayer", "name": name, "width": self.w, "height": self.h,
                "x": 0, "y": 0, "opacity": 1, "visible": True, "data": data,
            }
            if offsety:
                layer["offsety"] = offsety
            if props:
                layer["properties"] = props
            return layer

        has_terrain = self.walls or self.slopes or self.platforms
        if has_terrain:
            data, solid, slope_tile = self.terrain_layer()
            if self.backwall:
                # Behind the terrain tiles, the entities and everything else.
                add(tile_layer("Backwall", self.backwall_layer(solid, slope_tile),
                               props=[{"name": "depth", "type": "float", "value": 150}]))
            add(tile_layer("Tiles_1", data))
            # Steps lower than a tile: the floor top drawn again, raised by the step.
            for n, (h, cells) in enumerate(self.step_layers, start=2):
                raised = [0] * (self.w * self.h)
                for (cx, cy) in cells:
                    raised[cy * self.w + cx] = TOP + 1
                add(tile_layer("Tiles_%d" % n, raised, offsety=-h))
        else:
            add(tile_layer("Tiles_1", [0] * (self.w * self.h)))

        for extra in self.extra_layers:
            add(dict(extra))

        objects = []
        next_object = 1

        def obj(kind, x, y, w, h, props, point=False):
            nonlocal next_object
            o = {
                "id": next_object, "name": "", "type": kind, "x": x, "y": y,
                "width": w, "height": h, "rotation": 0, "visible": True,
            }
            if point:
                o["point"] = True
            if props:
                o["properties"] = [
                    {"name": k, "type": "float" if isinstance(v, (int, float)) else "string", "value": v}
                    for k, v in props.items()
                ]
            next_object += 1
            objects.append(o)

        for (x, y, w, h) in self.walls:
            obj("wall", x, y, w, h, None)
        for (x, y, w, h, left) in self.slopes:
            obj("slope", x, y, w, h, {"image_xscale": -1} if left else None)
        for (x, y, w, h) in self.platforms:
            obj("platform", x, y, w, h, None)
        if self.walls or self.slopes or self.platforms:
            add({"type": "objectgroup", "name": "Solids", "draworder": "topdown",
                 "x": 0, "y": 0, "opacity": 1, "visible": True, "objects": objects})
            objects = []
        for (kind, x, y, w, h, props, point) in self.objects:
            obj(kind, x, y, w, h, props, point)
        add({"type": "objectgroup", "name": "Instances", "draworder": "topdown",
             "x": 0, "y": 0, "opacity": 1, "visible": True, "objects": objects})

        # Asset layer elements were numbered by hand above; keep ids unique.
        for layer in layers:
            if layer["type"] == "objectgroup" and layer["name"].startswith("Assets"):
                for o in layer["objects"]:
                    o["id"] = next_object
                    next_object += 1

        return {
            "type": "map", "version": "1.8", "tiledversion": "1.8.2",
            "orientation": "orthogonal", "renderorder": "right-down",
            "width": self.w, "height": self.h, "tilewidth": T, "tileheight": T,
            "infinite": False, "compressionlevel": -1,
            "backgroundcolor": self.background,
            "nextlayerid": next_layer, "nextobjectid": next_object,
            "properties": [{"name": "name", "type": "string", "value": self.name}],
            "tilesets": [{"firstgid": 1, "source": "../tiles/%s.tsj" % self.tileset}],
            "layers": layers,
        }


def asset_layer(name, elements, visible=True, depth=None):
    """A layer of named sprite pictures that the room's logic shows and hides."""
    objs = []
    for (ename, sprite, x, y) in elements:
        objs.append({
            "id": 0, "name": ename, "type": sprite, "x": x, "y": y, "width": 0, "height": 0,
            "rotation": 0, "visible": True, "point": True,
        })
    layer = {"type": "objectgroup", "name": name, "draworder": "topdown", "x": 0, "y": 0,
             "opacity": 1, "visible": visible, "objects": objs}
    if depth is not None:
        layer["properties"] = [{"name": "depth", "type": "float", "value": depth}]
    return layer


# ---------------------------------------------------------------- the rooms

# The front-end screens fill the 960 x 540 canvas; 17 rows of 32 make 544, the
# nearest whole number of tiles, and the view (960 x 540) shows all but the
# last four rows of pixels.
SCREEN_W, SCREEN_H = 30, 17


def room_init():
    # Only passes on to the disclaimer (its entry code); the controllers are
    # created before it.
    return Room("Init", SCREEN_W, SCREEN_H, "tiles_pizzeria", "#000000")


def room_disclaimer():
    r = Room("Disclaimer", SCREEN_W, SCREEN_H, "tiles_pizzeria", "#000000")
    r.place("disclaimer", 0, 0, point=True)
    return r


def room_titlescreen():
    r = Room("Titlescreen", SCREEN_W, SCREEN_H, "tiles_pizzeria", "#000000")
    r.extra_layers.append({
        "type": "imagelayer", "name": "Backgrounds_1", "image": "../backgrounds/bg_title.png",
        "x": 0, "y": 0, "offsetx": 0, "offsety": 0, "opacity": 1, "visible": True,
        "properties": [{"name": "sprite", "type": "string", "value": "bg_title"}],
    })
    # The lighting shows once the title is called up; until then the darkness,
    # which lies over the whole screen, the title character included.
    r.extra_layers.append(asset_layer("Assets_1", [("graphic_lighting", "spr_titlelighting", 0, 0)],
                                      visible=False, depth=-20))
    r.extra_layers.append(asset_layer("Assets_2", [("graphic_darkness", "spr_titledarkness", 0, 0)],
                                      depth=-21))
    r.extra_layers.append(asset_layer("Assets_3", [("graphic_logo", "spr_titlelogo", 290, 150)]))
    r.place("pressstart", 480, 270, point=True)
    r.place("peptitle", 700, 290, point=True)
    # A slice creature waves from the floor between the shelves and the oven.
    r.place("titlecreature", 300, 412, point=True)
    # The login button waits above the screen until the menu slides it in.
    r.place("gamejoltLogIn", 840, -160, point=True)
    # The title clears from full black.
    r.place("fadeout", 0, 0, props={"fdin": 1, "fdalpha": 1}, point=True)
    return r


# Player geometry the markers are placed for: the player arrives at
# marker + (16, -62) and its feet (the mask's lowest row) are 49 px below its
# origin, so a marker 12 px below a floor's top puts the feet on that floor.
ARRIVAL_DY = -62
FEET = 49


def marker_y_on(floor_top):
    return floor_top - 1 - FEET - ARRIVAL_DY


def room_level_template():
    """Every kind of terrain the movement code knows, left to right."""
    W, H = 132, 30
    r = Room("level_template", W, H, "tiles_pizzeria", "#1a1020")
    r.backwall = True
    floor = 24 * T  # top of the ground
    pit = (74 * T, 80 * T)  # two tiles of floor after the low ceiling first

    # Tall walls at both ends, high enough to cling to and wall-jump from.
    r.wall(0, 0, 2 * T, H * T)
    r.wall((W - 2) * T, 0, 2 * T, H * T)
    # Ground, broken by a pit that drops out of the room.
    r.wall(2 * T, floor, pit[0] - 2 * T, (H - 24) * T)
    r.wall(pit[1], floor, (W - 2) * T - pit[1], (H - 24) * T)

    # Start: flat floor and door marker A, three tiles up, so the cook drops
    # in and lands: gravity and landing are the first things one sees here.
    r.place("doorA", 5 * T, marker_y_on(floor) - 3 * T, point=True)

    # Steps of 1 to 5 pixels: the player walks up to 4, the 5 stops it.
    for i, h in enumerate((1, 2, 3, 4, 5)):
        r.bump((18 + 4 * i) * T, floor, 2 * T, h)

    # A 45-degree hill: up to the right, a flat top, down again (rising left).
    r.slope(40 * T, floor - 2 * T, 2 * T, 2 * T)
    r.wall(42 * T, floor - 2 * T, 4 * T, 2 * T)
    r.slope(46 * T, floor - 2 * T, 2 * T, 2 * T, rises_left=True)
    # A gentle 2:1 hill.
    r.slope(50 * T, floor - T, 2 * T, T)
    r.wall(52 * T, floor - T, 4 * T, T)
    r.slope(56 * T, floor - T, 2 * T, T, rises_left=True)

    # A low ceiling: one tile of head room, enough only when crouching.
    r.wall(62 * T, 16 * T, 8 * T, floor - T - 16 * T)

    # One-way platforms in a climbable stack beyond the pit.
    r.platform(84 * T, 21 * T, 4 * T)
    r.platform(89 * T, 18 * T, 4 * T)
    r.platform(84 * T, 15 * T, 4 * T)

    # A shaft between two tall walls for wall jumps.
    r.wall(95 * T, 8 * T, 2 * T, floor - 8 * T)
    r.wall(101 * T, 8 * T, 2 * T, floor - 8 * T)

    # A ladder up to a shelf, and stairs down from its far end. Each has a
    # platform over its top so it can be entered from above and left on top.
    shelf = 16 * T
    r.place("ladder", 105 * T, shelf, 72, floor - shelf)
    r.platform(105 * T, shelf, 3 * T)
    r.wall(108 * T, shelf, 8 * T, 2 * T)
    r.place("stairs", 116 * T, shelf, 72, floor - shelf)
    r.platform(116 * T, shelf, 3 * T)
    return r


ROOMS = (room_init, room_disclaimer, room_titlescreen, room_level_template)


# ------------------------------------------------------------- stable ids
# An object's id is how the game remembers it in a run (a broken block, a
# killed enemy, a collected item), so a map written again keeps the ids of the
# map it replaces: each object takes the id of the same object there (same
# layer, kind and name; first at the same place and size, else the next one
# in order, as when it was moved), and only new objects take new ids, after
# every id the old map ever gave out. Layers keep their ids by name.

def read_map(path):
    """The map at `path`, or None when there is none or it cannot be read."""
    try:
        with open(path, encoding="utf-8") as f:
            m = json.load(f)
    except (OSError, ValueError):
        return None
    return m if isinstance(m, dict) and isinstance(m.get("layers"), list) else None


def keep_ids(m, old):
    """Renumbers map `m` (as built, ids in order) after the map `old` it
    replaces; returns `m`. Without an old map the ids stay as they are."""
    if old is None:
        return m

    def objects(mp):
        for layer in mp["layers"]:
            for o in layer.get("objects", []) if isinstance(layer, dict) else []:
                yield layer.get("name"), o

    def loose(layer, o):
        return (layer, o.get("type"), o.get("name"))

    def exact(layer, o):
        return loose(layer, o) + tuple(o.get(k) for k in ("x", "y", "width", "height"))

    old_objects = [(layer, o) for layer, o in objects(old) if isinstance(o.get("id"), int)]
    next_obj = max([old.get("nextobjectid", 1) if isinstance(old.get("nextobjectid"), int) else 1] +
                   [o["id"] + 1 for _, o in old_objects])
    taken = set()
    new_objects = list(objects(m))
    ids = [None] * len(new_objects)
    for key in (exact, loose):
        pool = {}
        for layer, o in old_objects:
            if o["id"] not in taken:
                pool.setdefault(key(layer, o), []).append(o["id"])
        for i, (layer, o) in enumerate(new_objects):
            if ids[i] is None and pool.get(key(layer, o)):
                ids[i] = pool[key(layer, o)].pop(0)
                taken.add(ids[i])
    for i, (layer, o) in enumerate(new_objects):
        if ids[i] is None:
            ids[i] = next_obj
            next_obj += 1
        o["id"] = ids[i]
    m["nextobjectid"] = next_obj

    old_layers = {l.get("name"): l["id"] for l in old["layers"]
                  if isinstance(l, dict) and isinstance(l.get("id"), int)}
    next_layer = max([old.get("nextlayerid", 1) if isinstance(old.get("nextlayerid"), int) else 1] +
                     [i + 1 for i in old_layers.values()])
    used = set()
    for layer in m["layers"]:
        lid = old_layers.get(layer["name"])
        if lid is None or lid in used:
            lid = next_layer
            next_layer += 1
        used.add(lid)
        layer["id"] = lid
    m["nextlayerid"] = next_layer
    return m


def write_rooms(rooms, argv, default_out):
    """Writes each room maker's map: [output folder] [--ids-from FOLDER]
    (ids are kept from the maps of that folder, by default the output's)."""
    args = list(argv[1:])
    ids_from = None
    if "--ids-from" in args:
        i = args.index("--ids-from")
        if i + 1 >= len(args):
            print("--ids-from needs a folder", file=sys.stderr)
            return 2
        ids_from = args[i + 1]
        del args[i:i + 2]
    out = args[0] if args else default_out
    ids_from = ids_from or out
    os.makedirs(out, exist_ok=True)
    for make in rooms:
        room = make()
        m = keep_ids(room.to_json(), read_map(os.path.join(ids_from, room.name + ".tmj")))
        path = os.path.join(out, room.name + ".tmj")
        text = json.dumps(m, indent=1, sort_keys=True) + "\n"
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        print(os.path.normpath(path))
    return 0


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    return write_rooms(ROOMS, argv, os.path.join(here, "..", "..", "data", "rooms"))


if __name__ == "__main__":
    sys.exit(main(sys.argv))

"""Building blocks for the level rooms: terrain in tile units, the things
placed in a room, decoration, and the Tiled JSON output.

The terrain drawing (autotiling, slopes, platforms, back wall) is the shared
map code in tools/maps/make_rooms.py; this module adds what the playable
levels need on top of it:

* secret blocks drawn as part of the terrain, so that breaking one opens a
  hole in the tile art with the back wall showing behind it;
* a back wall with openings where the parallax backgrounds show through;
* a decoration tile layer (ovens, posters, pipes, lamps ...), with wall
  dressing that keeps clear of doors, signs and pickups;
* hidden chambers, drawn as the wall around them on a layer in front of the
  player;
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
D_STAIN = 62             # see-through overlay, like B_STAIN
CHAIR, CHAIR_LEFT = "chair", "chair facing left"   # in wall pieces: a chair sprite
FLIP_X = 0x80000000      # Tiled's flag for a tile mirrored left to right

# The back wall and what hangs on it stay behind the big collectibles (depth
# 300), which in turn stay behind the terrain (100) until a block breaks open.
BACKWALL_DEPTH, DECOR_DEPTH, PROPS_DEPTH, FRONT_DEPTH = 400, 350, 320, -20
# Furniture that is solid is drawn over the terrain it stands for, behind
# everything placed.
FURNITURE_DEPTH = 90
SHADE_DEPTHS = (399, 398)   # shadow over the back wall, under its decoration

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
        self.furniture = {}     # (cx, cy) -> Tiled gid, drawn over the terrain
        self.gloom = 0          # opacity of the shadow laid over the back wall away from lamps
        self.monster = False    # mirror the terrain for the chaser
        self.monster_extra = []  # (kind, x, y, w, h) px
        self.exits = []          # (kind, target room, letter), in placement order
        self.markers = {}
        self.hidden_ids = set()
        self.hidden_rooms = []  # (c0, r0, c1, r1) chambers drawn as wall in front of the player
        self.cracked = set()    # secret cells drawn with the cracked tile
        self.busy = set()       # cells the wall dressing keeps clear of
        self.props = []         # (sprite, x, y, xscale) sprite elements on the floor
        self._grid = None

    @property
    def butcher(self):
        return self.tileset == "tiles_butcher"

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

    def picture_window(self, c0, r0, c1, r1):
        """A tall window in the back wall onto the background, framed by
        posts. It ends above y = 400: the background's own floor, pinned to
        the bottom of the view, must never show where there is none."""
        assert r1 * T <= 400, (self.name, r1)
        self.no_backwall(c0, r0, c1, r1)

    def hidden_room(self, c0, r0, c1, r1):
        """A chamber over columns c0..c1-1 and rows r0..r1-1 that is drawn as
        the wall around it, in front of the player: from outside it cannot be
        told from the wall, and whoever walks in disappears into it."""
        self.hidden_rooms.append((c0, r0, c1, r1))

    # Things ------------------------------------------------------------------
    def thing(self, kind, x, y, w=0, h=0, props=None, point=False, hidden=False):
        props = dict(props or {})
        if hidden:
            props["__hidden"] = 1
        self.place(kind, x, y, w, h, props, point)
        self._reserve(kind, x, y, w, h)

    def _reserve(self, kind, x, y, w, h):
        """Keep wall dressing from cluttering what the player reads or takes."""
        if kind in ("door", "tutorialsign"):
            box, margin = (x, y, w, h), 1
        elif kind == "hidecrate":
            box, margin = (x, y, 128, 96), 0
        elif kind == "bigcollect":
            box, margin = (x - T, y - T, 2 * T, 2 * T), 0
        elif kind in ("collect", "hppickup", "frankeye"):
            box, margin = (x - T // 2, y - T // 2, T, T), 0
        elif kind == "toppinfollowercollect":
            box, margin = (x - T // 2, y - 2 * T, T, 2 * T), 0
        elif kind in ("ladder", "stairs", "spike", "hallway", "destroyable", "destroyablebig"):
            box, margin = (x, y, w, h), 0
        else:
            return
        bx, by, bw, bh = box
        for cy in range(by // T, (by + bh - 1) // T + 1):
            for cx in range(bx // T - margin, (bx + bw - 1) // T + 1 + margin):
                self.busy.add((cx, cy))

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

    def secret_block(self, c, r, big=False, debris=None, cracked=True):
        """A breakable block drawn as terrain; `cracked` draws it with the
        crack that gives it away."""
        kind = "secretdestroyablebig" if big else "secretdestroyable"
        size = 2 * T if big else T
        self.secret.append((c * T, r * T, size, size))
        if cracked:
            n = 2 if big else 1
            self.cracked.update((c + i, r + j) for i in range(n) for j in range(n))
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

    def counter_block(self, c0, c1, floor, rows):
        """Draw the solid block over columns c0..c1-1, `rows` high on the
        floor, as a kitchen counter. Only solid counters look like counters,
        so that a counter is always something to stand on."""
        top = floor - rows
        for c in range(c0, c1):
            assert all(self.is_solid(c, r) for r in range(top, floor)), (self.name, c)
            if c == c0:
                gid = D_COUNTER_L + 1
            elif c == c1 - 1:
                gid = (D_COUNTER_L + 1) | FLIP_X
            else:
                gid = (D_COUNTER_M if (c - c0) % 2 else D_COUNTER_R) + 1
            self.furniture[(c, top)] = gid
            for r in range(top + 1, floor):
                self.furniture[(c, r)] = D_COUNTER_FRONT + 1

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

    def deco_chair(self, c, floor, facing=1):
        """A dining chair standing on the floor in cell column c (a sprite
        element, drawn behind the terrain and the big collectibles)."""
        self.props.append(("pepchair", c * T + T // 2, floor * T - 32, facing))
        self.busy.add((c, floor - 1))

    # Wall dressing ------------------------------------------------------------
    # A piece is a list of (dc, dr, tile): dc columns right of its left edge,
    # dr rows from the floor row (-1 is the row standing on the floor).

    def _terrain(self):
        key = (len(self.walls), len(self.slopes), len(self.platforms), len(self.secret),
               len(self.hidden_rooms))
        if self._grid is None or self._grid[0] != key:
            solid, slope_tile = self._solid_grid()
            plats = set()
            for (x, y, w, h) in self.platforms:
                for cx in range(x // T, (x + w - 1) // T + 1):
                    plats.add((cx, y // T))
            self._grid = (key, solid, slope_tile, plats)
        return self._grid[1:]

    def is_solid(self, cx, cy):
        if not (0 <= cx < self.w and 0 <= cy < self.h):
            return True
        solid, slope_tile, _ = self._terrain()
        return solid[cy][cx] or (cx, cy) in slope_tile

    def _in_hidden(self, cx, cy):
        return any(c0 <= cx < c1 and r0 <= cy < r1 for (c0, r0, c1, r1) in self.hidden_rooms)

    def free(self, cx, cy):
        """Bare back wall that dressing may use."""
        if self.is_solid(cx, cy):
            return False
        return not ((cx, cy) in self.busy or (cx, cy) in self.decor or (cx, cy) in self._terrain()[2]
                    or self._open(cx, cy) or self._in_hidden(cx, cy))

    def put(self, c, floor, piece):
        """Place a piece if all of it is on bare wall and whatever stands on
        the floor has floor under it."""
        cells = [(c + dc, floor + dr, t) for (dc, dr, t) in piece]
        # All of it bare wall, in the same room as the floor (nothing solid
        # between a cell and the floor under it).
        if not all(self.free(cx, cy) for (cx, cy, _) in cells):
            return False
        if any(self.is_solid(cx, y) for (cx, cy, _) in cells for y in range(cy, floor)):
            return False
        if any(cy == floor - 1 and not self._floor_cell(cx, floor) for (cx, cy, _) in cells):
            return False
        # A chair is two rows high and a little wider than its cell.
        for (cx, cy, t) in cells:
            if t in (CHAIR, CHAIR_LEFT) and (not self.free(cx, cy - 1) or any(
                    self.is_solid(cx + d, y) for d in (-1, 1) for y in (cy, cy - 1))):
                return False
        for (cx, cy, t) in cells:
            if t in (CHAIR, CHAIR_LEFT):
                self.deco_chair(cx, floor, -1 if t == CHAIR_LEFT else 1)
            else:
                self.decor[(cx, cy)] = t
        return True

    def _floor_cell(self, cx, cy):
        """Terrain whose top is open air (not a slope, not a block that breaks)."""
        solid, slope_tile, _ = self._terrain()
        if not (0 <= cx < self.w and 0 < cy < self.h) or not solid[cy][cx]:
            return False
        if (cx, cy) in slope_tile or any(x <= cx * T < x + w and y <= cy * T < y + h
                                         for (x, y, w, h) in self.secret):
            return False
        return not self.is_solid(cx, cy - 1)

    def floors(self):
        """Every stretch of floor: (row, first column, column after the last)."""
        runs = []
        for cy in range(1, self.h):
            c = 0
            while c < self.w:
                if self._floor_cell(c, cy):
                    c0 = c
                    while c < self.w and self._floor_cell(c, cy):
                        c += 1
                    runs.append((cy, c0, c))
                else:
                    c += 1
        return runs

    def dress(self, pieces, gap=(3, 6), seed=0, span=None, shortest=6):
        """Dress every floor of the room (or columns span[0]..span[1]-1) with
        pieces left to right, a few columns apart, keeping clear of things.
        Ledges narrower than `shortest` stay bare."""
        k, last = seed, None
        for (f, c0, c1) in self.floors():
            if span:
                c0, c1 = max(c0, span[0]), min(c1, span[1])
            if c1 - c0 < shortest:
                continue
            c = c0 + 1
            while c < c1 - 1:
                # The same piece twice running only when nothing else fits.
                order = [(k + i) % len(pieces) for i in range(len(pieces))]
                order = [i for i in order if i != last] + [i for i in order if i == last]
                for i in order:
                    piece = pieces[i]
                    width = max(dc for (dc, _, _) in piece) + 1
                    if c + width <= c1 - 1 and self.put(c, f, piece):
                        k, last = i + 1, i
                        c += width + gap[0] + mr.variety(c, f, gap[1] - gap[0] + 1)
                        break
                else:
                    c += 1

    def _column_runs(self, c):
        """Stretches of bare wall in column c that reach from a ceiling down
        to a floor: (first row, row after the last)."""
        runs, cy = [], 1
        while cy < self.h:
            if self.free(c, cy) and self.is_solid(c, cy - 1):
                r0 = cy
                while cy < self.h and self.free(c, cy):
                    cy += 1
                if self._floor_cell(c, cy):
                    runs.append((r0, cy))
            else:
                cy += 1
        return runs

    def pillars(self, every, first=0, lo=4, hi=24):
        """Posts from ceiling to floor every `every` columns, nudged aside
        when something is in the way; never close to a wall or another post."""
        for base in range(first, self.w, every):
            for c in (base, base + 1, base - 1, base + 2, base - 2):
                placed = False
                for (r0, r1) in self._column_runs(c):
                    if not lo <= r1 - r0 <= hi:
                        continue
                    near = [(c + d, r) for d in (-3, -2, -1, 1, 2, 3) for r in range(r0, r1)]
                    if any(self.is_solid(x, y) and abs(x - c) <= 2 for (x, y) in near):
                        continue
                    if any(self.decor.get(xy) in (PILLAR_TOP, PILLAR_MID, PILLAR_BOTTOM) for xy in near):
                        continue
                    self.deco_pillar(c, r0, r1)
                    placed = True
                if placed:
                    break

    def hang(self, tiles, every, first=0, room_below=4):
        """Hang `tiles` (top to bottom) under every ceiling every `every`
        columns, where there is headroom under them."""
        for c in range(first, self.w, every):
            for cy in range(1, self.h):
                if not self.is_solid(c, cy - 1) or self.is_solid(c, cy):
                    continue
                cells = [(c, cy + i) for i in range(len(tiles) + room_below)]
                if all(self.free(x, y) for (x, y) in cells):
                    for i, t in enumerate(tiles):
                        self.decor[(c, cy + i)] = t

    def frame_openings(self):
        """Posts down the sides of every opening in the back wall, from the
        ceiling above it to the floor below it where the wall is bare."""
        for (c0, r0, c1, r1) in self.open_back:
            for c in (c0 - 1, c1):
                rows = [r for r in range(r0, r1) if self.free(c, r)]
                if len(rows) < 2:
                    continue
                top, bottom = rows[0], rows[-1]
                while self.free(c, top - 1):
                    top -= 1
                while self.free(c, bottom + 1):
                    bottom += 1
                if not self._floor_cell(c, bottom + 1):
                    bottom = rows[-1]
                for r in range(top, bottom + 1):
                    self.decor[(c, r)] = PILLAR_MID
                self.decor[(c, top)] = PILLAR_TOP if self.is_solid(c, top - 1) else PILLAR_MID
                self.decor[(c, bottom)] = PILLAR_BOTTOM

    # Output -----------------------------------------------------------------
    def _secret_cells(self):
        return {(cx, cy) for (x, y, w, h) in self.secret
                for cy in range(y // T, (y + h) // T) for cx in range(x // T, (x + w) // T)}

    def _hidden_cells(self):
        return {(cx, cy) for (c0, r0, c1, r1) in self.hidden_rooms
                for cy in range(r0, r1) for cx in range(c0, c1)}

    def _solid_grid(self):
        """Terrain as drawn: secret blocks and hidden chambers look solid."""
        solid, slope_tile = super()._solid_grid()
        for (cx, cy) in self._secret_cells() | self._hidden_cells():
            solid[cy][cx] = True
        return solid, slope_tile

    def terrain_layer(self):
        data, solid, slope_tile = super().terrain_layer()
        # Cracks give a breakable block away; the crack wins over the edge
        # a block on the outside of the terrain would have.
        for (cx, cy) in sorted(self.cracked):
            i = cy * self.w + cx
            if data[i]:
                data[i] = CRACKED + 1
        # Hidden chambers move to the layer in front of the player.
        for (cx, cy) in sorted(self._hidden_cells()):
            i = cy * self.w + cx
            if data[i]:
                self.front[(cx, cy)] = data[i] - 1
                data[i] = 0
        return data, solid, slope_tile

    def _open(self, cx, cy):
        return any(c0 <= cx < c1 and r0 <= cy < r1 for (c0, r0, c1, r1) in self.open_back)

    def _wall_tile(self, cx, cy):
        """Plain back wall, with the odd variant; the butcher's damp tiles
        gather near the floor."""
        h = (cx * 2654435761 ^ cy * 2246822519 ^ 0x5bd1e995) & 0xffffffff
        h = ((h ^ (h >> 13)) * 1274126177) & 0xffffffff
        h ^= h >> 16
        if self.butcher:
            near_floor = any(self._wall_at(cx, cy + d) for d in (1, 2, 3))
            return mr.BACK_VARIANT if h % (3 if near_floor else 11) == 0 else mr.BACK
        return mr.BACK_VARIANT if h % 3 == 0 else mr.BACK

    def _wall_at(self, cx, cy):
        return 0 <= cx < self.w and 0 <= cy < self.h and self._plain[cy][cx]

    def backwall_layer(self, solid, slope_tile):
        skip = self._secret_cells() | self._hidden_cells()
        self._plain = [[solid[cy][cx] and (cx, cy) not in skip for cx in range(self.w)]
                       for cy in range(self.h)]
        data = [0] * (self.w * self.h)
        for cy in range(self.h):
            for cx in range(self.w):
                if self._plain[cy][cx] or self._open(cx, cy):
                    continue
                if (cx, cy) in slope_tile:
                    tile = mr.BACK          # seen through the slope's open half
                elif self._wall_at(cx, cy + 1):
                    tile = mr.BACK_SKIRTING
                elif self._wall_at(cx, cy - 1) or (cy > 0 and self._open(cx, cy - 1)):
                    tile = mr.BACK_UNDER_CEILING
                else:
                    tile = self._wall_tile(cx, cy)
                data[cy * self.w + cx] = tile + 1
        return data

    def _shade(self, backwall):
        """Two layers of shadow over the back wall that leave out the light
        falling from the lamps: the outer one spares a wide cone under each
        lamp, the inner one only its core."""
        lamps = [(cx, cy) for (cx, cy), t in self.decor.items() if t in (B_LAMP, D_LAMP)]
        layers = []
        for widen in (1, 0):
            lit = set()
            for (lx, ly) in lamps:
                for dy in range(0, 5 + 2 * widen):
                    half = dy // 2 + widen
                    for dx in range(-half, half + 1):
                        lit.add((lx + dx, ly + dy))
            data = [0] * (self.w * self.h)
            for i, v in enumerate(backwall):
                if v and (i % self.w, i // self.w) not in lit:
                    data[i] = SHADOW + 1
            layers.append(data)
        return layers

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

        def props_layer():
            objs = []
            for (sprite, x, y, facing) in self.props:
                o = {"id": 0, "name": "", "type": sprite, "x": x, "y": y, "width": 0, "height": 0,
                     "rotation": 0, "visible": True, "point": True}
                if facing < 0:
                    o["properties"] = [{"name": "image_xscale", "type": "float", "value": -1}]
                objs.append(o)
            return {"type": "objectgroup", "name": "Assets_1", "draworder": "topdown",
                    "x": 0, "y": 0, "opacity": 1, "visible": True, "objects": objs,
                    "properties": [{"name": "depth", "type": "float", "value": PROPS_DEPTH}]}

        backs = [image_layer("Backgrounds_stillH1", far), image_layer("Backgrounds_stillH2", mid)]
        out = list(backs)
        for layer in layers:
            out.append(layer)
            if layer["name"] == "Backwall":
                layer["properties"] = [{"name": "depth", "type": "float", "value": BACKWALL_DEPTH}]
                if self.gloom:
                    for n, (data, depth) in enumerate(zip(self._shade(layer["data"]), SHADE_DEPTHS), 1):
                        shade = tile_layer("Shade_%d" % n, data, depth)
                        shade["opacity"] = self.gloom
                        out.append(shade)
                if self.decor:
                    out.append(tile_layer("Decor", self._decor_layer(self.decor), DECOR_DEPTH))
                if self.props:
                    out.append(props_layer())
            if layer["name"] == "Tiles_1" and self.furniture:
                data = [0] * (self.w * self.h)
                for (cx, cy), gid in self.furniture.items():
                    data[cy * self.w + cx] = gid
                out.append(tile_layer("Furniture", data, FURNITURE_DEPTH))
            if layer["name"] == "Tiles_1" and self.front:
                # Hidden chambers, and whatever else stands in front of everyone.
                out.append(tile_layer("Tiles_front", self._decor_layer(self.front), FRONT_DEPTH))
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

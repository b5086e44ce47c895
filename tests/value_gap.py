#!/usr/bin/env python3
"""Under the butcher shop's darkening a floor must still read as a floor:
in a headless screenshot of every butcher room the stone terrain and the
tiled back wall lie at least MIN_GAP grey levels apart.

    value_gap.py GAME SOURCE_DIR

Cells are told apart by the room's own tile layers: terrain where the
terrain layer has a tile, back wall where only the back wall has one.
Each side is the median of its cells' mean grey, so a sprite or a lamp
over a few cells does not move it. The band under the heads-up display is
left out.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile

MIN_GAP = 25
HUD_BAND = 220  # canvas rows from the top that the heads-up display covers


def luma(px, w, x, y):
    i = (y * w + x) * 4
    return 0.299 * px[i] + 0.587 * px[i + 1] + 0.114 * px[i + 2]


def measure(game, src, room, work, read_png):
    shot = os.path.join(work, room + ".png")
    dump = os.path.join(work, room + ".json")
    subprocess.run([game, "--headless", "--room", room, "--steps", "2",
                    "--data-dir", os.path.join(work, "save"),
                    "--game-data", os.path.join(src, "data"),
                    "--screenshot", shot, "--dump", dump],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(dump) as f:
        cam = json.load(f)["camera"]
    with open(os.path.join(src, "data", "rooms", room + ".tmj")) as f:
        m = json.load(f)
    cols, rows, t = m["width"], m["height"], m["tilewidth"]
    layers = {l["name"]: l["data"] for l in m["layers"] if l["type"] == "tilelayer"}
    none = [0] * (cols * rows)
    solid, decor, back = layers["Tiles_1"], layers.get("Decor", none), layers["Backwall"]
    w, h, px = read_png(shot)
    if (w, h) != (int(cam["view_w"]), int(cam["view_h"])):
        raise SystemExit("%s: the view is not drawn one to one" % room)
    vx, vy = int(cam["view_x"]), int(cam["view_y"])
    terrain, wall = [], []
    for cy in range(rows):
        for cx in range(cols):
            x0, y0 = cx * t - vx, cy * t - vy
            if x0 < 0 or y0 < HUD_BAND or x0 + t > w or y0 + t > h:
                continue
            k = cy * cols + cx
            if decor[k]:
                continue
            side = terrain if solid[k] else wall if back[k] else None
            if side is not None:
                side.append(sum(luma(px, w, x0 + x, y0 + y)
                                for y in range(t) for x in range(t)) / (t * t))
    if len(terrain) < 4 or len(wall) < 4:
        raise SystemExit("%s: too little terrain or back wall in view" % room)
    return statistics.median(terrain), statistics.median(wall)


def main():
    game, src = sys.argv[1], sys.argv[2]
    sys.path.insert(0, os.path.join(src, "tools", "art", "common"))
    from png import read_png
    fail = 0
    with tempfile.TemporaryDirectory() as work:
        for n in range(1, 13):
            room = "butcher_%d" % n
            terrain, wall = measure(game, src, room, work, read_png)
            gap = abs(terrain - wall)
            ok = gap >= MIN_GAP
            print("%s %-11s terrain %5.1f  back wall %5.1f  gap %5.1f"
                  % ("ok:  " if ok else "FAIL:", room, terrain, wall, gap))
            fail |= not ok
    return 1 if fail else 0


if __name__ == "__main__":
    sys.exit(main())

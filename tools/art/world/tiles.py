"""Tile sets (placeholder pass)."""
import json
import os

from common.png import write_png
from canvas import Canvas, strip_rgba
from colors import OUTLINE, BRICK, TILE
from geometry import TILESETS, TILE_SIZE


def sheet(ramp):
    tiles = []
    for i in range(64):
        c = Canvas(16, 16)
        c.rect(0, 0, 15, 15, ramp[i % 2])
        c.box(0, 0, 15, 15, OUTLINE)
        tiles.append(c)
    return tiles


def write_sheet(data_dir, name, tiles, columns):
    rows = (len(tiles) + columns - 1) // columns
    big = Canvas(16 * columns, 16 * rows)
    for i, t in enumerate(tiles):
        big.blit(t, (i % columns) * 16, (i // columns) * 16)
    w, h, buf = strip_rgba([big], 2)
    write_png(os.path.join(data_dir, TILESETS[name]["file"]), w, h, buf)
    return w, h


def build(data_dir):
    out = {}
    for name, ramp in (("tiles_pizzeria", BRICK), ("tiles_butcher", TILE)):
        info = TILESETS[name]
        w, h = write_sheet(data_dir, name, sheet(ramp), info["columns"])
        out[name] = {"file": info["file"], "tilewidth": TILE_SIZE, "tileheight": TILE_SIZE,
                     "columns": info["columns"], "tilecount": info["tilecount"]}
        tsj = {"columns": info["columns"], "image": os.path.basename(info["file"]),
               "imageheight": h, "imagewidth": w, "margin": 0, "name": name, "spacing": 0,
               "tilecount": info["tilecount"], "tiledversion": "1.8.2", "tileheight": TILE_SIZE,
               "tilewidth": TILE_SIZE, "type": "tileset", "version": "1.8"}
        with open(os.path.join(data_dir, "tiles", name + ".tsj"), "w") as f:
            json.dump(tsj, f, indent=1, sort_keys=True)
            f.write("\n")
    with open(os.path.join(data_dir, "manifest", "tilesets.json"), "w") as f:
        json.dump({"tilesets": out}, f, indent=1, sort_keys=True)
        f.write("\n")

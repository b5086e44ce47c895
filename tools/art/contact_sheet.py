#!/usr/bin/env python3
"""Renders a contact sheet of every sprite and tile set in data/manifest/*.json.

    python3 tools/art/contact_sheet.py OUT.png [--max 128] [--filter TEXT]

Each sprite shows its frames side by side (large pictures shrunk to fit a
cell), its origin as a small cross and its name and frame count below, on a
checkerboard so transparency shows.
"""
import argparse
import glob
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from common.png import read_png, write_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
DATA = os.path.join(ROOT, "data")

# 3x5 label font, rows top to bottom, 1 = ink.
GLYPHS = {
    "A": "010101111101101", "B": "110101110101110", "C": "011100100100011",
    "D": "110101101101110", "E": "111100110100111", "F": "111100110100100",
    "G": "011100101101011", "H": "101101111101101", "I": "111010010010111",
    "J": "001001001101010", "K": "101101110101101", "L": "100100100100111",
    "M": "101111111101101", "N": "110101101101101", "O": "010101101101010",
    "P": "110101110100100", "Q": "010101101110011", "R": "110101110101101",
    "S": "011100010001110", "T": "111010010010010", "U": "101101101101111",
    "V": "101101101101010", "W": "101101111111101", "X": "101101010101101",
    "Y": "101101010010010", "Z": "111001010100111", "0": "111101101101111",
    "1": "010110010010111", "2": "110001010100111", "3": "110001010001110",
    "4": "101101111001001", "5": "111100110001110", "6": "011100111101111",
    "7": "111001010010010", "8": "111101111101111", "9": "111101111001110",
    "_": "000000000000111", ".": "000000000000010", "x": "000101010101000",
    "(": "010100100100010", ")": "010001001001010", " ": "000000000000000",
}


class Sheet:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.buf = bytearray(w * h * 4)
        for y in range(h):
            for x in range(w):
                v = 58 if ((x // 8 + y // 8) & 1) else 70
                self.put(x, y, (v, v, v + 6, 255))

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 4
            self.buf[i:i + 4] = bytes(c)

    def over(self, x, y, c):
        if not (0 <= x < self.w and 0 <= y < self.h) or c[3] == 0:
            return
        i = (y * self.w + x) * 4
        a = c[3] / 255.0
        for k in range(3):
            self.buf[i + k] = int(c[k] * a + self.buf[i + k] * (1 - a))
        self.buf[i + 3] = 255

    def text(self, x, y, s, c=(247, 245, 238, 255), scale=2):
        for ch in s:
            g = GLYPHS.get(ch.upper() if ch != "x" else ch, GLYPHS[" "])
            for r in range(5):
                for q in range(3):
                    if g[r * 3 + q] == "1":
                        for sy in range(scale):
                            for sx in range(scale):
                                self.put(x + q * scale + sx, y + r * scale + sy, c)
            x += 4 * scale
        return x


def load_manifests(source=""):
    sprites, tilesets = {}, {}
    for path in sorted(glob.glob(os.path.join(DATA, "manifest", "*.json"))):
        if source not in os.path.basename(path):
            continue
        with open(path) as f:
            m = json.load(f)
        sprites.update(m.get("sprites", {}))
        tilesets.update(m.get("tilesets", {}))
    return sprites, tilesets


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--max", type=int, default=128, help="largest cell side in pixels")
    ap.add_argument("--filter", default="", help="only names containing this text")
    ap.add_argument("--width", type=int, default=2400)
    ap.add_argument("--frames", type=int, default=12, help="frames shown per sprite")
    ap.add_argument("--zoom", type=int, default=1, help="enlarge every frame by this factor")
    ap.add_argument("--source", default="", help="only manifest files whose name contains this")
    ap.add_argument("--folder", default="", help="only pictures whose file path contains this")
    args = ap.parse_args()

    sprites, tilesets = load_manifests(args.source)
    items = []
    for name in sorted(sprites, key=lambda n: (sprites[n]["file"].split("/")[1], n)):
        if args.filter in name and args.folder in sprites[name]["file"]:
            items.append(("sprite", name, sprites[name]))
    for name in sorted(tilesets):
        if args.filter in name and args.folder in tilesets[name]["file"]:
            items.append(("tiles", name, tilesets[name]))

    # lay out
    pad, label_h = 10, 14
    placed = []
    x = y = pad
    row_h = 0
    for kind, name, info in items:
        path = os.path.join(DATA, info["file"])
        try:
            w, h, px = read_png(path)
        except (OSError, ValueError) as e:
            placed.append((kind, name, info, None, x, y, 120, 20, 1.0, str(e)))
            continue
        if kind == "sprite":
            fw, fh, n = info["width"], info["height"], info["frames"]
            shown = min(n, args.frames)
            f = min(1.0, args.max / max(fw, fh)) * args.zoom
            cw = int(fw * f) * shown + 2 * (shown - 1)
            ch = int(fh * f)
        else:
            f = 1.0
            cw, ch = w, h
        cw = max(cw, len(name + " x00") * 8)
        if x + cw + pad > args.width and x > pad:
            x = pad
            y += row_h + label_h + pad
            row_h = 0
        placed.append((kind, name, info, (w, h, px), x, y, cw, ch, f, ""))
        x += cw + pad
        row_h = max(row_h, ch)
    total_h = y + row_h + label_h + pad * 2

    sheet = Sheet(args.width, total_h)
    for kind, name, info, img, x0, y0, cw, ch, f, err in placed:
        if img is None:
            sheet.text(x0, y0, name + " MISSING", (255, 80, 80, 255))
            continue
        w, h, px = img
        if kind == "sprite":
            fw, fh, n = info["width"], info["height"], info["frames"]
            sw, shh = int(fw * f), int(fh * f)
            for i in range(min(n, args.frames)):
                ox = x0 + i * (sw + 2)
                for yy in range(shh):
                    sy = min(fh - 1, int(yy / f))
                    for xx in range(sw):
                        sx = i * fw + min(fw - 1, int(xx / f))
                        if sx >= w or sy >= h:
                            continue
                        k = (sy * w + sx) * 4
                        sheet.over(ox + xx, y0 + yy, px[k:k + 4])
                # origin cross
                cx = ox + int(info.get("xorigin", 0) * f)
                cy = y0 + int(info.get("yorigin", 0) * f)
                for d in (-2, -1, 1, 2):
                    sheet.put(cx + d, cy, (0, 255, 255, 255))
                    sheet.put(cx, cy + d, (0, 255, 255, 255))
            label = "%s x%d" % (name, n)
        else:
            for yy in range(h):
                for xx in range(w):
                    k = (yy * w + xx) * 4
                    sheet.over(x0 + xx, y0 + yy, px[k:k + 4])
            label = name
        sheet.text(x0, y0 + ch + 3, label)
    write_png(args.out, sheet.w, sheet.h, sheet.buf)
    print("%d sprites, %d tile sets -> %s (%dx%d)" % (
        sum(1 for p in placed if p[0] == "sprite"), sum(1 for p in placed if p[0] == "tiles"),
        args.out, sheet.w, sheet.h))


if __name__ == "__main__":
    main()

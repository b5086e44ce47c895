"""Contact sheet of the character sprites, for looking at the art.

    python3 tools/art/chars/contact_sheet.py [name-prefix ...] [--out FILE] [--boxes] [--zoom N] [--overview]

Each sprite is one row of frames at game size on a neutral backdrop, labelled
with its name.  --boxes marks the origin and the collision box.  The default
output goes to build/art/ (ignored by git).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.dirname(HERE)
if ART not in sys.path:
    sys.path.insert(0, ART)

from common.canvas import Canvas  # noqa: E402
from common.png import write_png  # noqa: E402

from chars import build_chars, registry  # noqa: E402

# 3x5 label font.
GLYPHS = {
    "a": "111101111101101", "b": "110101110101110", "c": "111100100100111", "d": "110101101101110",
    "e": "111100110100111", "f": "111100110100100", "g": "111100101101111", "h": "101101111101101",
    "i": "111010010010111", "j": "001001001101111", "k": "101101110101101", "l": "100100100100111",
    "m": "101111111101101", "n": "111101101101101", "o": "111101101101111", "p": "111101111100100",
    "q": "111101101111001", "r": "111101110101101", "s": "111100111001111", "t": "111010010010010",
    "u": "101101101101111", "v": "101101101101010", "w": "101101111111101", "x": "101101010101101",
    "y": "101101111010010", "z": "111001010100111", "_": "000000000000111",
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001001001001",
    "8": "111101111101111", "9": "111101111001111",
}

BACK = [(120, 118, 128, 255), (134, 132, 142, 255)]
TEXT = (255, 255, 255, 255)


def label(c, x, y, s, scale=2):
    for ch in s.lower():
        g = GLYPHS.get(ch)
        if g:
            for j in range(5):
                for i in range(3):
                    if g[j * 3 + i] == "1":
                        c.rect(x + i * scale, y + j * scale, x + i * scale + scale - 1, y + j * scale + scale - 1, TEXT)
        x += 4 * scale


def paint(sheet, f, x0, y0, w, h):
    for yy in range(h):
        for xx in range(w):
            sheet.put(x0 + xx, y0 + yy, BACK[((xx // 8) + (yy // 8)) % 2])
            p = f.get(xx // registry.SCALE, yy // registry.SCALE)
            if p is not None:
                if p[3] < 255:
                    base = sheet.get(x0 + xx, y0 + yy)
                    a = p[3] / 255.0
                    p = tuple(int(p[k] * a + base[k] * (1 - a)) for k in range(3)) + (255,)
                sheet.put(x0 + xx, y0 + yy, p)


def write_overview(sprites, out, zoom):
    """One picture of every sprite (a middle frame), packed into rows."""
    pad, lab, maxw = 6, 12, 1500
    rows, row, x, h = [], [], pad, 0
    for s in sprites:
        if x + s.w + pad > maxw and row:
            rows.append((row, h))
            row, x, h = [], pad, 0
        row.append((s, x))
        x += max(s.w, 8 * 4) + pad
        h = max(h, s.h + lab)
    if row:
        rows.append((row, h))
    sheet = Canvas(maxw, sum(h + pad for _, h in rows) + pad)
    sheet.rect(0, 0, sheet.w - 1, sheet.h - 1, (44, 40, 52, 255))
    y = pad
    for row, h in rows:
        for s, x in row:
            f = build_chars.render(s)[s.frames // 2]
            paint(sheet, f, x, y + lab, s.w, s.h)
            label(sheet, x, y, s.name.replace("spr_", "").replace("player_", "")[:s.w // 8 + 2], 1)
        y += h + pad
    write_png(out, sheet.w * zoom, sheet.h * zoom, sheet.to_rgba(zoom))
    print(out)


def main(argv):
    out = os.path.join(os.path.dirname(os.path.dirname(ART)), "build", "art", "chars_contact.png")
    prefixes, boxes, zoom, overview = [], False, 1, False
    i = 0
    while i < len(argv):
        if argv[i] == "--out":
            out = argv[i + 1]
            i += 1
        elif argv[i] == "--zoom":
            zoom = int(argv[i + 1])
            i += 1
        elif argv[i] == "--overview":
            overview = True
        elif argv[i] == "--boxes":
            boxes = True
        else:
            prefixes.append(argv[i])
        i += 1
    build_chars.load_art()
    sprites = [s for s in registry.SPRITES.values()
               if not prefixes or any(s.name.startswith(p) for p in prefixes)]
    if overview:
        return write_overview(sprites, out, zoom)
    pad, lab = 6, 14
    width = max(pad + s.frames * (s.w + pad) for s in sprites)
    width = max(width, 300)
    height = sum(lab + s.h + pad for s in sprites) + pad
    sheet = Canvas(width, height)
    sheet.rect(0, 0, width - 1, height - 1, (44, 40, 52, 255))
    y = pad
    for s in sprites:
        label(sheet, pad, y, "%s %d" % (s.name, s.frames))
        y += lab
        frames = build_chars.render(s)
        for n, f in enumerate(frames):
            x0 = pad + n * (s.w + pad)
            for yy in range(s.h):
                for xx in range(s.w):
                    sheet.put(x0 + xx, y + yy, BACK[((xx // 8) + (yy // 8)) % 2])
            for yy in range(s.h):
                for xx in range(s.w):
                    p = f.get(xx // registry.SCALE, yy // registry.SCALE)
                    if p is not None:
                        if p[3] < 255:
                            base = sheet.get(x0 + xx, y + yy)
                            a = p[3] / 255.0
                            p = tuple(int(p[k] * a + base[k] * (1 - a)) for k in range(3)) + (255,)
                        sheet.put(x0 + xx, y + yy, p)
            if boxes:
                l, t, r, b = s.bbox
                for xx in range(l, r + 1):
                    sheet.put(x0 + xx, y + t, (0, 255, 0, 255))
                    sheet.put(x0 + xx, y + b, (0, 255, 0, 255))
                for yy in range(t, b + 1):
                    sheet.put(x0 + l, y + yy, (0, 255, 0, 255))
                    sheet.put(x0 + r, y + yy, (0, 255, 0, 255))
                for d in range(-3, 4):
                    sheet.put(x0 + s.xo + d, y + s.yo, (255, 0, 255, 255))
                    sheet.put(x0 + s.xo, y + s.yo + d, (255, 0, 255, 255))
        y += s.h + pad
    write_png(out, sheet.w * zoom, sheet.h * zoom, sheet.to_rgba(zoom))
    print(out)


if __name__ == "__main__":
    main(sys.argv[1:])

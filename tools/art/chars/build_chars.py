"""Build every character sprite and the character manifest.

    python3 tools/art/chars/build_chars.py

Writes data/sprites/chars/**.png and data/manifest/sprites_chars.json.
Deterministic: the same sources always give the same bytes.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.dirname(HERE)
if ART not in sys.path:
    sys.path.insert(0, ART)

from common.canvas import strip  # noqa: E402
from common.png import write_png  # noqa: E402

from chars import registry  # noqa: E402
from chars import placeholder  # noqa: E402

# Importing the art modules attaches their drawing functions to the table.
ART_MODULES = []


def load_art():
    import importlib
    for name in ("effects", "poses", "vuder", "enemies", "toppins", "title"):
        try:
            ART_MODULES.append(importlib.import_module("chars." + name))
        except ModuleNotFoundError as e:
            if e.name != "chars." + name:
                raise


def render(spr):
    """All frames of a sprite as art-resolution canvases."""
    frames = []
    for i in range(spr.frames):
        c = spr.draw(i) if spr.draw else placeholder.draw(spr, i)
        if (c.w * registry.SCALE, c.h * registry.SCALE) != (spr.w, spr.h):
            raise ValueError("%s frame %d has the wrong size" % (spr.name, i))
        frames.append(c)
    return frames


def clipped(frames):
    """Frames whose art runs off the canvas edge (colour other than the outline
    on the border), which means a part is cut off."""
    from common.palette import OUTLINE
    bad = []
    for n, c in enumerate(frames):
        edge = [c.get(x, 0) for x in range(c.w)] + [c.get(0, y) for y in range(c.h)] + \
               [c.get(c.w - 1, y) for y in range(c.h)]
        if any(p is not None and p != OUTLINE and p[3] == 255 for p in edge):
            bad.append(n)
    return bad


def manifest_entry(spr):
    return {"file": spr.file, "frames": spr.frames, "width": spr.w, "height": spr.h,
            "xorigin": spr.xo, "yorigin": spr.yo, "bbox": spr.bbox}


def main(data_dir=None):
    data_dir = data_dir or os.path.join(os.path.dirname(os.path.dirname(ART)), "data")
    load_art()
    entries = {}
    for spr in registry.SPRITES.values():
        frames = render(spr)
        bad = clipped(frames)
        if bad and not spr.name.endswith("mask"):
            print("warning: %s frames %s run off the frame" % (spr.name, bad))
        w, h, rgba = strip(frames, registry.SCALE)
        write_png(os.path.join(data_dir, spr.file), w, h, rgba)
        entries[spr.name] = manifest_entry(spr)
    os.makedirs(os.path.join(data_dir, "manifest"), exist_ok=True)
    # One sprite per line keeps the file readable and its diffs small.
    lines = ["  %s: %s" % (json.dumps(k), json.dumps(v)) for k, v in entries.items()]
    text = '{\n "sprites": {\n' + ",\n".join(lines) + "\n }\n}\n"
    path = os.path.join(data_dir, "manifest", "sprites_chars.json")
    with open(path, "w") as f:
        f.write(text)
    return entries


if __name__ == "__main__":
    main()

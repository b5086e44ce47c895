"""Builds every world picture, the world sprite manifest and the tile sets.

Run through tools/art/build.py.  Output goes under data/ (sprites/world,
sprites/hud, sprites/ui, sprites/editor, backgrounds, tiles) plus
data/manifest/sprites_world.json and data/manifest/tilesets.json.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))          # tools/art, for common/
sys.path.insert(0, HERE)

from common.png import write_png                   # noqa: E402
from canvas import Canvas, strip_rgba               # noqa: E402
from colors import OUTLINE, CHEESE, TEXT            # noqa: E402
from geometry import GEOMETRY                       # noqa: E402
from registry import DRAWINGS                       # noqa: E402

# Importing the drawing modules fills DRAWINGS.
import draw_fonts        # noqa: E402,F401
import draw_splitfont    # noqa: E402,F401
import draw_hud          # noqa: E402,F401
import draw_blocks       # noqa: E402,F401
import draw_items        # noqa: E402,F401
import draw_effects      # noqa: E402,F401
import draw_props        # noqa: E402,F401
import draw_ui           # noqa: E402,F401
import draw_touch        # noqa: E402,F401
import draw_editor       # noqa: E402,F401
import draw_backgrounds  # noqa: E402,F401
import tiles             # noqa: E402


def placeholder(name, n, aw, ah):
    frames = []
    for i in range(n):
        c = Canvas(aw, ah)
        c.rect(1, 1, aw - 2, ah - 2, CHEESE[1])
        c.box(0, 0, aw - 1, ah - 1, OUTLINE)
        for k in range(min(i + 1, aw - 4)):
            c.set(2 + k, 2, TEXT)
        frames.append(c)
    return frames


def build(data_dir, only=None):
    sprites = {}
    for name in sorted(GEOMETRY):
        folder, n, w, h, xo, yo, bbox, scale = GEOMETRY[name]
        aw, ah = w // scale, h // scale
        if only is None or name in only:
            fn = DRAWINGS.get(name)
            frames = fn(name) if fn else placeholder(name, n, aw, ah)
            if len(frames) != n:
                raise SystemExit("%s: drew %d frames, expected %d" % (name, len(frames), n))
            for f in frames:
                if (f.w, f.h) != (aw, ah):
                    raise SystemExit("%s: frame is %dx%d art pixels, expected %dx%d"
                                     % (name, f.w, f.h, aw, ah))
            sw, sh, buf = strip_rgba(frames, scale)
            write_png(os.path.join(data_dir, folder, name + ".png"), sw, sh, buf)
        sprites[name] = {
            "file": "%s/%s.png" % (folder, name), "frames": n, "width": w, "height": h,
            "xorigin": xo, "yorigin": yo, "bbox": list(bbox),
        }
    os.makedirs(os.path.join(data_dir, "manifest"), exist_ok=True)
    with open(os.path.join(data_dir, "manifest", "sprites_world.json"), "w") as f:
        json.dump({"sprites": sprites}, f, indent=1, sort_keys=True)
        f.write("\n")
    tiles.build(data_dir)


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    root = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
    only = set(argv) if argv else None
    build(os.path.join(root, "data"), only)


if __name__ == "__main__":
    main()

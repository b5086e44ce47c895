"""Name -> drawing function.  A drawing function returns the sprite's frames
as art-resolution canvases; the builder checks them against the geometry."""

DRAWINGS = {}


def art(*names):
    def wrap(fn):
        for n in names:
            DRAWINGS[n] = fn
        return fn
    return wrap

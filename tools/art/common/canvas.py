"""A small art-pixel canvas with the drawing primitives the generators share.

Coordinates are art pixels; a pixel (x, y) is sampled at its integer
position, so a shape centred on x.5 comes out symmetric on an even width.
Colours are (r, g, b, a) tuples; None is transparent.  Pictures are drawn at
art resolution and scaled up by a whole factor only when written out.
"""
import math

from .palette import OUTLINE

# Light comes from the upper left.
LIGHT = (-0.55, -0.83)


def pick_tone(tones, nx, ny, light=LIGHT, rim=True):
    """Choose a tone (list dark -> light, optional highlight last) for a surface
    normal (nx, ny) seen from the front.  The brightest tone is only used for a
    small highlight near the lit edge."""
    d = nx * light[0] + ny * light[1]
    n = len(tones)
    if n == 1:
        return tones[0]
    if n == 2:
        return tones[1] if d > -0.25 else tones[0]
    if n == 3:
        if d > 0.55 and rim:
            return tones[2]
        return tones[1] if d > -0.3 else tones[0]
    # four or more: dark, mid, light, highlight
    if d > 0.7 and rim:
        return tones[-1]
    if d > 0.2:
        return tones[-2]
    if d > -0.35:
        return tones[-3]
    return tones[-4]


class Canvas:
    def __init__(self, width, height):
        self.w = width
        self.h = height
        self.px = [None] * (width * height)

    # -- pixels ---------------------------------------------------------
    def get(self, x, y):
        x, y = int(x), int(y)
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y * self.w + x]
        return None

    def put(self, x, y, c):
        x, y = int(math.floor(x)), int(math.floor(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = c

    def copy(self):
        c = Canvas(self.w, self.h)
        c.px = list(self.px)
        return c

    # -- shapes ---------------------------------------------------------
    def rect(self, x0, y0, x1, y1, c):
        """Filled rectangle, corners inclusive."""
        for y in range(int(min(y0, y1)), int(max(y0, y1)) + 1):
            for x in range(int(min(x0, x1)), int(max(x0, x1)) + 1):
                self.put(x, y, c)

    def ellipse(self, cx, cy, rx, ry, c, tones=None, light=LIGHT, rim=True):
        """Filled ellipse; with tones it is shaded as a lit dome."""
        rx = max(rx, 0.5)
        ry = max(ry, 0.5)
        for y in range(int(math.floor(cy - ry)), int(math.ceil(cy + ry)) + 1):
            for x in range(int(math.floor(cx - rx)), int(math.ceil(cx + rx)) + 1):
                dx = (x - cx) / rx
                dy = (y - cy) / ry
                if dx * dx + dy * dy <= 1.0:
                    if tones:
                        self.put(x, y, pick_tone(tones, dx, dy, light, rim))
                    else:
                        self.put(x, y, c)

    def poly(self, pts, c, tones=None, center=None, radius=None):
        """Filled polygon (even-odd scanline).  With tones the fill is shaded
        as a dome around center (default: the centroid)."""
        if not pts:
            return
        ys = [p[1] for p in pts]
        if tones:
            if center is None:
                center = (sum(p[0] for p in pts) / len(pts), sum(ys) / len(pts))
            if radius is None:
                radius = max(1.0, max(math.hypot(p[0] - center[0], p[1] - center[1]) for p in pts))
        for y in range(int(math.floor(min(ys))), int(math.ceil(max(ys))) + 1):
            xs = []
            n = len(pts)
            for i in range(n):
                x0, y0 = pts[i]
                x1, y1 = pts[(i + 1) % n]
                if (y0 <= y < y1) or (y1 <= y < y0):
                    xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(int(math.ceil(xs[i] - 0.01)), int(math.floor(xs[i + 1] + 0.01)) + 1):
                    if tones:
                        self.put(x, y, pick_tone(tones, (x - center[0]) / radius, (y - center[1]) / radius))
                    else:
                        self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        """Line of the given thickness (round caps)."""
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        r = (width - 1) / 2.0
        for i in range(steps + 1):
            t = i / steps
            x = x0 + (x1 - x0) * t
            y = y0 + (y1 - y0) * t
            if r <= 0:
                self.put(round(x), round(y), c)
            else:
                self.ellipse(x, y, r + 0.3, r + 0.3, c)

    def capsule(self, x0, y0, x1, y1, r, c, tones=None, light=LIGHT):
        """A thick rounded stroke (a limb); with tones it is shaded as a cylinder."""
        ax, ay = x1 - x0, y1 - y0
        ll = ax * ax + ay * ay
        pad = r + 1
        for y in range(int(math.floor(min(y0, y1) - pad)), int(math.ceil(max(y0, y1) + pad)) + 1):
            for x in range(int(math.floor(min(x0, x1) - pad)), int(math.ceil(max(x0, x1) + pad)) + 1):
                t = 0.0 if ll == 0 else max(0.0, min(1.0, ((x - x0) * ax + (y - y0) * ay) / ll))
                qx = x0 + ax * t
                qy = y0 + ay * t
                dx, dy = x - qx, y - qy
                if dx * dx + dy * dy <= r * r + 0.25:
                    if tones:
                        rr = max(r, 0.5)
                        self.put(x, y, pick_tone(tones, dx / rr, dy / rr, light))
                    else:
                        self.put(x, y, c)

    def text_art(self, x0, y0, rows, legend, flip_x=False):
        """Stamp palette-indexed pixel art: rows of characters, each looked up
        in legend ('.' and ' ' are transparent)."""
        for j, row in enumerate(rows):
            n = len(row)
            for i, ch in enumerate(row):
                if ch in ". ":
                    continue
                xx = x0 + (n - 1 - i if flip_x else i)
                self.put(xx, y0 + j, legend[ch])

    # -- layers ---------------------------------------------------------
    def blit(self, src, dx=0, dy=0, flip_x=False):
        """Draw src over this canvas, opaque pixels only."""
        for y in range(src.h):
            ty = y + dy
            if ty < 0 or ty >= self.h:
                continue
            for x in range(src.w):
                c = src.px[y * src.w + x]
                if c is None:
                    continue
                tx = (src.w - 1 - x if flip_x else x) + dx
                if 0 <= tx < self.w:
                    if c[3] >= 255:
                        self.px[ty * self.w + tx] = c
                    else:
                        self.px[ty * self.w + tx] = _over(c, self.px[ty * self.w + tx])

    def outlined(self, color=OUTLINE, diagonal=False):
        """A copy with a one-pixel outline around every opaque region."""
        out = self.copy()
        for y in range(self.h):
            for x in range(self.w):
                if self.px[y * self.w + x] is not None:
                    continue
                hit = False
                for ox, oy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    if self.get(x + ox, y + oy) is not None:
                        hit = True
                        break
                if not hit and diagonal:
                    for ox, oy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
                        if self.get(x + ox, y + oy) is not None:
                            hit = True
                            break
                if hit:
                    out.px[y * self.w + x] = color
        return out

    def flipped(self):
        out = Canvas(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                out.px[y * self.w + x] = self.px[y * self.w + self.w - 1 - x]
        return out

    def shifted(self, dx, dy):
        out = Canvas(self.w, self.h)
        out.blit(self, dx, dy)
        return out

    def bbox(self):
        """(left, top, right, bottom) of the opaque pixels, or None."""
        xs = [i % self.w for i, c in enumerate(self.px) if c is not None]
        if not xs:
            return None
        ys = [i // self.w for i, c in enumerate(self.px) if c is not None]
        return min(xs), min(ys), max(xs), max(ys)

    def recolor(self, mapping):
        """Replace colours by a {old: new} map."""
        for i, c in enumerate(self.px):
            if c in mapping:
                self.px[i] = mapping[c]

    # -- output ---------------------------------------------------------
    def to_rgba(self, scale=1):
        out = bytearray()
        clear = b"\x00\x00\x00\x00"
        for y in range(self.h):
            line = bytearray()
            for x in range(self.w):
                c = self.px[y * self.w + x]
                line += (clear if c is None else bytes(c)) * scale
            out += bytes(line) * scale
        return bytes(out)


def _over(src, dst):
    a = src[3] / 255.0
    if dst is None:
        return src
    da = dst[3] / 255.0
    oa = a + da * (1 - a)
    if oa <= 0:
        return None
    mix = [int(round((src[i] * a + dst[i] * da * (1 - a)) / oa)) for i in range(3)]
    return (mix[0], mix[1], mix[2], int(round(oa * 255)))


def strip(frames, scale=1):
    """Join equal-size canvases left to right into one strip;
    returns (width, height, rgba bytes) at the given scale."""
    w, h = frames[0].w, frames[0].h
    rows = [f.to_rgba(scale) for f in frames]
    fw = w * scale * 4
    out = bytearray()
    for y in range(h * scale):
        for r in rows:
            out += r[y * fw:(y + 1) * fw]
    return w * scale * len(frames), h * scale, bytes(out)

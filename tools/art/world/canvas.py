"""A small pixel canvas in art pixels, with the drawing primitives the world
generators share.  Colours are (r, g, b, a) tuples; None is transparent.

Every world picture is drawn at art resolution and enlarged by an integer
factor when written ("2x chunky": one art pixel is 2x2 screen pixels).
"""
import math
import random

from common.palette import OUTLINE


class Canvas:
    def __init__(self, w, h, fill=None):
        self.w = w
        self.h = h
        self.px = [fill] * (w * h)

    # -- pixel access ------------------------------------------------------
    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y * self.w + x]
        return None

    def set(self, x, y, c):
        x = int(x)
        y = int(y)
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = c

    def blend(self, x, y, c):
        """Composite a translucent colour over what is there."""
        x = int(x)
        y = int(y)
        if not (0 <= x < self.w and 0 <= y < self.h) or c is None:
            return
        under = self.px[y * self.w + x]
        a = c[3] / 255.0
        if under is None or a >= 1.0:
            if under is None:
                self.px[y * self.w + x] = c
            else:
                self.px[y * self.w + x] = c
            return
        ua = under[3] / 255.0
        oa = a + ua * (1 - a)
        if oa <= 0:
            return
        r = (c[0] * a + under[0] * ua * (1 - a)) / oa
        g = (c[1] * a + under[1] * ua * (1 - a)) / oa
        b = (c[2] * a + under[2] * ua * (1 - a)) / oa
        self.px[y * self.w + x] = (int(r + 0.5), int(g + 0.5), int(b + 0.5), int(oa * 255 + 0.5))

    def opaque(self, x, y):
        c = self.get(x, y)
        return c is not None and c[3] > 0

    def copy(self):
        o = Canvas(self.w, self.h)
        o.px = list(self.px)
        return o

    # -- shapes ------------------------------------------------------------
    def rect(self, x0, y0, x1, y1, c):
        """Filled rectangle, corners inclusive."""
        for y in range(max(0, int(y0)), min(self.h, int(y1) + 1)):
            row = y * self.w
            for x in range(max(0, int(x0)), min(self.w, int(x1) + 1)):
                self.px[row + x] = c

    def box(self, x0, y0, x1, y1, c):
        """Rectangle border, corners inclusive."""
        self.hline(x0, x1, y0, c)
        self.hline(x0, x1, y1, c)
        self.vline(x0, y0, y1, c)
        self.vline(x1, y0, y1, c)

    def hline(self, x0, x1, y, c):
        for x in range(int(min(x0, x1)), int(max(x0, x1)) + 1):
            self.set(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(int(min(y0, y1)), int(max(y0, y1)) + 1):
            self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        x0, y0, x1, y1 = int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1))
        dx = abs(x1 - x0)
        dy = -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def ellipse(self, cx, cy, rx, ry, c):
        """Filled ellipse centred on (cx, cy); half-pixel centres allowed."""
        if rx <= 0 or ry <= 0:
            return
        for y in range(int(math.floor(cy - ry)), int(math.ceil(cy + ry)) + 1):
            for x in range(int(math.floor(cx - rx)), int(math.ceil(cx + rx)) + 1):
                dx = (x - cx) / (rx + 0.5)
                dy = (y - cy) / (ry + 0.5)
                if dx * dx + dy * dy <= 1.0:
                    self.set(x, y, c)

    def circle(self, cx, cy, r, c):
        self.ellipse(cx, cy, r, r, c)

    def ring(self, cx, cy, r0, r1, c):
        for y in range(int(cy - r1 - 1), int(cy + r1 + 2)):
            for x in range(int(cx - r1 - 1), int(cx + r1 + 2)):
                d = math.hypot(x - cx, y - cy)
                if r0 <= d <= r1 + 0.5:
                    self.set(x, y, c)

    def poly(self, pts, c):
        """Filled polygon (even-odd rule, sampled at pixel centres)."""
        ys = [p[1] for p in pts]
        n = len(pts)
        for y in range(max(0, int(math.floor(min(ys)))), min(self.h, int(math.ceil(max(ys))) + 1)):
            yc = y + 0.5
            xs = []
            for i in range(n):
                ax, ay = pts[i]
                bx, by = pts[(i + 1) % n]
                if (ay <= yc < by) or (by <= yc < ay):
                    xs.append(ax + (yc - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(int(math.ceil(xs[i] - 0.5)), int(math.floor(xs[i + 1] - 0.5)) + 1):
                    self.set(x, y, c)

    def fill_where(self, pred, c):
        for y in range(self.h):
            for x in range(self.w):
                if pred(x, y):
                    self.px[y * self.w + x] = c

    def recolor(self, mapping):
        for i, p in enumerate(self.px):
            if p in mapping:
                self.px[i] = mapping[p]

    # -- composition -------------------------------------------------------
    def blit(self, other, dx, dy, flipx=False, flipy=False):
        for y in range(other.h):
            for x in range(other.w):
                c = other.px[y * other.w + x]
                if c is None or c[3] == 0:
                    continue
                sx = other.w - 1 - x if flipx else x
                sy = other.h - 1 - y if flipy else y
                if c[3] < 255:
                    self.blend(dx + sx, dy + sy, c)
                else:
                    self.set(dx + sx, dy + sy, c)

    def flipped(self, horizontal=True):
        o = Canvas(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                if horizontal:
                    o.px[y * self.w + (self.w - 1 - x)] = self.px[y * self.w + x]
                else:
                    o.px[(self.h - 1 - y) * self.w + x] = self.px[y * self.w + x]
        return o

    def rotated(self, degrees, cx=None, cy=None):
        """Nearest-neighbour rotation about (cx, cy) (counter-clockwise on screen)."""
        if cx is None:
            cx = (self.w - 1) / 2.0
        if cy is None:
            cy = (self.h - 1) / 2.0
        a = math.radians(degrees)
        ca, sa = math.cos(a), math.sin(a)
        o = Canvas(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                dx, dy = x - cx, y - cy
                # inverse map: screen y grows downward, so CCW on screen
                sx = ca * dx - sa * dy + cx
                sy = sa * dx + ca * dy + cy
                c = self.get(int(round(sx)), int(round(sy)))
                o.px[y * self.w + x] = c
        return o

    def outline(self, c=OUTLINE, diagonal=False):
        """Ring every opaque shape with a one-pixel outline of colour c."""
        add = []
        for y in range(self.h):
            for x in range(self.w):
                if self.opaque(x, y):
                    continue
                n = (self.opaque(x - 1, y) or self.opaque(x + 1, y)
                     or self.opaque(x, y - 1) or self.opaque(x, y + 1))
                if not n and diagonal:
                    n = (self.opaque(x - 1, y - 1) or self.opaque(x + 1, y - 1)
                         or self.opaque(x - 1, y + 1) or self.opaque(x + 1, y + 1))
                if n:
                    add.append((x, y))
        for x, y in add:
            self.set(x, y, c)
        return self

    def edge_shade(self, colour_of, light, dark, highlight=None):
        """Light the upper-left rim and darken the lower-right rim of every pixel
        whose colour passes colour_of(c); the rim is found against pixels that
        do not pass it.  Gives the shared light-from-upper-left look cheaply."""
        src = list(self.px)
        w = self.w

        def inside(x, y):
            if not (0 <= x < self.w and 0 <= y < self.h):
                return False
            c = src[y * w + x]
            return c is not None and colour_of(c)

        for y in range(self.h):
            for x in range(self.w):
                if not inside(x, y):
                    continue
                up = inside(x, y - 1)
                left = inside(x - 1, y)
                down = inside(x, y + 1)
                right = inside(x + 1, y)
                if not down or not right:
                    if dark is not None:
                        self.px[y * w + x] = dark
                elif not up or not left:
                    if light is not None:
                        self.px[y * w + x] = light
                    if highlight is not None and not up and not left:
                        self.px[y * w + x] = highlight

    def bbox(self):
        xs = []
        ys = []
        for y in range(self.h):
            for x in range(self.w):
                if self.opaque(x, y):
                    xs.append(x)
                    ys.append(y)
        if not xs:
            return None
        return min(xs), min(ys), max(xs), max(ys)

    # -- output ------------------------------------------------------------
    def rgba(self, scale=1):
        out = bytearray(self.w * scale * self.h * scale * 4)
        ow = self.w * scale
        for y in range(self.h):
            for x in range(self.w):
                c = self.px[y * self.w + x]
                if c is None:
                    continue
                pix = bytes(c)
                for sy in range(scale):
                    base = ((y * scale + sy) * ow + x * scale) * 4
                    for sx in range(scale):
                        out[base + sx * 4:base + sx * 4 + 4] = pix
        return out


def strip_rgba(frames, scale):
    """Join frames side by side into one PNG strip buffer; returns (w, h, bytes)."""
    fw = frames[0].w * scale
    fh = frames[0].h * scale
    n = len(frames)
    out = bytearray(fw * n * fh * 4)
    stride = fw * n * 4
    for i, f in enumerate(frames):
        buf = f.rgba(scale)
        for y in range(fh):
            out[y * stride + i * fw * 4:y * stride + (i + 1) * fw * 4] = buf[y * fw * 4:(y + 1) * fw * 4]
    return fw * n, fh, bytes(out)


def rng(seed):
    """A fixed-seed random source, so every run draws the same pictures."""
    return random.Random(seed)


def mix(a, b, t):
    """Blend two colours (t = 0 gives a)."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3)) + (a[3] if len(a) > 3 else 255,)


def with_alpha(c, alpha):
    return (c[0], c[1], c[2], int(alpha))


BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def dither(x, y, t):
    """Ordered-dither test: True on roughly a fraction t of the pixels."""
    return (BAYER4[y & 3][x & 3] + 0.5) / 16.0 < t

"""The cook: a stocky chef with a tall hat, a round belly and a big nose.

He is built from a handful of parts (belly, head, hat, two arms, two legs)
placed by a Pose.  Poses are written in "cook units": art pixels relative to
the sprite origin at the centre of his body, x forward (he faces right), y
down, soles on y = 24.  Changing a part here changes it in every sprite.
"""
import math

from common import palette as P
from common.canvas import Canvas

from .rig import Figure, rot_ellipse, rotate, shade4

WHITES = shade4(P.CHEF_WHITE)
SKIN = shade4(P.SKIN)
TROUSERS = P.TROUSERS
SHOES = P.SHOES
HAIR = P.SHOES[1]
HAIR_DARK = P.SHOES[0]
RED = P.NECKERCHIEF
RED_DARK = P.TOMATO[0]
SHADE = P.CHEF_WHITE[0]

# ---------------------------------------------------------------------------
# The hat.  Local coordinates: u across (forward positive), v up from the
# band's bottom edge.  Edit these to restyle the hat everywhere.
HAT = {
    "band": (-5.0, 5.0, 3.0),                 # u from, u to, height
    "puffs": [(-3.5, 4.4, 3.3), (3.5, 4.4, 3.3), (0.0, 5.6, 3.8),
              (-2.0, 3.4, 3.2), (2.0, 3.4, 3.2)],  # (u, v, radius)
    "pleats": [-2.6, 0.0, 2.6],               # crease lines on the band
}


class Pose:
    """Where every part of the cook is.  Attributes default to a relaxed stand."""

    def __init__(self, **kw):
        self.bx, self.by = 0.0, 7.5            # belly centre
        self.brx, self.bry = 9.5, 8.2          # belly radii
        self.bang = 0.0                        # belly rotation (deg)
        self.hx, self.hy = 1.5, -7.0           # head centre
        self.hr = 6.3
        self.rot = 0.0                         # whole-figure turn (deg), for spins and tumbles
        self.face = "side"                     # side / back / front
        self.expr = "normal"
        self.hat_ang = 0.0                     # hat tilt, + leans forward
        self.hat_sq = 1.0                      # hat height factor
        self.hat_dx, self.hat_dy = 0.0, 0.0    # hat knocked off the head
        self.hat = True
        self.near_arm = None                   # dict(h=(x, y), e=(x, y) or None, kind, s)
        self.far_arm = None
        self.near_leg = None                   # dict(f=(x, y), k=(x, y) or None, dir, ang, hip)
        self.far_leg = None
        self.arms_front = False                # both arms over the body (seen from behind)
        self.arms_under_head = False           # arms tucked under the chin (lying, curled up)
        self.fx_back = []                      # decorations behind him
        self.fx = []                           # decorations in front
        self.buttons = True
        self.clip_right = None                 # pressed flat against a wall at this x
        for k, v in kw.items():
            if not hasattr(self, k):
                raise AttributeError("Pose has no part " + k)
            setattr(self, k, v)
        if self.near_arm is None:
            self.near_arm = dict(h=(self.bx + 5.5, self.by + 1.0), e=None, kind="fist")
        if self.far_arm is None:
            self.far_arm = dict(h=(self.bx - 6.5, self.by + 1.0), e=None, kind="fist")
        if self.near_leg is None:
            self.near_leg = dict(f=(self.bx + 3.0, 24), k=None, dir=1)
        if self.far_leg is None:
            self.far_leg = dict(f=(self.bx - 3.5, 24), k=None, dir=1)

    def shoulder(self, near):
        a = math.radians(self.bang)
        sx, sy = (2.0, -6.2) if near else (-3.0, -6.8)
        return (self.bx + sx * math.cos(a) - sy * math.sin(a), self.by + sx * math.sin(a) + sy * math.cos(a))

    def hip(self, near):
        a = math.radians(self.bang)
        sx, sy = (2.6, 5.0) if near else (-3.2, 5.0)
        return (self.bx + sx * math.cos(a) - sy * math.sin(a), self.by + sx * math.sin(a) + sy * math.cos(a))


class Cook:
    """Draws poses at a given size: k art pixels per cook unit, origin (ox, oy)."""

    def __init__(self, w=50, h=50, ox=25, oy=25, k=1.0):
        self.w, self.h, self.ox, self.oy, self.k = w, h, ox, oy, k

    def X(self, x):
        return self.ox + x * self.k

    def Y(self, y):
        return self.oy + y * self.k

    def P(self, p):
        return (self.X(p[0]), self.Y(p[1]))

    # -- parts -----------------------------------------------------------
    def belly(self, c, p):
        k = self.k
        cx, cy = self.P((p.bx, p.by))
        rot_ellipse(c, cx, cy, p.brx * k, p.bry * k, p.bang, WHITES)
        if p.face == "back":
            # seam down the back of the jacket
            for t in range(-5, 7):
                x, y = rotate([(p.bx - 0.5, p.by + t)], p.bx, p.by, p.bang)[0]
                c.put(self.X(x), self.Y(y), P.CHEF_WHITE[1])
            return
        if p.buttons:
            for row in range(3):
                for col in (3.6, 6.6):
                    bx, by = rotate([(p.bx + col - row * 0.4, p.by - 3.5 + row * 3.4)], p.bx, p.by, p.bang)[0]
                    X, Y = self.X(bx), self.Y(by)
                    c.put(X, Y, SHADE)
                    if k >= 2:
                        c.ellipse(X, Y, 0.45 * k, 0.45 * k, SHADE)
        # the jacket's hem, a soft crease under the belly
        for t in range(-6, 7):
            x, y = rotate([(p.bx + t, p.by + p.bry - 1.6 + abs(t) * -0.18)], p.bx, p.by, p.bang)[0]
            if c.get(self.X(x), self.Y(y)) is not None:
                c.put(self.X(x), self.Y(y), P.CHEF_WHITE[1])

    def leg(self, c_trousers, c_shoe, p, leg, near):
        k = self.k
        hip = self.P(leg.get("hip") or p.hip(near))
        fx, fy = leg["f"]
        d = leg.get("dir", 1)
        ang = leg.get("ang", 0.0)
        ar = math.radians(p.rot)
        ankle = self.P((fx - 0.4 * d * math.cos(ar) + 3.2 * math.sin(ar), fy - 3.2 * math.cos(ar) - 0.4 * d * math.sin(ar)))
        if leg.get("k"):
            knee = self.P(leg["k"])
            c_trousers.capsule(hip[0], hip[1], knee[0], knee[1], 3.0 * k, None, TROUSERS)
            c_trousers.capsule(knee[0], knee[1], ankle[0], ankle[1], 2.7 * k, None, TROUSERS)
        else:
            c_trousers.capsule(hip[0], hip[1], ankle[0], ankle[1], 2.9 * k, None, TROUSERS)
        a = math.radians(p.rot + ang * d)
        sx, sy = self.P((fx + 1.3 * d * math.cos(a) + 2.6 * math.sin(a), fy - 2.6 * math.cos(a) + 1.3 * d * math.sin(a)))
        rot_ellipse(c_shoe, sx, sy, 3.7 * k, 2.2 * k, ang * d + p.rot, list(SHOES) + [P.WOOD[1]])

    def arm(self, c_sleeve, c_hand, p, arm, near):
        k = self.k
        s = self.P(arm.get("s") or p.shoulder(near))
        h = self.P(arm["h"])
        pts = [s] + ([self.P(arm["e"])] if arm.get("e") else []) + [h]
        for a, b in zip(pts, pts[1:]):
            c_sleeve.capsule(a[0], a[1], b[0], b[1], 2.5 * k, None, WHITES)
        kind = arm.get("kind", "fist")
        # the hand sits at the end of the sleeve, pushed a little outward
        ex, ey = pts[-2]
        dx, dy = h[0] - ex, h[1] - ey
        n = math.hypot(dx, dy) or 1.0
        ux, uy = dx / n, dy / n
        if kind == "open":
            cx, cy = h[0] + ux * 1.2 * k, h[1] + uy * 1.2 * k
            rot_ellipse(c_hand, cx, cy, 3.9 * k, 2.8 * k, math.degrees(math.atan2(uy, ux)), SKIN)
            # thumb
            tx, ty = cx - uy * 2.4 * k - ux * 0.8 * k, cy + ux * 2.4 * k - uy * 0.8 * k
            c_hand.ellipse(tx, ty, 1.2 * k, 1.2 * k, None, SKIN)
        elif kind == "none":
            pass
        else:
            c_hand.ellipse(h[0] + ux * 0.6 * k, h[1] + uy * 0.6 * k, 2.5 * k, 2.5 * k, None, SKIN)

    def hpt(self, p, dx, dy):
        """Screen position of an offset (already in art pixels) from the head
        centre, turned with the figure."""
        hx, hy = self.P((p.hx, p.hy))
        a = math.radians(p.rot)
        return (hx + dx * math.cos(a) - dy * math.sin(a), hy + dx * math.sin(a) + dy * math.cos(a))

    def neck(self, c, p):
        k = self.k
        # the neckerchief: a red band with a knot toward the front
        nx, ny = self.hpt(p, -0.6 * k, (p.hr - 0.6) * k)
        rot_ellipse(c, nx, ny, 5.0 * k, 2.0 * k, p.rot + p.bang * 0.3, [RED_DARK, RED, RED])
        if p.face != "back":
            kx, ky = self.hpt(p, 2.4 * k, (p.hr + 1.0) * k)
            a, b, d = (self.hpt(p, 0.8 * k, (p.hr + 0.6) * k), self.hpt(p, 4.2 * k, (p.hr + 0.6) * k),
                       self.hpt(p, 2.8 * k, (p.hr + 3.6) * k))
            c.poly([a, b, d], RED)
            c.put(kx + 0.4 * k, ky + 0.8 * k, RED_DARK)

    def head(self, c, p):
        k = self.k
        hx, hy = self.P((p.hx, p.hy))
        r = p.hr * k
        c.ellipse(hx, hy, r, r, None, SKIN)
        hair = [HAIR_DARK, HAIR, HAIR]
        if p.face == "back":
            # short hair at the nape and two ears
            cx, cy = self.hpt(p, 0, 1.5 * k)
            rot_ellipse(c, cx, cy, r * 0.95, r * 0.7, p.rot, hair)
            for side in (-1, 1):
                ex, ey = self.hpt(p, side * (r - 0.3 * k), 0.5 * k)
                c.ellipse(ex, ey, 1.3 * k, 1.8 * k, None, SKIN)
            return
        # hair at the back of the head, and the ear
        cx, cy = self.hpt(p, -r * 0.62, -0.5 * k)
        rot_ellipse(c, cx, cy, r * 0.45, r * 0.62, p.rot, hair)
        ex, ey = self.hpt(p, -r * 0.22, 1.0 * k)
        rot_ellipse(c, ex, ey, 1.4 * k, 1.9 * k, p.rot, [P.SKIN[0], P.SKIN[1], P.SKIN[1]])
        self.face(c, p, r)

    def face(self, c, p, r):
        k = self.k
        e = p.expr
        ex, ey = self.hpt(p, r * 0.38, -r * 0.12)
        ink = P.OUTLINE
        w = max(1, int(k))
        if e == "dead":
            for d in (-1, 0, 1):
                c.put(ex + d * k, ey + d * k, ink)
                c.put(ex + d * k, ey - d * k, ink)
        elif e in ("shock", "hurt"):
            # wide white eye, tiny pupil
            c.ellipse(ex, ey, 1.6 * k, 2.1 * k, P.WHITE)
            c.ellipse(ex + 0.5 * k, ey, 0.6 * k, 0.8 * k, ink)
        elif e == "closed":
            c.line(ex - 1.0 * k, ey + 0.5 * k, ex + 1.0 * k, ey + 0.5 * k, ink, width=w)
        else:
            c.ellipse(ex, ey + 0.2 * k, 0.8 * k, 1.4 * k, ink)
            c.put(ex - 0.3 * k, ey - 0.6 * k, P.WHITE)
        # brow
        if e in ("angry", "strain"):
            a, b = self.hpt(p, r * 0.38 - 1.8 * k, -r * 0.12 - 3.4 * k), self.hpt(p, r * 0.38 + 1.8 * k, -r * 0.12 - 1.7 * k)
        elif e in ("shock", "hurt"):
            a, b = self.hpt(p, r * 0.38 - 1.8 * k, -r * 0.12 - 3.0 * k), self.hpt(p, r * 0.38 + 1.6 * k, -r * 0.12 - 4.0 * k)
        else:
            a, b = self.hpt(p, r * 0.38 - 1.8 * k, -r * 0.12 - 2.6 * k), self.hpt(p, r * 0.38 + 1.6 * k, -r * 0.12 - 3.0 * k)
        if e != "dead":
            c.line(a[0], a[1], b[0], b[1], HAIR_DARK, width=w)
        # mustache under where the nose will sit
        mx, my = self.hpt(p, r * 0.62 - 0.8 * k, r * 0.45)
        rot_ellipse(c, mx, my, 2.6 * k, 1.3 * k, p.rot, [HAIR_DARK, HAIR, HAIR])
        # mouth
        if e in ("shock", "hurt", "strain", "grin", "dead"):
            ox, oy = self.hpt(p, r * 0.62 - 0.6 * k, r * 0.45 + 2.0 * k)
            c.ellipse(ox, oy, 1.7 * k, 1.3 * k, ink)
            if e == "grin":
                a, b = self.hpt(p, r * 0.62 - 2.0 * k, r * 0.45 + 1.5 * k), self.hpt(p, r * 0.62 + 0.8 * k, r * 0.45 + 1.5 * k)
                c.line(a[0], a[1], b[0], b[1], P.WHITE, width=w)
            else:
                tx, ty = self.hpt(p, r * 0.62 - 0.6 * k, r * 0.45 + 2.6 * k)
                c.put(tx, ty, P.TOMATO[1])

    def nose(self, c, p):
        if p.face == "back":
            return
        k = self.k
        r = p.hr * k
        nx, ny = self.hpt(p, r * 0.93, r * 0.12)
        c.ellipse(nx, ny, 2.9 * k, 2.5 * k, None, SKIN)

    def hat(self, c_puff, c_band, p):
        if not p.hat:
            return
        k = self.k
        bx, by = self.hpt(p, (p.hat_dx - 0.4) * k, (p.hat_dy - p.hr + 2.3) * k)
        sq = p.hat_sq
        ang = p.hat_ang + p.rot

        def L(u, v):
            return rotate([(bx + u * k, by - v * k * sq)], bx, by, ang)[0]

        for u, v, rad in HAT["puffs"]:
            cx, cy = L(u, v + HAT["band"][2] - 0.5)
            c_puff.ellipse(cx, cy, rad * k, rad * k * (0.6 + 0.4 * sq), None, WHITES)
        u0, u1, hh = HAT["band"]
        quad = [L(u0, 0), L(u1, 0), L(u1, hh), L(u0, hh)]
        c_band.poly(quad, None, WHITES, center=L(0.6 * (u0 + u1) - 2, hh * 1.2), radius=6 * k)
        for u in HAT["pleats"]:
            a, b = L(u, 0.6), L(u, hh - 0.6)
            c_band.line(a[0], a[1], b[0], b[1], P.CHEF_WHITE[1])

    # -- whole figure ---------------------------------------------------------
    def draw(self, p):
        f = Figure(self.w, self.h)
        for fx in p.fx_back:
            f.part(lambda c, fx=fx: fx(c, self), outline=getattr(fx, "outline", False))
        near_front = not p.arms_front

        def arm_part(near):
            arm = p.near_arm if near else p.far_arm
            sl, hd = f.layer(), f.layer()
            self.arm(sl, hd, p, arm, near)
            f.add(sl)
            f.add(hd)

        def leg_part(near):
            leg = p.near_leg if near else p.far_leg
            tr, sh = f.layer(), f.layer()
            self.leg(tr, sh, p, leg, near)
            f.add(tr)
            f.add(sh)

        if near_front:
            arm_part(False)
        leg_part(False)
        leg_part(True)
        f.part(lambda c: self.belly(c, p))
        if p.arms_under_head:
            arm_part(True)
        f.part(lambda c: self.neck(c, p))
        f.part(lambda c: self.head(c, p))
        f.part(lambda c: self.nose(c, p))
        puff, band = f.layer(), f.layer()
        self.hat(puff, band, p)
        f.add(puff)
        f.add(band)
        if p.arms_under_head:
            pass
        elif near_front:
            arm_part(True)
        else:
            arm_part(False)
            arm_part(True)
        if p.clip_right is not None:
            self.flatten(f.out, int(round(self.X(p.clip_right))))
        for fx in p.fx:
            f.part(lambda c, fx=fx: fx(c, self), outline=getattr(fx, "outline", False))
        return f.out

    @staticmethod
    def flatten(c, wall):
        """Cut the figure off at column wall, with an outline along the cut."""
        for y in range(c.h):
            hit = False
            for x in range(wall + 1, c.w):
                if c.get(x, y) is not None:
                    hit = True
                c.put(x, y, None)
            if hit or (c.get(wall, y) is not None and c.get(wall, y) != P.OUTLINE):
                c.put(wall, y, P.OUTLINE)


DEFAULT = Cook()


def draw(pose):
    return DEFAULT.draw(pose)

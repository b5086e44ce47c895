"""Vuder, the butcher monster: a hulking sausage-headed brute stitched
together like a monster from the films, with a bloody apron and a cleaver.

Drawn facing right in "brute units" (art pixels from the sprite origin,
soles on y = 24, like the cook) and mirrored at the end, because the game
shows him facing left unmirrored.
"""
import math

from common import palette as P
from common.canvas import Canvas

from .rig import Figure, rot_ellipse, rotate
from .registry import art

FLESH = [P.DRIED_RED[2], P.MEAT[0], P.MEAT[1], P.MEAT[1]]
FLESH_DARK = P.DRIED_RED[2]
APRON = [P.TILE[3], P.TILE[4], P.STEEL[3], P.STEEL[3]]
SHIRT = [P.TILE[1], P.TILE[2], P.TILE[2]]
TROUSERS = [P.STEEL[0], P.STEEL[1]]
BOOTS = [P.DARKNESS, P.STEEL[0], P.TILE[1]]
BLADE = [P.STEEL[1], P.STEEL[2], P.STEEL[3], P.STEEL[3]]
BLOOD = [P.DRIED_RED[0], P.DRIED_RED[1], P.DRIED_RED[2]]
HANDLE = [P.DRIED_RED[0], P.STEEL[0], P.STEEL[1]]
EYE = P.LAMP
STITCH = P.DRIED_RED[0]
BOLT = [P.STEEL[0], P.STEEL[2], P.STEEL[3]]

# Blood spatter on the apron, in apron-local units (x across, y down from the bib).
STAINS = [(3.0, 6.0, 3.2), (-4.5, 14.0, 2.4), (6.5, 19.0, 3.6), (-1.0, 25.0, 2.0), (2.5, 31.0, 2.8),
          (-6.0, 30.0, 1.6), (7.0, 9.5, 1.4)]


class VPose:
    def __init__(self, **kw):
        self.bx, self.by = 0.0, -26.0        # torso centre
        self.brx, self.bry = 20.0, 25.0
        self.bang = 12.0                     # hunch forward
        self.hx, self.hy = 18.0, -52.0       # head centre
        self.hang = 8.0                      # head tilt
        self.eyes = "open"                   # open / closed / glare
        self.jaw = 0.0                       # 0 shut .. 1 roaring
        self.near_arm = dict(h=(18.0, 0.0), e=(14.0, -16.0))
        self.far_arm = dict(h=(-14.0, 0.0), e=(-15.0, -16.0))
        self.near_leg = dict(f=(7.0, 24.0), k=(8.0, 10.0))
        self.far_leg = dict(f=(-8.0, 24.0), k=(-7.0, 10.0))
        self.cleaver = 60.0                  # blade angle: 0 points forward, 90 points down
        self.cleaver_hand = "near"
        self.fx = []
        self.fx_back = []
        for k, v in kw.items():
            if not hasattr(self, k):
                raise AttributeError("VPose has no part " + k)
            setattr(self, k, v)

    def local(self, x, y):
        """Torso-relative point -> brute units (turns with the hunch)."""
        return rotate([(self.bx + x, self.by + y)], self.bx, self.by, self.bang)[0]


class Brute:
    def __init__(self, w=100, h=100, ox=50, oy=75, k=1.0):
        self.w, self.h, self.ox, self.oy, self.k = w, h, ox, oy, k

    def X(self, x):
        return self.ox + x * self.k

    def Y(self, y):
        return self.oy + y * self.k

    def P(self, p):
        return (self.X(p[0]), self.Y(p[1]))

    def leg(self, c, boot, p, leg, near):
        k = self.k
        hip = self.P(p.local(6.0 if near else -6.0, 20.0))
        knee = self.P(leg["k"])
        fx, fy = leg["f"]
        ankle = self.P((fx - 1.0, fy - 6.0))
        c.capsule(hip[0], hip[1], knee[0], knee[1], 7.0 * k, None, TROUSERS)
        c.capsule(knee[0], knee[1], ankle[0], ankle[1], 6.0 * k, None, TROUSERS)
        bx, by = self.P((fx + 2.5, fy - 4.0))
        rot_ellipse(boot, bx, by, 8.5 * k, 4.6 * k, leg.get("ang", 0.0), BOOTS)
        boot.rect(bx - 8 * k, by + 2.4 * k, bx + 8 * k, by + 3.2 * k, P.DARKNESS)   # sole

    def torso(self, c, p):
        k = self.k
        cx, cy = self.P((p.bx, p.by))
        rot_ellipse(c, cx, cy, p.brx * k, p.bry * k, p.bang, SHIRT)
        # the hump of the shoulders
        sx, sy = self.P(p.local(-2.0, -19.0))
        rot_ellipse(c, sx, sy, 17.0 * k, 10.0 * k, p.bang, SHIRT)

    def apron(self, c, p):
        k = self.k
        pts = [p.local(x, y) for x, y in ((4.0, -18.0), (15.0, -18.0), (20.5, 2.0), (21.0, 30.0),
                                          (0.0, 33.0), (-6.0, 22.0), (-4.0, 0.0))]
        c.poly([self.P(q) for q in pts], None, APRON, center=self.P(p.local(-2, -12)), radius=34 * k)
        # neck strap
        a, b = self.P(p.local(6.0, -18.0)), self.P(p.local(2.0, -26.0))
        c.line(a[0], a[1], b[0], b[1], APRON[0], width=max(1, int(2 * k)))
        for x, y, r in STAINS:
            q = self.P(p.local(4.0 + x * 0.9, -12.0 + y))
            if c.get(q[0], q[1]) is not None:
                lay = Canvas(c.w, c.h)
                lay.ellipse(q[0], q[1], r * k, r * k * 0.8, None, BLOOD)
                # a drip running down from the bigger stains
                if r > 2.5:
                    lay.line(q[0], q[1], q[0], q[1] + r * 2.2 * k, BLOOD[1], width=max(1, int(k)))
                for i, px in enumerate(lay.px):
                    if px is not None and c.px[i] is not None:
                        c.px[i] = px
        # string of the apron at the waist
        a, b = self.P(p.local(-6.0, 2.0)), self.P(p.local(20.0, 2.0))
        c.line(a[0], a[1], b[0], b[1], APRON[0])

    def head(self, c, p):
        k = self.k
        hx, hy = self.P((p.hx, p.hy))

        def H(x, y):
            return rotate([(hx + x * k, hy + y * k)], hx, hy, p.hang)[0]

        # the sausage: a fat rounded loaf of a head
        rot_ellipse(c, hx, hy, 15.0 * k, 12.5 * k, p.hang, FLESH)
        # the tied-off end of the sausage on top
        tx, ty = H(-6.0, -11.0)
        c.ellipse(tx, ty, 2.4 * k, 2.0 * k, None, FLESH)
        c.line(tx - 1 * k, ty + 1.5 * k, tx + 1.5 * k, ty + 1.5 * k, STITCH)
        # stitches across the scalp
        pts = [H(x, -9.0 + 0.03 * (x + 4) ** 2 * 0.4) for x in range(-12, 9)]
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            c.line(x0, y0, x1, y1, STITCH)
        for j in range(-11, 9, 3):
            a, b = H(j, -10.8 + 0.012 * (j + 4) ** 2), H(j + 0.6, -7.2 + 0.012 * (j + 4) ** 2)
            c.line(a[0], a[1], b[0], b[1], STITCH)
        # brow ridge and eye
        ex, ey = H(6.5, -2.5)
        c.line(ex - 4.5 * k, ey - 3.5 * k, ex + 3.0 * k, ey - 1.2 * k, FLESH_DARK, width=max(1, int(2 * k)))
        if p.eyes == "closed":
            c.line(ex - 2 * k, ey + 0.5 * k, ex + 1.5 * k, ey + 0.5 * k, P.DRIED_RED[0], width=max(1, int(k)))
        else:
            c.ellipse(ex, ey, 2.6 * k, 2.0 * k, P.DARKNESS)
            c.ellipse(ex + 0.5 * k, ey + 0.2 * k, 1.6 * k, 1.2 * k, EYE)
            if p.eyes == "glare":
                c.put(ex + 0.5 * k, ey - 0.2 * k, P.WHITE)
        # mouth: an underbite full of teeth
        mx, my = H(8.0, 6.0)
        open_ = p.jaw * 4.0
        c.ellipse(mx, my + open_ * 0.5 * k, 6.0 * k, (1.8 + open_) * k, P.DARKNESS)
        if open_ > 0.5:
            c.ellipse(mx - 1 * k, my + (open_ * 0.7) * k, 3.5 * k, 1.4 * k, P.DRIED_RED[1])
        for j in range(-4, 6, 2):
            t = H(8.0 + j, 6.0 - 1.6)
            b = H(8.0 + j, 6.0 + 1.8 + open_)
            c.put(t[0], t[1], P.TILE[4])
            c.put(b[0], b[1], P.TILE[4])
            c.put(b[0], b[1] - 1, P.TILE[3])
        # ear
        ax, ay = H(-6.0, 0.0)
        rot_ellipse(c, ax, ay, 2.6 * k, 3.4 * k, p.hang - 20, [P.DRIED_RED[1], P.DRIED_RED[2], P.MEAT[0]])

    def snout(self, c, p):
        k = self.k
        hx, hy = self.P((p.hx, p.hy))
        sx, sy = rotate([(hx + 13.5 * k, hy + 1.5 * k)], hx, hy, p.hang)[0]
        rot_ellipse(c, sx, sy, 3.4 * k, 4.6 * k, p.hang, [P.MEAT[0], P.MEAT[1], P.MEAT[1]])
        for d in (-1.6, 1.6):
            n = rotate([(sx + 0.6 * k, sy + d * k)], sx, sy, p.hang)[0]
            c.ellipse(n[0], n[1], 0.6 * k, 0.9 * k, P.DRIED_RED[0])

    def bolts(self, c, p):
        k = self.k
        for side in (-1,):
            x, y = self.P((p.hx - 9.0, p.hy + 9.0))
            c.rect(x - 1.5 * k, y - 1.5 * k, x + 1.5 * k, y + 1.5 * k, BOLT[1])
            c.rect(x - 3.5 * k, y - 0.8 * k, x - 1.5 * k, y + 0.8 * k, BOLT[2])

    def arm(self, c_sleeve, c_arm, c_fist, p, arm, near):
        k = self.k
        s = self.P(p.local(9.0 if near else -11.0, -18.0))
        e = self.P(arm["e"])
        h = self.P(arm["h"])
        c_sleeve.ellipse(s[0], s[1], 7.5 * k, 7.5 * k, None, SHIRT)
        c_sleeve.capsule(s[0], s[1], (s[0] + e[0]) / 2, (s[1] + e[1]) / 2, 6.5 * k, None, SHIRT)
        c_arm.capsule((s[0] + e[0]) / 2, (s[1] + e[1]) / 2, e[0], e[1], 5.8 * k, None, FLESH)
        c_arm.capsule(e[0], e[1], h[0], h[1], 6.2 * k, None, FLESH)
        c_fist.ellipse(h[0], h[1], 5.8 * k, 5.4 * k, None, FLESH)
        # knuckles
        dx, dy = h[0] - e[0], h[1] - e[1]
        n = math.hypot(dx, dy) or 1.0
        for j in (-2, 0, 2):
            q = (h[0] + dx / n * 3.8 * k - dy / n * j * k, h[1] + dy / n * 3.8 * k + dx / n * j * k)
            c_fist.put(q[0], q[1], FLESH_DARK)

    def cleaver(self, c, p, arm):
        k = self.k
        hx, hy = self.P(arm["h"])
        a = math.radians(p.cleaver)
        ux, uy = math.cos(a), math.sin(a)       # along the handle, toward the blade
        vx, vy = -uy, ux                         # across: the sharp edge side
        # handle through the fist
        h0 = (hx - ux * 5 * k, hy - uy * 5 * k)
        h1 = (hx + ux * 6 * k, hy + uy * 6 * k)
        c.line(h0[0], h0[1], h1[0], h1[1], HANDLE[0], width=max(1, int(3 * k)))
        # the blade: a heavy rectangle beyond the handle
        L0, L1, W = 5.5, 22.0, 10.0
        quad = [(hx + ux * L0 * k - vx * 2 * k, hy + uy * L0 * k - vy * 2 * k),
                (hx + ux * L1 * k - vx * 2 * k, hy + uy * L1 * k - vy * 2 * k),
                (hx + ux * L1 * k + vx * W * k, hy + uy * L1 * k + vy * W * k),
                (hx + ux * L0 * k + vx * W * k, hy + uy * L0 * k + vy * W * k)]
        c.poly(quad, None, BLADE, center=(hx + ux * 10 * k, hy + uy * 10 * k - 6 * k), radius=16 * k)
        # bright sharp edge, with old blood on it
        e0 = (hx + ux * L0 * k + vx * (W - 0.5) * k, hy + uy * L0 * k + vy * (W - 0.5) * k)
        e1 = (hx + ux * L1 * k + vx * (W - 0.5) * k, hy + uy * L1 * k + vy * (W - 0.5) * k)
        c.line(e0[0], e0[1], e1[0], e1[1], P.WHITE)
        for t, r in ((0.3, 1.6), (0.55, 2.2), (0.8, 1.3)):
            q = (e0[0] + (e1[0] - e0[0]) * t - vx * r * 0.6 * k, e0[1] + (e1[1] - e0[1]) * t - vy * r * 0.6 * k)
            c.ellipse(q[0], q[1], r * k, r * k, BLOOD[1])
        # a hole in the blade for hanging it up
        q = (hx + ux * (L1 - 3.5) * k + vx * 1.5 * k, hy + uy * (L1 - 3.5) * k + vy * 1.5 * k)
        c.ellipse(q[0], q[1], 1.0 * k, 1.0 * k, None)

    def draw(self, p, mirror=True):
        f = Figure(self.w, self.h)
        for fx in p.fx_back:
            f.part(lambda c, fx=fx: fx(c, self), outline=getattr(fx, "outline", False))

        def arm(near):
            a = p.near_arm if near else p.far_arm
            sl, ar, fi = f.layer(), f.layer(), f.layer()
            self.arm(sl, ar, fi, p, a, near)
            f.add(sl)
            f.add(ar)
            if (p.cleaver_hand == "near") == near:
                cl = f.layer()
                self.cleaver(cl, p, a)
                f.add(cl)
            f.add(fi)

        def leg(near):
            lg = p.near_leg if near else p.far_leg
            tr, bt = f.layer(), f.layer()
            self.leg(tr, bt, p, lg, near)
            f.add(tr)
            f.add(bt)

        arm(False)
        leg(False)
        leg(True)
        f.part(lambda c: self.torso(c, p))
        f.part(lambda c: self.apron(c, p))
        f.part(lambda c: self.bolts(c, p))
        f.part(lambda c: self.head(c, p))
        f.part(lambda c: self.snout(c, p))
        arm(True)
        for fx in p.fx:
            f.part(lambda c, fx=fx: fx(c, self), outline=getattr(fx, "outline", False))
        return f.out.flipped() if mirror else f.out


BRUTE = Brute()
TAU = 2 * math.pi


def cyc(i, n, ph=0.0):
    return math.sin(TAU * (i / n + ph))


def lerp(a, b, t):
    return a + (b - a) * t


def stand(b=0.0):
    """Standing, breathing (b in -1..1)."""
    return VPose(by=-26.0 + 0.6 * b, hy=-52.0 + 1.0 * b, bry=23.0 - 0.4 * b,
                 near_arm=dict(h=(21.0, 0.0 + b), e=(16.0, -17.0 + 0.5 * b)),
                 far_arm=dict(h=(-15.0, 1.0 + b), e=(-16.0, -17.0 + 0.5 * b)),
                 cleaver=22.0)


# Planted feet: at 0.25 frames a step a frame lasts four steps, so a boot
# on the floor slides back by the pixels the rules move him in four steps
# (in art pixels: 10 walking at 5 a step, 16 chasing at 8). Each leg makes
# two strides in the eight frames: two frames down, two frames swinging.
WALK_STEP, CHASE_STEP = 10.0, 16.0


def planted_stride(i, step, lift, bob):
    """Legs, the swing (-1..1, near leg forward at 1) and the body's bob for
    frame i of a planted stride."""
    def foot(phase):
        phase %= 1.0
        if phase < 0.5:
            return step * (1 - 4 * phase), 0.0
        u = (phase - 0.5) * 2
        return step * (-1 + 2 * u), lift * math.sin(math.pi * u)
    phase = (i % 4) / 4.0
    (nx, nl), (fx, fl) = foot(phase), foot(phase + 0.5)
    nf, ff = (2.0 + nx, 24.0 - nl), (-2.0 + fx, 24.0 - fl)
    swing = nx / step
    return (dict(f=nf, k=(nf[0] + 5.0, 8.0 - nl * 0.6), ang=-8 * swing),
            dict(f=ff, k=(ff[0] + 5.0, 8.0 - fl * 0.6), ang=8 * swing), swing,
            bob * (math.cos(TAU * 2 * phase) - 0.5))


@art("spr_frankwurst_idle")
def idle(i):
    b = cyc(i, 6)
    p = stand(b)
    p.eyes = "glare"
    p.jaw = 0.25 + 0.25 * b
    return BRUTE.draw(p)


@art("spr_frankwurst_walk")
def walk(i):
    nl, fl, s, bob = planted_stride(i, WALK_STEP, 5.0, 2.0)
    p = VPose(by=-26.0 + bob, hy=-52.0 + bob, near_leg=nl, far_leg=fl,
              near_arm=dict(h=(17.0 - 6 * s, 1.0 + bob), e=(14.0 - 3 * s, -17.0 + bob)),
              far_arm=dict(h=(-12.0 + 6 * s, 1.0 + bob), e=(-14.0 + 3 * s, -17.0 + bob)),
              cleaver=25.0 - 10 * s, eyes="glare")
    return BRUTE.draw(p)


@art("spr_frankwurst_chase")
def chase(i):
    nl, fl, s, bob = planted_stride(i, CHASE_STEP, 8.0, 3.0)
    p = VPose(bx=3.0, by=-24.0 + bob, bang=24.0, hx=23.0, hy=-46.0 + bob, hang=14.0, jaw=0.8,
              near_leg=nl, far_leg=fl, eyes="glare",
              near_arm=dict(h=(-6.0 - 8 * s, -40.0 + 4 * s + bob), e=(4.0 - 4 * s, -28.0 + bob)),  # cleaver up behind
              far_arm=dict(h=(8.0 + 12 * s, -4.0 + bob), e=(-1.0 + 8 * s, -14.0 + bob)),
              cleaver=170.0 + 12 * s)
    return BRUTE.draw(p)


@art("spr_frankwurst_attack")
def attack(i):
    # 0-1 wind-up overhead, 2-3 the chop (the hit), 4-5 heaving it back up
    arms = [dict(h=(0.0, -60.0), e=(6.0, -46.0)),
            dict(h=(-4.0, -61.0), e=(4.0, -48.0)),
            dict(h=(25.0, -32.0), e=(19.0, -36.0)),
            dict(h=(34.0, 0.0), e=(24.0, -16.0)),
            dict(h=(28.0, 2.0), e=(19.0, -14.0)),
            dict(h=(21.0, 0.0), e=(16.0, -17.0))]
    angs = [165.0, 178.0, -40.0, 60.0, 45.0, 25.0]
    lean = [0.0, -4.0, 22.0, 28.0, 20.0, 12.0][i]
    p = VPose(bang=lean, bx=lean * 0.1, hx=17.0 + lean * 0.3, hy=-52.0 + lean * 0.25, hang=lean * 0.5,
              jaw=[0.5, 0.7, 1.0, 1.0, 0.6, 0.3][i], eyes="glare",
              near_arm=arms[i], cleaver=angs[i],
              far_arm=dict(h=(-10.0 + lean * 0.6, -2.0), e=(-14.0 + lean * 0.3, -18.0)),
              near_leg=dict(f=(12.0, 24.0), k=(14.0, 9.0)), far_leg=dict(f=(-10.0, 24.0), k=(-8.0, 10.0)))
    if i in (2, 3):
        p.fx = [swoosh_fx(10.0, -26.0, 27.0, -75.0, 70.0 if i == 2 else 95.0, i == 3)]
    return BRUTE.draw(p)


def swoosh_fx(cx, cy, r, a0, a1, fade):
    cols = [P.STEEL[3], P.STEEL[2], P.TILE[3]]

    def f(c, br):
        steps = 60
        for j in range(steps + 1):
            t = j / steps
            a = math.radians(a0 + (a1 - a0) * t)
            w = (3.5 if not fade else 2.0) * math.sin(math.pi * t) + 0.5
            for m in range(int(w * 2) + 1):
                rr = r - m * 0.5
                col = cols[0] if m < 2 else (cols[1] if m < w * 1.2 else cols[2])
                c.put(br.X(cx + rr * math.cos(a)), br.Y(cy + rr * math.sin(a)), col)
    return f


def slump(t):
    """Asleep on his feet (t = 1) to standing (t = 0)."""
    return VPose(by=-26.0 + 4.0 * t, bang=12.0 + 22.0 * t, hx=17.0 + 3.0 * t, hy=-52.0 + 12.0 * t, hang=8.0 + 30.0 * t,
                 eyes="closed" if t > 0.5 else "glare",
                 near_arm=dict(h=(lerp(21.0, 17.0, t), lerp(0.0, 8.0, t)), e=(lerp(16.0, 15.0, t), lerp(-17.0, -10.0, t))),
                 far_arm=dict(h=(lerp(-15.0, -8.0, t), lerp(1.0, 8.0, t)), e=(lerp(-16.0, -12.0, t), lerp(-17.0, -10.0, t))),
                 near_leg=dict(f=(7.0, 24.0), k=(9.0 + 2 * t, 10.0 + 2 * t)),
                 far_leg=dict(f=(-8.0, 24.0), k=(-6.0 + 2 * t, 10.0 + 2 * t)),
                 cleaver=lerp(22.0, 35.0, t))


def zzz(phase):
    def f(c, br):
        for j in range(3):
            t = (phase + j / 3.0) % 1.0
            x, y = br.X(22 + 10 * t), br.Y(-48 - 16 * t)
            s = 1 + int(2 * t)
            col = P.TILE[4] if t < 0.7 else P.TILE[3]
            c.line(x - s, y - s, x + s, y - s, col)
            c.line(x + s, y - s, x - s, y + s, col)
            c.line(x - s, y + s, x + s, y + s, col)
    return f


@art("spr_frankwurst_deactivated")
def deactivated(i):
    b = cyc(i, 4)
    p = slump(1.0)
    p.by += 0.6 * b
    p.hy += 0.8 * b
    p.fx = [zzz(i / 4.0)]
    return BRUTE.draw(p)


@art("spr_frankwurst_activate")
def activate(i):
    # the eyes snap open, he straightens and roars
    t = [1.0, 1.0, 0.8, 0.5, 0.2, 0.0, 0.0, 0.0][i]
    p = slump(t)
    if i >= 1:
        p.eyes = "glare"
    if i >= 4:
        p.jaw = [0.6, 1.0, 1.0, 0.8][i - 4]
        p.hang = -6.0
        p.hy -= 2.0
        p.near_arm = dict(h=(38.0, -46.0), e=(28.0, -30.0))
        p.far_arm = dict(h=(-26.0, -36.0), e=(-20.0, -24.0))
        p.cleaver = -100.0
        if i in (5, 6):
            p.fx = [roar(i)]
    return BRUTE.draw(p)


def roar(i):
    def f(c, br):
        for j in range(5):
            a = math.radians(-40 + j * 20)
            r0 = 20 + (i - 5) * 4
            c.line(br.X(34 + r0 * 0.3 * math.cos(a)), br.Y(-38 + r0 * 0.3 * math.sin(a)),
                   br.X(34 + r0 * 0.6 * math.cos(a)), br.Y(-38 + r0 * 0.6 * math.sin(a)), P.LAMP)
    return f


@art("spr_frankwurst_hitmask")
def hitmask(i):
    c = Canvas(100, 100)
    c.rect(0, 30, 52, 99, P.rgb("#8a2a24", 110))
    return c


@art("spr_frankeye")
def frankeye(i):
    # looks along angle 0 (to the right); the game turns it toward the cook
    c = Canvas(16, 16)
    lay = Canvas(16, 16)
    lay.ellipse(7.5, 7.5, 6.5, 5.6, None, [P.TILE[3], P.TILE[4], P.STEEL[3], P.STEEL[3]])
    for (x0, y0, x1, y1) in ((2, 5, 5, 6), (2, 10, 5, 9), (3, 7, 5, 8), (9, 3, 10, 5), (9, 12, 10, 10)):
        lay.line(x0, y0, x1, y1, P.DRIED_RED[2])
    lay.ellipse(10.5, 7.5, 3.0, 3.0, None, [P.DRIED_RED[1], P.LAMP, P.LAMP])
    lay.ellipse(11.0, 7.5, 1.3, 1.6, P.DARKNESS)
    lay.put(9, 6, P.WHITE)
    c.blit(lay.outlined(P.OUTLINE))
    # heavy lid shading on top
    for x in range(2, 14):
        for y in range(2, 5):
            if c.get(x, y) not in (None, P.OUTLINE) and c.get(x, y - 1) in (None, P.OUTLINE):
                c.put(x, y, P.TILE[2])
    return c

"""The cook's animations: one function per sprite, frame index -> picture.

Cook units (see cook.py): origin at the body's centre, soles on y = 24,
he faces right.  Standing, the belly sits at BY and the head at HY; the
crouching poses keep below y = 9, the top of the crouching mask.
"""
import math

from common.canvas import Canvas

from . import fx
from .cook import Pose, draw
from .registry import art

BY, HY = 7.5, -7.0   # belly and head height when standing
TAU = 2 * math.pi


def A(h, e=None, kind="fist", s=None):
    return dict(h=h, e=e, kind=kind, s=s)


def L(f, k=None, dir=1, ang=0.0, hip=None):
    return dict(f=f, k=k, dir=dir, ang=ang, hip=hip)


def cyc(i, n, phase=0.0):
    return math.sin(TAU * (i / n + phase))


def lerp(a, b, t):
    return a + (b - a) * t


def spun(p, ang, cx=0.0, cy=8.0, dx=0.0, dy=0.0):
    """Turn a whole pose about (cx, cy), then move it by (dx, dy)."""
    a = math.radians(ang)
    ca, sa = math.cos(a), math.sin(a)

    def r(pt):
        if pt is None:
            return None
        x, y = pt[0] - cx, pt[1] - cy
        return (cx + dx + x * ca - y * sa, cy + dy + x * sa + y * ca)

    for limb, near in ((p.near_arm, True), (p.far_arm, False)):
        if limb.get("s") is None:
            limb["s"] = p.shoulder(near)
        limb["s"], limb["e"], limb["h"] = r(limb["s"]), r(limb.get("e")), r(limb["h"])
    for limb, near in ((p.near_leg, True), (p.far_leg, False)):
        if limb.get("hip") is None:
            limb["hip"] = p.hip(near)
        limb["hip"], limb["k"], limb["f"] = r(limb["hip"]), r(limb.get("k")), r(limb["f"])
    p.bx, p.by = r((p.bx, p.by))
    p.hx, p.hy = r((p.hx, p.hy))
    p.bang += ang
    p.rot += ang
    return p


# ---------------------------------------------------------------------------
# Standing and walking

def idle_pose(i, n=8):
    b = cyc(i, n)
    return Pose(by=BY + 0.4 * b, bry=8.2 - 0.3 * b, brx=9.5 + 0.2 * b, hy=HY + 0.7 * b,
                near_arm=A((6.0, 9.5 + 0.6 * b), (5.5, 4.0)),
                far_arm=A((-7.0, 9.0 + 0.6 * b), (-6.5, 3.5)))


@art("spr_player_idle")
def idle(i):
    return draw(idle_pose(i))


def walk_legs(i, n=8, stride=5.0, lift=2.5):
    t = i / n * TAU
    s, c = math.sin(t), math.cos(t)
    return (L((1.0 + stride * s, 24 - max(0.0, -c) * lift), ang=-10 * s),
            L((-1.0 - stride * s, 24 - max(0.0, c) * lift), ang=10 * s))


# The walk's feet stay planted at the pace the rules move him: at his top
# walking speed (4 px a step, 0.275 frames a step) a frame lasts 3.6 steps,
# 14.5 screen pixels, so a foot on the floor slides back STANCE_STEP art
# pixels a frame. Each leg makes two strides in the eight frames (a stride
# of eight frames would need legs twice his height): two frames down and
# sliding back, two frames up and swinging forward.
STANCE_STEP = 7.25


def planted_foot(phase):
    """Where a walking foot is at a phase of its stride (0 = heel strike, in
    front): x from the body's line and how high it is lifted."""
    phase %= 1.0
    if phase < 0.5:
        return STANCE_STEP * (1 - 4 * phase), 0.0
    u = (phase - 0.5) * 2
    return STANCE_STEP * (-1 + 2 * u), 3.0 * math.sin(math.pi * u)


@art("spr_player_move")
def move(i):
    phase = (i % 4) / 4.0
    nx, nlift = planted_foot(phase)
    fx, flift = planted_foot(phase + 0.5)
    # Lowest as a foot passes under him, highest as it strikes; the arms
    # swing against the legs.
    bob = 1.2 * math.cos(TAU * 2 * phase) - 0.4
    swing = nx / STANCE_STEP
    nl = L((1.0 + nx, 24 - nlift), ang=-12 * swing)
    fl = L((-1.0 + fx, 24 - flift), ang=12 * swing)
    return draw(Pose(by=BY + bob, hy=HY - 0.5 + bob * 1.2, bx=0.5 + 0.3 * swing, near_leg=nl,
                     far_leg=fl,
                     near_arm=A((2.0 - 6.0 * swing, 9.5 + bob), (3.0 - 3.0 * swing, 4.0 + bob)),
                     far_arm=A((-2.0 + 6.0 * swing, 8.5 + bob), (-3.0 + 3.0 * swing, 3.5 + bob)),
                     hat_ang=-3 * swing))


# ---------------------------------------------------------------------------
# Jumping, falling, landing, hurt

def air_legs(t=1.0):
    """Legs tucked under him in the air (t = how much)."""
    return (L((lerp(3, 5, t), lerp(24, 20, t)), k=(lerp(3, 7, t), lerp(17, 14, t)), ang=-15 * t),
            L((lerp(-3, -3.5, t), lerp(24, 21.5, t)), k=(lerp(-3, -0.5, t), lerp(17, 16, t)), ang=10 * t))


@art("spr_player_jump")
def jump(i):
    if i == 0:   # gathering
        return draw(Pose(by=BY + 3.0, bry=7.4, brx=10.2, hy=HY + 3.0, hat_sq=0.85,
                         near_leg=L((4, 24), k=(6.5, 18)), far_leg=L((-4, 24), k=(-2.0, 18)),
                         near_arm=A((3.0, 13), (4.5, 7)), far_arm=A((-9, 11), (-7.5, 6)),
                         fx=[fx.dust([(-7, 22.5, 2.2), (8, 22.5, 2.0)])]))
    if i == 1:   # push off, stretched
        return draw(Pose(by=BY - 1.0, bry=8.6, brx=9.0, hy=HY - 1.2, hat_sq=1.0, hat_ang=-6,
                         near_leg=L((2.5, 24), ang=30), far_leg=L((-2.0, 23), ang=25),
                         near_arm=A((11.0, -14), (9.0, -5)), far_arm=A((-8.0, -15), (-6.5, -6))))
    t = (i - 2) / 2.0
    nl, fl = air_legs(0.6 + 0.4 * t)
    return draw(Pose(by=BY - 1.0, hy=HY - 0.8, hat_ang=-4 + 4 * t,
                     near_leg=nl, far_leg=fl,
                     near_arm=A((9.0, -9 + 2 * t), (7.0, -3)), far_arm=A((-8.0, -10 + 2 * t), (-6.5, -4))))


@art("spr_player_fall")
def fall(i):
    w = cyc(i, 3)
    nl, fl = air_legs(0.25)
    nl["f"] = (4.5 + w, 23.5)
    fl["f"] = (-3.5 - w, 23.0)
    return draw(Pose(by=BY - 0.5, hy=HY, expr="shock", hat_ang=3 * w, hat_dy=-0.3,
                     near_leg=nl, far_leg=fl,
                     near_arm=A((10.5, -6 + 2.5 * w), (7.5, -2)), far_arm=A((-10.0, -7 - 2.5 * w), (-7.0, -2.5)),
                     fx_back=[fx.speedlines([(-24 + 3 * w, 0)], -7, 0.1)] if False else []))


def squash_pose(t):
    """Landing squash: t = 1 deepest, 0 standing."""
    return Pose(by=BY + 4.5 * t, bry=8.2 - 1.6 * t, brx=9.5 + 1.6 * t, hy=HY + 5.0 * t,
                hat_sq=1.0 - 0.2 * t,
                near_leg=L((3 + 2.5 * t, 24), k=(4 + 4 * t, 18 + 1.5 * t)),
                far_leg=L((-3.5 - 2.5 * t, 24), k=(-3.5 - 3 * t, 18 + 1.5 * t)),
                near_arm=A((6.0 + 4 * t, 9.5 + 1 * t), (5.5 + 3 * t, 4.0 + 3 * t)),
                far_arm=A((-7.0 - 4 * t, 9.0 + 1 * t), (-6.5 - 3 * t, 3.5 + 3 * t)))


@art("spr_player_land")
def land(i):
    t = [1.0, 0.9, 0.75, 0.4, 0.12][i]
    p = squash_pose(t)
    if i < 3:
        p.fx = [fx.dust([(-9 - i * 1.5, 23, 2.3 - 0.5 * i), (10 + i * 1.5, 23, 2.1 - 0.5 * i)])]
    return draw(p)


@art("spr_player_hurt")
def hurt(i):
    w = cyc(i, 4)
    p = Pose(bx=-1.0, by=BY - 0.5, bang=-12, hx=-2.5, hy=HY + 0.5, expr="hurt",
             hat_dx=-1.5, hat_dy=-1.8 - 0.5 * abs(w), hat_ang=-25 + 8 * w,
             near_arm=A((11.0, -5 + 3 * w), (6.5, -1)), far_arm=A((7.0, -10 - 3 * w), (3.0, -5)),
             near_leg=L((8.0, 20.5 - w), k=(5.5, 15.5), ang=-30), far_leg=L((-1.0, 23.5), k=(0, 17), ang=-10),
             fx=[fx.sweat([(-9, -14 - w), (6.5, -15 + w)])])
    return draw(p)


# ---------------------------------------------------------------------------
# Crouching and crawling: he drops onto his belly, hat folded back.

def prone_pose(reach=0.0, kick=0.0, bob=0.0):
    """Lying on his belly, chin up.  reach moves the hands forward in turn,
    kick swings the feet up behind him."""
    return Pose(bx=-2.5, by=18.0 + bob, brx=10.0, bry=5.8, bang=0,
                hx=9.5, hy=15.3 + bob * 0.5, hat_ang=-80, hat_sq=0.8, hat_dx=-0.8, hat_dy=0.8,
                buttons=False, arms_under_head=True,
                near_arm=A((17.5 + 3.0 * reach, 20.5 - 1.5 * max(0.0, reach)), (11.5, 22.0), s=(3.0, 19.0 + bob)),
                far_arm=A((16.5 - 3.0 * reach, 19.5 - 1.5 * max(0.0, -reach)), (10.5, 21.0), s=(1.0, 18.0 + bob)),
                near_leg=L((-15.5, 16.5 - 2 * kick), k=(-12.5, 21.5), dir=-1, ang=60, hip=(-8.0, 19.0 + bob)),
                far_leg=L((-14.5, 18.0 + 2 * kick), k=(-13.0, 22.0), dir=-1, ang=60, hip=(-7.5, 18.0 + bob)))


@art("spr_player_crouchidle")
def crouchidle(i):
    return draw(prone_pose(kick=cyc(i, 6), bob=0.3 * cyc(i, 6, 0.25)))


@art("spr_player_crouchwalk")
def crouchwalk(i):
    s = cyc(i, 8)
    p = prone_pose(reach=s, kick=cyc(i, 8, 0.25), bob=0.5 * abs(s))
    return draw(p)


def crouch_blend(t):
    """t = 0 standing, 1 flat on the belly (the in-between is a dive)."""
    if t <= 0.0:
        return idle_pose(0)
    if t >= 1.0:
        return prone_pose()
    # a low squat leaning forward
    return Pose(bx=1.0, by=BY + 6.5, brx=9.8, bry=7.6, bang=18, hx=7.5, hy=HY + 12.0,
                hat_ang=-40, hat_sq=0.9,
                near_arm=A((11, 21.5), (8, 17)), far_arm=A((9.5, 21), (6, 16)),
                near_leg=L((1.5, 24), k=(-0.5, 18.5)), far_leg=L((-7.0, 24), k=(-8.5, 18.5)))


@art("spr_player_crouchstart")
def crouchstart(i):
    return draw(crouch_blend([0.5, 0.5, 1.0][i]) if i < 2 else prone_pose(reach=0.5))


@art("spr_player_crouchend")
def crouchend(i):
    if i == 0:
        return draw(crouch_blend(0.5))
    return draw(squash_pose([0.0, 0.6, 0.2][i]))


@art("spr_player_crouchland")
def crouchland(i):
    p = prone_pose(bob=[1.2, 0.6, 0.0][i])
    p.bry = 5.8 - [0.8, 0.4, 0.0][i]
    if i < 2:
        p.fx = [fx.dust([(-12, 23, 2.0 - i * 0.6), (14, 23, 1.8 - i * 0.6)])]
    return draw(p)


def ball_pose(open_=0.0):
    """Tucked into a ball (crouch jump): knees to the chest, hat pulled down."""
    return Pose(bx=-0.5, by=16.0, brx=8.4, bry=7.2, hx=4.5, hy=11.0, hr=6.0,
                hat_ang=-55 - 10 * open_, hat_sq=0.8, buttons=False, arms_under_head=True,
                near_arm=A((9.5 + 3 * open_, 19.5 - 3 * open_), (5.0, 20.5), s=(-1.0, 15.0)),
                far_arm=A((-6.5 - 3 * open_, 19.5 - 2 * open_), (-5.0, 15.5)),
                near_leg=L((7.0, 23.0), k=(6.0, 16.5), ang=-10), far_leg=L((2.5, 23.5), k=(-1.0, 18.5)))


@art("spr_player_crouchjump")
def crouchjump(i):
    return draw(spun(ball_pose(0.0), [-10, -20, -30][i], 0, 16))


@art("spr_player_crouchfall")
def crouchfall(i):
    p = ball_pose(0.6 + 0.3 * cyc(i, 3))
    p.expr = "shock"
    return draw(p)


# ---------------------------------------------------------------------------
# Body slam

def dive_pose(stretch=1.0, wob=0.0):
    """Feet first, arms straight up: the slam's fall."""
    return Pose(by=BY + 1.0, brx=8.8, bry=8.6, hy=HY + 0.5, expr="angry",
                hat_sq=0.78, hat_ang=wob * 6,
                near_arm=A((12.5 + wob, -16.0 * stretch), (9.5, -5.5)),
                far_arm=A((-10.0 + wob, -17.0 * stretch), (-7.0, -6.0)),
                near_leg=L((2.0, 24), ang=40), far_leg=L((-2.0, 24), ang=35))


@art("spr_player_bodyslamstart")
def bodyslamstart(i):
    if i <= 2:
        # a quick forward tuck as he stalls in the air
        p = spun(ball_pose(0.2), [-20, -80, -160][i], 0, 12)
        p.expr = "angry"
        return draw(p)
    if i == 3:
        p = spun(dive_pose(0.8), -210 + 180, 0, 8)
        return draw(p)
    p = dive_pose(1.0, wob=[0.0, 0.6][i - 4])
    p.fx_back = [fx.vlines([(-12, 0), (12, 3), (-15, 6), (15, 0)], -22 + 2 * (i - 4), 9)]
    return draw(p)


@art("spr_player_bodyslamfall")
def bodyslamfall(i):
    w = [-0.6, 0.0, 0.6][i]
    p = dive_pose(1.0, wob=w)
    p.fx_back = [fx.vlines([(-12, 0 + 3 * i), (12, 3 - 2 * i), (-15, 6 - i), (15, -1 + 2 * i), (-9, 1 + i)], -21, 9)]
    return draw(p)


@art("spr_player_bodyslamland")
def bodyslamland(i):
    if i == 0:
        p = Pose(by=BY + 6.0, brx=11.6, bry=6.4, hy=HY + 8.0, hat_sq=0.6, expr="angry",
                 near_arm=A((14.0, -6), (10, 0)), far_arm=A((-12.5, -7), (-9, -1)),
                 near_leg=L((7.5, 24), k=(7.5, 19.5)), far_leg=L((-7.5, 24), k=(-7.5, 19.5)),
                 fx=[fx.dust([(-12, 22, 2.8), (13, 22, 2.8), (-16, 21, 1.6), (17, 21, 1.6)])])
        return draw(p)
    if i in (1, 2):
        p = squash_pose(0.95 - 0.15 * (i - 1))
        p.expr = "angry"
        p.near_arm = A((9.0, 4.0), (8.0, 1.0))
        p.far_arm = A((-10.0, 3.5), (-8.5, 0.5))
        p.fx = [fx.dust([(-14 - 2 * i, 22, 2.6 - 0.6 * i), (15 + 2 * i, 22, 2.6 - 0.6 * i)])]
        return draw(p)
    if i == 3:   # springing back up: the moment a held jump bounces him
        p = Pose(by=BY - 0.5, bry=8.6, brx=9.0, hy=HY - 0.8, hat_sq=1.0, expr="grin",
                 near_arm=A((9.5, -5), (7.0, -1)), far_arm=A((-9.5, -5.5), (-7.0, -1.5)),
                 near_leg=L((3, 24), ang=0), far_leg=L((-3.5, 24), ang=0))
        return draw(p)
    return draw(squash_pose([0.3, 0.08][i - 4]))


@art("spr_player_bodyslambounce")
def bodyslambounce(i):
    # a full forward somersault, repeated until he lands
    p = ball_pose(0.1)
    p.expr = "grin"
    return draw(spun(p, 45 * i, 1, 14, dy=-6))


# ---------------------------------------------------------------------------
# Slaps.  Slap 1 swings the near hand low and flat; slap 2 brings the far hand
# over the top.  Frames 2 and 3 are the hit.

def slap_upper(hand, i, base_by=BY, base_hy=HY):
    """Body, head and arms of a slap; legs are added by the caller."""
    if hand == 1:
        near = [A((-9.5, 3.0), (-4.0, 0.5), "open"),      # wind up behind
                A((4.0, -1.0), (-0.5, -2.0), "open"),
                A((17.5, 0.0), (10.5, -1.0), "open"),      # hit
                A((17.5, 2.5), (11.0, 1.0), "open"),       # hit, follow through
                A((11.0, 7.0), (7.5, 2.5), "open"),
                A((6.5, 9.0), (5.5, 4.0))][i]
        far = A((-8.0, 7.5), (-6.5, 3.0)) if i < 2 else A((-5.5, 10.0), (-5.5, 4.5))
        lean = [-10, -4, 10, 9, 3, 0][i]
        sw = [fx.swoosh(4, 1, 14, -150, 5)] if i == 2 else []
        if i == 3:
            sw = [fx.swoosh(4, 1, 14, -70, 25, 1.8)]
    else:
        far = [A((-10.0, -12.0), (-6.0, -6.0), "open"),   # raised behind the head
               A((4.0, -17.0), (0.0, -10.0), "open"),
               A((17.5, -5.0), (10.0, -6.5), "open"),     # hit
               A((17.0, 3.0), (10.0, -1.0), "open"),
               A((8.0, 6.0), (5.0, 1.5), "open"),
               A((-6.0, 9.0), (-6.0, 3.5))][i]
        near = A((2.5, 10.5), (4.5, 5.0)) if i < 2 else A((-2.0, 8.0), (0.0, 3.5))
        lean = [-10, -5, 12, 10, 4, 0][i]
        sw = [fx.swoosh(3, -2, 15, -100, -10)] if i == 2 else []
        if i == 3:
            sw = [fx.swoosh(3, -2, 15, -40, 50, 1.8)]
    return dict(bx=0.5 + lean * 0.08, by=base_by, bang=lean * 0.5, hx=1.5 + lean * 0.25, hy=base_hy,
                expr="angry", near_arm=near, far_arm=far, hat_ang=-lean * 0.6, fx=sw)


def slap(hand, legs):
    def f(i):
        kw = slap_upper(hand, i)
        nl, fl = legs(i)
        kw.update(near_leg=nl, far_leg=fl)
        return draw(Pose(**kw))
    return f


def planted(i):
    return L((5.0, 24), ang=0), L((-5.0, 24), ang=0)


def slap_walk_legs(i):
    return walk_legs(i, 6, stride=4.5)


def slap_air_legs(i):
    return air_legs(1.0)


art("spr_player_slap1")(slap(1, planted))
art("spr_player_slap2")(slap(-1, planted))
art("spr_player_slap1walk")(slap(1, slap_walk_legs))
art("spr_player_slap2walk")(slap(-1, slap_walk_legs))
art("spr_player_slap1air")(slap(1, slap_air_legs))
art("spr_player_slap2air")(slap(-1, slap_air_legs))


# ---------------------------------------------------------------------------
# Ladders and stairs.  On a ladder we see his back.

def ladder_pose(phase, reach=1.0):
    s = math.sin(phase)
    return Pose(bx=0.0, by=BY, face="back", hx=0.0, hy=HY, arms_front=True, buttons=False,
                near_arm=A((5.5, -12.0 - 4 * s * reach), (6.5, -3)),
                far_arm=A((-5.5, -12.0 + 4 * s * reach), (-6.5, -3)),
                near_leg=L((4.0, 24 - max(0, s) * 5), k=(5.5, 17 - max(0, s) * 4), dir=1, ang=0),
                far_leg=L((-4.0, 24 - max(0, -s) * 5), k=(-5.5, 17 - max(0, -s) * 4), dir=-1, ang=0))


@art("spr_player_ladderidle")
def ladderidle(i):
    p = ladder_pose(0.0)
    p.by += 0.3 * cyc(i, 4)
    return draw(p)


@art("spr_player_ladderclimb")
def ladderclimb(i):
    return draw(ladder_pose(TAU * i / 4 + 0.6))


@art("spr_player_ladderdown")
def ladderdown(i):
    # hands lower, looking down between his feet
    p = ladder_pose(-TAU * i / 4 + 0.6, 0.6)
    p.hy += 1.5
    for arm in (p.near_arm, p.far_arm):
        arm["h"] = (arm["h"][0], arm["h"][1] + 5)
        arm["e"] = (arm["e"][0] + 0.5, arm["e"][1] + 2)
    return draw(p)


def stair_pose(i, n, up):
    """Side view on steps: one foot a step higher than the other."""
    t = i / n * TAU
    s, c = math.sin(t), math.cos(t)
    lean = 10 if up else -8
    hi = 17.5  # sole height of the upper step
    nf = (4.5 + 1.5 * s, lerp(24, hi, (1 + s) / 2) - max(0, c) * 2)
    ff = (-3.5 - 1.5 * s, lerp(24, hi, (1 - s) / 2) - max(0, -c) * 2)
    if not up:
        nf, ff = (nf[0], ff[1]), (ff[0], nf[1])
    return Pose(bx=lean * 0.12, by=BY - 1.5 + 0.6 * abs(s), bang=lean * 0.6, hx=1.5 + lean * 0.3,
                hy=HY - 1.0 + 0.6 * abs(s) + (0 if up else 1.0), expr="normal" if up else "shock",
                hat_ang=lean * 0.4,
                near_leg=L(nf, k=(nf[0] + 2.5, (nf[1] + 12) / 2 + 2)),
                far_leg=L(ff, k=(ff[0] + 2.5, (ff[1] + 12) / 2 + 2)),
                near_arm=A((3.5 - 4 * s, 9.5 + abs(s)), (4.0 - 2 * s, 3.5)),
                far_arm=A((-3.0 + 4 * s, 8.5), (-3.5 + 2 * s, 3.0)))


@art("spr_player_stairup")
def stairup(i):
    return draw(stair_pose(i, 8, True))


@art("spr_player_stairdown")
def stairdown(i):
    return draw(stair_pose(i, 8, False))


@art("spr_player_stairupidle")
def stairupidle(i):
    p = stair_pose(2, 8, True)
    p.by += 0.3 * cyc(i, 4)
    p.hy += 0.4 * cyc(i, 4)
    return draw(p)


@art("spr_player_stairdownidle")
def stairdownidle(i):
    p = stair_pose(6, 8, False)
    p.by += 0.3 * cyc(i, 4)
    p.hy += 0.4 * cyc(i, 4)
    return draw(p)


# ---------------------------------------------------------------------------
# Sprint

def sprint_pose(i, n=8, air=False):
    t = i / n * TAU
    s, c = math.sin(t), math.cos(t)
    bob = -abs(s) * 1.0
    p = Pose(bx=3.5, by=BY + 2.0 + bob, brx=8.8, bry=8.8, bang=25, hx=12.5, hy=HY + 5.0 + bob, expr="angry",
             hat_ang=-50 + 5 * s, hat_dx=-0.5,
             near_arm=A((12.0 - 8 * s, 8.0 + 3 * s), (7.5 - 4 * s, 3.0 + bob)),
             far_arm=A((9.0 + 8 * s, 7.0 - 3 * s), (5.5 + 4 * s, 2.0 + bob)),
             near_leg=L((4.0 + 9 * s, 24 - max(0.0, -c) * 4), k=(8.0 + 4 * s, 17 - max(0, -c) * 2), ang=-15 * s),
             far_leg=L((2.0 - 9 * s, 24 - max(0.0, c) * 4), k=(6.0 - 4 * s, 17 - max(0, c) * 2), ang=15 * s))
    p.fx_back = [fx.speedlines([(-4 + 2 * (i % 2), 0), (4 - (i % 3), -3), (12 + (i % 2), 1)], -9, 8 + 2 * (i % 2))]
    return p


@art("spr_player_sprint")
def sprint(i):
    return draw(sprint_pose(i))


@art("spr_player_sprintstart")
def sprintstart(i):
    if i == 0:   # digging in
        p = squash_pose(0.7)
        p.bx, p.bang, p.hx, p.expr = -1.0, -6, 0.0, "angry"
        p.near_arm = A((-6.0, 8.0), (-2.0, 4.0))
        p.far_arm = A((-10.0, 6.0), (-7.0, 2.0))
        return draw(p)
    if i == 1:
        p = squash_pose(0.6)
        p.bx, p.bang, p.hx, p.hy, p.expr, p.hat_ang = 2.0, 14, 6.0, HY + 4.5, "angry", -20
        p.near_arm = A((-4.0, 10.0), (0.0, 5.0))
        p.far_arm = A((12.0, 6.0), (7.0, 2.0))
        p.fx = [fx.dust([(-10, 22.5, 2.4)])]
        return draw(p)
    p = sprint_pose([2, 6][i - 2])
    p.fx = [fx.dust([(-12 - 3 * (i - 2), 22.5, 2.4 - 0.6 * (i - 2)), (-8, 23, 1.5)])]
    return draw(p)


@art("spr_player_sprintjump")
def sprintjump(i):
    # a long leap: front knee up, back leg stretched out behind
    t = i / 4.0
    p = Pose(bx=2.5, by=BY, bang=18, hx=9.0, hy=HY + 2.0, expr="angry", hat_ang=-40 - 6 * t,
             near_arm=A((15.0, -1.0 + 3 * t), (9.0, 0.0)), far_arm=A((-7.0, 2.0 - 2 * t), (-3.5, 0.0)),
             near_leg=L((11.0, 19.0 + 2 * t), k=(9.5, 13.0), ang=-20),
             far_leg=L((-9.0, 22.0 - 2 * t), k=(-3.0, 19.5), ang=30))
    p.fx_back = [fx.speedlines([(-2, 0), (6, -2), (14, 1)], -10, 8)]
    return draw(p)


def skid_pose(i, turn):
    lean = -20 if turn else -16
    p = Pose(bx=-2.0, by=BY + 2.5, bang=lean, hx=-4.0, hy=HY + 3.0, expr="shock" if turn else "strain",
             hat_ang=18 + 4 * cyc(i, 3), hat_dx=0.5,
             near_leg=L((8.5, 24), k=(5.0, 18.0), ang=-25), far_leg=L((-4.5, 24), k=(-3.0, 18.5), ang=-10))
    if turn:
        # looking back the way he wants to go, one arm already reaching for it
        p.near_arm = A((-13.0, 0.0), (-6.0, 1.0), "open")
        p.far_arm = A((8.0, 2.0), (4.0, 1.0))
    else:
        p.near_arm = A((11.0, 2.0 + cyc(i, 4)), (6.0, 1.0), "open")
        p.far_arm = A((8.0, -4.0 - cyc(i, 4)), (4.0, -3.0), "open")
    d = 1.0 + (i % 3) * 0.5
    p.fx = [fx.dust([(12.5 + d, 22.0, 2.4), (15.5 + d * 1.5, 21.0, 1.6), (10.5, 23.0, 1.4)])]
    return p


@art("spr_player_sprintslidebooststart")
def sprintslidebooststart(i):
    p = skid_pose(i, True)
    if i == 0:
        p.bang, p.hx = 0, 3.0
        p.expr = "angry"
    return draw(p)


@art("spr_player_sprintslideboost")
def sprintslideboost(i):
    p = skid_pose(i + 1, True)
    p.by += 1.0
    p.hy += 1.0
    p.fx_back = [fx.speedlines([(2, 0), (10, 1)], 22, 6)]
    return draw(p)


@art("spr_player_sprintend")
def sprintend(i):
    if i >= 3:
        return draw(squash_pose([0.45, 0.15][i - 3]))
    return draw(skid_pose(i, False))


# ---------------------------------------------------------------------------
# Walls

@art("spr_player_wallsplat")
def wallsplat(i):
    # flattened against the wall on his right, then peeling off dazed
    flat = [1.0, 0.9, 0.7, 0.5, 0.35, 0.25][i]
    wall = 14.0 - 3.0 * (1 - flat)
    p = Pose(bx=wall - 6.5, by=BY - 1.0 + 3.0 * (1 - flat), brx=9.5 - 2.0 * flat, bry=8.2 + 1.4 * flat,
             hx=wall - 3.5, hy=HY - 1.5 + 2.0 * (1 - flat), expr="dead",
             hat_ang=20 * flat - 10, hat_dx=-1.5, hat_sq=0.9,
             near_arm=A((wall, -15.0 + 10 * (1 - flat)), (wall - 1.0, -7.0), "open"),
             far_arm=A((wall - 1.5, 13.0), (wall - 2.5, 6.0), "open"),
             near_leg=L((wall - 1.0, 24 - 4 * flat), k=(wall - 3.0, 16.5), ang=-70 * flat),
             far_leg=L((wall - 9.0, 24), k=(wall - 5.0, 18.0)),
             clip_right=wall if flat > 0.3 else None)
    p.fx = [fx.stars(4.5, -18.0, 6.0, 1.8, i / 6.0)]
    if i < 2:
        p.fx.append(fx.shock_lines(15.5, 0.0, 4, 7.5, 6, 0.08 * i))
    return draw(p)


@art("spr_player_walljump")
def walljump(i):
    # clinging to the wall on his right, sliding; the last frame is held
    t = min(1.0, i / 3.0)
    p = Pose(bx=4.0, by=BY - 0.5, bang=-6, hx=5.5, hy=HY, expr="strain", hat_ang=-14,
             near_arm=A((14.5, lerp(-6.0, -15.0, t)), (11.0, -6.0), "open"),
             far_arm=A((14.0, lerp(2.0, -5.0, t)), (10.0, 1.0), "open"),
             near_leg=L((14.5, 19.0), k=(10.0, 13.5), dir=1, ang=-80),
             far_leg=L((6.0, 24.0 - 2.0 * t), k=(7.0, 18.0), ang=-10),
             clip_right=14.0)
    p.fx = [fx.dust([(12.5, -9.0 + 4 * t, 1.6 * t), (12.5, 15.0 + 3 * t, 1.3 * t)])] if t > 0 else []
    p.fx_back = [fx.vlines([(1, 0), (-3, 4)], -20 + i, 6)] if i >= 2 else []
    return draw(p)


@art("spr_player_dashattack")
def dashattack(i):
    # a shoulder barge: both fists out front, head down, everything streaming back
    t = i / 6.0 * TAU
    s, c = math.sin(t), math.cos(t)
    p = Pose(bx=4.0, by=BY + 2.5, bang=28, hx=11.0, hy=HY + 5.0, expr="angry", hat_ang=-55, hat_dx=-0.5,
             near_arm=A((18.0, 7.0 + s), (12.0, 6.0)), far_arm=A((17.0, 3.0 - s), (11.0, 2.0)),
             near_leg=L((5.0 + 9 * s, 24 - max(0.0, -c) * 4), k=(9.0 + 4 * s, 17), ang=-15 * s),
             far_leg=L((3.0 - 9 * s, 24 - max(0.0, c) * 4), k=(7.0 - 4 * s, 17), ang=15 * s))
    p.fx_back = [fx.speedlines([(-6 + (i % 2) * 2, 0), (2, -2), (9 + (i % 3), 1), (16, -1)], -10, 10)]
    p.fx = [fx.shock_lines(20.5, 5.0, 1.5, 3.0, 5, i / 12.0)] if i % 2 == 0 else []
    return draw(p)


# ---------------------------------------------------------------------------
# Door walk-in: seen from behind, stepping into the doorway and shrinking.

@art("spr_player_doorin")
def doorin(i):
    from .cook import Cook
    sc = lerp(1.0, 0.78, i / 5.0)
    s = math.sin(i / 6.0 * TAU * 1.5)
    ck = Cook(k=sc, oy=25 + (1 - sc) * 24)   # keep the soles on the floor
    p = Pose(hx=0.0, face="back", arms_front=True, buttons=False, hat_ang=2 * s,
             near_arm=A((7.0, 9.0 - abs(s)), (7.5, 3.5)), far_arm=A((-7.0, 9.0 - abs(s)), (-7.5, 3.5)),
             near_leg=L((3.0, 24 - max(0, s) * 2.0), dir=1), far_leg=L((-3.0, 24 - max(0, -s) * 2.0), dir=-1))
    return ck.draw(p)


# ---------------------------------------------------------------------------
# Death

@art("spr_player_deathstart")
def deathstart(i):
    j = [0, 1, 0, -1, 0, 1][i] * 0.6
    p = Pose(bx=j, hx=1.5 + j, hy=HY, expr="shock", hat_dy=-0.6 - 0.15 * i, hat_ang=-8 * j,
             near_arm=A((11.0, -8.0), (7.0, -2.0), "open"), far_arm=A((-10.0, -9.0), (-7.0, -2.5), "open"),
             near_leg=L((5.0, 24)), far_leg=L((-5.0, 24)))
    p.fx = [fx.shock_lines(1.5, -6.0, 11.0, 14.0, 8, 0.06 * i)] if i % 2 == 0 else []
    p.fx.append(fx.sweat([(-8.0 + j, -16.0), (9.0 - j, -17.0)]))
    return draw(p)


def thrown_pose(w=0.0):
    """Flung backward, limbs everywhere."""
    return Pose(bx=-1.0, by=BY, bang=-20, hx=-3.5, hy=HY + 0.5, expr="dead", hat=False,
                near_arm=A((12.0, -9.0 + 2 * w), (6.5, -3.5), "open"),
                far_arm=A((5.0, -14.0 - 2 * w), (1.5, -7.0), "open"),
                near_leg=L((11.0, 18.0 - 2 * w), k=(6.5, 14.5), ang=-60),
                far_leg=L((6.0, 23.0 + w), k=(2.0, 17.5), ang=-35))


def flying_hat(x, y, ang):
    """The hat on its own, tumbling away."""
    from .cook import Cook, HAT
    from common import palette as P

    def f(c, ck):
        lone = Cook(w=c.w, h=c.h, ox=ck.ox, oy=ck.oy, k=ck.k)
        p = Pose(hx=x, hy=y + 6.3 - 2.3, hat_ang=ang)
        puff, band = Canvas(c.w, c.h), Canvas(c.w, c.h)
        lone.hat(puff, band, p)
        c.blit(puff.outlined(P.OUTLINE))
        c.blit(band.outlined(P.OUTLINE))
    return f


@art("spr_player_deathairstart")
def deathairstart(i):
    p = spun(thrown_pose(cyc(i, 4)), -15 * i, 0, 8)
    p.fx_back = [flying_hat(-9.0 - 1.0 * i, -13.0 + 1.5 * i, -30 - 20 * i)]
    return draw(p)


@art("spr_player_deathair")
def deathair(i):
    p = spun(thrown_pose(cyc(i, 4)), -60 - 90 * i, 1, 4, dy=-1)
    return draw(p)


def lying_pose(flat=0.0, lift=0.0):
    """On his back, feet toward the right, head to the left."""
    return Pose(bx=0.5, by=17.5 - lift + 1.0 * flat, brx=10.5 + 1.0 * flat, bry=6.6 - 1.4 * flat, bang=0,
                hx=-13.0, hy=18.0 - lift, rot=-90, expr="dead", hat=False, buttons=False,
                near_arm=A((-5.0, 8.5 - lift - 2 * flat), (-4.0, 12.5 - lift), s=(-7.0, 15.0 - lift)),
                far_arm=A((-9.0, 22.0 - lift), (-8.0, 19.5 - lift), s=(-7.5, 16.0 - lift)),
                near_leg=L((16.0, 12.5 - lift + 3 * flat), k=(11.0, 15.0 - lift), dir=1, ang=-80, hip=(6.5, 17.0 - lift)),
                far_leg=L((17.0, 18.0 - lift), k=(11.5, 19.0 - lift), dir=1, ang=-80, hip=(6.0, 18.5 - lift)))


@art("spr_player_deathland")
def deathland(i):
    lift = [0.0, 4.0, 0.0, 1.2, 0.0][i]
    flat = [1.0, 0.0, 0.7, 0.0, 0.3][i]
    p = lying_pose(flat, lift)
    if i in (0, 2):
        p.fx = [fx.dust([(-20, 22.5, 2.2), (20, 22.5, 2.2)])]
    return draw(p)


@art("spr_player_deathground")
def deathground(i):
    p = lying_pose(0.0, 0.0)
    p.by += 0.3 * cyc(i, 4)
    p.fx = [fx.stars(-13.0, 6.5, 6.0, 2.0, i / 4.0)]
    return draw(p)


# ---------------------------------------------------------------------------
# Collision masks: plain translucent boxes, never drawn in play.

def mask(top):
    from common.palette import rgb

    def f(i):
        c = Canvas(50, 50)
        c.rect(18, top, 31, 49, rgb("#d8432f", 128))
        return c
    return f


art("spr_player_mask")(mask(18))
art("spr_player_crouchmask")(mask(34))

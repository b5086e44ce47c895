"""The game's sound effects, each built from oscillators, noise and filters.

Every effect is a function returning a mono float array; EFFECTS maps the
sound's name to its function and the peak level it is normalised to. Effects
are short and front-loaded so they read clearly over the music.
"""

import numpy as np

from dsp import (SR, adsr, circular, convolve, db, decay, drive, echo, exp_curve, fade_edges,
                 filt, fm, formants, interp_curve, midi_hz, n_of, noise,
                 partials, phase_of, pulse, reverb_ir, saw, sine, sweep,
                 taper, times, true_peak)


def rng_for(name):
    # A stable seed per effect, so editing one effect never changes another.
    return np.random.default_rng(sum(ord(c) * (i + 1) for i, c in enumerate(name)))


def room(x, rng, seconds=0.5, wet=0.15, damp=5000.0):
    """A touch of small-room reverb to glue the layers together."""
    ir = reverb_ir(seconds, rng, damp=damp, predelay=0.004)
    wetsig = convolve(x, ir)[:, 0]
    out = np.zeros(len(wetsig))
    out[:len(x)] += x
    return out + wet * wetsig * 0.35


def trim(x, floor_db=-60.0, keep=0.004):
    """Cuts the silent end of a sound once it has decayed below floor_db."""
    a = np.abs(x)
    above = np.nonzero(a > db(floor_db) * np.max(a))[0]
    end = min(len(x), (above[-1] if len(above) else len(x)) + n_of(keep))
    return fade_edges(x[:end], 0.0005, 0.01)


# ---------------------------------------------------------------------------
# Player

def thump(n, f0, f1, tau, rng, click=0.3):
    """A pitched drop with a noise click on top: the core of every impact."""
    f = exp_curve(f0, f1, n, 0.35)
    body = sine(f, n) * decay(n, tau, 0.0008)
    c = filt(noise(n, rng), "bp", 2500, 0.8) * decay(n, 0.006)
    return body + click * c


def sfx_jump(rng):
    n = n_of(0.22)
    t = times(n)
    # A springy "bwip": a hollow square tone that shoots up over an octave,
    # with a puff of air and a soft push-off underneath.
    f = 250.0 * (2.9 ** np.clip(t / 0.13, 0, 1) ** 1.4)
    tone = 0.6 * pulse(f, n, 0.35) + 0.5 * sine(f, n)
    tone = sweep(tone, "lp", 2500 + 2500 * np.clip(t / 0.1, 0, 1), 0.9)
    tone *= interp_curve([(0, 0), (0.004, 1.0), (0.05, 0.6), (0.15, 0.12), (0.22, 0.0)], n)
    air = sweep(noise(n, rng), "bp", exp_curve(1000, 4500, n), 1.2) * decay(n, 0.05, 0.008)
    push = sine(exp_curve(180, 110, n), n) * decay(n, 0.02, 0.001)
    return 0.8 * tone + 0.3 * air + 0.4 * push


def sfx_footstep(rng):
    n = n_of(0.14)
    # Soft sneaker tap: a woody knock, a heel click and a short scuff, with
    # enough body in the mids to be heard over the music at every stride.
    knock = sine(exp_curve(330, 180, n), n) * decay(n, 0.02, 0.0005)
    heel = filt(noise(n, rng), "bp", 1100, 1.5) * decay(n, 0.012, 0.0003)
    scuff = filt(noise(n, rng), "bp", 2400, 1.0) * decay(n, 0.03, 0.002)
    board = filt(noise(n, rng), "bp", 650, 2.0) * decay(n, 0.025, 0.001)
    return 0.8 * knock + 0.6 * heel + 0.45 * scuff + 0.5 * board


def sfx_land(rng):
    n = n_of(0.3)
    # Both feet back on the floor after a fall: a soft double thud, the
    # boards answering, a little grit.
    out = thump(n, 260, 90, 0.045, rng, 0.5)
    at = n_of(0.018)
    out[at:] += 0.7 * thump(n - at, 300, 110, 0.035, rng, 0.4)
    boards = filt(noise(n, rng), "bp", 520, 1.5) * decay(n, 0.05, 0.001)
    grit = filt(noise(n, rng), "bp", 3200, 1.0) * decay(n, 0.03, 0.004)
    # The thud lives in the boards' mids, where a small speaker plays it.
    out = filt(out + 0.6 * boards + 0.25 * grit, "lowshelf", 250, 0.7, -15.0)
    return room(out, rng, 0.4, 0.15)


def sfx_slap(rng):
    n = n_of(0.28)
    # A swing and a smack: air rushing past the glove, then the hit.
    whoosh = sweep(noise(n, rng), "bp", exp_curve(700, 3800, n, 0.6), 2.5) \
        * interp_curve([(0, 0), (0.06, 1.0), (0.14, 0.7), (0.28, 0.0)], n)
    hit = np.zeros(n)
    at = n_of(0.06)
    hit[at:] = drive(punch(n - at, rng) * 1.5, 1.5)
    return room(filt(1.6 * whoosh + hit, "lowshelf", 250, 0.7, -12.0), rng, 0.4, 0.15)


def sfx_hurt(rng):
    n = n_of(0.42)
    t = times(n)
    # Knocked back: a blunt bump and a short "oof" that squeezes downward.
    bump = thump(n, 220, 70, 0.05, rng, 0.4)
    f = exp_curve(420, 180, n, 0.7) * (1 + 0.04 * np.sin(2 * np.pi * 28 * t))
    oof = (0.6 * pulse(f, n, 0.3) + 0.5 * sine(f, n)) * adsr(n, 0.01, 0.08, 0.5, 0.15, hold=0.2)
    oof = filt(oof, "lp", 3000)
    oof = oof + 1.5 * filt(oof, "bp", 650, 3.0) + filt(oof, "bp", 1050, 3.0)
    return room(0.8 * bump + 0.7 * oof, rng, 0.5, 0.2)


def sfx_death(rng):
    n = n_of(1.1)
    t = times(n)
    # Out of the game: a hit, then a wobbling tone that sinks and thins out
    # as everything stops.
    hit = punch(n, rng)
    f = exp_curve(660, 110, n, 1.6) * (1 + 0.05 * np.sin(2 * np.pi * 7 * t))
    fall = (0.5 * saw(f, n) + 0.6 * sine(f, n)) * interp_curve([(0, 0), (0.04, 1.0), (0.6, 0.6), (1.1, 0.0)], n)
    fall = sweep(fall, "lp", exp_curve(4000, 600, n), 0.9)
    return room(0.7 * hit + 0.7 * fall, rng, 0.7, 0.25)


def blip(notes, gaps, rng, length=0.06):
    """Short menu tones: clean sines with a tick on their front."""
    total = n_of(sum(gaps) + length + 0.05)
    out = np.zeros(total)
    at = 0
    for note, gap in zip(notes, gaps + [0]):
        m = n_of(length)
        f = midi_hz(note)
        tone = (sine(f, m) + 0.3 * sine(2 * f, m)) * decay(m, length / 3, 0.001)
        tick = filt(noise(m, rng), "bp", 4000, 2.0) * decay(m, 0.002)
        out[at:at + m] += tone + 0.3 * tick
        at += n_of(gap)
    return room(out, rng, 0.3, 0.1)


def sfx_menumove(rng):
    return blip([84], [], rng, 0.08)                 # C6


def sfx_menuchoose(rng):
    return blip([79, 86], [0.06], rng)               # G5 D6, up


def sfx_menuback(rng):
    return blip([84, 77], [0.06], rng)               # C6 F5, down


def sfx_dash(rng):
    # One loop segment of the sprint: four quick strides over a rushing wind
    # and an engine-like buzz. Every modulation fits a whole number of times
    # into the segment, and the noise is filtered as a loop, so segments
    # follow each other without a seam.
    seg = 0.64
    n = n_of(seg)
    t = times(n)
    lfo = np.sin(2 * np.pi * t * 4 / seg)
    buzz_f = 92.0 * (1 + 0.03 * lfo)
    # Integer number of buzz cycles per segment keeps the phase continuous.
    cycles = round(92.0 * seg)
    buzz_f *= cycles / (92.0 * seg)
    buzz = saw(buzz_f, n) + 0.5 * pulse(buzz_f * 2.0, n, 0.25)
    buzz = circular(lambda s: filt(filt(s, "lp", 1500, 1.5), "hp", 70), buzz, n // 2)
    buzz *= 0.55 + 0.25 * (0.5 + 0.5 * np.sin(2 * np.pi * t * 8 / seg))
    wind = noise(n, rng)
    wind = circular(lambda s: filt(filt(s, "bp", 1400, 0.7), "lp", 6000), wind, n // 2)
    wind *= 0.8 + 0.2 * lfo
    steps = np.zeros(n)
    for k in range(4):
        at = n_of(k * seg / 4)
        hit = sfx_footstep(rng)
        hit = hit[:n - at]
        steps[at:at + len(hit)] += hit * (1.0 if k % 2 == 0 else 0.8)
    out = 0.45 * buzz + 0.25 * wind + 0.9 * steps
    # The engine restarts the segment as soon as it ends, so the edges get a
    # few milliseconds of fade hidden under the first footstep's attack.
    return fade_edges(out, 0.0015, 0.003)


def sfx_groundpoundstart(rng):
    n = n_of(0.34)
    t = times(n)
    # A quick spin-up: a rising whirl that flutters faster as it climbs.
    spin = 14 + 26 * t / t[-1]
    phase = np.cumsum(spin) / SR
    flutter = 0.5 + 0.5 * np.sin(2 * np.pi * phase)
    f = exp_curve(220, 880, n, 0.8)
    tone = 0.6 * saw(f, n) + 0.4 * sine(f * 1.5, n)
    tone = sweep(tone, "lp", 800 + 4000 * t / t[-1], 2.0) * (0.4 + 0.6 * flutter)
    whoosh = sweep(noise(n, rng), "bp", exp_curve(400, 5000, n), 2.0) * (0.3 + 0.7 * flutter)
    env = adsr(n, 0.02, 0.2, 0.8, 0.06)
    sting = partials(1318.5, n, [1, 2.01, 3.0], [0.5, 0.25, 0.1],
                     [0.06, 0.04, 0.03], rng) * decay(n, 0.08, 0.001)
    return (0.5 * tone + 0.6 * whoosh) * env + 0.35 * sting


def sfx_groundpoundland(rng):
    n = n_of(0.75)
    # A heavy body slam: the floor cracks and booms, grit settles, and a sub
    # drop sits underneath. The crack and the boom of the boards are what a
    # small speaker plays, so they carry the impact.
    boom = sine(exp_curve(140, 38, n, 0.3), n) * decay(n, 0.16, 0.001)
    boom = drive(boom * 1.6, 1.5)
    crack = filt(noise(n, rng), "lp", 3500) * decay(n, 0.025, 0.0005)
    body = filt(noise(n, rng), "bp", 220, 1.0) * decay(n, 0.09)
    boards = thump(n, 520, 180, 0.07, rng, 0.0) + 0.7 * filt(noise(n, rng), "bp", 480, 1.2) * decay(n, 0.06)
    grit = np.zeros(n)
    for k in range(14):
        at = n_of(0.03 + rng.exponential(0.09))
        if at >= n - 200:
            continue
        m = n_of(0.012)
        g = filt(noise(m, rng), "bp", rng.uniform(1500, 5000), 2.0) * decay(m, 0.003)
        grit[at:at + m] += g[:n - at] * rng.uniform(0.2, 0.6) * np.exp(-at / SR / 0.2)
    out = 0.3 * boom + 1.0 * crack + 0.4 * body + 1.0 * boards + 0.8 * grit
    out = drive(out / max(1e-9, np.max(np.abs(out))) * 1.6, 1.6)
    return room(out, rng, 0.6, 0.25)


# ---------------------------------------------------------------------------
# Blocks

def debris_rattle(n, rng, count, spread, lo, hi, tau):
    out = np.zeros(n)
    for _ in range(count):
        at = n_of(rng.exponential(spread))
        m = n_of(rng.uniform(0.006, 0.02))
        if at + m >= n:
            continue
        f = rng.uniform(lo, hi)
        g = filt(noise(m, rng), "bp", f, 4.0) + 0.5 * sine(f * 0.5, m)
        g *= decay(m, m / SR / 4)
        out[at:at + m] += g * rng.uniform(0.3, 1.0) * np.exp(-at / SR / tau)
    return out


def sfx_smallblock(rng):
    n = n_of(0.42)
    # Crumbling crust: a crisp crack, a hollow knock and a spray of crumbs.
    crack = filt(noise(n, rng), "hp", 1200) * decay(n, 0.012, 0.0003)
    knock = thump(n, 420, 160, 0.04, rng, 0.0)
    crunch = filt(noise(n, rng), "bp", 2600, 0.9) * decay(n, 0.05, 0.001)
    crumbs = debris_rattle(n, rng, 24, 0.06, 1500, 6000, 0.12)
    out = 0.7 * crack + 0.8 * knock + 0.6 * crunch + 0.6 * crumbs
    return room(drive(out, 1.3), rng, 0.4, 0.2)


def sfx_bigblock(rng):
    n = n_of(0.7)
    # A big block bursts: deeper boom, a longer crunch, chunks bouncing away.
    crack = filt(noise(n, rng), "lp", 6000) * decay(n, 0.02, 0.0003)
    boom = thump(n, 200, 55, 0.12, rng, 0.0)
    crunch = filt(noise(n, rng), "bp", 1500, 0.7) * decay(n, 0.09, 0.001)
    chunks = debris_rattle(n, rng, 30, 0.1, 600, 3500, 0.2)
    crumbs = debris_rattle(n, rng, 24, 0.12, 2500, 8000, 0.2)
    # The boom is felt more than heard; the crunch and the chunks, thicker
    # than the small block's, are what says "big" on a small speaker.
    body = thump(n, 380, 150, 0.06, rng, 0.0)
    out = 0.8 * crack + 0.35 * boom + 0.6 * body + 1.0 * crunch + 1.0 * chunks + 0.45 * crumbs
    return room(drive(out / max(1e-9, np.max(np.abs(out))) * 1.8, 1.6), rng, 0.6, 0.3)


# ---------------------------------------------------------------------------
# Collectibles

def chime(freq, n, rng, bright=1.0):
    """Glassy bell tone: FM body with a clean sine and a sparkle on top."""
    t = times(n)
    idx = 2.5 * bright * np.exp(-t / 0.05) + 0.3
    body = fm(freq, 2.0, idx, n)
    top = partials(freq, n, [1, 3.0, 4.2], [0.6, 0.15, 0.08], [0.25, 0.05, 0.03], rng)
    return (0.6 * body + 0.5 * top) * decay(n, 0.16, 0.001)


def collect(notes, rng, gap=0.055, tail=0.3):
    total = gap * len(notes) + tail
    n = n_of(total)
    out = np.zeros(n)
    for k, m in enumerate(notes):
        at = n_of(k * gap)
        tone = chime(float(midi_hz(m)), n - at, rng, 1.0 + 0.2 * k)
        out[at:] += tone * (0.8 + 0.2 * k / max(1, len(notes) - 1))
    sq = pulse(float(midi_hz(notes[0] + 12)), n, 0.25) * decay(n, 0.02, 0.0005)
    out += 0.12 * filt(sq, "lp", 6000)
    return out + 0.35 * echo(out, 0.075, 0.35, 3, pingpong=False)[:n, 0]


def sfx_collect1(rng):
    return collect([79, 84], rng)          # G5 C6


def sfx_collect2(rng):
    return collect([81, 86], rng)          # A5 D6


def sfx_collect3(rng):
    return collect([76, 79, 84], rng, gap=0.045)   # E5 G5 C6


# ---------------------------------------------------------------------------
# Enemies

def punch(n, rng):
    """A meaty smack: low thump, a snap of noise and a slap of mid body."""
    body = thump(n, 300, 70, 0.06, rng, 0.0)
    snap = filt(filt(noise(n, rng), "hp", 900), "lp", 9000) * decay(n, 0.015, 0.0003)
    slap = filt(noise(n, rng), "bp", 700, 1.2) * decay(n, 0.04)
    # Most of the smack sits above the bass, where every speaker plays it.
    return drive(filt(1.0 * body + 0.7 * snap + 0.6 * slap, "lowshelf", 200, 0.7, -10.0), 1.8)


def sfx_kill(rng):
    n = n_of(0.5)
    # Smack followed by a cartoon "pop" that squeaks downward.
    hit = punch(n, rng)
    f = exp_curve(1400, 260, n, 0.6)
    squeak = (pulse(f, n, 0.4) * 0.5 + sine(f, n)) * adsr(n, 0.004, 0.1, 0.3, 0.15, hold=0.2)
    squeak = filt(squeak, "lp", 5000)
    at = n_of(0.03)
    out = 0.95 * hit
    out[at:] += 0.45 * squeak[:n - at]
    stars = taper(collect([88, 91], rng, 0.04, 0.2), 0.5)
    m = min(len(stars), n - n_of(0.08))
    out[n_of(0.08):n_of(0.08) + m] += 0.18 * stars[:m]
    return room(out, rng, 0.5, 0.2)


def sfx_kill2(rng):
    n = n_of(0.5)
    t = times(n)
    # A crunchier variant: a double smack and a bubbly splat.
    out = 0.9 * punch(n, rng)
    at = n_of(0.045)
    out[at:] += 0.6 * punch(n - at, rng)
    blub_f = exp_curve(640, 210, n, 0.5) * (1 + 0.15 * np.sin(2 * np.pi * 30 * t))
    blub = sine(blub_f, n) * adsr(n, 0.01, 0.1, 0.4, 0.15, hold=0.18)
    splat = sweep(noise(n, rng), "bp", exp_curve(3000, 400, n), 3.0) * decay(n, 0.09, 0.005)
    out += 0.4 * blub + 0.4 * splat
    return room(out, rng, 0.5, 0.2)


# ---------------------------------------------------------------------------
# Doors, followers and alerts

def creak(n, rng, f0, f1):
    """Stick-slip friction: a jittery pulse train through wooden resonances."""
    rate = exp_curve(f0, f1, n, 1.0) * (1 + 0.15 * filt(rng.standard_normal(n), "lp", 30) )
    ph = np.cumsum(rate) / SR
    trig = np.diff(np.floor(ph), prepend=0.0) > 0
    src = trig.astype(float) * rng.uniform(0.5, 1.0, n)
    src = filt(src, "lp", 4000)
    body = formants(src, [(np.full(n, 650.0), 8.0, 1.0), (np.full(n, 1250.0), 10.0, 0.7),
                          (np.full(n, 2300.0), 12.0, 0.4)])
    return body


def sfx_enterdoor(rng):
    n = n_of(0.85)
    # Latch click, a short creak as the door swings, and a soft shut.
    latch = np.zeros(n)
    for at_s, f in ((0.0, 3200), (0.035, 2100)):
        at = n_of(at_s)
        m = n_of(0.02)
        c = filt(noise(m, rng), "bp", f, 3.0) * decay(m, 0.003) + 0.4 * sine(f / 3, m) * decay(m, 0.005)
        latch[at:at + m] += c
    cr_len = n_of(0.38)
    cr = creak(cr_len, rng, 90, 260) * adsr(cr_len, 0.04, 0.2, 0.8, 0.12)
    creaks = np.zeros(n)
    creaks[n_of(0.06):n_of(0.06) + cr_len] += cr
    swoosh = sweep(noise(n, rng), "bp", exp_curve(500, 2500, n), 1.0) * interp_curve(
        [(0, 0), (0.1, 0.0), (0.35, 0.4), (0.5, 0.0), (1, 0)], n)
    shut = np.zeros(n)
    at = n_of(0.47)
    m = n - at
    shut[at:] = thump(m, 160, 70, 0.06, rng, 0.15) + 0.5 * filt(noise(m, rng), "bp", 400, 1.0) * decay(m, 0.04)
    out = 0.7 * latch + 0.6 * creaks / max(1e-9, np.max(np.abs(creaks))) + 0.25 * swoosh + 0.9 * shut
    return room(out, rng, 0.7, 0.35)


def sfx_toppincollect(rng):
    # A little victory jingle: a bouncing arpeggio into a sparkling chord, with
    # a tiny "yay" cheer sung by a squeaky vowel.
    notes = [72, 76, 79, 84]
    n = n_of(1.15)
    out = np.zeros(n)
    for k, m in enumerate(notes):
        at = n_of(k * 0.075)
        length = n - at
        f = float(midi_hz(m))
        tone = partials(f, length, [1, 2, 3, 4], [1.0, 0.5, 0.3, 0.15], [0.4, 0.2, 0.1, 0.06], rng) * 0.8
        tone += 0.5 * chime(f * 2, length, rng, 0.6)
        out[at:] += tone * (0.7 if k < 3 else 1.0)
    at = n_of(0.3)
    length = n - at
    for m in (84, 88, 91):
        out[at:] += 0.35 * chime(float(midi_hz(m)), length, rng, 0.8) * decay(length, 0.5)
    # The cheer: a glottal pulse gliding up, shaped into "ay" by two formants.
    vn = n_of(0.32)
    vt = times(vn)
    f0 = 520 + 260 * np.minimum(vt / 0.12, 1.0) - 60 * np.maximum(vt - 0.2, 0) / 0.12
    src = saw(f0 * (1 + 0.02 * np.sin(2 * np.pi * 7 * vt)), vn)
    vow = formants(src, [(np.interp(vt, [0, 0.15, 0.32], [900, 800, 600]), 6.0, 1.0),
                         (np.interp(vt, [0, 0.15, 0.32], [1400, 2200, 2500]), 8.0, 0.6),
                         (np.full(vn, 3300.0), 10.0, 0.3)])
    vow *= adsr(vn, 0.02, 0.1, 0.8, 0.1)
    vow /= np.max(np.abs(vow))
    at = n_of(0.32)
    out[at:at + vn] += 0.28 * vow
    return out + 0.3 * echo(out, 0.11, 0.3, 3)[:n, 0]


def sfx_hidingalarm(rng):
    # The alert that tells the player to hide: a stab of dissonant brass, then
    # a two-tone warning that rises, over a low rumble.
    n = n_of(1.35)
    out = np.zeros(n)
    stab_len = n_of(0.7)
    stab = np.zeros(stab_len)
    st = times(stab_len)
    for m in (50, 56, 62, 63):       # D3 G#3 D4 Eb4: a tritone with a rub on top
        f = float(midi_hz(m)) * (1 + 0.004 * np.sin(2 * np.pi * 5 * st))
        for det in (-0.004, 0.0, 0.004):
            stab += saw(f * (1 + det), stab_len)
    stab = sweep(stab, "lp", 300 + 4200 * np.exp(-st / 0.12), 1.3)
    stab *= adsr(stab_len, 0.006, 0.2, 0.5, 0.3)
    out[:stab_len] += 0.13 * drive(stab, 1.5)
    for k, (m, at_s) in enumerate(((86, 0.18), (93, 0.36), (86, 0.54), (93, 0.72))):
        at = n_of(at_s)
        m_len = n_of(0.16)
        f = float(midi_hz(m))
        beep = pulse(f, m_len, 0.5) * 0.6 + sine(f, m_len)
        beep = filt(beep, "lp", 4500) * adsr(m_len, 0.004, 0.05, 0.8, 0.03)
        out[at:at + m_len] += 0.32 * beep * (0.8 + 0.1 * k)
    rumble = filt(noise(n, rng), "lp", 120) * adsr(n, 0.05, 0.3, 0.6, 0.5)
    out += 0.9 * rumble / max(1e-9, np.max(np.abs(rumble))) * 0.3
    boom = thump(n, 120, 40, 0.25, rng, 0.2)
    out += 0.6 * boom
    return out + 0.35 * echo(out, 0.18, 0.35, 4)[:n, 0]


# ---------------------------------------------------------------------------
# The butcher

VOWELS = {
    # Formant centres (Hz) and bandwidths of an adult male voice; the
    # butcher's much larger throat scales them down.
    "a": ((730, 1090, 2440), (90, 110, 160)),
    "o": ((500, 850, 2400), (80, 100, 150)),
    "u": ((320, 800, 2240), (70, 90, 140)),
    "e": ((530, 1840, 2480), (80, 110, 160)),
    "r": ((490, 1350, 1690), (90, 120, 130)),
    "h": ((700, 1250, 2500), (200, 250, 300)),
}
THROAT = 0.82


def glottal(f0, n):
    """Rounded glottal flow pulses (open 60% of each period), differentiated
    the way lips radiate them: a voice-like source, much darker than a saw."""
    ph, _ = phase_of(f0, n)
    rise, fall = 0.4, 0.2
    flow = np.where(ph < rise, 0.5 * (1 - np.cos(np.pi * ph / rise)),
                    np.where(ph < rise + fall, np.cos(np.pi * (ph - rise) / (2 * fall)), 0.0))
    d = np.diff(flow, prepend=flow[0])
    return d / (np.max(np.abs(d)) + 1e-9)


def growl(seconds, rng, f0_points, vowel_points, rough=0.6, sub=0.6, breath=0.25, grit=2.2):
    """A roaring voice: a jittery glottal source with vocal-fry rattle and a
    subharmonic an octave down, shaped by moving vowel formants, then pushed
    into distortion like a shout that overloads the throat."""
    n = n_of(seconds)
    t = times(n)
    f0 = interp_curve(f0_points, n)
    f0 = f0 * (1 + filt(rng.standard_normal(n), "lp", 20) * 0.05)
    voiced = glottal(f0, n)
    # Vocal fry: the folds flap irregularly, chopping the tone at 25-45 Hz.
    rate = 34 + 10 * filt(rng.standard_normal(n), "lp", 3) * 3
    fry = 0.5 + 0.5 * np.sin(2 * np.pi * np.cumsum(rate) / SR)
    voiced = voiced * ((1 - rough) + rough * fry ** 1.5)
    voiced += sub * glottal(f0 * 0.5, n) * ((1 - rough) + rough * (1 - fry))
    aspiration = filt(noise(n, rng), "hp", 400) * breath * (0.6 + 0.8 * fry)
    src = voiced + aspiration
    ts = [p for p, _ in vowel_points]
    centres = np.array([VOWELS[v][0] for _, v in vowel_points], dtype=float) * THROAT
    widths = np.array([VOWELS[v][1] for _, v in vowel_points], dtype=float)
    bands = []
    for k, g in enumerate((1.0, 0.6, 0.3)):
        fc = np.interp(t, ts, centres[:, k])
        q = float(np.mean(centres[:, k] / widths[:, k])) * 0.7
        bands.append((fc, q, g))
    voice = formants(src, bands)
    voice += 0.25 * filt(src, "lp", 250)        # chest resonance
    voice /= max(1e-9, np.max(np.abs(voice)))
    dirty = drive(voice * grit, 2.0)
    voice = 0.65 * dirty + 0.35 * voice
    voice = filt(voice, "peak", 150, 0.9, 4.0)
    voice = filt(voice, "peak", 1800, 1.0, 2.0)
    return filt(voice, "lp", 6000)


def shout(seconds, rng, f0_points, vowel_points, env_points, **kw):
    v = growl(seconds, rng, f0_points, vowel_points, **kw)
    v *= interp_curve(env_points, len(v))
    # A meat-locker of a room: short, hard and a little metallic.
    ir = reverb_ir(0.9, rng, damp=4000, predelay=0.01)
    wet = convolve(v, ir)[:, 0]
    out = np.zeros(len(wet))
    out[:len(v)] += v
    return trim(out + 0.12 * wet)


def sfx_frankattack1(rng):
    # "RRAAAH!": a roar that rises into the strike.
    return shout(0.95, rng, [(0, 85), (0.15, 120), (0.5, 135), (0.95, 95)],
                 [(0, "r"), (0.12, "a"), (0.7, "a"), (0.95, "o")],
                 [(0, 0), (0.04, 1.0), (0.6, 0.9), (0.95, 0.0)])


def sfx_frankattack2(rng):
    # "HUAGH!": a short, barked grunt.
    return shout(0.62, rng, [(0, 110), (0.08, 150), (0.35, 110), (0.62, 70)],
                 [(0, "h"), (0.06, "u"), (0.2, "a"), (0.62, "o")],
                 [(0, 0), (0.02, 1.0), (0.3, 0.8), (0.62, 0.0)], rough=0.75, breath=0.4)


def sfx_frankattack3(rng):
    # "GRROOOAR": a long rolling growl that opens up and snaps shut.
    return shout(1.15, rng, [(0, 70), (0.3, 80), (0.6, 125), (0.9, 110), (1.15, 80)],
                 [(0, "u"), (0.3, "o"), (0.6, "a"), (0.95, "r"), (1.15, "u")],
                 [(0, 0), (0.08, 0.6), (0.5, 0.8), (0.65, 1.0), (1.05, 0.7), (1.15, 0.0)],
                 rough=0.85, sub=0.8)


def stomp(n, rng):
    """One giant footfall: the thud of a boot on boards, the boards booming
    and the floor creaking under the weight, meat hooks jingling overhead and
    a sub boom under it all. The boards carry the weight, so the stride still
    reads on a speaker that has no bass at all."""
    boom = sine(exp_curve(85, 34, n, 0.25), n) * decay(n, 0.1, 0.002)
    boom = drive(boom * 1.5, 1.4)
    chest = sine(exp_curve(300, 160, n, 0.4), n) * decay(n, 0.06, 0.001)
    boards = partials(118.0, n, [1.0, 2.03, 3.41, 5.2, 7.3], [0.6, 1.0, 0.8, 0.5, 0.3],
                      [0.11, 0.08, 0.06, 0.04, 0.03], rng) * np.clip(times(n) / 0.0015, 0, 1)
    thud = filt(noise(n, rng), "bp", 320, 1.0) * decay(n, 0.06, 0.001)
    knock = filt(noise(n, rng), "bp", 900, 1.4) * decay(n, 0.03, 0.0008)
    slap = filt(noise(n, rng), "bp", 2600, 0.8) * decay(n, 0.014, 0.0005)
    m = n_of(0.22)
    cr = np.zeros(n)
    at = n_of(0.03)
    cr[at:at + m] = creak(m, rng, 60, 35)[:n - at] * adsr(m, 0.03, 0.1, 0.7, 0.1)
    cr /= max(1e-9, np.max(np.abs(cr)))
    hooks = np.zeros(n)
    t0 = n_of(0.04)
    hm = n - t0
    hooks[t0:] = partials(1180, hm, [1, 1.47, 2.09, 2.56, 3.31], [0.4, 0.3, 0.25, 0.2, 0.1],
                          [0.08, 0.06, 0.05, 0.04, 0.03], rng) * decay(hm, 0.06)
    out = (0.2 * boom + 0.5 * chest + 0.55 * boards + 0.9 * thud + 0.8 * knock + 0.45 * slap
           + 0.3 * cr + 0.25 * hooks)
    # Pushed into saturation like a close microphone: denser, so it carries.
    return drive(out / max(1e-9, np.max(np.abs(out))) * 2.0, 2.0)


def sfx_frankfootsteps(rng):
    # Two heavy strides per segment. The chaser's logic restarts the sound
    # whenever it has ended, so each stride decays to silence inside the
    # segment and the gap between segments is the same as between strides.
    seg = 1.1
    n = n_of(seg)
    out = np.zeros(n)
    half = n // 2
    out[:half] += stomp(half, rng)
    out[half:] += 0.9 * stomp(n - half, rng)
    out = room(out, rng, 0.45, 0.15, 3000)[:n]
    return fade_edges(out, 0.001, 0.03)


# ---------------------------------------------------------------------------

EFFECTS = {
    # name: (function, peak dBFS)
    "sfx_jump": (sfx_jump, -5.5),
    "sfx_footstep": (sfx_footstep, -3.0),
    "sfx_land": (sfx_land, -3.0),
    "sfx_slap": (sfx_slap, -3.0),
    "sfx_hurt": (sfx_hurt, -4.0),
    "sfx_death": (sfx_death, -7.0),
    "sfx_menumove": (sfx_menumove, -4.0),
    "sfx_menuchoose": (sfx_menuchoose, -4.0),
    "sfx_menuback": (sfx_menuback, -4.0),
    "sfx_dash": (sfx_dash, -5.5),
    "sfx_groundpoundstart": (sfx_groundpoundstart, -5.0),
    "sfx_groundpoundland": (sfx_groundpoundland, -3.0),
    "sfx_smallblock": (sfx_smallblock, -4.0),
    "sfx_bigblock": (sfx_bigblock, -3.0),
    "sfx_collect1": (sfx_collect1, -6.0),
    "sfx_collect2": (sfx_collect2, -6.0),
    "sfx_collect3": (sfx_collect3, -6.0),
    "sfx_kill": (sfx_kill, -3.5),
    "sfx_kill2": (sfx_kill2, -3.5),
    "sfx_enterdoor": (sfx_enterdoor, -5.0),
    "sfx_toppincollect": (sfx_toppincollect, -4.5),
    "sfx_hidingalarm": (sfx_hidingalarm, -4.0),
    "sfx_frankattack1": (sfx_frankattack1, -3.0),
    "sfx_frankattack2": (sfx_frankattack2, -3.0),
    "sfx_frankattack3": (sfx_frankattack3, -3.0),
    "sfx_frankfootsteps": (sfx_frankfootsteps, -3.5),
}


def render(name):
    fn, level = EFFECTS[name]
    x = fn(rng_for(name))
    # Keep loop segments at their exact length; trim the rest.
    if name not in ("sfx_dash", "sfx_frankfootsteps"):
        x = trim(x)
    x = filt(x, "hp", 30.0) if name not in ("sfx_dash", "sfx_frankfootsteps") else x
    x = fade_edges(x, 0.0005, 0.003)
    # Level by the peak between the samples, which a player's converter
    # reconstructs: noisy attacks can overshoot the sample peak by decibels.
    return x * (db(level) / max(true_peak(x), 1e-9))

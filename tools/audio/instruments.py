"""Instrument voices for the music renderer.

Each voice is a function (freq, dur, vel, rng, **params) -> mono array, where
dur is how long the key is held (seconds) and the array includes the release
tail. Drums ignore freq. Velocities run from 0 to 1.
"""

import math

import numpy as np

from dsp import (SR, adsr, decay, drive, filt, karplus, n_of, noise,
                 partials, pulse, saw, sine, sweep, times, triangle)


# ---------------------------------------------------------------------------
# Drums

def kick(freq, dur, vel, rng, tone=1.0, length=0.5, punch=1.0, low=46.0):
    """A kick whose low end keeps gliding down as it dies, so its weight is
    spread over an octave instead of ringing on one note, with a knock in
    the low mids that small speakers can play."""
    n = n_of(length)
    t = times(n)
    f = low * tone * (1.0 + 0.35 * np.exp(-t / 0.09)) + 120.0 * tone * np.exp(-t / 0.03) \
        + 30.0 * np.exp(-t / 0.006)
    body = sine(f, n) * np.exp(-t / (length * 0.32))
    knock = sine(f * 2.0, n) * decay(n, 0.035, 0.001)
    click = filt(noise(n, rng), "bp", 3500, 0.7) * decay(n, 0.0025)
    beater = sine(np.full(n, 1100.0), n) * decay(n, 0.004)
    out = body + 0.45 * knock + punch * (0.35 * click + 0.15 * beater)
    return drive(out * (0.6 + 0.4 * vel), 1.8) * vel


def snare(freq, dur, vel, rng, tone=190.0, snappy=0.8, length=0.28, bright=4200.0):
    n = n_of(length)
    t = times(n)
    f = tone * (1.0 + 0.25 * np.exp(-t / 0.01))
    shell = sine(f, n) * decay(n, 0.045) + 0.5 * sine(f * 1.72, n) * decay(n, 0.03)
    wires = filt(filt(noise(n, rng), "bp", bright, 0.6), "hp", 1200) * decay(n, length * 0.42)
    crack = filt(noise(n, rng), "hp", 2500) * decay(n, 0.006)
    out = 0.8 * shell + snappy * wires + 0.5 * crack
    return drive(out, 1.3) * vel


def rim(freq, dur, vel, rng):
    n = n_of(0.08)
    body = filt(sine(np.full(n, 1700.0), n) + 0.6 * sine(np.full(n, 820.0), n), "bp", 1600, 2.0)
    click = filt(noise(n, rng), "hp", 3000) * decay(n, 0.003)
    return (body * decay(n, 0.012) + 0.6 * click) * vel


def clap(freq, dur, vel, rng, length=0.3):
    n = n_of(length)
    t = times(n)
    src = filt(filt(noise(n, rng), "bp", 1300, 0.9), "hp", 600)
    env = np.zeros(n)
    for k, at in enumerate((0.0, 0.011, 0.021, 0.03)):
        env += np.where(t >= at, np.exp(-(t - at) / 0.006), 0.0) * (0.8 if k < 3 else 1.0)
    env += 0.6 * np.where(t >= 0.03, np.exp(-(t - 0.03) / (length * 0.3)), 0.0)
    return src * env * vel


_HAT_RATIOS = [1.0, 1.4826, 1.8003, 2.5461, 2.6305, 3.8967]


def hat(freq, dur, vel, rng, length=0.05, open_=False, tone=1.0):
    """Six detuned square waves in inharmonic ratios, like the classic drum
    machines, mixed with a little noise and kept above 7 kHz."""
    length = 0.45 if open_ else length
    n = n_of(length + 0.02)
    metal = np.zeros(n)
    for r in _HAT_RATIOS:
        metal += pulse(np.full(n, 330.0 * tone * r), n, 0.5, rng.uniform())
    sizzle = noise(n, rng)
    src = filt(0.6 * metal + 0.5 * sizzle, "bp", 10000, 0.8)
    src = filt(src, "hp", 7000)
    env = decay(n, length * (0.35 if open_ else 0.4), 0.0005)
    return src * env * vel


def ride(freq, dur, vel, rng, length=1.6, bell=0.3):
    n = n_of(length)
    metal = np.zeros(n)
    for r in _HAT_RATIOS:
        metal += pulse(np.full(n, 520.0 * r), n, 0.5, rng.uniform())
    wash = filt(filt(0.5 * metal + 0.6 * noise(n, rng), "bp", 7000, 0.6), "hp", 3000)
    ping = partials(2900.0, n, [1.0, 1.51, 2.03, 2.74], [0.5, 0.35, 0.25, 0.15],
                    [0.5, 0.35, 0.25, 0.15], rng)
    tick = filt(noise(n, rng), "hp", 5000) * decay(n, 0.004)
    out = wash * decay(n, length * 0.35, 0.001) + bell * ping + 0.4 * tick
    return out * vel


def crash(freq, dur, vel, rng, length=2.4):
    n = n_of(length)
    metal = np.zeros(n)
    for r in _HAT_RATIOS:
        metal += pulse(np.full(n, 430.0 * r), n, 0.5, rng.uniform())
    src = filt(0.4 * metal + noise(n, rng), "hp", 3500)
    src = filt(src, "highshelf", 9000, 0.7, -6.0)
    env = decay(n, length * 0.3, 0.002) * 0.8 + 0.2 * decay(n, 0.05)
    return src * env * vel


def shaker(freq, dur, vel, rng, length=0.07):
    n = n_of(length)
    t = times(n)
    env = np.clip(t / 0.012, 0, 1) * np.exp(-np.maximum(t - 0.012, 0) / 0.02)
    return filt(filt(noise(n, rng), "bp", 6500, 1.0), "hp", 4000) * env * vel


def brush(freq, dur, vel, rng, length=0.22):
    """A brush swept across the snare head."""
    n = n_of(length)
    t = times(n)
    env = np.clip(t / (length * 0.4), 0, 1) ** 1.5 * np.exp(-np.maximum(t - length * 0.4, 0) / (length * 0.2))
    src = sweep(noise(n, rng), "bp", np.linspace(2500, 4500, n), 0.7)
    return src * env * vel


def brush_tap(freq, dur, vel, rng):
    n = n_of(0.18)
    src = filt(filt(noise(n, rng), "bp", 3000, 0.6), "hp", 800)
    body = sine(np.full(n, 200.0), n) * decay(n, 0.03)
    return (src * decay(n, 0.05, 0.001) + 0.3 * body) * vel


def tom(freq, dur, vel, rng, length=0.5):
    n = n_of(length)
    t = times(n)
    f = freq * (1.0 + 0.5 * np.exp(-t / 0.04))
    body = sine(f, n) * decay(n, length * 0.35)
    skin = filt(noise(n, rng), "bp", freq * 3, 1.0) * decay(n, 0.02)
    return drive(body + 0.35 * skin, 1.2) * vel


def taiko(freq, dur, vel, rng, length=1.4):
    """A huge, low drum hit for slow, heavy pulses."""
    n = n_of(length)
    t = times(n)
    f = freq * (1.0 + 0.8 * np.exp(-t / 0.05))
    body = sine(f, n) * decay(n, length * 0.3) + 0.3 * sine(f * 1.6, n) * decay(n, 0.12)
    skin = filt(noise(n, rng), "lp", 1200) * decay(n, 0.03)
    return drive(body + 0.5 * skin, 1.5) * vel


_PLATE = [1.0, 1.593, 2.136, 2.296, 2.653, 2.918, 3.156, 3.501, 4.06, 4.78]


def metal(freq, dur, vel, rng, length=2.5, damp=1.0):
    """A struck steel plate, a meat hook or a cleaver on a rail: inharmonic
    partials, the high ones dying first."""
    n = n_of(length)
    amps = [1.0, 0.8, 0.7, 0.55, 0.5, 0.45, 0.35, 0.3, 0.22, 0.15]
    taus = [length * 0.45 / (1 + k * 0.45 * damp) for k in range(len(_PLATE))]
    ring = partials(freq, n, _PLATE, amps, taus, rng, detune=0.004)
    hit = filt(noise(n, rng), "bp", freq * 4, 1.0) * decay(n, 0.01)
    return (0.5 * ring + 0.6 * hit) * vel


def clank(freq, dur, vel, rng, length=1.2):
    """A duller, shorter metal knock, like a chain dropped on a grate."""
    n = n_of(length)
    out = np.zeros(n)
    for k in range(3):
        at = n_of(k * rng.uniform(0.02, 0.05))
        m = n - at
        f = freq * rng.uniform(0.9, 1.15)
        out[at:] += metal(f, dur, 1.0, rng, length=length, damp=2.5)[:m] * (0.7 ** k)
    return filt(out, "lp", 5000) * vel


# ---------------------------------------------------------------------------
# Basses

def upright(freq, dur, vel, rng, bright=0.35):
    """Plucked double bass: a damped string, a round body and a finger thump."""
    n = n_of(dur + 0.12)
    t = times(n)
    string = karplus(freq, n, rng, damping=0.9985, bright=bright)
    string = filt(string, "lp", 1800)
    body = sine(np.full(n, freq), n) * decay(n, 0.9, 0.004)
    thump = filt(noise(n, rng), "lp", 400) * decay(n, 0.012)
    env = np.where(t < dur, 1.0, np.exp(-(t - dur) / 0.03))
    out = (0.9 * string / (np.max(np.abs(string[:n_of(0.05)])) + 1e-9) + 0.7 * body + 0.4 * thump) * env
    return drive(out * 0.6, 1.2) * vel


def synthbass(freq, dur, vel, rng, cutoff=1800.0, reso=1.8, fdecay=0.12, grit=2.0):
    n = n_of(dur + 0.05)
    t = times(n)
    osc = saw(freq * 1.003, n) + saw(freq * 0.997, n, 0.3) + 0.8 * pulse(freq * 0.5, n, 0.5)
    fc = 120.0 + cutoff * vel * np.exp(-t / fdecay) + 200.0
    out = sweep(osc, "lp", fc, reso)
    out *= adsr(n, 0.003, 0.2, 0.8, 0.04, hold=dur)
    return drive(out * 0.5, grit) * vel


def subbass(freq, dur, vel, rng):
    n = n_of(dur + 0.08)
    out = sine(np.full(n, freq), n) + 0.15 * sine(np.full(n, freq * 2), n)
    return out * adsr(n, 0.01, 0.3, 0.9, 0.08, hold=dur) * vel


# ---------------------------------------------------------------------------
# Keys

def epiano(freq, dur, vel, rng, bark=1.0):
    """Tine electric piano: a phase-modulated sine whose brightness follows
    the velocity, a metallic tine ping and a soft felt damper on release."""
    rel = 0.25
    n = n_of(dur + rel)
    t = times(n)
    tau = 2.2 * (220.0 / freq) ** 0.45
    # Low notes carry less modulation, so chords stay warm at the bottom.
    keyscale = min(1.0, (freq / 330.0) ** 0.5)
    index = (0.25 + 1.1 * vel * bark * keyscale) * np.exp(-t / 0.25) + 0.08
    tone = np.sin(2 * math.pi * freq * t + index * np.sin(2 * math.pi * freq * t))
    tone += 0.15 * np.sin(2 * math.pi * freq * 2.0 * t) * np.exp(-t / 0.4)
    tine = np.sin(2 * math.pi * freq * 14.0 * t) * np.exp(-t / 0.01) * 0.08 * vel if freq * 14 < SR / 2.2 else 0.0
    env = np.exp(-t / tau) * np.clip(t / 0.002, 0, 1)
    env *= np.where(t < dur, 1.0, np.exp(-(t - dur) / 0.07))
    out = (tone + tine) * env
    return drive(out * (0.5 + 0.5 * vel * bark), 1.2) * vel * 0.8


_DRAWBARS = [0.5, 1.5, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 8.0]


def organ(freq, dur, vel, rng, bars="888000000", perc=0.4, click=0.15, drive_amt=1.6):
    """Tonewheel organ from drawbar registration, with percussion and key click."""
    n = n_of(dur + 0.05)
    t = times(n)
    out = np.zeros(n)
    vib = 1.0 + 0.0025 * np.sin(2 * math.pi * 6.7 * t)
    for ratio, level in zip(_DRAWBARS, bars):
        a = int(level) / 8.0
        if a <= 0 or freq * ratio > SR * 0.45:
            continue
        f = freq * ratio
        out += a * np.sin(2 * math.pi * np.cumsum(f * vib) / SR + rng.uniform(0, 6.28))
    if perc:
        out += perc * np.sin(2 * math.pi * freq * 3.0 * t) * np.exp(-t / 0.18)
    env = adsr(n, 0.004, 0.05, 1.0, 0.04, hold=dur)
    ck = filt(noise(n, rng), "bp", 3000, 0.7) * decay(n, 0.003) * click
    return drive((out / 2.5) * env + ck, drive_amt) * vel


def clav(freq, dur, vel, rng):
    """Funky clavinet-like pluck: a thin pulse through a snappy filter."""
    n = n_of(min(dur, 0.35) + 0.04)
    t = times(n)
    osc = pulse(freq, n, 0.18) + 0.4 * saw(freq * 2, n)
    out = sweep(osc, "bp", 600 + 3500 * np.exp(-t / 0.05), 1.6)
    env = np.exp(-t / 0.22) * np.where(t < dur, 1.0, np.exp(-(t - dur) / 0.015))
    return out * env * vel


def piano(freq, dur, vel, rng):
    """Simple struck-string piano: slightly stretched partials, hammer noise."""
    n = n_of(dur + 0.4)
    t = times(n)
    ratios = [k * (1 + 0.0004 * k * k) for k in range(1, 9)]
    amps = [1.0, 0.6, 0.35, 0.25, 0.15, 0.1, 0.06, 0.04]
    base = 2.5 * (220.0 / freq) ** 0.6
    taus = [base / (1 + 0.6 * k) for k in range(8)]
    out = partials(freq, n, ratios, amps, taus, rng, detune=0.0008)
    hammer = filt(noise(n, rng), "bp", min(freq * 6, 8000), 1.0) * decay(n, 0.008)
    env = np.where(t < dur, 1.0, np.exp(-(t - dur) / 0.12)) * np.clip(t / 0.002, 0, 1)
    return (out + 0.3 * hammer) * env * vel * 0.6


# ---------------------------------------------------------------------------
# Mallets and bells

def vibes(freq, dur, vel, rng):
    n = n_of(max(dur, 0.3) + 3.0)
    out = partials(freq, n, [1.0, 3.98, 9.8], [1.0, 0.25, 0.06], [1.8, 0.35, 0.08], rng)
    mallet = filt(noise(n, rng), "bp", freq * 2, 1.5) * decay(n, 0.006)
    return (out + 0.2 * mallet) * np.clip(times(n) / 0.002, 0, 1) * vel * 0.8


def marimba(freq, dur, vel, rng):
    n = n_of(1.0)
    out = partials(freq, n, [1.0, 3.93, 9.2], [1.0, 0.3, 0.05], [0.35, 0.08, 0.02], rng)
    mallet = filt(noise(n, rng), "lp", 2000) * decay(n, 0.004)
    return (out + 0.25 * mallet) * vel


def musicbox(freq, dur, vel, rng):
    n = n_of(2.6)
    out = partials(freq, n, [1.0, 2.0, 5.43, 8.9], [1.0, 0.25, 0.12, 0.04],
                   [0.9, 0.5, 0.12, 0.05], rng)
    tick = filt(noise(n, rng), "hp", 5000) * decay(n, 0.002)
    return (out + 0.2 * tick) * np.clip(times(n) / 0.001, 0, 1) * vel


def bell(freq, dur, vel, rng, length=2.5):
    n = n_of(length)
    t = times(n)
    idx = 3.0 * np.exp(-t / 0.4) + 0.5
    body = np.sin(2 * math.pi * freq * t + idx * np.sin(2 * math.pi * freq * 3.5 * t))
    return body * decay(n, length * 0.3, 0.001) * vel * 0.7


# ---------------------------------------------------------------------------
# Ensembles and leads

def brass(freq, dur, vel, rng, bright=1.0, voices=4):
    """A small horn section: detuned saws with a fast filter swell and a
    slight upward scoop into the pitch."""
    n = n_of(dur + 0.12)
    t = times(n)
    scoop = 1.0 - 0.02 * np.exp(-t / 0.03)
    out = np.zeros(n)
    for k in range(voices):
        det = 1.0 + (k - (voices - 1) / 2) * 0.004
        out += saw(freq * det * scoop, n, rng.uniform())
    env = adsr(n, 0.012, 0.15, 0.7, 0.1, hold=dur)
    fc = 300 + bright * vel * (3200 * np.exp(-t / 0.09) + 1400 * env)
    out = sweep(out / voices, "lp", fc, 1.1)
    return drive(out * env * 1.4, 1.5) * vel


def strings(freq, dur, vel, rng, attack=0.25, release=0.6, bright=3200.0, voices=6):
    """A string section: detuned saws with independent vibrato, softened."""
    n = n_of(dur + release)
    t = times(n)
    out = np.zeros(n)
    for k in range(voices):
        rate = rng.uniform(4.6, 5.8)
        depth = rng.uniform(0.002, 0.004)
        vib = 1.0 + depth * np.sin(2 * math.pi * rate * t + rng.uniform(0, 6.28))
        det = 1.0 + rng.uniform(-0.005, 0.005)
        out += saw(freq * det * vib, n, rng.uniform())
    out = filt(out / voices, "lp", bright, 0.6)
    out = filt(out, "hp", max(60.0, freq * 0.7))
    env = adsr(n, attack, 0.3, 0.85, release, hold=dur)
    return out * env * vel


def pad(freq, dur, vel, rng, attack=1.2, release=2.0, cutoff=1400.0):
    """Warm evolving pad for slow chords."""
    n = n_of(dur + release)
    t = times(n)
    out = np.zeros(n)
    for k in range(4):
        det = 1.0 + (k - 1.5) * 0.0035
        out += saw(freq * det, n, rng.uniform()) + 0.5 * triangle(freq * det * 2, n, rng.uniform())
    lfo = 0.5 + 0.5 * np.sin(2 * math.pi * 0.13 * t + rng.uniform(0, 6.28))
    out = sweep(out / 4, "lp", cutoff * (0.6 + 0.6 * lfo), 0.9, 256)
    return out * adsr(n, attack, 0.5, 0.9, release, hold=dur) * vel


def lead(freq, dur, vel, rng, width=0.35, bright=4000.0, vib=0.006):
    """Singing square-ish lead with a vibrato that blooms on held notes."""
    n = n_of(dur + 0.1)
    t = times(n)
    v = 1.0 + vib * np.clip((t - 0.18) / 0.25, 0, 1) * np.sin(2 * math.pi * 5.6 * t)
    osc = 0.7 * pulse(freq * v, n, width) + 0.5 * saw(freq * v * 1.004, n)
    fc = 500 + bright * (0.45 + 0.55 * np.exp(-t / 0.15)) * vel
    out = sweep(osc, "lp", fc, 1.0)
    return out * adsr(n, 0.006, 0.2, 0.75, 0.08, hold=dur) * vel


def pluck(freq, dur, vel, rng, bright=0.7):
    n = n_of(dur + 0.15)
    t = times(n)
    s = karplus(freq, n, rng, damping=0.996, bright=bright)
    s /= np.max(np.abs(s)) + 1e-9
    env = np.where(t < dur, 1.0, np.exp(-(t - dur) / 0.04))
    return s * env * vel


def choir(freq, dur, vel, rng, vowel=(700, 1150, 2700), attack=0.4, release=0.8):
    """Wordless "aah": a breathy, vibrato-laden source through vowel formants."""
    n = n_of(dur + release)
    t = times(n)
    src = np.zeros(n)
    for k in range(3):
        v = 1.0 + 0.004 * np.sin(2 * math.pi * rng.uniform(4.5, 5.5) * t + rng.uniform(0, 6.28))
        src += saw(freq * v * (1 + rng.uniform(-0.004, 0.004)), n, rng.uniform())
    src += 0.3 * noise(n, rng)
    out = np.zeros(n)
    for f, q, g in zip(vowel, (6, 8, 10), (1.0, 0.5, 0.25)):
        out += g * filt(src, "bp", f, q)
    return out * adsr(n, attack, 0.4, 0.9, release, hold=dur) * vel

"""A small pattern-based music renderer.

A Song has a tempo, a length in bars and named lanes (one per instrument
part). Patterns are written as strings, one token per step, and placed at a
bar; every note becomes an event that is rendered by an instrument voice and
mixed into its lane. The song is a loop: anything that rings past the last
bar (note tails, reverb, echoes) folds back onto the first bars, so the end
runs into the start without a seam.

Pattern syntax
  notes:   "C4 . E4 - G4+B4 ."   one token per step; "." rest, "-" holds the
           previous note one more step, "+" stacks a chord; a trailing "!"
           accents the note and "'" plays it softly. "|" is only a visual
           bar line and takes no time.
  hits:    "x..x..X.o..."        one character per step: x hit, X accent,
           o ghost, "." rest; spaces and "|" are ignored.
  chords:  "Fmaj7", "Gm7 C7"     per bar; several symbols split the bar.
"""

import math
import re

import numpy as np

from dsp import (SR, circular, convolve, db, echo, filt, limit, midi_hz, mix_into, n_of,
                 reverb_ir, rms, stereo, taper)

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

CHORD_SHAPES = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11),
    "m7": (0, 3, 7, 10), "6": (0, 4, 7, 9), "m6": (0, 3, 7, 9), "9": (0, 4, 7, 10, 14),
    "m9": (0, 3, 7, 10, 14), "maj9": (0, 4, 7, 11, 14), "dim7": (0, 3, 6, 9),
    "m7b5": (0, 3, 6, 10), "7b9": (0, 4, 7, 10, 13), "sus4": (0, 5, 7), "7sus4": (0, 5, 7, 10),
    "aug": (0, 4, 8), "maj7#5": (0, 4, 8, 11), "mmaj7": (0, 3, 7, 11), "5": (0, 7), "13": (0, 4, 10, 14, 21),
    "add9": (0, 4, 7, 14), "madd9": (0, 3, 7, 14), "69": (0, 4, 7, 9, 14),
}


def note(name):
    """MIDI number of a note name such as C4, Eb3 or F#5."""
    m = re.fullmatch(r"([A-G])([#b]?)(-?\d)", name)
    if not m:
        raise ValueError(f"bad note {name!r}")
    pc = NOTE_NAMES[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)]
    return 12 * (int(m.group(3)) + 1) + pc


def chord(symbol):
    """(root pitch class, intervals, bass pitch class) of a chord symbol;
    a slash gives the bass note, as in F/C."""
    main, _, bass = symbol.partition("/")
    m = re.fullmatch(r"([A-G][#b]?)(.*)", main)
    root = note(m.group(1) + "0") % 12
    shape = CHORD_SHAPES[m.group(2)]
    bass_pc = note(bass + "0") % 12 if bass else root
    return root, shape, bass_pc


def voicing(symbol, low, high, drop_root=False):
    """Chord tones of symbol folded into the range [low, high] (MIDI)."""
    root, shape, _ = chord(symbol)
    tones = []
    for iv in shape:
        if drop_root and iv == 0 and len(shape) > 3:
            continue
        p = low + ((root + iv - low) % 12)
        while p > high:
            p -= 12
        tones.append(p)
    return sorted(set(tones))


class Lane:
    def __init__(self, song, name, gain=0.0, pan=0.0, reverb=0.0, delay=0.0, eq=(),
                 humanize=0.004, width=0.0, duck=0.0, tremolo=None):
        self.song = song
        self.name = name
        self.gain = gain
        self.pan = pan
        self.reverb = reverb
        self.delay = delay
        self.eq = eq
        self.humanize = humanize
        self.width = width
        self.duck = duck
        self.tremolo = tremolo
        self.events = []
        self.rng = np.random.default_rng(abs(hash_name(song.name + name)))

    def add(self, beat, dur_beats, pitch, vel, voice, pan=None, **params):
        self.events.append((beat, dur_beats, pitch, vel, voice, pan, params))


def hash_name(s):
    # Python's own hash() is salted per process; this one is stable.
    h = 2166136261
    for c in s.encode():
        h = ((h ^ c) * 16777619) & 0xFFFFFFFF
    return h


class Song:
    def __init__(self, name, bpm, bars, beats=4, swing=0.5, swing_unit=0.5, seed=1):
        self.name = name
        self.bpm = bpm
        self.bars = bars
        self.beats = beats
        self.swing = swing
        self.swing_unit = swing_unit
        self.seed = seed
        self.lanes = {}
        self.reverb_seconds = 2.2
        self.reverb_damp = 5000.0
        self.delay_beats = 0.75
        self.delay_feedback = 0.35
        self.master_eq = ()
        self.target_rms = -16.0
        self.textures = []
        self.kicks = []
        # (bar, dB) points of a slow fader over the whole mix: sections that
        # breathe and build. Between points the level eases along a cosine;
        # after the last point it eases back to the first across the loop.
        self.dynamics = []

    # -- time ------------------------------------------------------------
    @property
    def beat_seconds(self):
        return 60.0 / self.bpm

    @property
    def length(self):
        return int(round(self.bars * self.beats * self.beat_seconds * SR))

    @property
    def seconds(self):
        return self.length / SR

    def cycles(self, approx_hz):
        """A rate near approx_hz that fits a whole number of times into the
        loop, so modulations line up when it wraps."""
        k = max(1, round(approx_hz * self.seconds))
        return k / self.seconds

    def swung(self, beat):
        """Moves off-beat subdivisions later by the swing ratio."""
        if self.swing == 0.5:
            return beat
        pair = self.swing_unit * 2
        base = math.floor(beat / pair + 1e-9) * pair
        f = (beat - base) / pair
        f = f * 2 * self.swing if f < 0.5 else self.swing + (f - 0.5) * 2 * (1 - self.swing)
        return base + f * pair

    def bar_beat(self, bar):
        return bar * self.beats

    # -- lanes and patterns --------------------------------------------------
    def lane(self, name, **kw):
        if name not in self.lanes:
            self.lanes[name] = Lane(self, name, **kw)
        return self.lanes[name]

    def seq(self, lane, bar, pattern, voice, steps=8, transpose=0, vel=0.8, legato=0.92, **params):
        """Places a note pattern starting at bar; steps is steps per bar."""
        tokens = [t for t in pattern.split() if t != "|"]
        step_beats = self.beats / steps
        start = self.bar_beat(bar)
        i = 0
        while i < len(tokens):
            tok = tokens[i]
            if tok in (".", "-"):
                i += 1
                continue
            length = 1
            while i + length < len(tokens) and tokens[i + length] == "-":
                length += 1
            v = vel
            if tok.endswith("!"):
                v, tok = min(1.0, vel * 1.25), tok[:-1]
            elif tok.endswith("'"):
                v, tok = vel * 0.6, tok[:-1]
            pitches = [note(p) + transpose for p in tok.split("+")]
            for p in pitches:
                lane.add(start + i * step_beats, length * step_beats * legato, p, v, voice, **params)
            i += length
        return len(tokens) / steps

    def hits(self, lane, bar, pattern, voice, steps=16, vel=0.8, pitch=60, **params):
        chars = [c for c in pattern if c not in " |"]
        step_beats = self.beats / steps
        start = self.bar_beat(bar)
        levels = {"x": 1.0, "X": 1.25, "o": 0.45}
        for i, c in enumerate(chars):
            if c in levels:
                lane.add(start + i * step_beats, step_beats, pitch, min(1.0, vel * levels[c]), voice, **params)
                if lane.name == "kick":
                    self.kicks.append(start + i * step_beats)
        return len(chars) / steps

    def comp(self, lane, bar, progression, rhythm, voice, low=55, high=70, vel=0.7,
             legato=0.9, drop_root=True, **params):
        """Plays the chords of a progression (one entry per bar) in a rhythm
        written like a hit pattern covering one bar; "-" in the rhythm holds
        the previous chord one step longer."""
        chars = [c for c in rhythm if c not in " |"]
        step_beats = self.beats / len(chars)
        for b, entry in enumerate(progression):
            symbols = entry.split()
            for i, c in enumerate(chars):
                if c not in "xXo":
                    continue
                length = 1
                while i + length < len(chars) and chars[i + length] == "-":
                    length += 1
                sym = symbols[min(len(symbols) - 1, i * len(symbols) // len(chars))]
                v = min(1.0, vel * {"x": 1.0, "X": 1.2, "o": 0.6}[c])
                beat = self.bar_beat(bar + b) + i * step_beats
                for p in voicing(sym, low, high, drop_root):
                    lane.add(beat, length * step_beats * legato, p, v, voice, **params)

    def texture(self, lane_name, fn):
        """A continuous layer made by fn(song, n, rng) -> array of the loop's
        exact length, which must itself be periodic."""
        self.textures.append((lane_name, fn))

    # -- rendering -----------------------------------------------------------
    def render(self):
        n = self.length
        master = np.zeros((n, 2))
        rev_bus = np.zeros((n, 2))
        del_bus = np.zeros((n, 2))
        cache = {}
        self.lane_levels = {}
        duck_env = self._duck_envelope(n)
        for lane in self.lanes.values():
            buf = np.zeros((n, 2))
            for k, (beat, dur, pitch, vel, voice, pan, params) in enumerate(lane.events):
                jitter = lane.rng.normal(0.0, lane.humanize) if lane.humanize else 0.0
                t0 = self.swung(beat) * self.beat_seconds + jitter
                t1 = self.swung(beat + dur) * self.beat_seconds
                held = max(0.02, t1 - t0)
                v = float(np.clip(vel * (1.0 + lane.rng.normal(0.0, 0.05)), 0.05, 1.0))
                # Drums and other unpitched voices repeat a lot: cache a few
                # variants of each and rotate between them.
                key = (voice.__name__, pitch, round(held, 2), round(v, 1), tuple(sorted(params.items())), k % 3)
                if key in cache:
                    x = cache[key]
                else:
                    rng = np.random.default_rng(hash_name(f"{self.name}/{lane.name}/{key}"))
                    x = voice(float(midi_hz(pitch)), held, v, rng, **params)
                    # A voice that swells into its end (a reversed cymbal)
                    # shapes its own end; easing it out would undo the swell.
                    if not getattr(voice, "swells", False):
                        x = taper(x)
                    cache[key] = x
                p = lane.pan if pan is None else pan
                mix_into(buf, stereo(x, p), int(round(t0 * SR)), wrap=True)
            for name, fn in self.textures:
                if name == lane.name:
                    rng = np.random.default_rng(hash_name(self.name + name + "texture"))
                    buf += stereo(fn(self, n, rng), lane.pan)
            for kind, f, q, g in lane.eq:
                buf = circular(lambda s: filt(s, kind, f, q, g), buf)
            if lane.width:
                buf = self._widen(buf, lane.width)
            if lane.tremolo:
                rate, depth = lane.tremolo
                r = self.cycles(rate)
                ph = 2 * math.pi * r * np.arange(n) / SR
                buf[:, 0] *= 1 - depth * (0.5 + 0.5 * np.sin(ph))
                buf[:, 1] *= 1 - depth * (0.5 + 0.5 * np.sin(ph + math.pi))
            if lane.duck:
                buf *= (1 - lane.duck * duck_env)[:, None]
            buf *= db(lane.gain)
            self.lane_levels[lane.name] = rms(buf)
            master += buf
            rev_bus += buf * lane.reverb
            del_bus += buf * lane.delay
        rng = np.random.default_rng(self.seed)
        if np.any(rev_bus):
            ir = reverb_ir(self.reverb_seconds, rng, damp=self.reverb_damp)
            master += convolve(rev_bus, ir, wrap=True) * 0.5
        if np.any(del_bus):
            d = self.delay_beats * self.beat_seconds
            master += echo(del_bus, d, self.delay_feedback, 6, True, 3000.0, wrap=True) * 0.6
        master = circular(lambda s: filt(s, "hp", 28.0, 0.7), master)
        if self.dynamics:
            master *= self._fader(n)[:, None]
        for kind, f, q, g in self.master_eq:
            master = circular(lambda s: filt(s, kind, f, q, g), master)
        scale = db(self.target_rms) / max(rms(master), 1e-9)
        self.lane_levels = {k: v * scale for k, v in self.lane_levels.items()}
        master *= scale
        # Vorbis overshoots true peaks a little; leave it room.
        return limit(master, -2.0, wrap=True)

    def _fader(self, n):
        bar = self.beats * self.beat_seconds * SR
        pts = sorted(self.dynamics)
        at = [p[0] * bar for p in pts] + [pts[0][0] * bar + n]
        level = [p[1] for p in pts] + [pts[0][1]]
        t = (np.arange(n) - at[0]) % n + at[0]
        out = np.zeros(n)
        for k in range(len(pts)):
            a, b = at[k], at[k + 1]
            sel = (t >= a) & (t < b)
            f = (t[sel] - a) / max(b - a, 1.0)
            # Hold most of the section, ease over its last bar into the next.
            ease = np.clip((f * (b - a) - (b - a - bar)) / bar, 0.0, 1.0) if b - a > bar else f
            w = 0.5 - 0.5 * np.cos(np.pi * ease)
            out[sel] = level[k] + (level[k + 1] - level[k]) * w
        return db(out)

    def _duck_envelope(self, n):
        """Side-chain shape from the kick pattern: dips at each kick and
        recovers within about half a beat."""
        env = np.zeros(n)
        if not self.kicks:
            return env
        m = n_of(self.beat_seconds * 0.6)
        t = np.arange(m) / SR
        shape = np.zeros(n)
        shape[:m] = np.exp(-t / (self.beat_seconds * 0.18)) * np.clip(t / 0.004, 0, 1)
        for beat in sorted(set(self.kicks)):
            env[int(round(self.swung(beat) * self.beat_seconds * SR)) % n] = 1.0
        env = np.fft.irfft(np.fft.rfft(env) * np.fft.rfft(shape), n)
        return np.clip(env, 0.0, 1.0)

    @staticmethod
    def _widen(buf, amount):
        # Mid/side: a slightly delayed, darker copy in the side channel.
        mid = buf.mean(axis=1)
        d = n_of(0.011)
        side = np.roll(circular(lambda x: filt(x, "hp", 300), mid), d) * amount
        out = np.empty_like(buf)
        out[:, 0] = buf[:, 0] + side
        out[:, 1] = buf[:, 1] - side
        return out

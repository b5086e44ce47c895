"""The game's seven music loops, written as patterns for the sequencer.

Every song is a function that builds a Song; SONGS maps the track name to it.
Bars count from 0. Each loop's last bar leads back into its first, and the
renderer folds all tails around, so every file loops seamlessly.
"""

import math

import numpy as np

import instruments as ins
from dsp import SR, circular, filt, noise, saw, sine, sweep, triangle, db
from sequencer import Song, chord, note, voicing


# ---------------------------------------------------------------------------
# Shared helpers

def segments(progression, beats=4):
    """(bar, beat offset, length in beats, symbol) for each chord."""
    out = []
    for b, entry in enumerate(progression):
        symbols = entry.split()
        each = beats / len(symbols)
        for k, s in enumerate(symbols):
            out.append((b, k * each, each, s))
    return out


def walking_bass(song, lane, bar, progression, voice, low=28, high=50, vel=0.85, seed=0, **params):
    """A walking line in quarter notes: chord roots on the changes, chord and
    scale tones between, and a chromatic or dominant approach into the next
    chord. Deterministic for a given seed."""
    rng = np.random.default_rng(seed)
    segs = segments(progression, song.beats)
    prev = None
    for i, (b, off, length, sym) in enumerate(segs):
        root, shape, bass_pc = chord(sym)
        nxt_root = chord(segs[(i + 1) % len(segs)][3])[2]
        steps = int(round(length))
        # Root in the octave closest to the previous note.
        cands = [p for p in range(low, high + 1) if p % 12 == bass_pc]
        r = min(cands, key=lambda p: abs(p - (prev if prev is not None else 36)))
        line = [r]
        tones = sorted({r + iv for iv in shape if iv < 12} | {r + iv - 12 for iv in shape if 0 < iv < 12})
        for k in range(1, steps):
            if k == steps - 1:
                targets = [p for p in range(low, high + 1) if p % 12 == nxt_root]
                tgt = min(targets, key=lambda p: abs(p - line[-1]))
                choice = rng.uniform()
                approach = tgt + (1 if choice < 0.4 else -1 if choice < 0.8 else 7)
                if approach > high:
                    approach -= 12
                line.append(approach)
            else:
                opts = [p for p in tones if p != line[-1] and low <= p <= high and abs(p - line[-1]) <= 7]
                line.append(opts[int(rng.integers(len(opts)))] if opts else line[-1] + 2)
        for k, p in enumerate(line):
            lane.add(song.bar_beat(bar + b) + off + k, 0.92, p, vel * (1.0 if k == 0 else 0.85), voice, **params)
            # An occasional swung "skip" note leading into the next beat.
            if k == steps - 2 and rng.uniform() < 0.18:
                lane.add(song.bar_beat(bar + b) + off + k + 0.5, 0.4, p, vel * 0.5, voice, **params)
        prev = line[-1]


def fill(song, lane, bar, voice, start_beat=2.0, vel=0.8, **params):
    """A rising snare roll over the end of a bar."""
    beats = song.beats - start_beat
    count = int(beats * 4)
    for k in range(count):
        v = vel * (0.45 + 0.55 * k / max(1, count - 1))
        lane.add(song.bar_beat(bar) + start_beat + k * 0.25, 0.25, 60, v, voice, **params)


def tom_fill(song, lane, bar, pitches, start_beat=2.0, vel=0.85, **params):
    for k, p in enumerate(pitches):
        lane.add(song.bar_beat(bar) + start_beat + k * 0.5 * (4 - start_beat) / (len(pitches) * 0.5),
                 0.5, p, vel, ins.tom, **params)


def riser(freq, dur, vel, rng, length=None):
    """Noise sweep that builds into the next downbeat."""
    from dsp import n_of, times
    n = n_of(dur)
    t = times(n)
    f = 400.0 * (8000.0 / 400.0) ** (t / t[-1])
    out = sweep(noise(n, rng), "bp", f, 2.5)
    return out * (t / t[-1]) ** 2 * vel


def reverse_swell(freq, dur, vel, rng):
    """A cymbal played backwards, swelling into the next bar."""
    x = ins.crash(freq, dur, 1.0, rng, length=dur)[::-1]
    return x * vel


# ---------------------------------------------------------------------------
# Tutorial: a bouncy swing-funk tune for the pizzeria.

def tutorial():
    s = Song("mus_tutorial", bpm=152, bars=32, swing=0.63, swing_unit=0.5, seed=11)
    s.reverb_seconds = 1.4
    s.delay_beats = 0.75
    s.target_rms = -15.5

    kick = s.lane("kick", gain=-7.0)
    snare = s.lane("snare", gain=0.0, reverb=0.08)
    hats = s.lane("hats", gain=4.0, pan=0.25)
    ride = s.lane("ride", gain=-6.0, pan=-0.25, reverb=0.1)
    perc = s.lane("perc", gain=-6.0, pan=0.1, reverb=0.2)
    bass = s.lane("bass", gain=-2.0, eq=(("lowshelf", 90, 0.7, 2.0),))
    keys = s.lane("keys", gain=-5.0, pan=-0.15, reverb=0.15, tremolo=(4.0, 0.25))
    organ = s.lane("organ", gain=-5.0, pan=0.1, reverb=0.18, delay=0.08, tremolo=(6.5, 0.15))
    vib = s.lane("vibes", gain=-6.0, pan=0.3, reverb=0.25, delay=0.12)
    horns = s.lane("horns", gain=-5.0, pan=-0.1, reverb=0.18, width=0.3)

    A = ["Fmaj7", "D7", "Gm7", "C7", "Fmaj7", "D7", "Gm7 C7", "F6"]
    A_turn = A[:7] + ["Gm7 C7"]
    B = ["Bbmaj7", "Bdim7", "F/C", "D7", "Gm7", "C7", "Am7 D7", "Gm7 C7"]
    form = A + A_turn + B + A_turn
    theme = [
        "C5 . A4 C5 - . D5 C5", "F#5 - - . D5 . C5 A4",
        "Bb4 . D5 F5 - . E5 D5", "E5 - - . G4 . Bb4 C5",
        "A5 . F5 C5 - . D5 F5", "Eb5 - D5 C5 A4 . F#4 A4",
        "G4 . Bb4 D5 E5 . G5 E5", "F5 - - - . . . .",
    ]
    theme2 = theme[:6] + ["G4 . Bb4 D5 E5 . G5 Bb5", "A5 - G5 F5 E5 C5 Bb4 B4"]
    bridge = [
        "D5 - - F5 - - A5 -", "Ab5 - - F5 - D5 - B4",
        "C5 - A4 C5 - F5 - A5", "F#5 - - - E5 - D5 -",
        "G5 - F5 D5 - Bb4 - D5", "E5 - D5 C5 - Bb4 - G4",
        "A4 C5 E5 G5 F#5 - D5 -", "Bb5 - A5 G5 E5 - Bb4 B4",
    ]

    # Rhythm section.
    walking_bass(s, bass, 0, form, ins.upright, low=29, high=50, seed=5)
    for bar in range(32):
        sec = bar // 8
        s.hits(kick, bar, "x..x..x.x...x..." if sec != 2 else "x.....x.x.....x.", ins.kick, vel=0.85)
        last = bar % 8 == 7
        s.hits(snare, bar, "....x..o....x.o." if not last else "....x.......", ins.snare, vel=0.8)
        if sec == 2:
            s.hits(ride, bar, "x.xxx.xx", ins.ride, steps=8, vel=0.7)
            s.hits(hats, bar, "..x...x.", ins.hat, steps=8, vel=0.6)
        else:
            s.hits(hats, bar, "xxxxxxxx" if bar % 2 else "xxxxxxXx", ins.hat, steps=8, vel=0.65)
        if last:
            fill(s, snare, bar, ins.snare, start_beat=3.0 if sec % 2 == 0 else 2.0, vel=0.75)
        if bar % 8 == 0:
            perc.add(s.bar_beat(bar), 2, 60, 0.6, ins.crash)

    # Electric piano comping: pushed off-beat stabs, a different cell every bar.
    cells = ["x..x....", "..x..x..", "x...x-..", ".x..x..."]
    for bar, entry in enumerate(form):
        s.comp(keys, bar, [entry], cells[bar % 4], ins.epiano, low=53, high=68, vel=0.6, legato=0.8)

    # Melody: organ on the A sections, vibes carry the bridge.
    for k, line in enumerate(theme):
        s.seq(organ, k, line, ins.organ, vel=0.85, bars="868000004")
    for k, line in enumerate(theme2):
        s.seq(organ, 8 + k, line, ins.organ, vel=0.85, bars="868000004")
    for k, line in enumerate(bridge):
        s.seq(vib, 16 + k, line, ins.vibes, vel=0.85)
        s.seq(organ, 16 + k, line, ins.organ, vel=0.45, transpose=-12, bars="008800000", perc=0)
    for k, line in enumerate(theme2):
        s.seq(organ, 24 + k, line, ins.organ, vel=0.85, bars="868000004")
        s.seq(horns, 24 + k, line, ins.brass, vel=0.6, transpose=-12)

    # Horn shots answering the melody in the second and last A sections.
    shots = {1: "......x.", 3: "....x.x.", 5: "......x.", 7: "x.x.x..."}
    for base in (8, 24):
        for off, rhythm in shots.items():
            s.comp(horns, base + off, [form[base + off]], rhythm, ins.brass, low=58, high=72,
                   vel=0.75, legato=0.5)
    # Horn pads behind the bridge.
    for k in range(8):
        s.comp(horns, 16 + k, [form[16 + k]], "x-------", ins.brass, low=55, high=67, vel=0.35,
               legato=0.95, bright=0.4)
    return s


SONGS = {
    "mus_tutorial": tutorial,
}


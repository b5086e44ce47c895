"""The game's seven music loops, written as patterns for the sequencer.

Every song is a function that builds a Song; SONGS maps the track name to it.
Bars count from 0. Each loop's last bar leads back into its first, and the
renderer folds all tails around, so every file loops seamlessly.
"""

import math

import numpy as np

import instruments as ins
from dsp import SR, circular, filt, noise, saw, sweep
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
    s.master_eq = (("peak", 500, 0.8, -2.0), ("peak", 2500, 0.8, 3.5))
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



# ---------------------------------------------------------------------------
# Title menu: a catchy, mid-tempo groove in G. The dark title theme below
# reuses its melody, so both are written from the same material.

MENU_CHORDS = ["Cmaj7", "D6", "Bm7", "Em7", "Am7", "D7", "Gmaj7", "G7",
               "Cmaj7", "D6", "Bm7", "Em7", "Am7", "D7", "Gmaj7", "G7"]
MENU_THEME = [
    "E5 . G5 . B5 - A5 G5", "F#5 - - . D5 . E5 F#5",
    "D5 . F#5 . A5 - G5 F#5", "E5 - - - . . B4 D5",
    "C5 . E5 . G5 - F#5 E5", "F#5 . A5 . C6 - B5 A5",
    "B5 - G5 - D5 - G5 -", "F5 - - . D5 . B4 D5",
    "E5 . G5 . B5 - A5 G5", "A5 - - . F#5 . E5 D5",
    "F#5 . D5 . B4 - D5 F#5", "E5 - - - . . E5 F#5",
    "G5 . F#5 . E5 - D5 C5", "A5 - - . F#5 . D5 C5",
    "B4 - D5 - G5 - B5 -", "G5 - - - . D5 E5 F5",
]


def menu():
    s = Song("mus_menu", bpm=116, bars=24, swing=0.56, swing_unit=0.25, seed=21)
    s.master_eq = (("peak", 2500, 0.8, 3.5), ("highshelf", 6000, 0.7, 1.5))
    s.reverb_seconds = 1.6
    s.delay_beats = 0.75
    s.target_rms = -15.5

    kick = s.lane("kick", gain=-7.0)
    snare = s.lane("snare", gain=-1.0, reverb=0.12)
    hats = s.lane("hats", gain=4.0, pan=0.3)
    shake = s.lane("shaker", gain=0.0, pan=-0.35)
    perc = s.lane("perc", gain=-8.0, reverb=0.2)
    bass = s.lane("bass", gain=-4.0)
    keys = s.lane("keys", gain=-5.0, pan=-0.2, reverb=0.2, tremolo=(3.0, 0.3))
    lead = s.lane("lead", gain=-6.0, pan=0.15, reverb=0.2, delay=0.18)
    bells = s.lane("bells", gain=-10.0, pan=-0.3, reverb=0.3, delay=0.2)
    pads = s.lane("pads", gain=-8.0, reverb=0.3, width=0.5)

    prog = MENU_CHORDS + MENU_CHORDS[:8]
    # Bars 0-15: the tune; 16-23: a lighter interlude that builds back up.
    for bar in range(24):
        inter = bar >= 16
        if not inter or bar >= 20:
            s.hits(kick, bar, "x.....x...x..... " if bar % 2 == 0 else "x.....x..x....x.", ins.kick, vel=0.85)
            s.hits(snare, bar, "....x.......x..o" if bar % 4 != 3 else "....x.......x.xx", ins.snare,
                   vel=0.75, tone=210.0)
        else:
            s.hits(kick, bar, "x...............", ins.kick, vel=0.7)
            s.hits(snare, bar, "............x...", ins.rim, vel=0.6)
        s.hits(hats, bar, "x.x.x.x.x.x.x.xx" if not inter else "..x...x...x...x.", ins.hat, vel=0.6)
        s.hits(shake, bar, "oxoxoxoxoxoxoxox", ins.shaker, vel=0.5)
        if bar % 8 == 0:
            perc.add(s.bar_beat(bar), 2, 60, 0.5, ins.crash)
    fill(s, snare, 23, ins.snare, start_beat=2.0, vel=0.7, tone=210.0)
    perc.add(s.bar_beat(23), 4, 60, 0.5, reverse_swell)

    # Bass: syncopated octaves on the chord roots.
    for bar, entry in enumerate(prog):
        root = chord(entry.split()[0])[2]
        r = 36 + (root - 36) % 12
        if r > 43:
            r -= 12
        line = [(0, r, 0.75), (0.75, r, 0.25), (1.5, r + 12, 0.4), (2.0, r, 0.5),
                (2.75, r + 7, 0.25), (3.0, r + 12, 0.4), (3.5, r + 10 if entry.endswith("7") and "maj" not in entry else r + 7, 0.4)]
        if 16 <= bar < 20:
            line = [(0, r, 1.8), (2.5, r + 7, 1.2)]
        for beat, p, d in line:
            bass.add(s.bar_beat(bar) + beat, d, p, 0.85, ins.synthbass, cutoff=900.0, reso=1.2, grit=1.4)

    s.comp(keys, 0, prog, "x..x..x...x..x..", ins.epiano, low=55, high=71, vel=0.55, legato=0.7)
    for bar in range(16, 24):
        s.comp(pads, bar, [prog[bar]], "x---------------", ins.pad, low=55, high=72, vel=0.6,
               attack=0.8, release=1.5, cutoff=2200.0)

    for k, line in enumerate(MENU_THEME):
        s.seq(lead, k, line, ins.lead, vel=0.8, width=0.4)
        s.seq(bells, k, line, ins.marimba, vel=0.6, transpose=12 if k >= 8 else 0)
    # Interlude: the opening phrase echoed on bells, then the lead returns.
    for k in range(4):
        s.seq(bells, 16 + k, MENU_THEME[k], ins.bell, vel=0.7)
    for k in range(4):
        s.seq(lead, 20 + k, MENU_THEME[4 + k], ins.lead, vel=0.7, width=0.4)
    return s


def darken(line):
    """G major to G harmonic minor: B and E drop a semitone."""
    out = []
    for tok in line.split():
        if tok[0] in "BE" and len(tok) > 1 and tok[1] not in "#b":
            tok = tok[0] + "b" + tok[1:]
        out.append(tok)
    return " ".join(out)


def menudark():
    s = Song("mus_menudark", bpm=84, bars=20, swing=0.5, seed=22)
    s.master_eq = (("peak", 2500, 0.8, 2.0), ("highshelf", 4000, 0.7, 3.0))
    s.reverb_seconds = 3.2
    s.reverb_damp = 3500.0
    s.delay_beats = 1.5
    s.delay_feedback = 0.45
    s.target_rms = -16.0

    kick = s.lane("kick", gain=-6.0, eq=(("lp", 2000, 0.7, 0),))
    rimk = s.lane("rim", gain=4.0, pan=0.2, reverb=0.35)
    hats = s.lane("hats", gain=8.0, pan=-0.3, reverb=0.2)
    perc = s.lane("perc", gain=-6.0, reverb=0.4)
    bass = s.lane("bass", gain=-3.0)
    keys = s.lane("keys", gain=-6.0, pan=-0.15, reverb=0.35, tremolo=(2.0, 0.35),
                  eq=(("lp", 2400, 0.7, 0),))
    box = s.lane("musicbox", gain=-8.0, pan=0.2, reverb=0.45, delay=0.3)
    pads = s.lane("pads", gain=-7.0, reverb=0.4, width=0.6)
    low = s.lane("strings", gain=2.0, reverb=0.35, pan=-0.1)

    # The major tune's chords turned minor; the raised seventh of the
    # melody makes the third chord an augmented one.
    dark = ["Cm7", "D7", "Bbmaj7#5", "Ebmaj7", "Am7b5", "D7b9", "Gm", "Gm7",
            "Cm7", "D7", "Bbmaj7#5", "Ebmaj7", "Am7b5", "D7b9", "Gm", "Gm"]
    prog = dark + ["Ebmaj7", "Cm7", "Am7b5", "D7b9"]
    for bar in range(20):
        s.hits(kick, bar, "x......x..x.....", ins.kick, vel=0.8, tone=0.9)
        s.hits(rimk, bar, "........x.......", ins.rim, vel=0.55)
        s.hits(hats, bar, "..x...x...x...x.", ins.hat, vel=0.45)
        if bar % 4 == 3:
            perc.add(s.bar_beat(bar), 4, 60, 0.45, reverse_swell)
    # Bass: long roots with a walk down at each phrase end.
    for bar, entry in enumerate(prog):
        root = chord(entry)[2]
        r = 31 + (root - 31) % 12
        bass.add(s.bar_beat(bar), 2.6, r, 0.8, ins.upright, bright=0.2)
        bass.add(s.bar_beat(bar) + 3, 0.9, r + 7 if r + 7 <= 45 else r - 5, 0.6, ins.upright, bright=0.2)
    s.comp(keys, 0, prog, "x-----x---x-----", ins.epiano, low=51, high=67, vel=0.45, legato=0.95, bark=0.5)
    for bar in range(0, 20, 2):
        s.comp(pads, bar, [prog[bar]], "x-------", ins.pad, low=55, high=70, vel=0.55,
               attack=1.5, release=2.5, cutoff=1200.0, legato=1.9)
    for k in range(16):
        line = darken(MENU_THEME[k])
        s.seq(box, k, line, ins.musicbox, vel=0.7, transpose=12 if k < 8 else 0)
        if k >= 8:
            s.seq(low, k, line, ins.strings, vel=0.5, transpose=-12, attack=0.15, release=0.8,
                  bright=2200.0)
    # Coda: fragments of the opening over slow chords, leading back in.
    s.seq(box, 16, "G5 - - - . . . . Bb5 - - - A5 - G5 -", ins.musicbox, steps=16, vel=0.6)
    s.seq(box, 18, "D6 - - - C6 - Bb5 - A5 - - - . . . .", ins.musicbox, steps=16, vel=0.6)
    return s


# ---------------------------------------------------------------------------
# Pause: a soft lounge loop, brushes and vibraphone.

def pause():
    s = Song("mus_pause", bpm=78, bars=16, swing=0.62, swing_unit=0.5, seed=31)
    s.master_eq = (("peak", 2500, 0.8, 3.0),)
    s.reverb_seconds = 2.0
    s.reverb_damp = 4000.0
    s.target_rms = -16.5

    brushes = s.lane("brushes", gain=3.0, pan=0.2, reverb=0.15)
    taps = s.lane("taps", gain=1.0, pan=-0.2, reverb=0.15)
    kick = s.lane("kick", gain=-12.0, eq=(("lp", 900, 0.7, 0),))
    bass = s.lane("bass", gain=-3.0)
    keys = s.lane("keys", gain=-6.0, pan=-0.2, reverb=0.25, tremolo=(2.5, 0.3),
                  eq=(("lp", 3000, 0.7, 0),))
    vib = s.lane("vibes", gain=-5.0, pan=0.25, reverb=0.35, delay=0.1, tremolo=(5.0, 0.25))
    pads = s.lane("pads", gain=-10.0, reverb=0.4, width=0.5)

    prog = ["Ebmaj7", "Cm7", "Fm7", "Bb7sus4 Bb7", "Gm7", "C7", "Fm7", "Bb7",
            "Ebmaj7", "Abmaj7", "Fm7", "Bb7", "Gm7 C7", "Fm7", "Bb7sus4", "Ebmaj7 Bb7"]
    melody = [
        "Bb4 - - - G5 - F5 Eb5", "D5 - - - . . Eb5 G5",
        "C6 - - - Ab5 - G5 F5", "Eb5 - - - . . . .",
        "D5 - - F5 - - Bb5 -", "A5 - G5 - E5 - - .",
        "Ab5 - - G5 F5 - Eb5 -", "D5 - - - . . . .",
        "Bb4 - - - G5 - Bb5 -", "C6 - - - Bb5 - G5 -",
        "Ab5 - - - F5 - Eb5 -", "D5 - - - F5 - Ab5 -",
        "G5 - - - E5 - - .", "F5 - - - C5 - - .",
        "Eb5 - - - . . D5 -", "Eb5 - - - - - . .",
    ]
    for bar in range(16):
        # Brushes: a swish on every beat, a tap on two and four.
        for beat in range(4):
            brushes.add(s.bar_beat(bar) + beat, 1, 60, 0.6 if beat % 2 else 0.45, ins.brush)
        s.hits(taps, bar, "..x.o.x...x.o.xo", ins.brush_tap, vel=0.5)
        s.hits(kick, bar, "x.......x.......", ins.kick, vel=0.6, tone=0.9)
    # Bass in two: roots and fifths on one and three.
    for i, (b, off, length, sym) in enumerate(segments(prog)):
        root = chord(sym)[2]
        r = 31 + (root - 31) % 12
        if length >= 4:
            bass.add(s.bar_beat(b), 1.8, r, 0.8, ins.upright, bright=0.25)
            bass.add(s.bar_beat(b) + 2, 1.8, r + 7 if r + 7 <= 46 else r - 5, 0.7, ins.upright, bright=0.25)
        else:
            bass.add(s.bar_beat(b) + off, length * 0.9, r, 0.75, ins.upright, bright=0.25)
    s.comp(keys, 0, prog, "x-----.-x-.x----", ins.epiano, low=51, high=67, vel=0.4, legato=0.9, bark=0.4)
    for bar in range(0, 16, 2):
        s.comp(pads, bar, [prog[bar]], "x---", ins.pad, low=56, high=72, vel=0.45, attack=1.5,
               release=2.0, cutoff=1000.0, legato=1.9)
    for k, line in enumerate(melody):
        s.seq(vib, k, line, ins.vibes, vel=0.7)
    return s


# ---------------------------------------------------------------------------
# Butcher shop: slow, tense D minor. A heartbeat pulse, ticking, spiccato
# celli, a drone underneath and steel ringing in the back room.

def butcher():
    s = Song("mus_butcher", bpm=88, bars=24, seed=41)
    s.master_eq = (("lowshelf", 55, 0.7, -3.0), ("highshelf", 3000, 0.7, 4.0))
    s.reverb_seconds = 3.5
    s.reverb_damp = 3000.0
    s.delay_beats = 1.5
    s.delay_feedback = 0.4
    s.target_rms = -16.0

    heart = s.lane("heart", gain=-3.0, eq=(("lp", 700, 0.7, 0),), reverb=0.15)
    tick = s.lane("tick", gain=-1.0, pan=0.35, reverb=0.2)
    steel = s.lane("steel", gain=-7.0, pan=-0.3, reverb=0.6, delay=0.2,
                   eq=(("lp", 5000, 0.7, 0),))
    taikos = s.lane("taiko", gain=-5.0, reverb=0.3)
    celli = s.lane("celli", gain=-1.0, pan=-0.15, reverb=0.25)
    drone = s.lane("drone", gain=-12.0, reverb=0.3, width=0.4)
    high = s.lane("violins", gain=-2.0, pan=0.2, reverb=0.45)
    choirs = s.lane("choir", gain=-6.0, reverb=0.5, width=0.5)
    piano = s.lane("piano", gain=-2.0, pan=0.25, reverb=0.5, delay=0.25)

    roots = {"Dm": "D", "Bb": "Bb", "Gm": "G", "A": "A", "Eb": "Eb", "A7b9": "A"}
    prog = ["Dm", "Dm", "Bb", "Bb", "Gm", "Gm", "A", "A7b9"] * 3
    prog[16:24] = ["Dm", "Eb", "Dm", "Eb", "Gm", "Bb", "A", "A7b9"]

    for bar in range(24):
        sec = bar // 8
        # Lub-dub on the downbeat; a faster heart in the last section.
        s.hits(heart, bar, "xo......xo......" if sec == 2 else "xo..............", ins.kick,
               vel=0.9, tone=0.8, length=0.5)
        s.hits(tick, bar, "x.x.x.x.x.x.x.x.", ins.rim, vel=0.35)
        if sec >= 1 and bar % 2 == 1:
            steel.add(s.bar_beat(bar) + 2, 1, note("D3") if bar % 4 == 1 else note("Ab2"), 0.8, ins.metal)
        if sec == 2 and bar % 2 == 0:
            steel.add(s.bar_beat(bar) + 3.5, 1, note("F3"), 0.45, ins.clank)
        if bar % 4 == 0:
            taikos.add(s.bar_beat(bar), 2, note("D2"), 0.9, ins.taiko)
        if sec == 2 and bar % 4 == 2:
            taikos.add(s.bar_beat(bar) + 2.5, 1, note("A1"), 0.7, ins.taiko)
            taikos.add(s.bar_beat(bar) + 3, 1, note("D2"), 0.8, ins.taiko)

    # Celli: a spiccato ostinato on the chord root with a phrygian rub.
    for bar, sym in enumerate(prog):
        r = note(roots[sym] + "2")
        if r > note("F2"):
            r -= 12
        pattern = [0, 0, 12, 0, 1, 0, 12, 0] if sym in ("Dm", "A", "A7b9") else [0, 0, 12, 0, 0, 7, 12, 7]
        for k, iv in enumerate(pattern):
            celli.add(s.bar_beat(bar) + k * 0.5, 0.3, r + iv, 0.75 if k % 2 == 0 else 0.55,
                      ins.strings, attack=0.01, release=0.15, bright=1800.0, voices=4)

    # Drone: long, overlapping low chords.
    for bar in range(0, 24, 2):
        sym = prog[bar]
        for p in voicing(sym if sym != "A7b9" else "A", 38, 50, False):
            drone.add(s.bar_beat(bar), 8.5, p, 0.6, ins.pad, attack=1.5, release=2.5, cutoff=700.0)
        drone.add(s.bar_beat(bar), 8.5, note("D1") if sym in ("Dm", "A", "A7b9") else note(roots[sym] + "1"),
                  0.7, ins.subbass)

    # Violins enter in the second section with a slow chromatic line.
    violin = ["D5 - - - - - - -", "C#5 - - - - - - -", "D5 - - - F5 - - -", "E5 - - - D5 - - -",
              "Bb4 - - - - - - -", "A4 - - - D5 - - -", "C#5 - - - - - - -", "E5 - - - C#5 - - -"]
    for k, line in enumerate(violin):
        s.seq(high, 8 + k, line, ins.strings, vel=0.6, attack=0.6, release=1.0, bright=3500.0)
        s.seq(high, 16 + k, line, ins.strings, vel=0.55, transpose=12, attack=0.5, release=1.0,
              bright=4000.0)
    for bar in range(16, 24, 2):
        s.comp(choirs, bar, [prog[bar]], "x-------", ins.choir, low=50, high=62, vel=0.6,
               legato=1.9, drop_root=False)
    # A music-box-like piano motif, out of tune with itself, in the first section.
    motif = "D6 . A5 . F5 . E5 . | F5 . D5 . C#5 - - ."
    for bar in (0, 4):
        s.seq(piano, bar + 1, motif, ins.piano, steps=8, vel=0.55)
    s.seq(piano, 18, motif, ins.piano, steps=8, vel=0.45, transpose=-12)
    return s


# ---------------------------------------------------------------------------
# Chase: frantic, 172 bpm, E minor. Driving drums, a pumping bass riff,
# horn stabs and an urgent lead.

def frankchase():
    s = Song("mus_frankchase", bpm=172, bars=40, seed=51)
    s.reverb_seconds = 1.5
    s.delay_beats = 0.75
    s.delay_feedback = 0.3
    s.target_rms = -15.5

    kick = s.lane("kick", gain=-5.0)
    snare = s.lane("snare", gain=0.0, reverb=0.12)
    hats = s.lane("hats", gain=4.0, pan=0.3)
    perc = s.lane("perc", gain=-6.0, reverb=0.25)
    toms = s.lane("toms", gain=-4.0, reverb=0.2, pan=-0.2)
    bass = s.lane("bass", gain=-5.0, duck=0.35)
    stabs = s.lane("stabs", gain=-6.0, reverb=0.2, width=0.4, duck=0.3)
    lead = s.lane("lead", gain=-6.0, pan=0.1, reverb=0.15, delay=0.15)
    strings_ = s.lane("strings", gain=-1.0, reverb=0.3, width=0.5, duck=0.3)
    steel = s.lane("steel", gain=-14.0, reverb=0.5, pan=-0.35)
    fx = s.lane("fx", gain=-2.0, reverb=0.4, width=0.6)

    phrase = ["Em", "Em", "C", "D", "Em", "Em", "F", "B7"]
    prog = phrase * 5
    roots = {"Em": "E", "C": "C", "D": "D", "F": "F", "B7": "B"}

    for bar in range(40):
        sec = bar // 8
        if sec == 2:
            # Half-time toms section.
            s.hits(kick, bar, "x.......x.x.....", ins.kick, vel=0.9)
            s.hits(snare, bar, "........x.......", ins.snare, vel=0.9)
            s.hits(toms, bar, "x..x..x...x..x..", ins.tom, vel=0.7, pitch=note("A2"))
            s.hits(toms, bar, "..x.....x.....x.", ins.tom, vel=0.6, pitch=note("E3"))
            s.hits(hats, bar, "x.x.x.x.x.x.x.x.", ins.hat, vel=0.55)
        else:
            s.hits(kick, bar, "x.....x.x.....x." if bar % 2 == 0 else "x.....x.x..x..x.", ins.kick, vel=0.9)
            s.hits(snare, bar, "....x.......x..o" if bar % 8 != 7 else "....x.......", ins.snare, vel=0.85)
            s.hits(hats, bar, "xxXxxxXxxxXxxxXx" if sec in (3, 4) else "x.X.x.X.x.X.x.X.", ins.hat, vel=0.6)
        if bar % 8 == 7:
            fill(s, snare, bar, ins.snare, start_beat=3.0 if sec != 2 else 2.0, vel=0.85)
            fx.add(s.bar_beat(bar), 4, 60, 0.7, riser)
        if bar % 8 == 0:
            perc.add(s.bar_beat(bar), 2, 60, 0.7, ins.crash)
        if bar % 4 == 2:
            steel.add(s.bar_beat(bar) + 3, 1, note("E3"), 0.6, ins.metal, length=1.5)

    # Bass riff: pumping eighths with octave kicks, following the roots.
    riff = [0, 0, 12, 0, 0, 12, 10, 7]
    for bar, sym in enumerate(prog):
        r = note(roots[sym] + "1")
        if r < note("D1"):
            r += 12
        cells = riff if bar % 8 != 7 else [0, 12, 0, 12, 0, 12, 11, 12]
        for k, iv in enumerate(cells):
            bass.add(s.bar_beat(bar) + k * 0.5, 0.42, r + iv, 0.9 if k % 2 == 0 else 0.75,
                     ins.synthbass, cutoff=2200.0, reso=2.0, fdecay=0.08, grit=2.5)

    # Stabs: syncopated hits, busier in the last two sections.
    for bar, sym in enumerate(prog):
        sec = bar // 8
        rhythm = "x..x..x.....x.x." if sec != 2 else "x-------........"
        if sec >= 3:
            rhythm = "x..x..x...x.x.x."
        s.comp(stabs, bar, [sym], rhythm, ins.brass, low=59, high=74, vel=0.8, legato=0.55,
               drop_root=False)
    for bar in range(16, 24):
        s.comp(strings_, bar, [prog[bar]], "x---------------", ins.strings, low=64, high=79,
               vel=0.6, attack=0.08, release=0.3, drop_root=False)

    melody = [
        "B4 - E5 - G5 - F#5 E5", "F#5 - B4 - - - . .",
        "C5 - E5 - G5 - A5 G5", "F#5 - D5 - - - . .",
        "E5 F#5 G5 A5 B5 - A5 G5", "A5 - B5 - E5 - - .",
        "F5 - A5 - C6 - B5 A5", "D#5 - F#5 - B5 - A5 F#5",
    ]
    for k, line in enumerate(melody):
        s.seq(lead, 8 + k, line, ins.lead, vel=0.85, width=0.3, bright=5000.0)
        s.seq(lead, 24 + k, line, ins.lead, vel=0.9, transpose=12, width=0.3, bright=5000.0)
        s.seq(stabs, 24 + k, line, ins.brass, vel=0.55, bright=1.2)
        s.seq(lead, 32 + k, line, ins.lead, vel=0.85, width=0.25, bright=4500.0)
    # Breakdown: a tense tremolo line over the toms.
    trem = ["B5 B5 B5 B5 B5 B5 B5 B5", "C6 C6 C6 C6 B5 B5 B5 B5", "C6 C6 C6 C6 C6 C6 C6 C6",
            "D6 D6 D6 D6 C6 C6 B5 B5", "B5 B5 B5 B5 B5 B5 B5 B5", "E6 E6 E6 E6 D6 D6 B5 B5",
            "C6 C6 C6 C6 A5 A5 C6 C6", "D#6 D#6 D#6 D#6 F#6 F#6 D#6 D#6"]
    for k, line in enumerate(trem):
        s.seq(strings_, 16 + k, line, ins.strings, steps=8, vel=0.45, attack=0.01, release=0.1,
              bright=4000.0, voices=4)
    return s


# ---------------------------------------------------------------------------
# Ambience: the monster's room. A dark drone, air moving through the shop,
# and metal clanking somewhere far off.

def drone_texture(song, n, rng):
    t = np.arange(n) / SR
    out = np.zeros(n)
    base = 55.0
    # Integer cycles over the loop for every partial and modulator.
    for f, a in ((base / 2, 0.9), (base, 0.7), (base * 1.5, 0.3), (base * 2.01, 0.25), (base * 2.38, 0.12)):
        f = song.cycles(f)
        lfo = 0.6 + 0.4 * np.sin(2 * math.pi * song.cycles(rng.uniform(0.03, 0.09)) * t + rng.uniform(0, 6.28))
        out += a * lfo * np.sin(2 * math.pi * f * t + rng.uniform(0, 6.28))
    grind = saw(np.full(n, song.cycles(base)), n) + saw(np.full(n, song.cycles(base * 1.003)), n)
    grind = circular(lambda x: filt(x, "lp", 260, 1.5), grind)
    wob = 0.5 + 0.5 * np.sin(2 * math.pi * song.cycles(0.07) * t)
    out += 0.35 * grind * wob
    return out / 2.5


def air_texture(song, n, rng):
    t = np.arange(n) / SR
    w = noise(n, rng)
    low = circular(lambda x: filt(filt(x, "lp", 500, 0.7), "hp", 60), w)
    swell = 0.5 + 0.5 * np.sin(2 * math.pi * song.cycles(0.05) * t)
    # A faint whistle through a gap somewhere.
    whistle = circular(lambda x: filt(x, "bp", 880, 30.0), noise(n, rng)) * 6.0
    wmod = np.clip(np.sin(2 * math.pi * song.cycles(0.033) * t + 1.0), 0, 1) ** 2
    return 0.7 * low * (0.4 + 0.6 * swell) + 0.25 * whistle * wmod


def ambience():
    s = Song("mus_ambience", bpm=60, bars=16, seed=61)
    s.reverb_seconds = 5.0
    s.reverb_damp = 2500.0
    s.delay_beats = 1.25
    s.delay_feedback = 0.45
    s.target_rms = -17.0

    s.lane("drone", gain=0.0, width=0.5)
    s.lane("air", gain=2.0, width=0.8)
    far = s.lane("far", gain=-5.0, reverb=0.9, delay=0.2, eq=(("lp", 2500, 0.7, 0), ("hp", 120, 0.7, 0)))
    booms = s.lane("booms", gain=-6.0, reverb=0.6, eq=(("lp", 400, 0.7, 0),))
    s.texture("drone", drone_texture)
    s.texture("air", air_texture)
    rng = np.random.default_rng(7)
    # Distant clanks at uneven times, never too regular.
    beat = 1.5
    while beat < 16 * 4 - 1:
        kind = rng.uniform()
        pitch = int(rng.choice([note("C3"), note("D3"), note("F#3"), note("A2"), note("G3")]))
        pan = float(rng.uniform(-0.8, 0.8))
        if kind < 0.6:
            far.add(beat, 1, pitch, float(rng.uniform(0.5, 0.9)), ins.clank, pan=pan)
        else:
            far.add(beat, 1, pitch, float(rng.uniform(0.4, 0.7)), ins.metal, pan=pan, length=3.0)
        beat += float(rng.uniform(3.0, 7.5))
    for bar in (2, 9, 13):
        booms.add(s.bar_beat(bar), 2, note("A1"), 0.9, ins.taiko, length=2.5)
    return s


SONGS = {
    "mus_tutorial": tutorial,
    "mus_butcher": butcher,
    "mus_frankchase": frankchase,
    "mus_menu": menu,
    "mus_menudark": menudark,
    "mus_pause": pause,
    "mus_ambience": ambience,
}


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
    """A cymbal played backwards, swelling into the next bar. The cymbal's
    own tail is eased out before the reversal, so the swell starts from
    silence and peaks right on the downbeat."""
    from dsp import fade_edges, taper
    x = taper(ins.crash(freq, dur, 1.0, rng, length=dur))[::-1]
    return fade_edges(x, 0.0, 0.004) * vel


reverse_swell.swells = True


# ---------------------------------------------------------------------------
# Tutorial: a bouncy swing-funk tune for the pizzeria.

def tutorial():
    s = Song("mus_tutorial", bpm=152, bars=72, swing=0.63, swing_unit=0.5, seed=11)
    s.master_eq = (("lowshelf", 70, 0.7, -2.0), ("peak", 500, 0.8, -2.0), ("peak", 2500, 0.8, 3.5))
    s.reverb_seconds = 1.4
    s.delay_beats = 0.75
    s.target_rms = -16.0

    kick = s.lane("kick", gain=-8.0)
    snare = s.lane("snare", gain=0.0, reverb=0.08, pan=0.05)
    hats = s.lane("hats", gain=4.0, pan=0.45)
    ride = s.lane("ride", gain=-6.0, pan=-0.45, reverb=0.1)
    perc = s.lane("perc", gain=-6.0, pan=0.1, reverb=0.2, width=0.5)
    bass = s.lane("bass", gain=-2.0, eq=(("lowshelf", 90, 0.7, 1.0),))
    keys = s.lane("keys", gain=-5.0, pan=-0.35, reverb=0.15, tremolo=(4.0, 0.25), width=0.3)
    organ = s.lane("organ", gain=-5.0, pan=0.2, reverb=0.18, delay=0.08, tremolo=(6.5, 0.15))
    vib = s.lane("vibes", gain=-6.0, pan=0.45, reverb=0.25, delay=0.12)
    horns = s.lane("horns", gain=-5.0, pan=-0.2, reverb=0.18, width=0.5)

    A = ["Fmaj7", "D7", "Gm7", "C7", "Fmaj7", "D7", "Gm7 C7", "F6"]
    A_turn = A[:7] + ["Gm7 C7"]
    B = ["Bbmaj7", "Bdim7", "F/C", "D7", "Gm7", "C7", "Am7 D7", "Gm7 C7"]
    # The solo leans towards C, the shout chorus walks down from the IV.
    C = ["Dm7", "G7", "Cmaj7", "Am7", "Dm7", "G7", "Gm7", "C7"]
    E = ["Bbmaj7", "C7", "Am7", "Dm7", "Gm7", "C7", "Fmaj7", "F7"]
    # The last chorus lifts a whole tone to G and pivots back on the last bar.
    A_up = ["Gmaj7", "E7", "Am7", "D7", "Gmaj7", "E7", "Am7 D7", "Gm7 C7"]
    form = A + A_turn + B + A_turn + C + A_turn + E + B + A_up
    sections = ["A", "A2", "B", "stop", "solo", "down", "shout", "B2", "up"]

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
    solo = [
        "D5 F5 A5 C6 - A5 G5 F5", "B4 D5 F5 - E5 D5 B4 G4",
        "E5 . G5 B5 - G5 E5 C5", "A4 C5 E5 - G5 - E5 C5",
        "F5 - A5 F5 D5 - C5 A4", "B4 - D5 F5 A5 - G5 F5",
        "Bb4 D5 F5 A5 - G5 F5 D5", "E5 - G5 - Bb5 - A5 G5",
    ]
    down = [
        "A4 - - - C5 - D5 -", "F#4 - - - A4 - C5 -",
        "Bb4 - - - D5 - F5 -", "E5 - - - - - C5 -",
        "A4 - - - C5 - F5 -", "Eb5 - - - D5 - C5 -",
        "Bb4 - D5 - E5 - G5 -", "F5 - - - E5 - C5 -",
    ]
    shout = [
        "F5 - D5 F5 - G5 F5 D5", "E5 - C5 E5 - G5 - Bb5",
        "A5 - G5 E5 - C5 - E5", "F5 - - - D5 - A4 -",
        "Bb4 D5 F5 - G5 - F5 D5", "E5 G5 Bb5 - A5 - G5 E5",
        "F5 - A5 - C6 - A5 F5", "Eb5 - - - D5 C5 Bb4 A4",
    ]

    # Rhythm section.
    walking_bass(s, bass, 0, form, ins.upright, low=29, high=50, seed=5)
    for bar in range(72):
        sec = sections[bar // 8]
        last = bar % 8 == 7
        if sec == "down":
            # The band drops out: rim clicks, a soft kick and the bass.
            s.hits(kick, bar, "x.......x.......", ins.kick, vel=0.55)
            s.hits(snare, bar, "....x.......x...", ins.rim, vel=0.5)
            s.hits(hats, bar, "..x...x.", ins.hat, steps=8, vel=0.35)
            if last:
                fill(s, snare, bar, ins.snare, start_beat=2.0, vel=0.7)
                perc.add(s.bar_beat(bar), 4, 60, 0.6, reverse_swell)
            continue
        if sec == "stop":
            # Stop-time: the band hits the first beats together and lets the
            # horns and the organ carry the rest.
            s.hits(kick, bar, "x..x..........x." if not last else "x..x..x.x.x.x.x.", ins.kick, vel=0.85)
            s.hits(snare, bar, "...x............" if not last else "...x.......", ins.snare, vel=0.8)
            s.hits(hats, bar, "x.......", ins.hat, steps=8, vel=0.6, open_=True)
        else:
            s.hits(kick, bar, "x..x..x.x...x..." if sec not in ("B", "B2", "solo") else "x.....x.x.....x.",
                   ins.kick, vel=0.85)
            s.hits(snare, bar, "....x..o....x.o." if not last else "....x.......", ins.snare, vel=0.8)
            if sec in ("B", "B2", "solo"):
                s.hits(ride, bar, "x.xxx.xx", ins.ride, steps=8, vel=0.7)
                s.hits(hats, bar, "..x...x.", ins.hat, steps=8, vel=0.6)
            elif sec in ("shout", "up"):
                s.hits(hats, bar, "xxXxxxXx", ins.hat, steps=8, vel=0.7)
                s.hits(ride, bar, "x...x...", ins.ride, steps=8, vel=0.5, bell=0.6)
            else:
                s.hits(hats, bar, "xxxxxxxx" if bar % 2 else "xxxxxxXx", ins.hat, steps=8, vel=0.65)
        if last:
            fill(s, snare, bar, ins.snare, start_beat=3.0 if (bar // 8) % 2 == 0 else 2.0, vel=0.75)
        if bar % 8 == 0:
            perc.add(s.bar_beat(bar), 2, 60, 0.6, ins.crash)
    perc.add(s.bar_beat(71), 4, 60, 0.5, reverse_swell)

    # Electric piano comping: pushed off-beat stabs, a different cell every bar.
    cells = ["x..x....", "..x..x..", "x...x-..", ".x..x..."]
    for bar, entry in enumerate(form):
        sec = sections[bar // 8]
        if sec == "down":
            s.comp(keys, bar, [entry], "x-------", ins.epiano, low=53, high=68, vel=0.4, legato=0.95, bark=0.5)
        elif sec != "stop":
            s.comp(keys, bar, [entry], cells[bar % 4], ins.epiano, low=53, high=68, vel=0.6, legato=0.8)

    def melody(lane, base, lines, voice, **kw):
        for k, line in enumerate(lines):
            s.seq(lane, base + k, line, voice, **kw)

    organ_lead = dict(vel=0.85, bars="868000004")
    # Melody: organ on the A sections, vibes carry the bridge.
    melody(organ, 0, theme, ins.organ, **organ_lead)
    melody(organ, 8, theme2, ins.organ, **organ_lead)
    melody(vib, 16, bridge, ins.vibes, vel=0.85)
    melody(organ, 16, bridge, ins.organ, vel=0.45, transpose=-12, bars="008800000", perc=0)
    # Stop-time chorus: horns and organ in octaves over the hits.
    melody(organ, 24, theme2, ins.organ, **organ_lead)
    melody(horns, 24, theme2, ins.brass, vel=0.7, transpose=-12)
    # Vibes solo over the organ's chords.
    melody(vib, 32, solo, ins.vibes, vel=0.9)
    s.comp(organ, 32, C, "x---..x-", ins.organ, low=53, high=67, vel=0.45, legato=0.9,
           bars="006600000", perc=0)
    # Breakdown: a quiet line on the vibes, the organ holds the chords.
    melody(vib, 40, down, ins.vibes, vel=0.6)
    s.comp(organ, 40, A_turn, "x-------", ins.organ, low=53, high=67, vel=0.3, legato=0.95,
           bars="008000000", perc=0, click=0.05)
    # Shout chorus: the horns take the tune, the organ answers.
    melody(horns, 48, shout, ins.brass, vel=0.8)
    melody(horns, 48, shout, ins.brass, vel=0.55, transpose=-12)
    s.comp(organ, 48, E, "...x...x", ins.organ, low=58, high=72, vel=0.55, legato=0.5)
    # Second bridge: horns on the tune, vibes an octave up.
    melody(horns, 56, bridge, ins.brass, vel=0.7)
    melody(vib, 56, bridge, ins.vibes, vel=0.6, transpose=12)
    # Last chorus a tone up, with horn shots.
    melody(organ, 64, theme2[:7], ins.organ, transpose=2, **organ_lead)
    s.seq(organ, 71, "A5 - G5 F5 E5 C5 Bb4 B4", ins.organ, **organ_lead)

    # Horn shots answering the melody in the second A section and the last chorus.
    shots = {1: "......x.", 3: "....x.x.", 5: "......x.", 7: "x.x.x..."}
    for base in (8, 64):
        for off, rhythm in shots.items():
            s.comp(horns, base + off, [form[base + off]], rhythm, ins.brass, low=58, high=72,
                   vel=0.75, legato=0.5)
    # Horn pads behind the bridge and the solo.
    for base in (16, 32):
        for k in range(8):
            s.comp(horns, base + k, [form[base + k]], "x-------", ins.brass, low=55, high=67, vel=0.35,
                   legato=0.95, bright=0.4)

    s.dynamics = [(0, -4.5), (8, -2.5), (16, -2.5), (24, -0.5), (32, -2.0), (40, -7.0),
                  (48, 0.0), (56, -2.0), (64, 0.5)]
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
    s = Song("mus_menu", bpm=116, bars=36, swing=0.56, swing_unit=0.25, seed=21)
    s.master_eq = (("lowshelf", 70, 0.7, -2.0), ("peak", 2500, 0.8, 3.5), ("highshelf", 6000, 0.7, 1.5))
    s.reverb_seconds = 1.6
    s.delay_beats = 0.75
    s.target_rms = -16.0

    kick = s.lane("kick", gain=-8.0)
    snare = s.lane("snare", gain=-1.0, reverb=0.12)
    hats = s.lane("hats", gain=4.0, pan=0.45)
    shake = s.lane("shaker", gain=0.0, pan=-0.5)
    perc = s.lane("perc", gain=-8.0, reverb=0.2, width=0.5)
    bass = s.lane("bass", gain=-4.0)
    keys = s.lane("keys", gain=-5.0, pan=-0.35, reverb=0.2, tremolo=(3.0, 0.3), width=0.3)
    lead = s.lane("lead", gain=-6.0, pan=0.2, reverb=0.2, delay=0.18)
    bells = s.lane("bells", gain=-10.0, pan=-0.45, reverb=0.3, delay=0.2)
    pads = s.lane("pads", gain=-8.0, reverb=0.3, width=0.6)

    # Bars 0-15: the tune; 16-23: a lighter interlude that builds back up;
    # 24-31: a second tune that turns to E minor; 32-35: a tag back home.
    second = ["Am7", "D7", "Gmaj7", "Cmaj7", "F#m7b5", "B7", "Em7", "Em7"]
    tag = ["Cmaj7", "D6", "Bm7 E7", "Am7 D7"]
    prog = MENU_CHORDS + MENU_CHORDS[:8] + second + tag
    for bar in range(36):
        inter = 16 <= bar < 24
        if not inter or bar >= 20:
            s.hits(kick, bar, "x.....x...x....." if bar % 2 == 0 else "x.....x..x....x.", ins.kick, vel=0.85)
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
    fill(s, snare, 35, ins.snare, start_beat=2.0, vel=0.7, tone=210.0)
    perc.add(s.bar_beat(23), 4, 60, 0.5, reverse_swell)
    perc.add(s.bar_beat(35), 4, 60, 0.5, reverse_swell)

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
    for bar in range(24, 36, 2):
        s.comp(pads, bar, [prog[bar]], "x-------", ins.pad, low=55, high=72, vel=0.4,
               attack=0.8, release=1.5, cutoff=1800.0, legato=1.9)

    for k, line in enumerate(MENU_THEME):
        s.seq(lead, k, line, ins.lead, vel=0.8, width=0.4)
        s.seq(bells, k, line, ins.marimba, vel=0.6, transpose=12 if k >= 8 else 0)
    # Interlude: the opening phrase echoed on bells, then the lead returns.
    for k in range(4):
        s.seq(bells, 16 + k, MENU_THEME[k], ins.bell, vel=0.7)
    for k in range(4):
        s.seq(lead, 20 + k, MENU_THEME[4 + k], ins.lead, vel=0.7, width=0.4)
    second_line = [
        "C5 . E5 . A5 - G5 E5", "F#5 - - . A5 . C6 A5",
        "B5 - - . G5 . D5 B4", "E5 - - - . . G5 B5",
        "A5 . C6 . A5 - F#5 E5", "D#5 - - . F#5 . A5 B5",
        "G5 - F#5 - E5 - B4 -", "E5 - - - . . D5 E5",
        "G5 . E5 . C5 - D5 E5", "F#5 - - . A5 . B5 -",
        "D5 . F#5 . B5 - G#5 -", "A5 - G5 - F#5 - D5 -",
    ]
    for k, line in enumerate(second_line):
        s.seq(lead, 24 + k, line, ins.lead, vel=0.8, width=0.3)
        s.seq(bells, 24 + k, line, ins.vibes, vel=0.45, transpose=-12)
    s.dynamics = [(0, 0.0), (16, -4.0), (20, -2.0), (24, -0.5), (32, 0.0)]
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
    s = Song("mus_menudark", bpm=84, bars=24, swing=0.5, seed=22)
    s.master_eq = (("lowshelf", 70, 0.7, -2.0), ("peak", 2500, 0.8, 2.0), ("highshelf", 4000, 0.7, 3.0))
    s.reverb_seconds = 3.2
    s.reverb_damp = 3500.0
    s.delay_beats = 1.5
    s.delay_feedback = 0.45
    s.target_rms = -16.5

    kick = s.lane("kick", gain=-7.0, eq=(("lp", 2000, 0.7, 0),))
    rimk = s.lane("rim", gain=4.0, pan=0.3, reverb=0.35)
    hats = s.lane("hats", gain=8.0, pan=-0.4, reverb=0.2)
    perc = s.lane("perc", gain=-6.0, reverb=0.4, width=0.5)
    bass = s.lane("bass", gain=-3.0)
    keys = s.lane("keys", gain=-6.0, pan=-0.25, reverb=0.35, tremolo=(2.0, 0.35),
                  eq=(("lp", 2400, 0.7, 0),))
    box = s.lane("musicbox", gain=-8.0, pan=0.3, reverb=0.45, delay=0.3)
    pads = s.lane("pads", gain=-7.0, reverb=0.4, width=0.6)
    low = s.lane("strings", gain=2.0, reverb=0.35, pan=-0.2, width=0.3)

    # The major tune's chords turned minor; the raised seventh of the
    # melody makes the third chord an augmented one.
    dark = ["Cm7", "D7", "Bbmaj7#5", "Ebmaj7", "Am7b5", "D7b9", "Gm", "Gm7",
            "Cm7", "D7", "Bbmaj7#5", "Ebmaj7", "Am7b5", "D7b9", "Gm", "Gm"]
    # A second strain for the strings, then the coda that leads back in.
    strain = ["Ebmaj7", "Cm7", "Am7b5", "D7b9"]
    prog = dark + strain + ["Ebmaj7", "Cm7", "Am7b5", "D7b9"]
    for bar in range(24):
        s.hits(kick, bar, "x......x..x....." if bar < 20 or bar % 2 == 0 else "x.........x.....",
               ins.kick, vel=0.8, tone=1.2, length=0.4)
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
    for bar in range(0, 24, 2):
        s.comp(pads, bar, [prog[bar]], "x-------", ins.pad, low=55, high=70, vel=0.55,
               attack=1.5, release=2.5, cutoff=1200.0, legato=1.9)
    for k in range(16):
        line = darken(MENU_THEME[k])
        s.seq(box, k, line, ins.musicbox, vel=0.7, transpose=12 if k < 8 else 0)
        if k >= 8:
            s.seq(low, k, line, ins.strings, vel=0.5, transpose=-12, attack=0.15, release=0.8,
                  bright=2200.0)
    # Second strain: the strings sing a line of their own, the box answers.
    strain_line = ["G4 - - - Bb4 - D5 -", "Eb5 - - - D5 - C5 -", "C5 - - - Eb5 - A4 -",
                   "F#4 - - - A4 - C5 -"]
    for k, line in enumerate(strain_line):
        s.seq(low, 16 + k, line, ins.strings, vel=0.55, attack=0.3, release=1.0, bright=2600.0)
    s.seq(box, 17, ". . . . . . G5 Bb5", ins.musicbox, vel=0.5)
    s.seq(box, 19, ". . . . . . A5 C6", ins.musicbox, vel=0.5)
    # Coda: fragments of the opening over slow chords, leading back in; the
    # strings hold the dominant across the loop point.
    s.seq(box, 20, "G5 - - - . . . . Bb5 - - - A5 - G5 -", ins.musicbox, steps=16, vel=0.6)
    s.seq(box, 22, "D6 - - - C6 - Bb5 - A5 - - - . . . .", ins.musicbox, steps=16, vel=0.6)
    s.seq(box, 23, ". . . . . . D5 G5", ins.musicbox, vel=0.55)
    s.seq(low, 22, "A4 - - - - - - - | F#4 - - - - - - -", ins.strings, vel=0.45, attack=0.6,
          release=1.5, bright=2200.0, legato=1.0)
    s.dynamics = [(0, 0.0), (8, 0.5), (16, -1.5), (20, -1.0)]
    return s


# ---------------------------------------------------------------------------
# Pause: a soft lounge loop, brushes and vibraphone.

def pause():
    s = Song("mus_pause", bpm=78, bars=24, swing=0.62, swing_unit=0.5, seed=31)
    s.master_eq = (("peak", 2500, 0.8, 2.0),)
    s.reverb_seconds = 2.0
    s.reverb_damp = 4000.0
    # Well below the level tracks: the game is holding its breath.
    s.target_rms = -21.0

    brushes = s.lane("brushes", gain=0.0, pan=0.35, reverb=0.15)
    taps = s.lane("taps", gain=-2.0, pan=-0.35, reverb=0.15)
    bass = s.lane("bass", gain=-3.0)
    keys = s.lane("keys", gain=-6.0, pan=-0.3, reverb=0.25, tremolo=(2.5, 0.3),
                  eq=(("lp", 3000, 0.7, 0),), width=0.3)
    vib = s.lane("vibes", gain=-5.0, pan=0.35, reverb=0.35, delay=0.1, tremolo=(5.0, 0.25))
    pads = s.lane("pads", gain=-10.0, reverb=0.4, width=0.6)

    prog = ["Ebmaj7", "Cm7", "Fm7", "Bb7sus4 Bb7", "Gm7", "C7", "Fm7", "Bb7",
            "Ebmaj7", "Abmaj7", "Fm7", "Bb7", "Gm7 C7", "Fm7", "Bb7sus4", "Ebmaj7 Bb7",
            "Abmaj7", "Gm7", "Fm7", "Bb7", "Ebmaj7", "Cm7", "F7", "Bb7sus4 Bb7"]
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
    # The middle strain goes to the electric piano, alone over the bass.
    strain = [
        "C5 - - - Eb5 - G5 -", "Bb4 - - - D5 - F5 -",
        "Ab4 - - - C5 - Eb5 -", "D5 - - - . . . .",
        "G4 - - - Bb4 - D5 -", "Eb5 - - - . . G5 -",
        "A4 - - - C5 - Eb5 -", "D5 - - - F5 - Ab5 -",
    ]
    for bar in range(24):
        # Brushes: a swish on two and four, a tap now and then.
        for beat in (1, 3):
            brushes.add(s.bar_beat(bar) + beat, 1, 60, 0.5, ins.brush)
        if bar < 16:
            s.hits(taps, bar, "..x.......x.....", ins.brush_tap, vel=0.4)
    # Bass in two: roots and fifths on one and three.
    for i, (b, off, length, sym) in enumerate(segments(prog)):
        root = chord(sym)[2]
        r = 31 + (root - 31) % 12
        if length >= 4:
            bass.add(s.bar_beat(b), 1.8, r, 0.75, ins.upright, bright=0.25)
            bass.add(s.bar_beat(b) + 2, 1.8, r + 7 if r + 7 <= 46 else r - 5, 0.65, ins.upright, bright=0.25)
        else:
            bass.add(s.bar_beat(b) + off, length * 0.9, r, 0.7, ins.upright, bright=0.25)
    s.comp(keys, 0, prog[:16], "x-------x-------", ins.epiano, low=51, high=67, vel=0.35, legato=0.95, bark=0.4)
    for bar in range(0, 24, 2):
        s.comp(pads, bar, [prog[bar]], "x---", ins.pad, low=56, high=72, vel=0.45, attack=1.5,
               release=2.0, cutoff=1000.0, legato=1.9)
    for k, line in enumerate(melody):
        s.seq(vib, k, line, ins.vibes, vel=0.65)
    for k, line in enumerate(strain):
        s.seq(keys, 16 + k, line, ins.epiano, vel=0.5, bark=0.5)
    # A pickup on the vibes leads back to the top.
    s.seq(vib, 23, ". . . . . . . Bb4", ins.vibes, vel=0.5)
    return s


# ---------------------------------------------------------------------------
# Butcher shop: slow, tense D minor. A heartbeat pulse, ticking, spiccato
# celli, a drone underneath and steel ringing in the back room.

def butcher():
    s = Song("mus_butcher", bpm=88, bars=44, seed=41)
    s.master_eq = (("lowshelf", 80, 0.7, -3.0), ("highshelf", 3000, 0.7, 5.0), ("highshelf", 8000, 0.7, 3.0))
    s.reverb_seconds = 3.5
    s.reverb_damp = 5000.0
    s.delay_beats = 1.5
    s.delay_feedback = 0.4
    s.target_rms = -16.0

    heart = s.lane("heart", gain=-4.0, eq=(("lp", 900, 0.7, 0),), reverb=0.15)
    tick = s.lane("tick", gain=-1.0, pan=0.45, reverb=0.2)
    hiss = s.lane("hiss", gain=-4.0, pan=-0.4, reverb=0.3)
    steel = s.lane("steel", gain=-7.0, pan=-0.4, reverb=0.6, delay=0.2,
                   eq=(("lp", 9000, 0.7, 0),))
    taikos = s.lane("taiko", gain=-6.0, reverb=0.3, eq=(("lowshelf", 90, 0.7, -3.0),))
    celli = s.lane("celli", gain=-1.0, pan=-0.25, reverb=0.25)
    drone = s.lane("drone", gain=-12.0, reverb=0.3, width=0.5)
    high = s.lane("violins", gain=-2.0, pan=0.3, reverb=0.45, width=0.3)
    glass = s.lane("glass", gain=-9.0, pan=0.4, reverb=0.6, width=0.5)
    choirs = s.lane("choir", gain=-6.0, reverb=0.5, width=0.6)
    piano = s.lane("piano", gain=-2.0, pan=0.3, reverb=0.5, delay=0.25)

    roots = {"Dm": "D", "Bb": "Bb", "Gm": "G", "A": "A", "Eb": "Eb", "A7b9": "A", "F": "F", "C": "C"}
    base = ["Dm", "Dm", "Bb", "Bb", "Gm", "Gm", "A", "A7b9"]
    rise = ["Dm", "Eb", "Dm", "Eb", "Gm", "Bb", "A", "A7b9"]
    cold = ["Dm", "Dm", "Gm", "Gm", "Dm", "Dm", "Eb", "A"]
    hunt = ["Gm", "Gm", "Dm", "Dm", "Eb", "Eb", "A", "A7b9"]
    back = ["Dm", "Bb", "Eb", "A7b9"]
    # The shop, the back room, the slaughter floor, the cold store, the
    # hunt, and a short walk back to the door.
    sections = ["shop", "back", "floor", "cold", "hunt", "door"]
    prog = base + base + rise + cold + hunt + back

    for bar in range(44):
        sec = sections[bar // 8]
        # Lub-dub on the downbeat; a faster heart on the floor and the hunt.
        if sec != "cold":
            s.hits(heart, bar, "xo......xo......" if sec in ("floor", "hunt") else "xo..............",
                   ins.kick, vel=0.9, tone=1.3, length=0.4)
        else:
            s.hits(heart, bar, "xo..............", ins.kick, vel=0.55, tone=1.3, length=0.4)
        s.hits(tick, bar, "x.x.x.x.x.x.x.x." if sec != "cold" else "x...x...x...x...", ins.rim, vel=0.35)
        if sec in ("floor", "hunt"):
            s.hits(hiss, bar, "..x...x...x...x.", ins.hat, vel=0.4, tone=1.2)
        elif sec in ("back", "door"):
            s.hits(hiss, bar, "......x.......x.", ins.hat, vel=0.3, tone=1.2)
        if sec != "shop" and bar % 2 == 1:
            steel.add(s.bar_beat(bar) + 2, 1, note("D3") if bar % 4 == 1 else note("Ab2"),
                      0.8 if sec != "cold" else 0.55, ins.metal)
        if sec in ("floor", "hunt") and bar % 2 == 0:
            steel.add(s.bar_beat(bar) + 3.5, 1, note("F3"), 0.45, ins.clank)
        if bar % 4 == 0 and sec != "cold":
            taikos.add(s.bar_beat(bar), 2, note("D2"), 0.9, ins.taiko)
        if sec in ("floor", "hunt") and bar % 4 == 2:
            taikos.add(s.bar_beat(bar) + 2.5, 1, note("A1"), 0.7, ins.taiko)
            taikos.add(s.bar_beat(bar) + 3, 1, note("D2"), 0.8, ins.taiko)
    # The walk back swells into the shop again.
    hiss.add(s.bar_beat(43), 4, 60, 0.5, reverse_swell)

    # Celli: a spiccato ostinato on the chord root with a phrygian rub;
    # in the hunt it doubles into sixteenths.
    for bar, sym in enumerate(prog):
        sec = sections[bar // 8]
        if sec == "cold":
            continue
        r = note(roots[sym] + "2")
        if r > note("F2"):
            r -= 12
        pattern = [0, 0, 12, 0, 1, 0, 12, 0] if sym in ("Dm", "A", "A7b9") else [0, 0, 12, 0, 0, 7, 12, 7]
        step = 0.5
        if sec == "hunt":
            pattern = [p for p in pattern for _ in (0, 1)]
            step = 0.25
        for k, iv in enumerate(pattern):
            celli.add(s.bar_beat(bar) + k * step, 0.3 if step == 0.5 else 0.18, r + iv,
                      0.75 if k % 2 == 0 else 0.55, ins.strings, attack=0.01, release=0.15,
                      bright=2600.0, voices=4)

    # Drone: long, overlapping low chords.
    for bar in range(0, 44, 2):
        sym = prog[bar]
        for p in voicing(sym if sym != "A7b9" else "A", 38, 50, False):
            drone.add(s.bar_beat(bar), 8.5, p, 0.6, ins.pad, attack=1.5, release=2.5, cutoff=900.0)

    # Violins enter in the second section with a slow chromatic line.
    violin = ["D5 - - - - - - -", "C#5 - - - - - - -", "D5 - - - F5 - - -", "E5 - - - D5 - - -",
              "Bb4 - - - - - - -", "A4 - - - D5 - - -", "C#5 - - - - - - -", "E5 - - - C#5 - - -"]
    hunt_line = ["G5 - - - A5 - Bb5 -", "A5 - - - - - G5 -", "F5 - - - E5 - D5 -", "A5 - - - - - - -",
                 "G5 - - - Bb5 - - -", "Eb6 - - - D6 - - -", "C#6 - - - - - E6 -", "D6 - - - C#6 - - -"]
    for k, line in enumerate(violin):
        s.seq(high, 8 + k, line, ins.strings, vel=0.6, attack=0.6, release=1.0, bright=4500.0)
        s.seq(high, 16 + k, line, ins.strings, vel=0.55, transpose=12, attack=0.5, release=1.0,
              bright=5000.0)
    for k, line in enumerate(hunt_line):
        s.seq(high, 32 + k, line, ins.strings, vel=0.65, attack=0.3, release=0.8, bright=5500.0)
    # Glassy harmonics high above the cold store and the hunt.
    for bar in range(24, 40):
        s.seq(glass, bar, "A6 - - - - - - -" if bar % 2 == 0 else "D7 - - - - - - -", ins.strings,
              vel=0.35, attack=1.2, release=1.5, bright=9000.0, voices=3)
    for bar in list(range(16, 24, 2)) + list(range(32, 40, 2)):
        s.comp(choirs, bar, [prog[bar]], "x-------", ins.choir, low=50, high=62, vel=0.6,
               legato=1.9, drop_root=False)
    # A music-box-like piano motif, out of tune with itself.
    motif = "D6 . A5 . F5 . E5 . | F5 . D5 . C#5 - - ."
    for bar in (0, 4):
        s.seq(piano, bar + 1, motif, ins.piano, steps=8, vel=0.55)
    s.seq(piano, 18, motif, ins.piano, steps=8, vel=0.45, transpose=-12)
    # In the cold store the motif breaks apart into single notes.
    cold_piano = ["D6 . . . A5 . . .", "F5 . . . . . E5 .", "G5 . . . Bb5 . . .", "D6 . . . . . C#6 .",
                  "D6 . A5 . F5 . . .", "E5 . . . . . . .", "Eb6 . . . G5 . . .", "C#6 - - - E5 . . ."]
    for k, line in enumerate(cold_piano):
        s.seq(piano, 24 + k, line, ins.piano, vel=0.5)
    s.seq(piano, 40, motif, ins.piano, steps=8, vel=0.5)
    s.seq(piano, 42, "Eb6 . Bb5 . G5 . F5 . | E5 . C#5 . A4 - - .", ins.piano, steps=8, vel=0.45)

    s.dynamics = [(0, -3.0), (8, -1.5), (16, 0.0), (24, -5.0), (32, 0.5), (40, -3.0)]
    return s


# ---------------------------------------------------------------------------
# Chase: frantic, 172 bpm, E minor. Driving drums, a pumping bass riff,
# horn stabs and an urgent lead.

def frankchase():
    s = Song("mus_frankchase", bpm=172, bars=80, seed=51)
    s.master_eq = (("lowshelf", 70, 0.7, -2.0), ("highshelf", 5000, 0.7, 1.5))
    s.reverb_seconds = 1.5
    s.delay_beats = 0.75
    s.delay_feedback = 0.3
    s.target_rms = -15.5

    kick = s.lane("kick", gain=-6.0)
    snare = s.lane("snare", gain=0.0, reverb=0.12)
    hats = s.lane("hats", gain=4.0, pan=0.4)
    perc = s.lane("perc", gain=-6.0, reverb=0.25, width=0.5)
    toms = s.lane("toms", gain=-4.0, reverb=0.2, pan=-0.3)
    bass = s.lane("bass", gain=-5.0, duck=0.35)
    stabs = s.lane("stabs", gain=-6.0, reverb=0.2, width=0.6, duck=0.3, pan=-0.15)
    lead = s.lane("lead", gain=-6.0, pan=0.2, reverb=0.15, delay=0.15)
    strings_ = s.lane("strings", gain=-1.0, reverb=0.3, width=0.6, duck=0.3, pan=0.1)
    steel = s.lane("steel", gain=-14.0, reverb=0.5, pan=-0.45)
    fx = s.lane("fx", gain=-2.0, reverb=0.4, width=0.6)

    phrase = ["Em", "Em", "C", "D", "Em", "Em", "F", "B7"]
    turn = ["Am", "Am", "Em", "Em", "C", "D", "B7", "B7"]
    build = ["C", "D", "Em", "Em", "C", "D", "B7", "B7"]
    peak = ["Em", "G", "D", "A", "C", "G", "B7", "B7"]
    coda = ["Em", "C", "Em", "C", "Em", "F", "B7", "B7"]
    # A chase lasts seconds, and every chase starts the track from its
    # beginning: so the theme comes at once, and the loop never rests. The
    # theme, up an octave, the toms breakdown, the turn, the drive, the
    # build, the peak, the theme again, the coda, and drums and bass
    # running back into the theme.
    sections = ["theme", "high", "toms", "turn", "drive", "build", "peak", "theme2", "coda", "intro"]
    progs = {"turn": turn, "build": build, "peak": peak, "coda": coda}
    prog = []
    for sec in sections:
        prog += progs.get(sec, phrase)
    roots = {"Em": "E", "C": "C", "D": "D", "F": "F", "B7": "B", "Am": "A", "G": "G", "A": "A"}

    for bar in range(80):
        sec = sections[bar // 8]
        last = bar % 8 == 7
        if sec == "toms":
            # Half-time toms section.
            s.hits(kick, bar, "x.......x.x.....", ins.kick, vel=0.9)
            s.hits(snare, bar, "........x.......", ins.snare, vel=0.9)
            s.hits(toms, bar, "x..x..x...x..x..", ins.tom, vel=0.7, pitch=note("A2"))
            s.hits(toms, bar, "..x.....x.....x.", ins.tom, vel=0.6, pitch=note("E3"))
            s.hits(hats, bar, "x.x.x.x.x.x.x.x.", ins.hat, vel=0.55)
        elif sec == "drive":
            # The chaser gains: driving floor toms under a steady backbeat.
            s.hits(kick, bar, "x...x...x...x...", ins.kick, vel=0.9)
            s.hits(snare, bar, "....x.......x...", ins.snare, vel=0.85)
            s.hits(toms, bar, "..x...x...x...x.", ins.tom, vel=0.65, pitch=note("E2"))
            s.hits(hats, bar, "xxXxxxXxxxXxxxXx", ins.hat, vel=0.5)
        elif sec == "build":
            k = bar % 8
            s.hits(kick, bar, "x...x...x...x...", ins.kick, vel=0.75 + 0.03 * k)
            s.hits(snare, bar, "....x.......x..." if k < 4 else "x.x.x.x.x.x.x.x.", ins.snare,
                   vel=0.5 + 0.05 * k)
            s.hits(hats, bar, "x.x.x.x.x.x.x.x.", ins.hat, vel=0.4 + 0.04 * k)
        elif sec == "coda":
            s.hits(kick, bar, "x..x..x.x..x..x.", ins.kick, vel=0.9)
            s.hits(snare, bar, "....x..x....x...", ins.snare, vel=0.85)
            s.hits(toms, bar, "..x...x...x...xx", ins.tom, vel=0.65, pitch=note("G2"))
            s.hits(hats, bar, "xxXxxxXxxxXxxxXx", ins.hat, vel=0.55)
        else:
            s.hits(kick, bar, "x.....x.x.....x." if bar % 2 == 0 else "x.....x.x..x..x.", ins.kick, vel=0.9)
            s.hits(snare, bar, "....x.......x..o" if not last else "....x.......", ins.snare, vel=0.85)
            busy = sec in ("high", "peak", "theme2", "turn")
            s.hits(hats, bar, "xxXxxxXxxxXxxxXx" if busy else "x.X.x.X.x.X.x.X.", ins.hat, vel=0.6)
        if last:
            fill(s, snare, bar, ins.snare, start_beat=3.0 if sec != "toms" else 2.0, vel=0.85)
        if last:
            fx.add(s.bar_beat(bar), 4, 60, 0.7, riser)
        if bar % 8 == 0:
            perc.add(s.bar_beat(bar), 2, 60, 0.7, ins.crash)
        if bar % 4 == 2:
            steel.add(s.bar_beat(bar) + 3, 1, note("E3"), 0.6 if sec != "drive" else 0.9, ins.metal, length=1.5)
    fx.add(s.bar_beat(40), 32, 60, 0.5, riser)

    # Bass riff: pumping eighths with octave kicks, following the roots.
    riff = [0, 0, 12, 0, 0, 12, 10, 7]
    gallop = [0, 0, 0, 12, 0, 0, 12, 0]
    for bar, sym in enumerate(prog):
        sec = sections[bar // 8]
        r = note(roots[sym] + "1")
        if r < note("D1"):
            r += 12
        cells = gallop if sec in ("turn", "peak", "drive") else riff
        if bar % 8 == 7:
            cells = [0, 12, 0, 12, 0, 12, 11, 12]
        for k, iv in enumerate(cells):
            bass.add(s.bar_beat(bar) + k * 0.5, 0.42, r + iv, 0.9 if k % 2 == 0 else 0.75,
                     ins.synthbass, cutoff=2200.0, reso=2.0, fdecay=0.08, grit=2.5)

    # Stabs: syncopated hits, busier in the loud sections.
    for bar, sym in enumerate(prog):
        sec = sections[bar // 8]
        if sec == "build":
            continue
        rhythm = {"toms": "x-------........", "high": "x..x..x...x.x.x.", "theme2": "x..x..x...x.x.x.",
                  "coda": "x.x..x..x.x..x.x", "peak": "x-----x-----x-x-"}.get(sec, "x..x..x.....x.x.")
        s.comp(stabs, bar, [sym], rhythm, ins.brass, low=59, high=74, vel=0.8, legato=0.55,
               drop_root=False)
    for bar in range(16, 24):
        s.comp(strings_, bar, [prog[bar]], "x---------------", ins.strings, low=64, high=79,
               vel=0.6, attack=0.08, release=0.3, drop_root=False)
    # The drive and the build: held strings that climb.
    for bar in range(32, 48):
        s.comp(strings_, bar, [prog[bar]], "x---------------", ins.strings, low=55 + (bar - 32) // 2,
               high=72 + (bar - 32) // 2, vel=0.35 + 0.02 * (bar - 32), attack=0.4, release=0.6,
               drop_root=False)

    def line(lane, base, lines, voice, **kw):
        for k, l in enumerate(lines):
            s.seq(lane, base + k, l, voice, **kw)

    melody = [
        "B4 - E5 - G5 - F#5 E5", "F#5 - B4 - - - . .",
        "C5 - E5 - G5 - A5 G5", "F#5 - D5 - - - . .",
        "E5 F#5 G5 A5 B5 - A5 G5", "A5 - B5 - E5 - - .",
        "F5 - A5 - C6 - B5 A5", "D#5 - F#5 - B5 - A5 F#5",
    ]
    turn_line = [
        "A4 - C5 - E5 - A5 -", "G5 - E5 - C5 D5 E5 -",
        "B4 - - - G5 - F#5 E5", "D5 - B4 - - - . .",
        "C5 - E5 - G5 - E5 C5", "D5 - F#5 - A5 - F#5 D5",
        "D#5 - - - F#5 - A5 -", "B5 - A5 - F#5 - D#5 -",
    ]
    peak_line = [
        "E5 - G5 - B5 - - -", "D6 - B5 - G5 - - -",
        "F#5 - A5 - D6 - - -", "C#6 - A5 - E5 - - -",
        "G5 - C6 - E6 - D6 C6", "B5 - G5 - D5 - - -",
        "D#5 - F#5 - B5 - A5 F#5", "D#6 - - - B5 - A5 F#5",
    ]
    drive_line = [
        "E5 - - - - - - -", "F5 - - - E5 - - -", "E5 - - - - - - -", "G5 - - - F#5 - - -",
        "E5 - - - - - - -", "F5 - - - E5 - - -", "A5 - - - G5 - - -", "F#5 - - - D#5 - - -",
    ]
    line(lead, 0, melody, ins.lead, vel=0.85, width=0.3, bright=5000.0)
    line(lead, 8, melody, ins.lead, vel=0.9, transpose=12, width=0.3, bright=5000.0)
    line(stabs, 8, melody, ins.brass, vel=0.55, bright=1.2)
    line(lead, 24, turn_line, ins.lead, vel=0.85, width=0.25, bright=4500.0)
    line(strings_, 24, turn_line, ins.strings, vel=0.4, transpose=-12, attack=0.05, release=0.2)
    line(lead, 32, drive_line, ins.lead, vel=0.7, width=0.35, bright=3500.0, vib=0.01)
    line(stabs, 32, drive_line, ins.brass, vel=0.5, transpose=-12, bright=1.0)
    line(lead, 48, peak_line, ins.lead, vel=0.95, width=0.3, bright=5500.0)
    line(stabs, 48, peak_line, ins.brass, vel=0.6, transpose=-12, bright=1.1)
    line(lead, 56, melody, ins.lead, vel=0.85, width=0.25, bright=4500.0)
    line(strings_, 56, melody, ins.strings, vel=0.45, transpose=12, attack=0.05, release=0.3)
    # Breakdown: a tense tremolo line over the toms.
    trem = ["B5 B5 B5 B5 B5 B5 B5 B5", "C6 C6 C6 C6 B5 B5 B5 B5", "C6 C6 C6 C6 C6 C6 C6 C6",
            "D6 D6 D6 D6 C6 C6 B5 B5", "B5 B5 B5 B5 B5 B5 B5 B5", "E6 E6 E6 E6 D6 D6 B5 B5",
            "C6 C6 C6 C6 A5 A5 C6 C6", "D#6 D#6 D#6 D#6 F#6 F#6 D#6 D#6"]
    line(strings_, 16, trem, ins.strings, steps=8, vel=0.45, attack=0.01, release=0.1,
         bright=4000.0, voices=4)
    # Coda: the tremolo again, an octave down, over the toms.
    line(strings_, 64, trem, ins.strings, steps=8, vel=0.45, transpose=-12, attack=0.01,
         release=0.1, bright=3500.0, voices=4)

    s.dynamics = [(0, -1.0), (8, 0.0), (16, -4.5), (24, -1.0), (32, -1.5), (40, -2.5),
                  (48, 0.5), (56, -0.5), (64, 0.0), (72, -4.0)]
    return s


# ---------------------------------------------------------------------------
# Ambience: the monster's room. A dark drone, air moving through the shop,
# and metal clanking somewhere far off.

def drone_texture(song, n, rng):
    t = np.arange(n) / SR
    out = np.zeros(n)
    base = 55.0
    # Integer cycles over the loop for every partial and modulator.
    # A minor spread over two octaves, so no single low note booms.
    for f, a in ((base / 2, 0.8), (base * 0.749, 0.45), (base, 0.4), (base * 1.189, 0.3),
                 (base * 1.5, 0.3), (base * 2.01, 0.25), (base * 2.38, 0.12)):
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


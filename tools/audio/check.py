#!/usr/bin/env python3
"""Measures the committed sounds and fails when one misses its mark.

    python3 tools/audio/check.py          # table of figures, problems last
    python3 tools/audio/check.py --quiet  # problems only
    python3 tools/audio/check.py mus_menu # only the named sounds

Music is decoded with oggdec, effects are read as WAV. Loudness follows
EBU R128 (ITU-R BS.1770 K-weighting, gated integrated loudness, short-term
loudness range, 4x oversampled true peak). What is checked:

- no file clips: true peaks at most -1 dBTP;
- the cues a player must notice keep their loudness order through a 200 Hz
  high-pass (a laptop or phone speaker), and the butcher's footsteps stay at
  least 3 LU above the player's own there;
- no third-octave band below 100 Hz of a track stands more than 6 dB above
  both neighbours (a lone boom);
- each track plays enough distinct material before it repeats, found by
  comparing every few seconds of it with everything heard before;
- level tracks move: a loudness range of at least 5 LU; the pause track sits
  at least 4 LU below the chase and is lighter (fewer onsets a second);
- loops have no seam: the step across the loop point is no bigger than the
  steps around it, and the last moments are not a breath quieter than the
  first ones;
- the sound folder stays inside its size budget.

Exits 0 when all is well, 1 on a problem, 77 (skipped) when numpy, scipy
or oggdec is missing.
"""

import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
SKIP = 77


def _imports():
    if shutil.which("oggdec") is None:
        print("SKIPPED: needs oggdec (vorbis-tools)")
        sys.exit(SKIP)


sys.path.insert(0, str(HERE))
from loudness import SR, integrated, k_power, loudness_range, momentary_max, read_wav  # noqa: E402

_imports()

import numpy as np  # noqa: E402
from scipy import signal  # noqa: E402


# The cues a player has to hear over the music, in any speaker.
CUES = ["sfx_frankfootsteps", "sfx_frankattack1", "sfx_frankattack2", "sfx_frankattack3",
        "sfx_hidingalarm", "sfx_jump", "sfx_collect1", "sfx_collect2", "sfx_collect3",
        "sfx_kill", "sfx_kill2", "sfx_smallblock", "sfx_bigblock", "sfx_groundpoundland",
        "sfx_footstep", "sfx_land", "sfx_slap", "sfx_hurt", "sfx_death"]
# Two cues closer than this count as equally loud; their order may flip.
CUE_TIE_LU = 1.0
CHASER_OVER_PLAYER_LU = 3.0
SMALL_SPEAKER_HZ = 200.0

LOOPED_EFFECTS = {"sfx_dash", "sfx_frankfootsteps"}
LEVEL_TRACKS = {"mus_tutorial", "mus_butcher", "mus_frankchase"}
DISTINCT_SECONDS = {"mus_tutorial": 100.0, "mus_butcher": 100.0, "mus_frankchase": 100.0}
DISTINCT_DEFAULT = 60.0
LEVEL_RANGE_LU = 5.0
PAUSE_BELOW_CHASE_LU = 4.0
TRUE_PEAK_DBTP = -1.0
LOW_BAND_PROUD_DB = 6.0
# The last 50 ms of a loop may sit this far below its first 50 ms.
SEAM_DIP_DB = 9.0
AUDIO_BUDGET_MB = 12.2


# ---------------------------------------------------------------------------
# Reading

def decode(path):
    """(frames, channels) float array of a WAV or Ogg Vorbis file."""
    if path.suffix == ".ogg":
        with tempfile.TemporaryDirectory() as tmp:
            wav = Path(tmp) / "out.wav"
            subprocess.run(["oggdec", "-Q", "-o", str(wav), str(path)], check=True)
            return decode(wav)
    return read_wav(path)


def true_peak(x):
    up = signal.resample_poly(x, 4, 1, axis=0)
    return 20.0 * math.log10(max(float(np.max(np.abs(up))), 1e-12))


def high_passed(x, hz=SMALL_SPEAKER_HZ):
    sos = signal.butter(4, hz, "highpass", fs=SR, output="sos")
    return signal.sosfilt(sos, x, axis=0)


# ---------------------------------------------------------------------------
# Spectrum, stereo, repetition

THIRD_OCTAVES = [1000.0 * 2.0 ** (k / 3.0) for k in range(-17, 14)]   # 20 Hz to 20 kHz


def third_octave_levels(x):
    mid = x.mean(axis=1)
    f, p = signal.welch(mid, SR, nperseg=32768)
    out = []
    for c in THIRD_OCTAVES:
        sel = (f >= c * 2 ** (-1 / 6)) & (f < c * 2 ** (1 / 6))
        out.append(10.0 * math.log10(max(float(np.sum(p[sel])), 1e-20)))
    return np.array(out)


def proud_low_band(levels):
    """(centre, dB) of the band below 100 Hz that stands out most above both
    its neighbours."""
    best = (0.0, -99.0)
    for i in range(1, len(THIRD_OCTAVES) - 1):
        if THIRD_OCTAVES[i] >= 100.0:
            break
        over = levels[i] - max(levels[i - 1], levels[i + 1])
        if over > best[1]:
            best = (THIRD_OCTAVES[i], over)
    return best


def side_to_mid(x):
    if x.shape[1] < 2:
        return -99.0
    mid = (x[:, 0] + x[:, 1]) / 2
    side = (x[:, 0] - x[:, 1]) / 2
    return 10.0 * math.log10(max(float(np.mean(side ** 2)), 1e-20) / max(float(np.mean(mid ** 2)), 1e-20))


def _features(x):
    """Frames of log third-octave energy and pitch-class energy, 1024 samples
    apart: enough to tell a new melody or a new groove from an old one."""
    mid = x.mean(axis=1)
    f, _, z = signal.stft(mid, SR, nperseg=4096, noverlap=4096 - 1024, boundary=None, padded=False)
    pw = np.abs(z) ** 2
    rows = []
    for c in THIRD_OCTAVES[5:-3]:
        sel = (f >= c * 2 ** (-1 / 6)) & (f < c * 2 ** (1 / 6))
        rows.append(pw[sel].sum(axis=0))
    voiced = (f > 60.0) & (f < 4000.0)
    pc = np.round(12.0 * np.log2(f[voiced] / 440.0)).astype(int) % 12
    for k in range(12):
        rows.append(pw[voiced][pc == k].sum(axis=0))
    feat = 10.0 * np.log10(np.array(rows) + 1e-10)
    feat -= feat.mean(axis=1, keepdims=True)
    return feat.T, 1024 / SR


def repeat_scores(x, window=4.0, hop=1.0):
    """For every window of the file, how closely it matches the best-fitting
    stretch heard before it (cosine of the feature frames, at any lag)."""
    feat, frame = _features(x)
    w = int(round(window / frame))
    h = int(round(hop / frame))
    c = np.concatenate([[0.0], np.cumsum(np.sum(feat * feat, axis=1))])
    norms = np.sqrt(np.maximum(c[w:] - c[:-w], 1e-12))
    scores = []
    for s in range(0, len(feat) - w + 1, h):
        if s < w:
            scores.append(0.0)
            continue
        past = feat[:s]
        block = feat[s:s + w]
        corr = signal.fftconvolve(past, block[::-1], mode="valid", axes=0).sum(axis=1)
        cos = corr / (norms[:len(corr)] * math.sqrt(float(np.sum(block * block))) + 1e-12)
        scores.append(float(np.max(cos)))
    return np.array(scores), hop, window


def distinct_seconds(x, alike=0.85):
    """Seconds of the file that do not repeat something heard before: a
    window that matches an earlier stretch above `alike` is a repeat."""
    scores, hop, window = repeat_scores(x)
    return float(np.sum(scores < alike)) * hop + (window - hop)


def onset_rate(x):
    """Onsets a second: peaks of the positive spectral flux that stand out
    from the local level."""
    mid = x.mean(axis=1)
    _, _, z = signal.stft(mid, SR, nperseg=2048, noverlap=2048 - 512, boundary=None, padded=False)
    mag = np.log1p(100.0 * np.abs(z))
    flux = np.maximum(np.diff(mag, axis=1), 0.0).sum(axis=0)
    local = signal.medfilt(flux, 31) + 0.5 * np.std(flux)
    peaks, _ = signal.find_peaks(flux, height=local, distance=4)
    return len(peaks) / (len(mid) / SR)


def seam(x, window=0.01):
    """Seam step and slope change, each relative to the largest of the same
    measures among the neighbouring samples on both sides of the loop point,
    and how far the last 50 ms sit below the first 50 ms."""
    w = int(round(window * SR))
    around = np.concatenate([x[-w:], x[:w]])      # the loop point sits at index w
    steps = np.abs(np.diff(around, axis=0))
    bends = np.abs(np.diff(around, 2, axis=0))
    near_steps = np.delete(steps, w - 1, axis=0)
    near_bends = np.delete(bends, [w - 2, w - 1], axis=0)
    jump = np.max(steps[w - 1]) / (np.max(near_steps) + 1e-9)
    bend = np.max(bends[w - 2:w]) / (np.max(near_bends) + 1e-9)
    k = int(0.05 * SR)
    level = lambda s: 10.0 * math.log10(max(float(np.mean(s ** 2)), 1e-20))  # noqa: E731
    dip = level(x[:k]) - level(x[-k:])
    return jump, bend, dip


# ---------------------------------------------------------------------------
# The meters check themselves first: a broken meter must not pass the files.

def meter_problems():
    t = np.arange(10 * SR) / SR
    tone = np.sin(2 * math.pi * 1000.0 * t)[:, None]
    rng = np.random.default_rng(3)
    # Twelve seconds of short notes and noise bursts that never repeat.
    notes = []
    for _ in range(48):
        m = np.arange(SR // 4) / SR
        f = 220.0 * 2 ** (int(rng.integers(0, 24)) / 12)
        notes.append(np.sin(2 * math.pi * f * m) * np.exp(-m / 0.1)
                     + 0.3 * rng.standard_normal(len(m)) * np.exp(-m / 0.02))
    tune = np.concatenate(notes)[:, None]
    cases = [
        # (what, measured, expected, tolerance)
        ("1 kHz sine at 0 dBFS, LUFS", integrated(k_power(tone)), -3.01, 0.1),
        ("1 kHz sine at -20 dBFS, LUFS", integrated(k_power(tone * 0.1)), -23.01, 0.1),
        ("quarter-rate sine between samples, dBTP",
         true_peak(np.sin(2 * math.pi * (SR / 4) * t[:SR] + math.pi / 4)[:, None]), 0.0, 0.2),
        ("10 s at -20 then 10 s at -30 dBFS, LU range",
         loudness_range(k_power(np.concatenate([tone * 0.1, tone * 0.0316]))), 10.0, 1.0),
        ("a tune heard once, distinct s", distinct_seconds(tune), 12.0, 1.5),
        ("the same tune twice, distinct s", distinct_seconds(np.concatenate([tune, tune])), 12.0, 4.0),
        ("a lone 40 Hz band, dB over neighbours",
         proud_low_band(np.array([0.0, 0.0, 0.0, 9.0, 1.0] + [0.0] * 26))[1], 8.0, 0.01),
    ]
    return [f"meter: {what} reads {got:.2f}, expected {want:.2f}"
            for what, got, want, tol in cases if abs(got - want) > tol]


def main(argv):
    quiet = "--quiet" in argv
    wanted = set(a for a in argv if not a.startswith("-"))
    say = (lambda *a: None) if quiet else print
    manifest = json.loads((ROOT / "data" / "manifest" / "sounds.json").read_text())["sounds"]
    bad = meter_problems()
    total = 0
    cue_full, cue_small = {}, {}
    track = {}

    say(f"{'sound':22s} {'len s':>7s} {'dBTP':>6s} {'LUFS':>6s} {'Mmax':>6s} {'M@200':>6s}"
        f" {'LRA':>5s} {'fresh':>6s} {'S/M':>6s} {'boom':>10s} {'on/s':>5s} {'seam':>15s}")
    for name, entry in manifest.items():
        path = ROOT / "data" / entry["file"]
        total += path.stat().st_size
        if wanted and name not in wanted:
            continue
        x = decode(path)
        length = len(x) / SR
        tp = true_peak(x)
        power = k_power(x)
        lufs = integrated(power)
        mmax = momentary_max(power)
        msmall = momentary_max(k_power(high_passed(x)))
        line = f"{name:22s} {length:7.2f} {tp:6.1f} {lufs:6.1f} {mmax:6.1f} {msmall:6.1f}"
        if tp > TRUE_PEAK_DBTP:
            bad.append(f"{name}: true peak {tp:.1f} dBTP")
        if name in CUES:
            cue_full[name], cue_small[name] = mmax, msmall
        if entry["group"] == "music":
            lra = loudness_range(power)
            fresh = distinct_seconds(x)
            width = side_to_mid(x)
            centre, over = proud_low_band(third_octave_levels(x))
            onsets = onset_rate(x)
            track[name] = {"lufs": lufs, "lra": lra, "onsets": onsets}
            line += f" {lra:5.1f} {fresh:6.1f} {width:6.1f} {over:4.1f}@{centre:<4.0f} {onsets:5.2f}"
            need = DISTINCT_SECONDS.get(name, DISTINCT_DEFAULT)
            if fresh < need:
                bad.append(f"{name}: {fresh:.0f} s of distinct material, needs {need:.0f}")
            if over > LOW_BAND_PROUD_DB:
                bad.append(f"{name}: the {centre:.0f} Hz band stands {over:.1f} dB above its neighbours")
            if name in LEVEL_TRACKS and lra < LEVEL_RANGE_LU:
                bad.append(f"{name}: loudness range {lra:.1f} LU")
        else:
            line += " " * 41
            edge = max(np.max(np.abs(x[0])), np.max(np.abs(x[-1])))
            if edge > 0.01:
                bad.append(f"{name}: starts or ends at {edge:.3f}")
        if entry["group"] == "music" or name in LOOPED_EFFECTS:
            jump, bend, dip = seam(x)
            line += f" {jump:4.2f} {bend:4.2f} {dip:5.1f}"
            if jump > 1.0 or bend > 2.0:
                bad.append(f"{name}: loop seam {jump:.2f}/{bend:.2f}")
            if entry["group"] == "music" and dip > SEAM_DIP_DB:
                bad.append(f"{name}: the loop's end sits {dip:.1f} dB below its start")
        say(line)

    # Cue order through a small speaker.
    for a in cue_full:
        for b in cue_full:
            if cue_full[a] > cue_full[b] + CUE_TIE_LU and cue_small[a] < cue_small[b]:
                bad.append(f"{a} drops below {b} through a {SMALL_SPEAKER_HZ:.0f} Hz high-pass"
                           f" ({cue_small[a]:.1f} < {cue_small[b]:.1f} LUFS)")
    if "sfx_frankfootsteps" in cue_small and "sfx_footstep" in cue_small:
        over = cue_small["sfx_frankfootsteps"] - cue_small["sfx_footstep"]
        say(f"butcher's footsteps over the player's through the high-pass: {over:.1f} LU")
        if over < CHASER_OVER_PLAYER_LU:
            bad.append(f"sfx_frankfootsteps only {over:.1f} LU above sfx_footstep through the high-pass")
    if "mus_pause" in track and "mus_frankchase" in track:
        p, c = track["mus_pause"], track["mus_frankchase"]
        say(f"pause below chase: {c['lufs'] - p['lufs']:.1f} LU, onsets {p['onsets']:.2f} vs {c['onsets']:.2f}/s")
        if c["lufs"] - p["lufs"] < PAUSE_BELOW_CHASE_LU:
            bad.append(f"mus_pause only {c['lufs'] - p['lufs']:.1f} LU below mus_frankchase")
        if p["onsets"] >= c["onsets"]:
            bad.append("mus_pause is as busy as mus_frankchase")
    say(f"total {total / 1e6:.2f} MB")
    if total / 1e6 > AUDIO_BUDGET_MB:
        bad.append(f"sounds and music take {total / 1e6:.2f} MB, over {AUDIO_BUDGET_MB} MB")
    for b in bad:
        print("PROBLEM", b)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

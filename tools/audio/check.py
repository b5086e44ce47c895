#!/usr/bin/env python3
"""Reports level, length and loop seams of the committed sounds.

    python3 tools/audio/check.py

Music is decoded with sox. For each loop the seam is the step from the last
sample back to the first; it should be no bigger than the ordinary steps
between neighbouring samples, and the slope should carry on across it.
Exits non-zero when a file clips, is too short or has a seam that clicks.
"""

import json
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
sys.path.insert(0, str(HERE))

import build  # noqa: E402,F401  (re-runs under the system python3 when needed)
import numpy as np  # noqa: E402

import dsp  # noqa: E402

LOOPED_EFFECTS = {"sfx_dash", "sfx_frankfootsteps"}


def decode(path):
    raw = subprocess.run(["sox", str(path), "-t", "raw", "-e", "signed", "-b", "16", "-"],
                         check=True, capture_output=True).stdout
    channels = int(subprocess.run(["soxi", "-c", str(path)], check=True, capture_output=True,
                                  text=True).stdout)
    x = np.frombuffer(raw, dtype="<i2").astype(float) / 32767.0
    return x.reshape(-1, channels)


def seam(x, window=0.01):
    """Seam step and slope change, each relative to the largest of the same
    measures among the neighbouring samples on both sides of the loop point."""
    x = x.reshape(len(x), -1)
    w = dsp.n_of(window)
    around = np.concatenate([x[-w:], x[:w]])      # the loop point sits at index w
    steps = np.abs(np.diff(around, axis=0))
    bends = np.abs(np.diff(around, 2, axis=0))
    near_steps = np.delete(steps, w - 1, axis=0)
    near_bends = np.delete(bends, [w - 2, w - 1], axis=0)
    jump = np.max(steps[w - 1]) / (np.max(near_steps) + 1e-9)
    bend = np.max(bends[w - 2:w]) / (np.max(near_bends) + 1e-9)
    return jump, bend


def main():
    manifest = json.loads((ROOT / "data" / "manifest" / "sounds.json").read_text())["sounds"]
    bad = []
    music_rms = []
    total = 0
    for name, entry in manifest.items():
        path = ROOT / "data" / entry["file"]
        total += path.stat().st_size
        x = decode(path)
        length = len(x) / dsp.SR
        pk = dsp.to_db(dsp.peak(x))
        level = dsp.to_db(dsp.rms(x))
        line = f"{name:22s} {entry['group']:5s} {length:7.2f} s  peak {pk:6.1f}  rms {level:6.1f}"
        if pk > -0.3:
            bad.append(f"{name}: peak {pk:.1f} dBFS")
        if entry["group"] == "music" or name in LOOPED_EFFECTS:
            jump, bend = seam(x)
            line += f"  seam {jump:4.2f}  bend {bend:4.2f}"
            if jump > 1.0 or bend > 2.0:
                bad.append(f"{name}: loop seam {jump:.2f}/{bend:.2f}")
        if entry["group"] == "music":
            music_rms.append(level)
            if length < 45.0:
                bad.append(f"{name}: only {length:.1f} s")
        else:
            edge = max(np.max(np.abs(x[0])), np.max(np.abs(x[-1])))
            if edge > 0.01:
                bad.append(f"{name}: starts or ends at {edge:.3f}")
        print(line)
    if music_rms:
        print(f"music rms spread {max(music_rms) - min(music_rms):.1f} dB")
    print(f"total {total / 1e6:.2f} MB")
    for b in bad:
        print("PROBLEM", b)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())

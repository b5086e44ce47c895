#!/usr/bin/env python3
"""Loudness as ITU-R BS.1770 / EBU R128 measure it: K-weighting, gated
integrated loudness, momentary (400 ms) and short-term (3 s) loudness and
the loudness range, in LUFS and LU.

    python3 tools/audio/loudness.py FILE.wav ...          # one line a file
    python3 tools/audio/loudness.py --curve FILE.wav ...  # and short-term loudness each second

Files are 16-bit WAV at 44.1 kHz, mono or stereo.
"""

import math
import os
import sys
import wave

SKIP = 77


def _imports():
    # The Debian interpreter carries python3-numpy and python3-scipy; re-run
    # under it when started from another python3 that lacks them.
    try:
        import numpy  # noqa: F401
        import scipy.signal  # noqa: F401
    except ImportError:
        system = "/usr/bin/python3"
        if os.path.exists(system) and os.path.realpath(sys.executable) != os.path.realpath(system) \
                and not os.environ.get("VT_AUDIO_CHECK_REEXEC"):
            os.environ["VT_AUDIO_CHECK_REEXEC"] = "1"
            os.execv(system, [system] + sys.argv)
        print("SKIPPED: needs python3-numpy and python3-scipy")
        sys.exit(SKIP)


_imports()

import numpy as np  # noqa: E402
from scipy import signal  # noqa: E402

SR = 44100


def read_wav(path):
    """(frames, channels) float array of a 16-bit WAV file."""
    with wave.open(str(path), "rb") as w:
        ch = w.getnchannels()
        if w.getframerate() != SR or w.getsampwidth() != 2:
            raise ValueError(f"{path}: expected 16-bit {SR} Hz")
        raw = w.readframes(w.getnframes())
    x = np.frombuffer(raw, dtype="<i2").astype(float) / 32768.0
    return x.reshape(-1, ch)



def _k_weighting():
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / SR)
    vh = 10.0 ** (gain / 20.0)
    vb = vh ** 0.4996667741545416
    a0 = 1.0 + k / q + k * k
    shelf_b = [(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0]
    shelf_a = [1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0]
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / SR)
    a0 = 1.0 + k / q + k * k
    hp_b = [1.0, -2.0, 1.0]
    hp_a = [1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0]
    return (shelf_b, shelf_a), (hp_b, hp_a)


_K = _k_weighting()


def k_power(x):
    """Per-sample K-weighted power summed over channels."""
    y = x
    for b, a in _K:
        y = signal.lfilter(b, a, y, axis=0)
    return np.sum(y * y, axis=1)


def _block_loudness(power, seconds, hop):
    n = int(round(seconds * SR))
    h = int(round(hop * SR))
    if len(power) < n:
        power = np.concatenate([power, np.zeros(n - len(power))])
    c = np.concatenate([[0.0], np.cumsum(power)])
    starts = np.arange(0, len(power) - n + 1, h)
    z = (c[starts + n] - c[starts]) / n
    return -0.691 + 10.0 * np.log10(np.maximum(z, 1e-20)), z


def integrated(power):
    lk, z = _block_loudness(power, 0.4, 0.1)
    keep = lk > -70.0
    if not np.any(keep):
        return -70.0
    rel = -0.691 + 10.0 * math.log10(np.mean(z[keep])) - 10.0
    keep &= lk > rel
    return -0.691 + 10.0 * math.log10(np.mean(z[keep]))


def momentary_max(power):
    lk, _ = _block_loudness(power, 0.4, 0.01)
    return float(np.max(lk))


def loudness_range(power):
    lk, z = _block_loudness(power, 3.0, 0.1)
    keep = lk > -70.0
    rel = -0.691 + 10.0 * math.log10(np.mean(z[keep])) - 20.0
    st = lk[keep & (lk > rel)]
    return float(np.percentile(st, 95) - np.percentile(st, 10))


def short_term(power, hop=1.0):
    """Short-term loudness (3 s windows) every `hop` seconds, LUFS."""
    lk, _ = _block_loudness(power, 3.0, hop)
    return lk


def momentary(power, hop=0.1):
    """Momentary loudness (400 ms windows) every `hop` seconds, LUFS."""
    lk, _ = _block_loudness(power, 0.4, hop)
    return lk


def main(argv):
    curve = "--curve" in argv
    files = [a for a in argv if not a.startswith("-")]
    if not files:
        print(__doc__.strip())
        return 2
    for f in files:
        p = k_power(read_wav(f))
        st = short_term(p)
        print(f"{f}: integrated {integrated(p):.1f} LUFS, momentary max {momentary_max(p):.1f}, "
              f"short-term max {float(np.max(st)):.1f}, range {loudness_range(p):.1f} LU")
        if curve:
            print("  short-term each second: " + " ".join(f"{v:.1f}" for v in st))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

"""Signal building blocks shared by the effect synthesizer and the music renderer.

Everything works on float64 numpy arrays at SR samples per second, mono arrays
of shape (n,) or stereo arrays of shape (n, 2). Randomness always comes from a
caller-supplied numpy Generator so every render is repeatable.
"""

import math
import wave

import numpy as np
from scipy import signal

SR = 44100
TAU = 2.0 * math.pi


# ---------------------------------------------------------------------------
# Time, pitch and small helpers

def n_of(seconds):
    return max(1, int(round(seconds * SR)))


def times(n):
    return np.arange(n) / SR


def midi_hz(m):
    return 440.0 * 2.0 ** ((np.asarray(m, dtype=float) - 69.0) / 12.0)


def db(x):
    return 10.0 ** (x / 20.0)


def to_db(x):
    return 20.0 * math.log10(max(x, 1e-12))


def fit(x, n):
    """Pads with silence or truncates to n samples."""
    if len(x) >= n:
        return x[:n]
    pad = np.zeros((n - len(x),) + x.shape[1:])
    return np.concatenate([x, pad])


def mix_into(dest, src, start, wrap=False):
    """Adds src into dest at sample offset start; with wrap the overhang
    continues at the beginning, which keeps looped material seamless."""
    n = len(dest)
    start = int(start)
    if wrap:
        start %= n
        pos = 0
        while pos < len(src):
            at = (start + pos) % n
            take = min(len(src) - pos, n - at)
            dest[at:at + take] += src[pos:pos + take]
            pos += take
        return
    if start >= n or start + len(src) <= 0:
        return
    a = max(0, start)
    b = min(n, start + len(src))
    dest[a:b] += src[a - start:b - start]


def stereo(x, pan=0.0):
    """Constant-power pan of a mono signal; pan -1 is hard left."""
    if x.ndim == 2:
        return x
    ang = (pan + 1.0) * math.pi / 4.0
    return np.stack([x * math.cos(ang), x * math.sin(ang)], axis=1)


def interp_curve(points, n):
    """Piecewise-linear curve through (seconds, value) points, n samples long."""
    ts = np.array([p[0] for p in points], dtype=float)
    vs = np.array([p[1] for p in points], dtype=float)
    return np.interp(times(n), ts, vs)


def exp_curve(start, end, n, shape=1.0):
    """Exponential glide between two positive values."""
    k = np.linspace(0.0, 1.0, n) ** shape
    return start * (end / start) ** k


# ---------------------------------------------------------------------------
# Envelopes

def adsr(n, a=0.005, d=0.1, s=0.7, r=0.1, hold=None):
    """Attack-decay-sustain-release over n samples; the release begins at
    `hold` seconds (default: so that it ends exactly at n)."""
    env = np.zeros(n)
    t = times(n)
    if hold is None:
        hold = max(0.0, n / SR - r)
    a = max(a, 1e-4)
    att = np.clip(t / a, 0.0, 1.0)
    dec = s + (1.0 - s) * np.exp(-np.maximum(t - a, 0.0) / max(d, 1e-4) * 3.0)
    env = np.where(t < a, att, dec)
    at_release = float(np.interp(hold, t, env)) if hold < t[-1] else env[-1]
    rel = at_release * np.clip(1.0 - (t - hold) / max(r, 1e-4), 0.0, 1.0) ** 2
    env = np.where(t < hold, env, rel)
    return env


def decay(n, tau, attack=0.001):
    """Fast linear attack, exponential decay with time constant tau (s)."""
    t = times(n)
    env = np.exp(-t / tau)
    if attack > 0:
        env *= np.clip(t / attack, 0.0, 1.0)
    return env


def fade_edges(x, fade_in=0.002, fade_out=0.005):
    """Short raised-cosine fades so a sound never starts or stops on a step."""
    x = x.copy()
    for length, head in ((fade_in, True), (fade_out, False)):
        k = min(len(x), n_of(length))
        if k <= 1:
            continue
        w = 0.5 - 0.5 * np.cos(np.linspace(0.0, math.pi, k))
        if x.ndim == 2:
            w = w[:, None]
        if head:
            x[:k] *= w
        else:
            x[-k:] *= w[::-1]
    return x


def taper(x, frac=0.3, longest=0.4):
    """Eases the last part of a decaying sound to silence, so a voice cut at
    the end of its buffer never stops with a click."""
    k = min(int(len(x) * frac), n_of(longest))
    if k < 2:
        return x
    x = x.copy()
    w = np.cos(np.linspace(0.0, math.pi / 2, k)) ** 2
    x[-k:] *= w[:, None] if x.ndim == 2 else w
    return x


# ---------------------------------------------------------------------------
# Oscillators (frequency may be a scalar or a per-sample array)

def phase_of(freq, n, phase0=0.0):
    f = np.broadcast_to(np.asarray(freq, dtype=float), (n,))
    return (phase0 + np.cumsum(f) / SR) % 1.0, f / SR


def sine(freq, n, phase0=0.0):
    ph, _ = phase_of(freq, n, phase0)
    return np.sin(TAU * ph)


def _blep(ph, dt):
    """PolyBLEP residual that removes most aliasing from hard edges."""
    out = np.zeros_like(ph)
    dt = np.maximum(dt, 1e-9)
    lo = ph < dt
    t = ph[lo] / dt[lo]
    out[lo] = t + t - t * t - 1.0
    hi = ph > 1.0 - dt
    t = (ph[hi] - 1.0) / dt[hi]
    out[hi] = t * t + t + t + 1.0
    return out


def saw(freq, n, phase0=0.0):
    ph, dt = phase_of(freq, n, phase0)
    return 2.0 * ph - 1.0 - _blep(ph, dt)


def pulse(freq, n, width=0.5, phase0=0.0):
    ph, dt = phase_of(freq, n, phase0)
    naive = np.where(ph < width, 1.0, -1.0)
    return naive + _blep(ph, dt) - _blep((ph - width) % 1.0, dt)


def triangle(freq, n, phase0=0.0):
    ph, _ = phase_of(freq, n, phase0)
    return 4.0 * np.abs(ph - 0.5) - 1.0


def noise(n, rng):
    return rng.uniform(-1.0, 1.0, n)


def fm(carrier, ratio, index, n, phase0=0.0):
    """Two-operator phase modulation; index may vary per sample."""
    mod = sine(np.asarray(carrier) * ratio, n)
    ph, _ = phase_of(carrier, n, phase0)
    return np.sin(TAU * ph + np.asarray(index) * mod)


def partials(freq, n, ratios, amps, decays=None, rng=None, detune=0.0):
    """Sum of sine partials, each with its own exponential decay (s)."""
    out = np.zeros(n)
    t = times(n)
    for i, (r, a) in enumerate(zip(ratios, amps)):
        f = freq * r
        if f >= SR * 0.45:
            continue
        if detune and rng is not None:
            f *= 1.0 + rng.uniform(-detune, detune)
        ph0 = rng.uniform() if rng is not None else 0.0
        p = np.sin(TAU * (f * t + ph0))
        if decays is not None:
            p *= np.exp(-t / decays[i])
        out += a * p
    return out


# ---------------------------------------------------------------------------
# Filters (RBJ biquads)

def biquad(kind, f, q=0.707, gain_db=0.0):
    f = min(max(f, 10.0), SR * 0.49)
    w = TAU * f / SR
    cw, sw = math.cos(w), math.sin(w)
    alpha = sw / (2.0 * q)
    A = 10.0 ** (gain_db / 40.0)
    if kind == "lp":
        b = [(1 - cw) / 2, 1 - cw, (1 - cw) / 2]
        a = [1 + alpha, -2 * cw, 1 - alpha]
    elif kind == "hp":
        b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]
        a = [1 + alpha, -2 * cw, 1 - alpha]
    elif kind == "bp":
        b = [alpha, 0.0, -alpha]
        a = [1 + alpha, -2 * cw, 1 - alpha]
    elif kind == "peak":
        b = [1 + alpha * A, -2 * cw, 1 - alpha * A]
        a = [1 + alpha / A, -2 * cw, 1 - alpha / A]
    elif kind == "lowshelf":
        sa = 2 * math.sqrt(A) * alpha
        b = [A * ((A + 1) - (A - 1) * cw + sa), 2 * A * ((A - 1) - (A + 1) * cw),
             A * ((A + 1) - (A - 1) * cw - sa)]
        a = [(A + 1) + (A - 1) * cw + sa, -2 * ((A - 1) + (A + 1) * cw),
             (A + 1) + (A - 1) * cw - sa]
    elif kind == "highshelf":
        sa = 2 * math.sqrt(A) * alpha
        b = [A * ((A + 1) + (A - 1) * cw + sa), -2 * A * ((A - 1) + (A + 1) * cw),
             A * ((A + 1) + (A - 1) * cw - sa)]
        a = [(A + 1) - (A - 1) * cw + sa, 2 * ((A - 1) - (A + 1) * cw),
             (A + 1) - (A - 1) * cw - sa]
    else:
        raise ValueError(kind)
    b = np.array(b) / a[0]
    a = np.array(a) / a[0]
    return b, a


def filt(x, kind, f, q=0.707, gain_db=0.0):
    b, a = biquad(kind, f, q, gain_db)
    return signal.lfilter(b, a, x, axis=0)


def sweep(x, kind, freqs, q=0.707, block=64):
    """Biquad whose cutoff follows a per-sample curve, updated every block."""
    freqs = np.broadcast_to(np.asarray(freqs, dtype=float), (len(x),))
    out = np.empty_like(x)
    zi = np.zeros((2,) + x.shape[1:])
    for s in range(0, len(x), block):
        e = min(len(x), s + block)
        b, a = biquad(kind, float(freqs[s]), q)
        if x.ndim == 2:
            out[s:e], zi = signal.lfilter(b, a, x[s:e], axis=0, zi=zi)
        else:
            out[s:e], zi = signal.lfilter(b, a, x[s:e], zi=zi)
    return out


def onepole_lp(x, f):
    k = math.exp(-TAU * f / SR)
    return signal.lfilter([1 - k], [1, -k], x, axis=0)


def circular(fn, x, pre=None):
    """Runs a stateful filter over a looped signal: the tail is fed in first so
    the output at the start already carries the state the end left behind."""
    pre = min(len(x), n_of(2.0) if pre is None else pre)
    y = fn(np.concatenate([x[-pre:], x]))
    return y[pre:]


def formants(x, bands, block=128):
    """Parallel band-pass bank; bands are (freq curve, q, gain) triples."""
    out = np.zeros_like(x)
    for freqs, q, g in bands:
        out += g * sweep(x, "bp", freqs, q, block)
    return out


# ---------------------------------------------------------------------------
# Shaping

def drive(x, amount):
    """Soft saturation normalised so small signals keep their level."""
    return np.tanh(x * amount) / math.tanh(amount) if amount > 0 else x


def crush(x, bits):
    q = 2.0 ** (bits - 1)
    return np.round(x * q) / q


def karplus(freq, n, rng, damping=0.996, bright=0.5, excite=None):
    """Plucked string: a noise burst circulating in a damped delay line."""
    p = max(2, int(round(SR / freq)))
    if excite is None:
        excite = rng.uniform(-1, 1, p)
        excite = onepole_lp(excite, 400 + bright * 6000)
    y = np.zeros(n + p + 1)
    y[:len(excite)] += excite[:n + p + 1]
    # The recursion only looks back p and p+1 samples, so whole blocks of p
    # samples can be computed at once from the block before.
    s = p + 1
    while s < len(y):
        e = min(len(y), s + p)
        y[s:e] += damping * 0.5 * (y[s - p:e - p] + y[s - p - 1:e - p - 1])
        s = e
    return y[:n]


# ---------------------------------------------------------------------------
# Space

def reverb_ir(seconds, rng, damp=6000.0, predelay=0.012, early=True):
    """Stereo impulse response: decorrelated noise with an exponential decay
    that darkens over time, plus a few early reflections."""
    n = n_of(seconds)
    t = times(n)
    out = np.zeros((n, 2))
    for ch in range(2):
        w = rng.standard_normal(n)
        bright = w * np.exp(-t * 6.9 / seconds)
        dark = onepole_lp(w, damp * 0.25) * np.exp(-t * 6.9 / (seconds * 1.25))
        mixw = np.clip(t / seconds, 0.0, 1.0)
        tail = onepole_lp(bright * (1 - mixw), damp) + 2.0 * dark * mixw
        tail = filt(tail, "hp", 120.0)
        pd = n_of(predelay)
        ir = np.zeros(n)
        ir[pd:] = tail[:n - pd]
        if early:
            for k in range(6):
                at = pd + n_of(rng.uniform(0.003, 0.035))
                if at < n:
                    ir[at] += rng.uniform(0.4, 0.9) * (1 if rng.uniform() < 0.5 else -1)
        out[:, ch] = ir
    out /= np.sqrt(np.sum(out ** 2) / 2.0)
    return out


def convolve(x, ir, wrap=False):
    """Convolves a stereo signal with a stereo IR. With wrap the tail folds
    back onto the start, for signals that loop."""
    x = stereo(x)
    if wrap:
        n = len(x)
        irn = ir[:n] if len(ir) > n else ir
        out = np.empty_like(x)
        for ch in range(2):
            X = np.fft.rfft(x[:, ch])
            H = np.fft.rfft(irn[:, ch], n)
            out[:, ch] = np.fft.irfft(X * H, n)
        return out
    out = np.zeros((len(x) + len(ir) - 1, 2))
    for ch in range(2):
        out[:, ch] = signal.fftconvolve(x[:, ch], ir[:, ch])
    return out


def echo(x, seconds, feedback=0.4, repeats=6, pingpong=True, tone=3500.0, wrap=False):
    """Feedback delay built from shifted copies, each darker than the last."""
    x = stereo(x)
    d = n_of(seconds)
    n = len(x) if wrap else len(x) + d * repeats
    out = np.zeros((n, 2))
    tap = x.copy()
    for k in range(1, repeats + 1):
        tap = onepole_lp(tap, tone) * feedback
        if pingpong:
            tap = tap[:, ::-1]
        if wrap:
            out += np.roll(tap, d * k, axis=0)
        else:
            out[d * k:d * k + len(x)] += tap
    return out


# ---------------------------------------------------------------------------
# Levels and files

def peak(x):
    return float(np.max(np.abs(x))) if len(x) else 0.0


def rms(x):
    return float(np.sqrt(np.mean(np.square(x)))) if len(x) else 0.0


def true_peak(x):
    """Peak of the signal between its samples, found at four times the rate."""
    return peak(signal.resample_poly(x, 4, 1, axis=0)) if len(x) else 0.0


def normalize_peak(x, dbfs):
    p = peak(x)
    return x * (db(dbfs) / p) if p > 0 else x


def limit(x, ceiling_db=-1.0, lookahead=0.004, release=0.08, wrap=False):
    """Look-ahead peak limiter: the gain drops ahead of every peak and
    recovers smoothly. With wrap it treats the signal as a loop."""
    from scipy.ndimage import minimum_filter1d, uniform_filter1d
    ceiling = db(ceiling_db)
    level = np.max(np.abs(stereo(x)), axis=1)
    need = np.minimum(1.0, ceiling / np.maximum(level, 1e-9))
    mode = "wrap" if wrap else "nearest"
    hold = minimum_filter1d(need, size=2 * n_of(lookahead) + 1, mode=mode)
    smooth = uniform_filter1d(hold, size=n_of(lookahead), mode=mode)
    # Release: a one-pole follower that may only rise slowly.
    k = math.exp(-1.0 / (release * SR))
    if wrap:
        smooth = circular(lambda s: _release(s, k), smooth)
    else:
        smooth = _release(smooth, k)
    g = np.minimum(smooth, hold)
    g = uniform_filter1d(g, size=n_of(lookahead), mode=mode)
    y = x * (g[:, None] if x.ndim == 2 else g)
    return np.clip(y, -ceiling, ceiling)


def _release(s, k):
    # Falling steps are followed at once, rising ones through a one-pole
    # filter; done on decimated control data to stay fast.
    step = 32
    c = s[::step]
    out = np.empty_like(c)
    cur = c[0]
    for i, v in enumerate(c):
        cur = v if v < cur else v + (cur - v) * (k ** step)
        out[i] = cur
    return np.repeat(out, step)[:len(s)]


def write_wav(path, x):
    """16-bit PCM at SR; mono or stereo."""
    x = np.asarray(x)
    ch = 1 if x.ndim == 1 else x.shape[1]
    pcm = np.clip(np.round(x * 32767.0), -32767, 32767).astype("<i2")
    with wave.open(str(path), "wb") as w:
        w.setnchannels(ch)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    with wave.open(str(path), "rb") as w:
        ch = w.getnchannels()
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
    x = data.astype(float) / 32767.0
    return x.reshape(-1, ch) if ch > 1 else x

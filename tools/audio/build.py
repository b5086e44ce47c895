#!/usr/bin/env python3
"""Regenerates every sound effect and music track of the game.

    python3 tools/audio/build.py            # everything
    python3 tools/audio/build.py sfx_jump   # only the named sounds
    python3 tools/audio/build.py -j3        # render up to three songs at once

Effects go to data/sounds/*.wav (16-bit PCM, 44.1 kHz, mono), music to
data/music/*.ogg (Ogg Vorbis, 44.1 kHz stereo, encoded with oggenc). The
output is deterministic: the same sources always give the same files.
Needs python3-numpy, python3-scipy and vorbis-tools.
"""

import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent


def _ensure_numpy():
    # The system interpreter carries the Debian numpy and scipy; re-run under
    # it when started from another python3 that lacks them.
    try:
        import numpy  # noqa: F401
        import scipy  # noqa: F401
    except ImportError:
        system = "/usr/bin/python3"
        if os.path.exists(system) and os.path.realpath(sys.executable) != os.path.realpath(system):
            os.execv(system, [system] + sys.argv)
        sys.exit("needs python3-numpy and python3-scipy (apt-get install python3-numpy python3-scipy)")


_ensure_numpy()
sys.path.insert(0, str(HERE))

import dsp  # noqa: E402
import sfx  # noqa: E402
import songs  # noqa: E402

OGG_QUALITY = {}
DEFAULT_QUALITY = 3


TRUE_PEAK_CEILING = -1.3   # dBTP after decoding; the check allows -1.0


def encode_ogg(x, path, quality):
    """Encodes, decodes again and, while the decoded true peak overshoots the
    ceiling (Vorbis rings above the limited peaks), lowers the level and
    encodes once more. Returns the decoded true peak."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / "in.wav"
        back = Path(tmp) / "out.wav"
        for _ in range(4):
            dsp.write_wav(wav, x)
            # A fixed stream serial keeps the file identical between runs.
            subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", "7319",
                            "-o", str(path), str(wav)], check=True)
            subprocess.run(["oggdec", "-Q", "-o", str(back), str(path)], check=True)
            tp = dsp.to_db(dsp.true_peak(dsp.read_wav(back)))
            if tp <= TRUE_PEAK_CEILING:
                return tp
            x = x * dsp.db(TRUE_PEAK_CEILING - 0.1 - tp)
        return tp


def render_song(name, verbose=False):
    start = time.time()
    song = songs.SONGS[name]()
    x = song.render()
    lines = []
    if verbose:
        for lane, level in song.lane_levels.items():
            lines.append(f"    {lane:12s} {dsp.to_db(level):6.1f} dBFS rms")
    tp = encode_ogg(x, ROOT / "data" / "music" / f"{name}.ogg", OGG_QUALITY.get(name, DEFAULT_QUALITY))
    lines.append(f"{name:22s} {len(x) / dsp.SR:6.2f} s  true peak {tp:6.1f} dBTP"
                 f"  rms {dsp.to_db(dsp.rms(x)):6.1f} dBFS  ({time.time() - start:.0f} s)")
    return "\n".join(lines)


def main(argv):
    verbose = "-v" in argv
    jobs = 1
    for a in argv:
        if a.startswith("-j"):
            jobs = max(1, int(a[2:] or "2"))
    wanted = set(a for a in argv if not a.startswith("-"))
    sounds_dir = ROOT / "data" / "sounds"
    music_dir = ROOT / "data" / "music"
    sounds_dir.mkdir(parents=True, exist_ok=True)
    music_dir.mkdir(parents=True, exist_ok=True)

    for name in sfx.EFFECTS:
        if wanted and name not in wanted:
            continue
        x = sfx.render(name)
        dsp.write_wav(sounds_dir / f"{name}.wav", x)
        print(f"{name:22s} {len(x) / dsp.SR:6.3f} s  peak {dsp.to_db(dsp.peak(x)):6.1f} dBFS")

    names = [n for n in songs.SONGS if not wanted or n in wanted]
    if jobs > 1 and len(names) > 1:
        from multiprocessing import Pool
        with Pool(min(jobs, len(names))) as pool:
            for out in pool.imap(render_song, names):
                print(out)
    else:
        for name in names:
            print(render_song(name, verbose))


if __name__ == "__main__":
    main(sys.argv[1:])

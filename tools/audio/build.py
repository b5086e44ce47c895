#!/usr/bin/env python3
"""Regenerates every sound effect and music track of the game.

    python3 tools/audio/build.py            # everything
    python3 tools/audio/build.py sfx_jump   # only the named sounds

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


def encode_ogg(x, path, quality):
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / "in.wav"
        dsp.write_wav(wav, x)
        # A fixed stream serial keeps the file identical between runs.
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", "7319",
                        "-o", str(path), str(wav)], check=True)


def main(argv):
    verbose = "-v" in argv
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

    for name in songs.SONGS:
        if wanted and name not in wanted:
            continue
        start = time.time()
        song = songs.SONGS[name]()
        x = song.render()
        if verbose:
            for lane, level in song.lane_levels.items():
                print(f"    {lane:12s} {dsp.to_db(level):6.1f} dBFS rms")
        encode_ogg(x, music_dir / f"{name}.ogg", OGG_QUALITY.get(name, DEFAULT_QUALITY))
        print(f"{name:22s} {len(x) / dsp.SR:6.2f} s  peak {dsp.to_db(dsp.peak(x)):6.1f} dBFS"
              f"  rms {dsp.to_db(dsp.rms(x)):6.1f} dBFS  ({time.time() - start:.0f} s)")


if __name__ == "__main__":
    main(sys.argv[1:])

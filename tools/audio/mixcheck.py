#!/usr/bin/env python3
"""Measures what the game itself plays, not the files: scripted takes run
headless with the offline mixdown (--audio-out, with stems), at the default
volumes, and fails when the mix misses its mark.

    python3 tools/audio/mixcheck.py GAME_BINARY          # figures, problems last
    python3 tools/audio/mixcheck.py GAME_BINARY --curve  # and short-term loudness each second
    python3 tools/audio/mixcheck.py GAME_BINARY --keep DIR  # keep the takes' WAV files

The takes are the input scripts in tests/fixtures/audio/ (first line
"# room NAME"), 30 s each. What is checked:

- the whole mix of each take: integrated loudness -23 +/- 2 LUFS;
- the music stem within 4 LU of the effects stem in every take;
- no track starts hot: in its first 2 s a track is never heard more than
  1 dB over where it settles (the trace's `heard` gain);
- the pause music is heard no louder than the level music it interrupts.

Stops are checked sample by sample in the C++ tests. Exits 0 when all is
well, 1 on a problem, 77 (skipped) when numpy or scipy is missing.
"""

import json
import math
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
sys.path.insert(0, str(HERE))
from loudness import integrated, k_power, read_wav, short_term  # noqa: E402


TAKE_STEPS = 1800
STEPS_PER_SECOND = 60
TARGET_LUFS, TARGET_TOLERANCE = -23.0, 2.0
STEM_GAP_LU = 4.0
START_SECONDS = 2.0
HOT_START_DB = 1.0


def run_take(game, script, out):
    room = script.read_text().splitlines()[0].removeprefix("# room ").strip()
    wav, trace = out / (script.stem + ".wav"), out / (script.stem + ".jsonl")
    subprocess.run([str(game), "--headless", "--room", room, "--steps", str(TAKE_STEPS),
                    "--inputs", str(script), "--trace", str(trace), "--data-dir", str(out / "save"),
                    "--game-data", str(ROOT / "data"), "--audio-out", str(wav), "--audio-stems"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    steps = [json.loads(line) for line in trace.read_text().splitlines()]
    return wav, steps


def stem(wav, name):
    return wav.with_name(wav.stem + "." + name + ".wav")


def db(x):
    return 20.0 * math.log10(max(x, 1e-12))


def hot_starts(steps):
    """Track starts heard more than HOT_START_DB over their settled level."""
    found = []
    n = int(START_SECONDS * STEPS_PER_SECOND)
    for k, s in enumerate(steps):
        if not any(name.startswith("mus_") for name in s["sounds"]) or not s["music"]:
            continue
        heard = [t["music"]["heard"] for t in steps[k:k + n + 1] if t["music"]]
        # Settled: where it stands at 2 s, or at the take's end if sooner.
        settled = heard[-1]
        if settled > 0 and db(max(heard)) - db(settled) > HOT_START_DB:
            found.append(f"{s['music']['mus']} at step {s['step']}: {db(max(heard)) - db(settled):+.1f} dB")
    return found


def pause_windows(steps):
    """(first, last) sample-free step ranges of each pause, and the level music just before."""
    out = []
    k = 0
    while k < len(steps):
        if steps[k]["music"] and steps[k]["music"]["paused"]:
            e = k
            while e + 1 < len(steps) and steps[e + 1]["music"]["paused"]:
                e += 1
            out.append(((max(0, k - (e - k)), k), (k, e + 1)))
            k = e + 1
        else:
            k += 1
    return out


def main(argv):
    files = [a for a in argv if not a.startswith("-")]
    if not files:
        print(__doc__.strip())
        return 2
    game = Path(files[0])
    curve = "--curve" in argv
    keep = argv[argv.index("--keep") + 1] if "--keep" in argv else None
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        out = Path(keep) if keep else Path(tmp)
        out.mkdir(parents=True, exist_ok=True)
        print(f"{'take':10} {'mix':>7} {'music':>7} {'sfx':>7} {'sfx-music':>10}")
        for script in sorted((ROOT / "tests" / "fixtures" / "audio").glob("*.txt")):
            wav, steps = run_take(game, script, out)
            mix = read_wav(wav)
            music = read_wav(stem(wav, "music"))
            sfx = read_wav(stem(wav, "sfx"))
            lm, lmu, lsf = (integrated(k_power(x)) for x in (mix, music, sfx))
            print(f"{script.stem:10} {lm:7.1f} {lmu:7.1f} {lsf:7.1f} {lsf - lmu:+10.1f}")
            if curve:
                for name, x in (("mix", mix), ("music", music), ("sfx", sfx)):
                    print(f"  {name:5} " + " ".join(f"{v:.0f}" for v in short_term(k_power(x))))
            if abs(lm - TARGET_LUFS) > TARGET_TOLERANCE:
                problems.append(f"{script.stem}: the mix plays at {lm:.1f} LUFS, not {TARGET_LUFS:.0f} +/- "
                                f"{TARGET_TOLERANCE:.0f}")
            if abs(lsf - lmu) > STEM_GAP_LU:
                problems.append(f"{script.stem}: effects {lsf - lmu:+.1f} LU over the music, more than "
                                f"{STEM_GAP_LU:.0f} apart")
            problems += [f"{script.stem}: starts hot: {h}" for h in hot_starts(steps)]
            rate = len(music) / max(1, len(steps))
            for (b0, b1), (p0, p1) in pause_windows(steps):
                level = integrated(k_power(music[int(b0 * rate):int(b1 * rate)]))
                paused = integrated(k_power(music[int(p0 * rate):int(p1 * rate)]))
                heard_level = max(s["music"]["heard"] for s in steps[b0:b1])
                heard_pause = max(s["music"]["heard"] for s in steps[p0 + 1:p1])
                print(f"  pause at step {p0}: music {paused:.1f} LUFS against {level:.1f} before; "
                      f"heard gain {heard_pause:.3f} against {heard_level:.3f}")
                if heard_pause > heard_level + 1e-9 or paused > level:
                    problems.append(f"{script.stem}: the pause music plays over the level music")
    for p in problems:
        print("PROBLEM: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

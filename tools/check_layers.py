#!/usr/bin/env python3
"""Fails when a folder of src/ includes a header of a folder above it.

    python3 tools/check_layers.py [SRC_DIR]   # SRC_DIR defaults to ./src

The layers, lowest first. A folder may include its own headers and those of
any lower layer; the game modules of one layer may include one another.

    platform < engine < physics < world < game modules < app

The few arrows into app/ that are still there are listed below by file; one
that goes away must leave the list too, so the list only ever shrinks.
Exits 0 when the tree keeps to the layers, 1 otherwise.
"""
import os
import re
import sys

LAYERS = [
    ["platform"],
    ["engine"],
    ["physics"],
    ["world"],
    ["player", "enemies", "chaser", "level", "display", "audio", "online", "touch", "frontend"],
    ["app"],
]

# The speedrun files (splits, run files) still live in app/ though the
# display, the options and the score board use them.
ALLOWED = {
    ("display/ghost.cpp", "app"),
    ("display/splits.cpp", "app"),
    ("frontend/speedrunconfig.cpp", "app"),
    ("online/scores.h", "app"),
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_]+)/')


def rank_of(folder):
    for rank, folders in enumerate(LAYERS):
        if folder in folders:
            return rank
    return None


def check(src):
    problems = []
    used = set()
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".hpp", ".c", ".cpp")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            if "/" not in rel:
                continue  # main.cpp stands above every layer
            folder = rel.split("/")[0]
            own = rank_of(folder)
            if own is None:
                problems.append(f"{rel}: folder '{folder}' has no layer in tools/check_layers.py")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    rank = rank_of(target)
                    if rank is None or rank <= own:
                        continue
                    if (rel, target) in ALLOWED:
                        used.add((rel, target))
                        continue
                    problems.append(
                        f"{rel}:{number}: {folder}/ includes {line.strip()[len('#include '):]}"
                        f" from {target}/, a higher layer")
    for rel, target in sorted(ALLOWED - used):
        problems.append(f"{rel}: no longer includes {target}/; take it off the allowed list")
    return problems


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else "src"
    if not os.path.isdir(src):
        print(f"{src}: no such folder")
        return 1
    problems = check(src)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

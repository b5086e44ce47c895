#!/usr/bin/env python3
"""Regenerates all of the game's art: python3 tools/art/build.py

Runs the world generator (tiles, blocks, items, interface, backgrounds) and,
when present, the character generator.  Output is deterministic and goes
under data/.
"""
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def load(path, name):
    found = importlib.util.spec_from_file_location(name, path)
    mod = importlib.util.module_from_spec(found)
    found.loader.exec_module(mod)
    return mod


def main():
    sys.path.insert(0, HERE)
    sys.path.insert(0, os.path.join(HERE, "world"))
    world = load(os.path.join(HERE, "world", "build_world.py"), "build_world")
    world.main([])
    chars = os.path.join(HERE, "chars", "build_chars.py")
    if os.path.exists(chars):
        sys.path.insert(0, os.path.join(HERE, "chars"))
        load(chars, "build_chars").main()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The game data as the browser build ships it, and the parts it arrives in.

    stage_data.py DATA_DIR STAGE_DIR START_DIR PARTS_DIR

STAGE_DIR gets every file the game reads, made smaller where that changes
nothing a player sees or hears: music re-encoded at Vorbis quality 0, the
effects as Vorbis quality 3 instead of PCM (the same samples' count, so every
sound lasts exactly as long), rooms as compact JSON with their tile layers
zlib-compressed, and nothing only an editor reads (the level template, the
README files). Node runs of the browser build read this folder whole.

A page fetches the same files in parts, in the order the game needs them:
START_DIR holds what the first screen needs (packed into the program's own
data file) and parts.json, which lists the other parts, PARTS_DIR/
vantorra-data-N.data, each the concatenation of its files. The title's
pictures come first, then its music, then every other picture and the
effects, then the remaining tracks in the order the game plays them. The
game waits for a room's parts only when the player gets there first.

Only what changed since the last run is encoded again.
"""
import base64
import fnmatch
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

# Read by nothing the game runs: what the level editor and readers use.
LEFT_OUT = {"rooms/level_template.tmj"}

# The first screen: the data every start reads (manifests, rooms, tile
# sets), the fonts (built from their pictures' measures when the game's
# controllers are made), and the touch controls a phone shows on the
# disclaimer.
START = ("manifest/", "rooms/", "tiles/", "sprites/ui/*font*.png", "sprites/ui/spr_pointcollect.png",
         "sprites/ui/spr_joybase.png", "sprites/ui/spr_joystick.png", "sprites/ui/spr_z_button.png",
         "sprites/ui/spr_x_button.png", "sprites/ui/spr_c_button.png", "sprites/ui/spr_S_button.png")
# Then the title screen's pictures (its room, its characters, its menus and
# dialogs, the login button).
TITLE = ("backgrounds/bg_title.png", "sprites/chars/title/", "sprites/ui/")
# The tracks in the order a run meets them; the title's own comes right
# after the title's pictures.
TRACKS = ("mus_menudark", "mus_menu", "mus_tutorial", "mus_pause", "mus_butcher", "mus_frankchase",
          "mus_ambience")


def tool(*names):
    for n in names:
        if not shutil.which(n):
            sys.exit(f"stage_data: {n} is missing (vorbis-tools)")


def compact_room(src, dst):
    with open(src, encoding="utf-8") as f:
        doc = json.load(f)

    def walk(layers):
        for layer in layers:
            if layer.get("type") == "tilelayer" and isinstance(layer.get("data"), list):
                raw = struct.pack(f"<{len(layer['data'])}I", *layer["data"])
                layer["data"] = base64.b64encode(zlib.compress(raw, 9)).decode("ascii")
                layer["encoding"] = "base64"
                layer["compression"] = "zlib"
            if layer.get("type") == "group":
                walk(layer.get("layers", []))

    walk(doc.get("layers", []))
    with open(dst, "w", encoding="utf-8") as f:
        json.dump(doc, f, separators=(",", ":"), ensure_ascii=False)


def vorbis(src, dst, quality, decode_first):
    # A fixed stream serial keeps the package the same on every build.
    if decode_first:
        with tempfile.NamedTemporaryFile(suffix=".wav", delete=False) as t:
            tmp = t.name
        try:
            subprocess.run(["oggdec", "-Q", "-o", tmp, src], check=True)
            subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", "1", "-o", dst, tmp], check=True)
        finally:
            os.unlink(tmp)
    else:
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", "1", "-o", dst, src], check=True)


def effect_name(rel):
    return rel.startswith("sounds/") and rel.endswith(".wav")


def staged_name(rel):
    return rel[:-4] + ".ogg" if effect_name(rel) else rel


def manifest(src, dst):
    # The effects' entries name their new files.
    with open(src, encoding="utf-8") as f:
        doc = json.load(f)
    for entry in (doc.get("sounds") or {}).values():
        if isinstance(entry, dict) and isinstance(entry.get("file"), str) and effect_name(entry["file"]):
            entry["file"] = staged_name(entry["file"])
    with open(dst, "w", encoding="utf-8") as f:
        json.dump(doc, f, separators=(",", ":"), ensure_ascii=False)


# Bumped whenever a file is made differently: a folder staged another way
# is staged afresh.
VERSION = "2"


def stage(data, out):
    tool("oggdec", "oggenc")
    version = out.rstrip("/") + ".version"
    if not os.path.exists(version) or open(version).read() != VERSION:
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        with open(version, "w") as f:
            f.write(VERSION)
    wanted = {}
    for root, _, files in os.walk(data):
        for name in files:
            rel = os.path.relpath(os.path.join(root, name), data).replace(os.sep, "/")
            if rel in LEFT_OUT or name.endswith(".md"):
                continue
            wanted[staged_name(rel)] = rel
    changed = False
    for root, _, files in os.walk(out):
        for name in files:
            rel = os.path.relpath(os.path.join(root, name), out).replace(os.sep, "/")
            if rel not in wanted:
                os.unlink(os.path.join(out, rel))
                changed = True
    for dst_rel, src_rel in sorted(wanted.items()):
        src, dst = os.path.join(data, src_rel), os.path.join(out, dst_rel)
        if os.path.exists(dst) and os.path.getmtime(dst) >= os.path.getmtime(src):
            continue
        changed = True
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        part = dst + ".part"
        if src_rel.startswith("music/") and src_rel.endswith(".ogg"):
            vorbis(src, part, 0, True)
        elif effect_name(src_rel):
            vorbis(src, part, 3, False)
        elif src_rel.startswith("rooms/") and src_rel.endswith(".tmj"):
            compact_room(src, part)
        elif src_rel.startswith("manifest/") and src_rel.endswith(".json"):
            manifest(src, part)
        else:
            shutil.copyfile(src, part)
        os.replace(part, dst)
    return sorted(wanted), changed


def split(files):
    """The files of the first screen, the other parts in their order, and
    the places in that order of the title's pictures and of the rest."""
    def under(f, prefixes):
        return any(f == p or (p.endswith("/") and f.startswith(p)) or fnmatch.fnmatchcase(f, p) for p in prefixes)

    start = [f for f in files if under(f, START)]
    left = [f for f in files if f not in start]
    title = [f for f in left if under(f, TITLE)]
    track = {t: f"music/{t}.ogg" for t in TRACKS}
    tracks = [track[t] for t in TRACKS if track[t] in left]
    rest = [f for f in left if f not in title and f not in tracks]
    parts = [title, tracks[:1], rest] + [[t] for t in tracks[1:]]
    return start, parts, 0, 2


def pack(out, files, start_dir, parts_dir):
    start, parts, title_part, rest_part = split(files)
    if os.path.isdir(start_dir):
        shutil.rmtree(start_dir)
    for f in start:
        os.makedirs(os.path.dirname(os.path.join(start_dir, f)), exist_ok=True)
        shutil.copyfile(os.path.join(out, f), os.path.join(start_dir, f))
    for old in os.listdir(parts_dir):
        if old.startswith("vantorra-data-") and old.endswith(".data"):
            os.unlink(os.path.join(parts_dir, old))
    listed = []
    for i, part in enumerate(parts, 1):
        name = f"vantorra-data-{i}.data"
        entries, offset = [], 0
        with open(os.path.join(parts_dir, name), "wb") as blob:
            for f in part:
                with open(os.path.join(out, f), "rb") as src:
                    body = src.read()
                blob.write(body)
                entries.append([f, offset, len(body)])
                offset += len(body)
        listed.append({"file": name, "bytes": offset, "files": entries})
    # Which parts a room needs before it can be entered (by their place in
    # "parts"): the first screen none beyond the start, the title its
    # pictures, every other room every picture. Music never holds a room
    # up: a track not yet there starts when it arrives.
    index = {"parts": listed,
             "rooms": {"Init": [], "Disclaimer": [], "Titlescreen": [title_part]},
             "other_rooms": [title_part, rest_part]}
    with open(os.path.join(start_dir, "parts.json"), "w", encoding="utf-8") as f:
        json.dump(index, f, separators=(",", ":"))


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: stage_data.py DATA_DIR STAGE_DIR START_DIR PARTS_DIR")
    data, out, start_dir, parts_dir = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    files, changed = stage(data, out)
    stamp = out.rstrip("/") + ".stamp"
    if changed or not os.path.exists(stamp) or not os.path.exists(os.path.join(start_dir, "parts.json")):
        pack(out, files, start_dir, parts_dir)
        # The link step packs the start folder; it runs again only when this
        # stamp moves.
        with open(stamp, "a"):
            os.utime(stamp, None)


if __name__ == "__main__":
    main()

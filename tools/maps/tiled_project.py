#!/usr/bin/env python3
"""Writes the Tiled project that gives modders the game's kinds as dropdowns.

    python3 tools/maps/tiled_project.py GAME_BINARY [--check]

The kinds a map may place, each setting the code reads with its type and
default, and the map's room rules come from the game itself
(`GAME_BINARY --list-kinds`, the table of src/world/placeables.cpp); the
names offered in dropdowns (rooms, sprites, music tracks) come from
data/rooms and data/manifest. Writes

  data/vantorra.tiled-project     folders, enums, classes (Tiled 1.9 and later
                                  use the classes as object and map types),
                                  and a command that plays the map being edited
  data/vantorra-objecttypes.json  the object types for Tiled 1.8

With --check nothing is written: it fails, naming what is missing, when the
committed files differ from what the game declares now, when a kind the game
registers is neither placeable nor declared as made by code, or when a
setting name that the game's code compares against is not declared. Run it
again after adding a kind, a setting or a room.
"""

import glob
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = os.path.join(ROOT, "data")
PROJECT = os.path.join(DATA, "vantorra.tiled-project")
OBJECT_TYPES = os.path.join(DATA, "vantorra-objecttypes.json")

# Tiled's own type for each of the game's setting types; names are enums.
TILED_TYPE = {"text": "string", "whole": "int", "number": "float", "flag": "bool",
              "sprite": "string", "room": "string", "door": "string", "track": "string", "choice": "string"}
ENUM_OF = {"sprite": "Sprite", "room": "Room", "door": "Door letter", "track": "Music track"}
NAME_ENUMS = {"Sprite", "Room", "Music track"}

GROUP_COLOURS = ["#ff7f7f7f", "#ff5a7fbf", "#ff3fa34d", "#ffd08a2e", "#ffc2412d", "#ff9a5ac4", "#ffe0c030",
                 "#ff2fa0a0", "#ff8a5a3a", "#ffd05a8a", "#ff607080", "#ff404040", "#ff70a030", "#ff3050c0"]


def declarations(binary):
    out = subprocess.run([binary, "--list-kinds"], check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def room_names():
    names = []
    for f in sorted(glob.glob(os.path.join(DATA, "rooms", "*.tmj"))):
        m = json.load(open(f, encoding="utf-8"))
        name = next((p["value"] for p in m.get("properties", []) if p["name"] == "name"),
                    os.path.splitext(os.path.basename(f))[0])
        names.append(name)
    return sorted(set(names))


def manifest_names():
    sprites, tracks = set(), set()
    for f in sorted(glob.glob(os.path.join(DATA, "manifest", "*.json"))):
        m = json.load(open(f, encoding="utf-8"))
        sprites.update(m.get("sprites", {}))
        for name, e in m.get("sounds", {}).items():
            group = e.get("group") if isinstance(e, dict) else None
            if group == "music" or (group is None and name.startswith("mus_")):
                tracks.add(name)
    return sorted(sprites), sorted(tracks)


def tiled_value(setting, fallback=None):
    t = setting["type"]
    v = setting["default"] if fallback is None else fallback
    if t == "whole":
        return int(float(v)) if v else 0
    if t == "number":
        return float(v) if v else 0.0
    if t == "flag":
        return v == "true"
    return v


def member(setting, fallback=None, project=True):
    """One property of a type: its name, Tiled type, enum and default."""
    name = setting["name"].replace("[N]", "[0]")
    value = tiled_value(setting, fallback)
    out = {"name": name, "type": TILED_TYPE[setting["type"]], "value": value}
    enum = ENUM_OF.get(setting["type"])
    if setting["type"] == "choice":
        enum = "Room " + setting["name"]
    # An enum offers only its names: a setting whose default is no name
    # (the kind's own picture, none) stays free text.
    if enum and value != "":
        out["propertyType" if project else "propertytype"] = enum
    return out


def build(decl):
    rooms = room_names()
    sprites, tracks = manifest_names()
    common = [s for s in decl["common"] if not s.get("alias")]

    enums = [("Room", rooms), ("Door letter", ["A", "B", "C", "D", "F"]), ("Sprite", sprites),
             ("Music track", tracks)]
    for s in decl["map"]:
        if s["type"] == "choice":
            enums.append(("Room " + s["name"], s["choices"]))

    def kind_members(k, project):
        # The common settings' defaults are what a placed thing of the kind
        # starts as, its create handler run.
        starts = k.get("starts", {})
        out = [member(s, project=project) for s in k["settings"] if not s.get("alias")]
        for s in common:
            fallback = None
            if s["name"] in starts:
                v = starts[s["name"]]
                fallback = ("true" if v else "false") if isinstance(v, bool) else str(v)
            out.append(member(s, fallback, project))
        return out

    groups = []
    for k in decl["placeable"]:
        if k["group"] not in groups:
            groups.append(k["group"])
    colour = {g: GROUP_COLOURS[i % len(GROUP_COLOURS)] for i, g in enumerate(groups)}

    types = []
    next_id = 1
    for name, values in enums:
        types.append({"id": next_id, "name": name, "type": "enum", "storageType": "string",
                      "values": values, "valuesAsFlags": False})
        next_id += 1
    types.append({"id": next_id, "name": "Room rules", "type": "class", "useAs": ["map"], "color": "#ff3c3c3c",
                  "drawFill": True, "members": [member(s) for s in decl["map"] if not s.get("alias")]})
    next_id += 1
    for k in decl["placeable"]:
        types.append({"id": next_id, "name": k["kind"], "type": "class", "useAs": ["object"],
                      "color": colour[k["group"]], "drawFill": True, "members": kind_members(k, True)})
        next_id += 1

    project = {
        "automappingRulesFile": "",
        "commands": [{
            "arguments": "--watch --map %mapfile --room %mapfile",
            "command": "",
            "enabled": True,
            "executable": "vantorra",
            "name": "Play this room (reloads on save)",
            "saveBeforeExecute": True,
            "shortcut": "F5",
            "showOutput": True,
            "workingDirectory": "",
        }],
        "extensionsPath": "extensions",
        "folders": ["rooms", "tiles"],
        "objectTypesFile": "vantorra-objecttypes.json",
        "propertyTypes": types,
    }
    object_types = [{"name": k["kind"], "color": colour[k["group"]], "properties": kind_members(k, False)}
                    for k in decl["placeable"]]
    return (json.dumps(project, indent=4, ensure_ascii=False) + "\n",
            json.dumps(object_types, indent=4, ensure_ascii=False) + "\n")


def read_in_code():
    """The setting names the game's code compares against: in the kinds'
    set_property and in the room rules' map properties."""
    names = set()
    for f in glob.glob(os.path.join(ROOT, "src", "**", "*.cpp"), recursive=True):
        text = open(f, encoding="utf-8").read()
        for m in re.finditer(r"::set_property\(const std::string& name[^)]*\)\s*\{", text):
            depth, i = 1, m.end()
            while depth and i < len(text):
                depth += {"{": 1, "}": -1}.get(text[i], 0)
                i += 1
            names.update(("object", n) for n in re.findall(r'name == "([^"]+)"', text[m.end():i]))
        if f.endswith(os.path.join("world", "rooms.cpp")):
            names.update(("map", n) for n in re.findall(r'key == "([^"]+)"', text))
            names.update(("map", n) for n in re.findall(r'find_prop\(data->props, "([^"]+)"\)', text))
    return names


def drift(decl, project_text):
    faults = []
    placeable = {k["kind"] for k in decl["placeable"]}
    code_only = set(decl["code_only"])
    for k in decl["registered"]:
        if k["name"] not in placeable and k["name"] not in code_only:
            faults.append("kind '%s' is registered but neither placeable nor made by code only" % k["name"])
    for k in placeable | code_only:
        if k not in {r["name"] for r in decl["registered"]}:
            faults.append("kind '%s' is declared but nothing registers it" % k)
    declared_obj = {s["name"] for k in decl["placeable"] for s in k["settings"]} | {s["name"] for s in decl["common"]}
    declared_map = {s["name"] for s in decl["map"]}
    for where, n in sorted(read_in_code()):
        # The sign's pages: the code tests "text[" and the table holds text[N].
        ok = (n in declared_map) if where == "map" else (n in declared_obj)
        if not ok:
            faults.append("the code reads %s setting '%s', which src/world/placeables.cpp does not declare"
                          % (where, n))
    project = json.loads(project_text)
    in_project = {t["name"]: {m["name"] for m in t.get("members", [])} for t in project["propertyTypes"]}
    for k in decl["placeable"]:
        if k["kind"] not in in_project:
            faults.append("the project has no type for kind '%s'" % k["kind"])
            continue
        for s in k["settings"] + [c for c in decl["common"] if not c.get("alias")]:
            if not s.get("alias") and s["name"].replace("[N]", "[0]") not in in_project[k["kind"]]:
                faults.append("the project's '%s' lacks setting '%s'" % (k["kind"], s["name"]))
    return faults


def without_names(project_text):
    """The project with the values of its name enums left out."""
    project = json.loads(project_text)
    for t in project["propertyTypes"]:
        if t["type"] == "enum" and t["name"] in NAME_ENUMS:
            t["values"] = []
    return project


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    decl = declarations(sys.argv[1])
    project, object_types = build(decl)
    if "--check" not in sys.argv[2:]:
        for path, text in ((PROJECT, project), (OBJECT_TYPES, object_types)):
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        return 0
    committed = {}
    for path in (PROJECT, OBJECT_TYPES):
        committed[path] = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
    faults = drift(decl, committed[PROJECT] or project)
    # The names offered (rooms, sprites, tracks) follow the data, which many
    # hands change: a list behind the data is worth a note, not a failure.
    notes = []
    for path, text in ((PROJECT, project), (OBJECT_TYPES, object_types)):
        if committed[path] == text:
            continue
        if path == PROJECT and committed[path] and without_names(committed[path]) == without_names(text):
            notes.append("the project's lists of names are behind the data")
        else:
            faults.append("%s is not what the game declares now" % os.path.relpath(path, ROOT))
    for n in notes:
        print("note:", n, "(run: python3 tools/maps/tiled_project.py %s)" % sys.argv[1])
    for f in faults:
        print("FAIL:", f)
    if faults:
        print("run: python3 tools/maps/tiled_project.py %s" % sys.argv[1])
        return 1
    print("the Tiled project knows every kind and setting the game reads")
    return 0


if __name__ == "__main__":
    sys.exit(main())

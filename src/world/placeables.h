// What a map may place and set: every kind a room's object may name, each
// setting the kind's code reads with its type and default, and the room
// rules a map may set for its own room.
//
// The checker judges maps by this table, and the Tiled project that gives
// modders their dropdowns is written from it (tools/maps/tiled_project.py),
// so a kind or a setting the code learns is one line here; the project test
// fails until it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/room.h"

namespace vt {

// How a setting's value is written in the map, and what it must name.
enum class SettingType : std::uint8_t {
    text,    // any string
    whole,   // a whole number
    number,  // any number
    flag,    // true/false (or 0/1)
    sprite,  // the name of a sprite in the asset manifest
    room,    // the name of a room
    door,    // a door letter, "A" to "D" or "F"
    track,   // the name of a music track in the asset manifest
    choice,  // one of the words listed in `choices`
};

struct SettingDecl {
    const char* name;
    SettingType type;
    const char* fallback;  // the default, as Tiled writes it ("" for none)
    const char* doc;
    std::vector<const char*> choices = {};  // SettingType::choice only
    // Read by the code under a second name as well; the project shows only
    // the first.
    bool alias = false;
};

struct PlaceableDecl {
    const char* kind;
    const char* group;  // the purpose it is listed under
    const char* doc;
    std::vector<SettingDecl> settings;  // its own, beside the common ones
};

// Every kind a map may place, in the order the project lists them.
const std::vector<PlaceableDecl>& placeable_kinds();
// The settings every placed thing has (its picture, frame, depth, scale ...).
const std::vector<SettingDecl>& common_settings();
// Kinds the code registers that only code creates (controllers, effects,
// families): a map placing one is refused by the checker.
const std::vector<const char*>& code_only_kinds();
// The map properties: the room's name and view, and the room rules.
const std::vector<SettingDecl>& map_settings();

const PlaceableDecl* find_placeable(const std::string& kind);
// The declaration of setting `name` on kind `kind` (its own or a common
// one); "text[3]" finds "text[N]". nullptr when the kind has no such setting.
const SettingDecl* find_setting(const PlaceableDecl& kind, const std::string& name);
const SettingDecl* find_map_setting(const std::string& name);

// What is wrong with a value given for a setting, judged only by its type
// ("" when it fits). Names (sprites, rooms, tracks) are looked up by the
// caller, which knows what exists.
std::string setting_type_fault(const SettingDecl& d, const PropValue& v);
const char* setting_type_name(SettingType t);
// The type's own word ("sprite", "whole", ...), as tools read it.
const char* setting_type_word(SettingType t);

}  // namespace vt

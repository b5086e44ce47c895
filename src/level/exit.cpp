/*
 * Reports doors and hallways that lead to unknown rooms, and carries out the room change for those
 * that lead somewhere. A subclass asks leads_somewhere() on touch and arms alarm 1; on_alarm then
 * spawns the second cover and arms alarm 0, which changes to targetRoom. set_property takes the
 * targets from the map, and check_exit_targets applies the same has_room test to the maps'
 * placements without needing a live exit.
 */
#include "level/exit.h"

#include <algorithm>
#include <cstdio>

#include "engine/room.h"
#include "engine/world.h"
#include "level/fadeout.h"

namespace vt {

bool Exit::leads_somewhere() {
    if (leads_ < 0) leads_ = world().has_room(targetRoom) ? 1 : 0;
    return leads_ == 1;
}

std::vector<std::string> exits_to_nowhere(const RoomData& room,
                                          const std::function<bool(const std::string&)>& exists) {
    std::vector<std::string> out;
    for (const Placement& p : room.placements) {
        if (p.kind != "door" && p.kind != "hallway") continue;
        const PropValue* t = find_prop(p.props, "targetRoom");
        const std::string target = t ? t->as_string() : std::string(kDefaultTargetRoom);
        if (!exists(target))
            out.push_back(room.file + ": " + p.kind + " " + std::to_string(p.id) + " leads to '" + target +
                          "', which does not exist");
    }
    return out;
}

void Exit::on_alarm(int n) {
    if (n == 1) {
        world().spawn(kFadeOut, x, y);
        // A door arms alarm 1 with 15 and so leaves after 15 + 15 = 30 steps; a hallway arms it
        // with 3 and leaves after 3 + 15 = 18.
        alarm[0] = 15;
    } else if (n == 0) {
        world().goto_room(targetRoom);
    }
}

bool Exit::set_property(const std::string& name, const PropValue& v) {
    if (name == "targetRoom") {
        targetRoom = v.as_string();
        return true;
    }
    if (name == "targetDoor") {
        targetDoor = v.as_string();
        return true;
    }
    return Entity::set_property(name, v);
}

void Exit::trace_extra(std::vector<std::pair<std::string, std::string>>& out) const {
    out.emplace_back("targetRoom", targetRoom);
    out.emplace_back("targetDoor", targetDoor);
}

bool check_exit_targets(const World& w, const std::vector<std::string>& mod_files) {
    auto exists = [&](const std::string& name) { return w.has_room(name); };
    bool own_ok = true;
    for (const std::string& name : w.room_names()) {
        const RoomData& r = *w.room_data(name);
        const bool modded = std::find(mod_files.begin(), mod_files.end(), r.file) != mod_files.end();
        const std::vector<std::string> bad = exits_to_nowhere(r, exists);
        for (const std::string& m : bad)
            std::fprintf(stderr, "vantorra: %s%s\n", m.c_str(), modded ? "; it stays shut" : "");
        // No early return here, so bad exits in the remaining rooms still get their messages.
        if (!modded && !bad.empty()) own_ok = false;
    }
    return own_ok;
}

}  // namespace vt

#include "level/exit.h"

#include "engine/room.h"
#include "engine/world.h"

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
        world().spawn("fadeout", x, y);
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

}  // namespace vt

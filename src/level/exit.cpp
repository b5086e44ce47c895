#include "level/exit.h"

#include "engine/world.h"

namespace vt {

void Exit::on_alarm(int n) {
    if (n == 1) {
        world().spawn(kFadeOut, x, y);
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

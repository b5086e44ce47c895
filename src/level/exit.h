// What doors and hallways share: where they lead and how they leave.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/entity.h"
#include "world/rooms.h"

namespace vt {

class Exit : public Entity {
public:
    std::string targetRoom = kRoomInit;
    std::string targetDoor = "A";

    // Alarm 1 throws a second cover over the first, so the screen is still
    // black for a while after the new room appears; alarm 0 changes room.
    void on_alarm(int n) override;
    bool set_property(const std::string& name, const PropValue& v) override;
    void trace_extra(std::vector<std::pair<std::string, std::string>>& out) const override;
};

}  // namespace vt

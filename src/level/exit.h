// What doors and hallways share: where they lead and how they leave.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/entity.h"
#include "world/rooms.h"

namespace vt {

struct RoomData;

// Where a door or hallway leads when its map says nothing.
inline constexpr const char* kDefaultTargetRoom = kRoomInit;

class Exit : public Entity {
public:
    std::string targetRoom = kDefaultTargetRoom;
    std::string targetDoor = "A";

    // Alarm 1 throws a second cover over the first, so the screen is still
    // black for a while after the new room appears; alarm 0 changes room.
    void on_alarm(int n) override;
    bool set_property(const std::string& name, const PropValue& v) override;
    void trace_extra(std::vector<std::pair<std::string, std::string>>& out) const override;

protected:
    // Whether the room it leads to exists; worked out once, at the first
    // touch. A door to nowhere stays shut rather than empty the room.
    bool leads_somewhere();

private:
    int leads_ = -1;  // unknown, 0 or 1
};

class World;

// Once every map is loaded: names each door and hallway that leads to a room
// that does not exist on standard error. A modder's map (one read from
// `mod_files`) may keep it, shut; false when one of the game's own rooms has
// one.
bool check_exit_targets(const World& w, const std::vector<std::string>& mod_files);

// The doors and hallways of `room` whose target room `exists` does not know,
// one message each: "room.tmj: door 12 leads to 'Nowhere', which does not exist".
std::vector<std::string> exits_to_nowhere(const RoomData& room,
                                          const std::function<bool(const std::string&)>& exists);

}  // namespace vt

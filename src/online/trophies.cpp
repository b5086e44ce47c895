// The trophy registry and, for now, a push that only notes each call in order.
// Awarding on the service and writing the local record arrive with the trophy
// rules themselves; until then room code can already push in the right order.
#include <array>
#include <utility>
#include <vector>

#include "engine/world.h"
#include "online/trophies.h"

namespace vt {

namespace {

class Trophies : public Entity {
public:
    // Slots that the service library keeps; nothing in the game reads them.
    std::array<Real, 100> trophyvalue{};
    void on_draw() override {}
};

KindDef<Trophies> trophies_kind{"trophies", {.visible = false, .persistent = true}};

std::vector<std::pair<int, std::string>>& pushes() {
    static std::vector<std::pair<int, std::string>> list;
    return list;
}

}  // namespace

void trophy_push(int number, const std::string& key) { pushes().emplace_back(number, key); }

const std::vector<std::pair<int, std::string>>& trophy_pushes() { return pushes(); }
void clear_trophy_pushes() { pushes().clear(); }

}  // namespace vt

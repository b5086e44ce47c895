// The trophy registry and the push that checks, awards and records a trophy.
#include "online/trophies.h"

#include <array>
#include <utility>
#include <vector>

#include "engine/world.h"
#include "frontend/settings.h"
#include "online/gamejolt.h"
#include "online/gamejolt_login.h"
#include "world/runstate.h"

namespace vt {

namespace {

// The registry lives for the whole run. It configures the service client
// when the game starts and hands the client's finished requests to the game
// thread every step.
class Trophies : public Entity {
public:
    // Slots that the service library keeps; nothing in the game reads them.
    std::array<Real, 100> trophyvalue{};

    void on_create() override { gamejolt().configure(gamejolt_load_config(run().data_dir)); }
    void on_step() override { gamejolt().poll(); }
    void on_room_start() override { ensure_login_button(); }
    void on_draw() override {}
};

KindDef<Trophies> trophies_kind{kTrophies, {.visible = false, .persistent = true}};

std::vector<std::pair<int, std::string>>& pushes() {
    static std::vector<std::pair<int, std::string>> list;
    return list;
}

}  // namespace

void trophy_push(int number, const std::string& key) {
    pushes().emplace_back(number, key);
    if (number < 0 || number >= kTrophyCount) return;
    World& w = world();
    if (!w.exists(kTrophies)) w.spawn(kTrophies, 0, 0);

    const RunState& r = run();
    if (number == 2 && !(r.tutorial_minutes < 1)) return;
    if (number == 3 && r.vuder_spotted != 0) return;
    if (number == 4 && r.vuder_attacked != 0) return;

    // Sent whether or not anyone is logged in; the answer changes nothing.
    gamejolt().award_trophy(gamejolt().config().trophy_ids[size_t(number)], [](const GjRecord&) {});
    trophy_give(nullptr, 0, number == 5, key);
}

void trophy_push(int number, Real /*record*/, const std::string& key) { trophy_push(number, key); }

void trophy_give(const Sprite* /*picture*/, Real /*frame*/, bool skip, const std::string& key) {
    if (skip || key.empty()) return;
    if (settings_record_trophy(key)) World::log("Trophy added!");
}

const std::vector<std::pair<int, std::string>>& trophy_pushes() { return pushes(); }
void clear_trophy_pushes() { pushes().clear(); }

}  // namespace vt

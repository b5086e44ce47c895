#include "chaser/alarm.h"

#include "chaser/frankwurst.h"
#include "engine/world.h"
#include "player/player.h"
#include "world/rooms.h"
#include "world/runstate.h"

namespace vt {
namespace {

// A zone drawn only in the level editor.
KindDef<ChaseTrigger> alarm_kind{
    kAlarm, {.sprite = "spr_alarm", .visible = false, .indexed = true, .collides = {kPlayer}}};

bool loud(const Player& p) {
    return p.in_state(PlayerState::dash) || p.in_state(PlayerState::slap) ||
           p.in_state(PlayerState::dashattack);
}

}  // namespace

void ChaseTrigger::on_collision(Entity& other) {
    auto* p = dynamic_cast<Player*>(&other);
    if (p == nullptr) return;
    World& w = world();
    if (room_rules().chaser_hidden) {
        w.for_each(kFrankwurst, [](Entity& e) {
            auto& f = static_cast<Frankwurst&>(e);
            f.show(f.spr_chase);
            f.set_state(ChaserState::chase);
            f.visible = true;
        });
    } else {
        // Walking or jumping through leaves it asleep.
        if (!loud(*p)) return;
        run().vuder_spotted = 1;
        // A sleeping butcher plays its waking-up and then runs.
        w.for_each(kFrankwurst, [](Entity& e) {
            auto& f = static_cast<Frankwurst&>(e);
            f.show(f.spr_activate);
        });
    }
    start_chase_music();
    w.remove(this);
}

}  // namespace vt

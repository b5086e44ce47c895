// Ladders and stairs. A player standing on the platform at a ladder's top
// enters it by pressing down; stairs are only ever entered from the side.
#include "engine/world.h"
#include "physics/solids.h"
#include "player/ladder.h"
#include "player/player.h"

namespace vt {
namespace {

class Ladder : public Entity {
public:
    void on_step() override {
        World& w = world();
        Player* p = the_player();
        if (p == nullptr || !w.place_meeting(*this, x, y - 1, *p)) return;
        if (p->in.key_down && !p->in_state(PlayerState::climb) &&
            w.place_meeting(*p, p->x, p->y + 1, kPlatform)) {
            p->y += 5;
            p->y = floor(p->y);
            p->enter(PlayerState::climb);
            p->stairsID = id;
        }
    }
};

class Stairs : public Ladder {
public:
    void on_step() override {}
};

KindDef<Ladder> ladder_kind{kLadder, {.sprite = "spr_ladder", .indexed = true}};
KindDef<Stairs> stairs_kind{kStairs,
                            {.parent = kLadder, .sprite = "spr_stairs", .indexed = true}};

}  // namespace
}  // namespace vt

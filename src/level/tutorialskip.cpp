/*
 * Spawns a creature each step and removes the oldest once more than kMaxCreatures ids are held.
 */
#include "level/tutorialskip.h"

#include "engine/world.h"
#include "level/pizzaboxcreature.h"

namespace vt {
namespace {

KindDef<TutorialSkip> tutorialskip_kind{kTutorialSkip};

constexpr Real kCreatureDepth = 2;

}  // namespace

void TutorialSkip::on_step() {
    World& w = world();
    if (Entity* c = w.spawn(kPizzaBoxCreature, x, y, kCreatureDepth)) creatures_.push_back(c->id);
    while (creatures_.size() > kMaxCreatures) {
        // An id that no longer finds a creature still leaves the queue, so the loop ends.
        if (Entity* old = w.find_by_id(creatures_.front())) w.remove(old);
        creatures_.pop_front();
    }
}

}  // namespace vt

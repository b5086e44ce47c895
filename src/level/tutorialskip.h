// The secret room's spawner: a new pizza-box creature on its spot every step,
// each at its own moment of the animation, so the pile seethes.
#pragma once

#include <deque>

#include "engine/entity.h"

namespace vt {

VT_KIND(kTutorialSkip, "tutorialskip");

class TutorialSkip : public Entity {
public:
    // Ten seconds of creatures, more than a visit to the secret room lasts.
    // The oldest go first: at this many a new one adds nothing to the look,
    // and a stay that never ends cannot fill the memory.
    static constexpr size_t kMaxCreatures = 600;

    void on_step() override;
    void on_draw() override {}

private:
    std::deque<Id> creatures_;  // oldest first
};

}  // namespace vt

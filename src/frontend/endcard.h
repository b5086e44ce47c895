// The end of the game where a program cannot close itself (a page in a
// browser): instead of stopping on its last frame, the game shows a card
// that thanks the player, and any key, button or tap plays again from the
// disclaimer, with the settings as they are. Kind `endcard`, in a room of its
// own that the game makes.
#pragma once

#include <cstdint>

#include "engine/entity.h"

namespace vt {

VT_KIND(kEndCard, "endcard");

class World;

class EndCard : public Entity {
public:
    void on_create() override;
    void on_step() override;
    void on_draw() override {}
    void on_draw_gui() override;

private:
    std::int64_t steps_ = 0;
};

// Adds the card's room to the world and makes the game's end lead there.
void install_end_card(World& w);

}  // namespace vt

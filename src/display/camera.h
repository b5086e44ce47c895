// The camera: one persistent controller that moves the single view after the
// player, frames the room with black bars and draws the darkening layer and
// the heads-up display. Its creation also starts the run: settings, the three
// chaser flags and the two fonts.
#pragma once

#include "engine/entity.h"
#include "engine/real.h"
#include "player/player.h"

namespace vt {

VT_KIND(kCamera, "camera");

// The characters of the game font's strip, frame by frame.
extern const char* const kGameFontChars;

class Camera : public Entity {
public:
    Real lockinplace = 0;  // 1: the view is driven by `state` (title scroll)
    Real state = 0;        // while locked: 1 scrolls down, 0 holds
    Real yview = 0;        // distance the title scroll has covered
    Real shake = 0;        // view shake amplitude in pixels
    Real collectshake = 0;  // score-text shake amplitude in pixels
    bool dark_lighting = false;
    Real alpha = 1;  // weapon plate opacity
    KindRef playerID = kPlayer;
    // Steps left of the picture's way back out of black after a death's
    // restart; only the drawing reads it.
    int death_fade = 0;

    // The restart after a death has been asked for: the next pictures come
    // out of black.
    void begin_death_fade();

    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;
    void on_room_start() override;
    void on_draw() override;
    void on_draw_gui() override;
    void on_shown() override;

private:
    void advance_plate();
    void draw_death_fade();
    void draw_hud();
    int plate_number() const;
};

// The camera, or nullptr.
Camera* the_camera();

}  // namespace vt

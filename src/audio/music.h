// The music director: one persistent controller of kind `music` that owns all
// background music. Other code never starts a track itself; it sets `mus`,
// `musSlowdown` or `muscontinue` and the director acts on them in its next
// step. It keeps stepping while the game is paused.
#pragma once

#include <string>
#include <vector>

#include "engine/entity.h"
#include "engine/real.h"

namespace vt {

VT_KIND(kMusic, "music");

// The audio groups, as the sound assets name them.
inline constexpr int kSfxGroup = 0;
inline constexpr int kMusicGroup = 1;

// Share of the music volume a track (or the butcher ambience) is faded to.
inline constexpr double kTrackLevel = 0.6;
// The music group's own gain: the player's music volume is applied once,
// in the track gains, and this sets where the music sits in the mix.
inline constexpr double kMusicBus = 0.85;
// The effects group's gain is the player's effects volume under this level,
// which sets where the effects sit against the music.
inline constexpr double kSfxBus = 0.6;

class Music : public Entity {
public:
    // Track that should be playing now; empty means none.
    std::string mus;
    // 1: ambience up, track down; 0: released, snaps back on leaving
    // butcher_4; -1: normal.
    Real musSlowdown = -1;
    // When set, the next start of `mus` jumps to `fdoff`.
    Real muscontinue = 0;
    // Track position (seconds) of the background music, saved every step in
    // which the pause music is not playing.
    Real fdoff = 0;
    // The ambience instance of butcher_4, or 0 for none.
    int ambiencemus = 0;
    Real musPitch = 1;
    std::string roomname;

    struct Row {
        std::string room;
        std::string track;
    };
    std::vector<Row> music_array;

    // The music volume of the last step, so a change is heard at once.
    double volume_heard = -1;

    void on_create() override;
    void on_room_start() override;
    void on_step() override;
    void on_draw() override {}
};

// The director, or nullptr.
Music* the_music();
// Its part of the run reset: normal pitch, no slowdown.
void reset_music();

}  // namespace vt

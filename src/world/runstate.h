// The run-wide variables every subsystem reads and writes.
#pragma once

#include <string>
#include <vector>

#include "engine/draw.h"
#include "engine/entity.h"
#include "engine/real.h"
#include "world/defaults.h"

namespace vt {

struct RunState {
    // Score and health.
    Real collect = 0;
    Real p1_hp = kFullHealth;

    // Room persistence and followers (identities of placed entities).
    std::vector<Id> saveroom;
    std::vector<Id> enemyroom;
    std::vector<Id> following_list;
    std::vector<Entity*> instancelist;  // scratch list of the solidity tests

    // Keyboard bindings (key codes) and gamepad bindings (button codes).
    int key_up = binding::kUp, key_down = binding::kDown, key_left = binding::kLeft,
        key_right = binding::kRight;
    int key_jump = binding::kJump, key_attack = binding::kAttack, key_dash = binding::kDash,
        key_start = binding::kStart;
    int key_upC = binding::kUpPad, key_downC = binding::kDownPad, key_leftC = binding::kLeftPad,
        key_rightC = binding::kRightPad;
    int key_jumpC = binding::kJumpPad, key_attackC = binding::kAttackPad, key_dashC = binding::kDashPad,
        key_startC = binding::kStartPad;
    int key_shoot = binding::kShoot, key_shootC = binding::kShootPad;

    // Local trophy records as found at start-up.
    Real trophies_tut1 = 0, trophies_tut2 = 0, trophies_tut3 = 0, trophies_vuder1 = 0,
         trophies_vuder2 = 0, trophies_halloween = 0, trophies_secret = 0;

    // Options.
    Real fullscreen = 0;
    Real speedruntimer = 0;

    // Chaser flags.
    Real hide_notif = 0;
    Real vuder_spotted = 0;
    Real vuder_attacked = 0;

    // Speedrun clock (the last one counts steps, 0 to 60).
    Real tutorial_minutes = 0, tutorial_seconds = 0, tutorial_milliseconds = 0;

    // Volumes and the playing track.
    Real musicvolume = 0.6;
    Real sfxvolume = 0.8;
    Real menuvolume = 0.6;
    int backgroundmusic = 0;

    // Fonts, built by the camera's creation.
    Font font;
    Font pointfont;
    Font smallfont;  // the clock's sixtieths, drawn at the art's own pixel size

    // Where the settings files live (the game's data folder).
    std::string data_dir;
};

// The current run. Reset to a fresh RunState by new_run() (tests, start-up).
RunState& run();
void new_run();

bool recorded(const std::vector<Id>& list, Id id);

// The path of a settings file `name` in the run's data folder; "" when the
// run has no data folder.
std::string data_file_path(const std::string& name);

}  // namespace vt

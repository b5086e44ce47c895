// The run-wide variables every subsystem reads and writes.
#pragma once

#include <string>
#include <vector>

#include "engine/draw.h"
#include "engine/entity.h"
#include "engine/real.h"

namespace vt {

struct RunState {
    // Score and health.
    Real collect = 0;
    Real p1_hp = 8;

    // Room persistence and followers (identities of placed entities).
    std::vector<Id> saveroom;
    std::vector<Id> enemyroom;
    std::vector<Id> following_list;
    std::vector<Entity*> instancelist;  // scratch list of the solidity tests

    // Keyboard bindings (key codes) and gamepad bindings (button codes).
    int key_up = 38, key_down = 40, key_left = 37, key_right = 39;
    int key_jump = 90, key_attack = 88, key_dash = 16, key_start = 27;
    int key_upC = 32781, key_downC = 32782, key_leftC = 32783, key_rightC = 32784;
    int key_jumpC = 32769, key_attackC = 32771, key_dashC = 32774, key_startC = 32778;
    int key_shoot = 67, key_shootC = 32770;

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

    // Where the settings files live (the game's data folder).
    std::string data_dir;
};

// The current run. Reset to a fresh RunState by new_run() (tests, start-up).
RunState& run();
void new_run();

bool recorded(const std::vector<Id>& list, Id id);

}  // namespace vt

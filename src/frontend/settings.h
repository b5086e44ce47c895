// The settings file "saveDataVT.ini" in the game's data folder (run().data_dir):
// key bindings, options, volumes and the local trophy records.
//
// Every routine here is one complete access: it opens the file, reads or
// writes its keys and closes it, so a change is on disk when it returns.
// Nothing else in the game touches the file.
#pragma once

#include <string>

#include "player/tuning.h"

namespace vt {

inline constexpr const char* kSettingsFileName = "saveDataVT.ini";

// Full path of the settings file.
std::string settings_path();

// The start-up load, run once by the camera's creation: writes the default
// "KeyPress", "ControllerPress" and "Options" sections when they are absent,
// reads the bindings, the option table's switches and the trophy records
// into run(), fixes the pause bindings (Escape, gamepad Start) and switches
// the window to full screen or windowed to match "Fullscreen".
void settings_load();

// The music director's creation: musicvolume, sfxvolume and menuvolume.
void settings_read_volumes();
// The audio screen closing: writes musicvolume and sfxvolume from run().
void settings_write_volumes();

// The disclaimer's own jump check reads the file, not the run state.
struct JumpCodes {
    int key = binding::kJump;     // "KeyPress"/"Jump"
    int pad = binding::kJumpPad;  // "ControllerPress"/"Jump"
};
JumpCodes settings_read_jump_codes();

// One key of "Options": the switches of the option table, read by the
// options screen at its creation and written at every switch, and the
// speedrun screen's splits and ghost switches.
double settings_read_option(const std::string& key, double def);
void settings_write_option(const std::string& key, double value);

// Leaving the key configuration: the seven keyboard bindings "Up", "Down",
// "Left", "Right", "Jump", "Attack", "Dash" from run(), and the pad's seven
// of the same names in "ControllerPress". The pause key and the shoot key are
// not written.
void settings_write_key_bindings();

// A local trophy record ("tutorial1", "halloween", ...): 0 when absent.
double settings_read_trophy(const std::string& key);
// Writes 1 under the key unless it already holds a true value. Returns true
// when it wrote (the caller logs "Trophy added!"); an empty key records
// nothing.
bool settings_record_trophy(const std::string& key);

}  // namespace vt

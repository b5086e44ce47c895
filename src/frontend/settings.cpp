/*
 * Moves bindings, switches, volumes and trophy records between the settings file and the run
 * state. Routines open the file with open_settings, and close_settings writes changes back, making
 * the folder first if needed. settings_load fills run() in one pass and seeds absent sections; the
 * smaller routines handle one group or one key. Key and pad codes are stored as text and checked
 * by read_code, while options, volumes and trophies are stored as reals.
 */
#include "frontend/settings.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"
#include "frontend/option_table.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "world/runstate.h"

namespace vt {

namespace {

constexpr const char* kKeyPress = "KeyPress";
constexpr const char* kControllerPress = "ControllerPress";
constexpr const char* kOptionsSection = "Options";
constexpr const char* kTrophiesSection = "Trophies";
constexpr const char* kVolume = "Volume";

// Used when the file has no volume of its own; the menu volume shares the music default.
constexpr double kMusicVolume = 0.6;
constexpr double kSfxVolume = 0.8;

// Ties a key name in the file to the code used when that name is absent or unreadable.
struct Binding {
    const char* key;
    int def;
};

// Default sections in file order: the eight primary bindings, then the eight
// secondary ones that only ever hold their defaults.
constexpr Binding kKeyDefaults[16] = {
    {"Up", binding::kUp},       {"Down", binding::kDown},       {"Left", binding::kLeft},
    {"Right", binding::kRight}, {"Jump", binding::kJump},       {"Attack", binding::kAttack},
    {"Dash", binding::kDash},   {"Shoot", binding::kShoot},     {"Up2", binding::kUp2},
    {"Down2", binding::kDown2}, {"Left2", binding::kLeft2},     {"Right2", binding::kRight2},
    {"Jump2", binding::kJump2}, {"Attack2", binding::kAttack2}, {"Dash2", binding::kDash2},
    {"Shoot2", binding::kShoot2},
};
// The secondary names repeat the primary pad codes: "Jump2" holds the same kJumpPad as "Jump".
constexpr Binding kPadDefaults[16] = {
    {"Up", binding::kUpPad},       {"Down", binding::kDownPad},     {"Left", binding::kLeftPad},
    {"Right", binding::kRightPad}, {"Jump", binding::kJumpPad},     {"Attack", binding::kAttackPad},
    {"Dash", binding::kDashPad},   {"Shoot", binding::kShootPad},   {"Up2", binding::kUpPad},
    {"Down2", binding::kDownPad},  {"Left2", binding::kLeftPad},    {"Right2", binding::kRightPad},
    {"Jump2", binding::kJumpPad},  {"Attack2", binding::kAttackPad}, {"Dash2", binding::kDashPad},
    {"Shoot2", binding::kShootPad},
};

// Compares the text of the names, not their pointers. A name missing from the table gives 0, which
// read_code would then use as the default, so callers must pass a name that is listed.
int default_of(const Binding (&table)[16], const char* key) {
    for (const Binding& b : table)
        if (std::string(b.key) == key) return b.def;
    return 0;
}

IniFile open_settings() { return IniFile::open(settings_path()); }

// The folder may not exist yet on a first start.
bool close_settings(IniFile& ini) {
    // A pure read leaves the file unchanged and so creates no folder. An empty data_dir names no
    // folder to make.
    if (ini.dirty() && !run().data_dir.empty()) platform::make_dirs(run().data_dir);
    return ini.close();
}

// Meant for a section that is absent as a whole. In a section that exists but lacks some names,
// the gaps are filled by the default at reading time.
void write_defaults(IniFile& ini, const char* section, const Binding (&table)[16]) {
    for (const Binding& b : table) ini.write_string(section, b.key, std::to_string(b.def));
}

// Codes are stored as text; a value that is no number falls back to the
// default rather than binding an action to key 0.
int read_code(const IniFile& ini, const char* section, const char* key, int def) {
    // The default is passed as text too, so an absent key goes through the same parsing as a
    // stored one. A parsed 90.7 becomes 90, and -1.5 becomes -2, because floor rounds downwards.
    double v;
    if (!platform::parse_real(ini.read_string(section, key, std::to_string(def)), v)) return def;
    // The range is checked before the cast, since converting a double that does not fit an int is
    // undefined in C++.
    if (v < -1e9 || v > 1e9) return def;
    return static_cast<int>(std::floor(v));
}

}  // namespace

std::string settings_path() { return data_file_path(kSettingsFileName); }

// Everything is read through a single open file, so defaults written on a first start are saved by
// the one close near the end. The window mode comes last because it depends on the option just
// read.
void settings_load() {
    RunState& r = run();
    IniFile ini = open_settings();

    if (!ini.section_exists(kKeyPress)) write_defaults(ini, kKeyPress, kKeyDefaults);
    // Pairs each name with its own table default, so one damaged line costs only that binding and
    // leaves the others as stored.
    auto key = [&](const char* k) { return read_code(ini, kKeyPress, k, default_of(kKeyDefaults, k)); };
    r.key_up = key("Up");
    r.key_down = key("Down");
    r.key_left = key("Left");
    r.key_right = key("Right");
    r.key_dash = key("Dash");
    r.key_attack = key("Attack");
    r.key_jump = key("Jump");
    r.key_shoot = key("Shoot");
    // Set from the constant and not from the file, so an entry for it in the file has no effect.
    // The pad's start button is treated the same way.
    r.key_start = binding::kStart;

    if (!ini.section_exists(kControllerPress)) write_defaults(ini, kControllerPress, kPadDefaults);
    r.key_startC = binding::kStartPad;
    auto pad = [&](const char* k) {
        return read_code(ini, kControllerPress, k, default_of(kPadDefaults, k));
    };
    r.key_upC = pad("Up");
    r.key_downC = pad("Down");
    r.key_leftC = pad("Left");
    r.key_rightC = pad("Right");
    r.key_dashC = pad("Dash");
    r.key_attackC = pad("Attack");
    r.key_jumpC = pad("Jump");
    r.key_shootC = pad("Shoot");

    // Table rows without a key are not stored, so both loops skip them and the load leaves their
    // run state fields untouched.
    if (!ini.section_exists(kOptionsSection))
        for (const OptionEntry& o : kOptionTable)
            if (o.key) ini.write_real(kOptionsSection, o.key, o.def);
    // The table holds a pointer to a RunState member, so this one loop fills a different field for
    // each row. A new switch needs a table row, not another line here.
    for (const OptionEntry& o : kOptionTable)
        if (o.key) r.*o.field = ini.read_real(kOptionsSection, o.key, o.def);

    // No defaults are written for this section: an absent record simply reads as 0.
    r.trophies_tut1 = ini.read_real(kTrophiesSection, "tutorial1", 0);
    r.trophies_tut2 = ini.read_real(kTrophiesSection, "tutorial2", 0);
    r.trophies_tut3 = ini.read_real(kTrophiesSection, "tutorial3", 0);
    r.trophies_vuder1 = ini.read_real(kTrophiesSection, "vuder1", 0);
    r.trophies_vuder2 = ini.read_real(kTrophiesSection, "vuder2", 0);
    r.trophies_halloween = ini.read_real(kTrophiesSection, "halloween", 0);
    r.trophies_secret = ini.read_real(kTrophiesSection, "secret", 0);

    close_settings(ini);

    // Only a stored value of exactly 1 gives full screen; any other number gives a window. Without
    // a world there is no window to switch, and the values are still loaded.
    if (has_world()) world().set_fullscreen(r.fullscreen == 1);
}

void settings_read_volumes() {
    RunState& r = run();
    IniFile ini = open_settings();
    // Volumes run from 0 to 1; a hand-edited 1e60 is full volume, not a
    // gain the mixer cannot hold.
    auto volume = [&](const char* section, double def) {
        // Values below the range are held too: -0.2 becomes 0.
        return std::clamp(ini.read_real(section, kVolume, def), 0.0, 1.0);
    };
    r.musicvolume = volume("Music", kMusicVolume);
    r.sfxvolume = volume("SFX", kSfxVolume);
    // The menu volume has no key of its own. It starts equal to the music volume, and
    // settings_write_volumes does not save it.
    r.menuvolume = volume("Music", kMusicVolume);
    close_settings(ini);
}

void settings_write_volumes() {
    IniFile ini = open_settings();
    ini.write_real("Music", kVolume, run().musicvolume.v);
    ini.write_real("SFX", kVolume, run().sfxvolume.v);
    close_settings(ini);
}

// Uses the same names and defaults as settings_load, so both arrive at the same codes from the
// same file. The run state is left alone.
JumpCodes settings_read_jump_codes() {
    IniFile ini = open_settings();
    JumpCodes c;
    c.key = read_code(ini, kKeyPress, "Jump", default_of(kKeyDefaults, "Jump"));
    c.pad = read_code(ini, kControllerPress, "Jump", default_of(kPadDefaults, "Jump"));
    close_settings(ini);
    return c;
}

double settings_read_option(const std::string& key, double def) {
    IniFile ini = open_settings();
    double v = ini.read_real(kOptionsSection, key, def);
    close_settings(ini);
    return v;
}

void settings_write_option(const std::string& key, double value) {
    IniFile ini = open_settings();
    ini.write_real(kOptionsSection, key, value);
    close_settings(ini);
}

// Codes are written as text because read_code reads them back as strings. The secondary names are
// left out, so their stored values are not changed here.
void settings_write_key_bindings() {
    const RunState& r = run();
    IniFile ini = open_settings();
    ini.write_string(kKeyPress, "Up", std::to_string(r.key_up));
    ini.write_string(kKeyPress, "Down", std::to_string(r.key_down));
    ini.write_string(kKeyPress, "Left", std::to_string(r.key_left));
    ini.write_string(kKeyPress, "Right", std::to_string(r.key_right));
    ini.write_string(kKeyPress, "Jump", std::to_string(r.key_jump));
    ini.write_string(kKeyPress, "Attack", std::to_string(r.key_attack));
    ini.write_string(kKeyPress, "Dash", std::to_string(r.key_dash));
    // The pad's buttons are rebound on the same screen and kept the same way.
    ini.write_string(kControllerPress, "Up", std::to_string(r.key_upC));
    ini.write_string(kControllerPress, "Down", std::to_string(r.key_downC));
    ini.write_string(kControllerPress, "Left", std::to_string(r.key_leftC));
    ini.write_string(kControllerPress, "Right", std::to_string(r.key_rightC));
    ini.write_string(kControllerPress, "Jump", std::to_string(r.key_jumpC));
    ini.write_string(kControllerPress, "Attack", std::to_string(r.key_attackC));
    ini.write_string(kControllerPress, "Dash", std::to_string(r.key_dashC));
    close_settings(ini);
}

double settings_read_trophy(const std::string& key) {
    IniFile ini = open_settings();
    double v = ini.read_real(kTrophiesSection, key, 0);
    close_settings(ini);
    return v;
}

// Returns false in three cases: the key is empty, the record already holds a true value, or the
// close fails. The old value is read before the write, so a repeated award is not reported as new.
bool settings_record_trophy(const std::string& key) {
    if (key.empty()) return false;
    IniFile ini = open_settings();
    if (truthy(ini.read_real(kTrophiesSection, key, 0))) return false;
    ini.write_real(kTrophiesSection, key, 1);
    // A record that never reached the disk must not be reported as added.
    return close_settings(ini);
}

}  // namespace vt

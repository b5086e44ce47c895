// The settings file as a player may leave it: every read gives a usable
// value, the file stays in place, and loading twice reads the same.
#include <cstdio>
#include <cmath>
#include <filesystem>

#include "frontend/settings.h"
#include "fuzz_common.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "world/runstate.h"

namespace fs = std::filesystem;

// Each input is written as the settings file inside g_dir, then loaded twice with a new run in
// between, and the two snapshots of the run state must match. After that the file is opened
// directly to learn whether IniFile understands it, which decides what recording a trophy must do:
// fail and leave the bytes alone, or succeed and read back.
static std::string g_dir;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = (fs::path(vt::fuzz::scratch_dir()) / "settings").string();
    std::error_code ec;
    fs::create_directories(g_dir, ec);
    return 0;
}

namespace {

// Flattens key codes and option values into doubles so that two loads compare with one !=. A
// setting left out here is checked neither for being finite nor for reading the same twice.
std::vector<double> snapshot() {
    const vt::RunState& r = vt::run();
    return {double(r.key_up),       double(r.key_down),    double(r.key_left),   double(r.key_right),
            double(r.key_jump),     double(r.key_attack),  double(r.key_dash),   double(r.key_shoot),
            double(r.key_upC),      double(r.key_downC),   double(r.key_leftC),  double(r.key_rightC),
            double(r.key_jumpC),    double(r.key_attackC), double(r.key_dashC),  double(r.key_shootC),
            r.fullscreen.v,         r.speedruntimer.v,     r.trophies_tut1.v,    r.trophies_tut2.v,
            r.trophies_tut3.v,      r.trophies_vuder1.v,   r.trophies_vuder2.v,  r.trophies_halloween.v,
            r.trophies_secret.v,    r.musicvolume.v,       r.sfxvolume.v,        r.menuvolume.v};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vt::new_run();
    vt::run().data_dir = g_dir;
    const std::string path = vt::settings_path();
    vt::fuzz::put_file(path, data, size);
    // A damaged file is copied aside before its first rewrite, never over
    // an earlier copy: each input starts without one.
    for (const char* tail : {".damaged", ".damaged.2"}) std::remove((path + tail).c_str());

    vt::settings_load();
    vt::settings_read_volumes();
    const std::vector<double> first = snapshot();
    for (double v : first)
        if (!std::isfinite(v)) vt::fuzz::broken("a setting that is no number");
    if (!vt::platform::file_exists(path)) vt::fuzz::broken("the settings file is gone");

    (void)vt::settings_read_jump_codes();
    (void)vt::settings_read_speedrun_timer();
    (void)vt::settings_read_trophy("secret");

    vt::new_run();
    vt::run().data_dir = g_dir;
    vt::settings_load();
    vt::settings_read_volumes();
    if (snapshot() != first) vt::fuzz::broken("a second load read other values");

    if (!vt::IniFile::open(path).understood()) {
        // The player's file is kept as it was; nothing is recorded in it.
        if (vt::settings_record_trophy("tutorial1")) vt::fuzz::broken("a refused file took a trophy");
        std::string now;
        if (!vt::platform::read_file(path, now) || now != std::string(reinterpret_cast<const char*>(data), size))
            vt::fuzz::broken("a refused settings file was changed");
        return 0;
    }
    if (!vt::settings_record_trophy("tutorial1") && vt::settings_read_trophy("tutorial1") == 0)
        vt::fuzz::broken("a trophy was neither recorded nor there");
    if (vt::settings_read_trophy("tutorial1") == 0) vt::fuzz::broken("a recorded trophy reads as absent");
    return 0;
}

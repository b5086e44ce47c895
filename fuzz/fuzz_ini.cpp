// INI files as players leave them: opening one never fails, and rewriting a
// key keeps every other key's value and reads back what was written.
#include <cstdio>
#include <filesystem>

#include "fuzz_common.h"
#include "platform/files.h"
#include "platform/ini.h"

namespace fs = std::filesystem;

// Every input overwrites the one scratch file named by g_file. A run notes the watched keys,
// writes two values under Music and closes the file. If IniFile did not understand it, the bytes
// on disk must be unchanged; otherwise a second open must show the new values beside the old ones.
static std::string g_file;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_file = (fs::path(vt::fuzz::scratch_dir()) / "f.ini").string();
    return 0;
}

namespace {

// A watched pair must not be one that the run writes (Music/Volume, Music/Name), since the last
// loop expects each to read as it did before.
struct Key {
    const char* section;
    const char* key;
};

// Keys the game's own files use, so that the seeds hold them.
constexpr Key kWatched[] = {
    {"KeyPress", "Jump"}, {"ControllerPress", "Up"}, {"Options", "Fullscreen"},
    {"SFX", "Volume"},    {"Trophies", "secret"},     {"CONFIG", "zx"},
    {"PLATFORM", "touch_controls"}, {"GameJolt", "GameID"}, {"", "Volume"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    double d = 0;
    (void)vt::platform::parse_real(vt::fuzz::text_of(data, size), d);

    vt::fuzz::put_file(g_file, data, size);
    // A damaged file is copied aside before its first rewrite, never over
    // an earlier copy: each input starts without one.
    for (const char* tail : {".damaged", ".damaged.2"}) std::remove((g_file + tail).c_str());
    std::string before[std::size(kWatched)];
    {
        vt::IniFile ini = vt::IniFile::open(g_file);
        for (size_t i = 0; i < std::size(kWatched); ++i) {
            before[i] = ini.read_string(kWatched[i].section, kWatched[i].key, "<none>");
            (void)ini.read_real(kWatched[i].section, kWatched[i].key, 0);
            (void)ini.section_exists(kWatched[i].section);
        }
        if (ini.dirty()) vt::fuzz::broken("reading made the file dirty");
        ini.write_real("Music", "Volume", 0.25);
        ini.write_string("Music", "Name", "a = [b]");
        if (!ini.understood()) {
            // Refused files read as empty and are never written over.
            for (const std::string& b : before)
                if (b != "<none>") vt::fuzz::broken("a refused file read as more than defaults");
            if (ini.close()) vt::fuzz::broken("a refused file reported a write");
            std::string now;
            if (!vt::platform::read_file(g_file, now) ||
                now != std::string(reinterpret_cast<const char*>(data), size))
                vt::fuzz::broken("a refused file was changed");
            return 0;
        }
        if (!ini.close()) vt::fuzz::broken("could not write the scratch file");
    }
    vt::IniFile again = vt::IniFile::open(g_file);
    if (again.read_real("Music", "Volume", -1) != 0.25) vt::fuzz::broken("written number did not read back");
    if (again.read_string("Music", "Name", "") != "a = [b]") vt::fuzz::broken("written text did not read back");
    for (size_t i = 0; i < std::size(kWatched); ++i)
        if (again.read_string(kWatched[i].section, kWatched[i].key, "<none>") != before[i])
            vt::fuzz::broken("a rewrite changed a key it did not write");
    again.close();
    return 0;
}

// The machine layer: the audio model, safe file replacement, the offscreen
// canvas, keyboard numbering and the desktop event handling.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/headless_audio.h"
#include "platform/ini.h"
#include "platform/keymap.h"
#include "platform/platform.h"
#include "platform/sound_length.h"
#include "platform/paths.h"
#include "platform/sdl_renderer.h"
#include "platform/system.h"
#include "write_faults.h"

namespace fs = std::filesystem;
using namespace vt::platform;
namespace pad = vt::platform::pad;

namespace {

// A fresh folder per test, removed afterwards.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string made = make_temp_dir("vt_platform_");
        ASSERT_NE(made, "");
        dir = utf8_path(made);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    fs::path dir;
};

void put_u32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}
void put_u16(std::string& s, uint16_t v) {
    s += char(v & 0xFF);
    s += char(v >> 8);
}

// A PCM WAV of `data_bytes` bytes at 8000 Hz mono 16-bit (16000 bytes a
// second). `declared` overrides the data size in the header; an odd-sized
// chunk stands before the data, as some editors write.
std::string wav(uint32_t data_bytes, int64_t declared = -1) {
    std::string s = "RIFF";
    put_u32(s, 0);
    s += "WAVEfmt ";
    put_u32(s, 16);
    put_u16(s, 1);      // PCM
    put_u16(s, 1);      // mono
    put_u32(s, 8000);   // samples a second
    put_u32(s, 16000);  // bytes a second
    put_u16(s, 2);
    put_u16(s, 16);
    s += "LIST";
    put_u32(s, 3);
    s += "abc";
    s += '\0';  // pad to even
    s += "data";
    put_u32(s, declared >= 0 ? uint32_t(declared) : data_bytes);
    s.append(data_bytes, '\0');
    return s;
}

// ---------------------------------------------------------------- audio

class AudioModel : public TempDir {
protected:
    int sound(const std::string& name, double seconds, int group = 0) {
        const std::string f = path(name + ".wav");
        EXPECT_TRUE(write_file_atomic(f, wav(uint32_t(seconds * 16000))));
        return audio.load({name, f, group, 1.0});
    }
    void run(double seconds, double dt = 1.0 / 60) {
        for (double t = 0; t < seconds - 1e-9; t += dt) audio.update(dt);
    }
    HeadlessAudio audio;
};

TEST_F(AudioModel, FadesMoveLinearlyToTheirTarget) {
    const int s = sound("mus_a", 10);
    const int i = audio.play(s, 10, true);
    audio.set_gain(s, 0, 1000);
    for (double expect : {0.75, 0.5, 0.25, 0.0, 0.0}) {
        audio.update(0.25);
        EXPECT_NEAR(audio.gain(s), expect, 1e-9);
    }
    // A new request starts from where the running fade has got to.
    audio.set_gain(s, 1, 1000);
    audio.update(0.5);
    audio.set_gain(s, 0, 500);
    EXPECT_NEAR(audio.gain(s), 0.5, 1e-9);
    audio.update(0.25);
    EXPECT_NEAR(audio.gain(s), 0.25, 1e-9);

    // Instance and group fades are the same kind; no fade time is at once.
    audio.set_gain(i, 0.2, 0);
    EXPECT_NEAR(audio.gain(i), 0.2, 1e-9);
    audio.set_gain(i, 0.6, 100);
    audio.update(0.05);
    EXPECT_NEAR(audio.gain(i), 0.4, 1e-9);
    audio.set_group_gain(1, 0.5, 2000);
    run(1.0, 0.5);
    EXPECT_NEAR(audio.group_gain(1), 0.75, 1e-9);
    EXPECT_NEAR(audio.group_gain(0), 1.0, 1e-9);
}

TEST_F(AudioModel, ARestartedFadeClosesAFixedShareOfTheGapEachStep) {
    // Asking again every step for a 2000 ms fade closes 1/120 of what is
    // left at 60 steps a second, never overshooting.
    const int s = sound("mus_b", 10);
    audio.set_gain(s, 0, 0);
    double g = 0;
    for (int step = 0; step < 600; ++step) {
        audio.set_gain(s, 0.6, 2000);
        audio.update(1.0 / 60);
        const double expect = g + (0.6 - g) / 120;
        ASSERT_NEAR(audio.gain(s), expect, 1e-12);
        g = audio.gain(s);
    }
    EXPECT_LT(g, 0.6);
    EXPECT_GT(g, 0.59);
}

TEST_F(AudioModel, LoudnessIsTheProductOfEveryGain) {
    const int s = sound("sfx_a", 1, 1);
    const int i = audio.play(s, 1, false);
    audio.set_master_gain(0.5);
    audio.set_group_gain(1, 0.8, 0);
    audio.set_gain(s, 0.5, 0);
    audio.set_gain(i, 0.25, 0);
    EXPECT_NEAR(audio.loudness(i), 0.5 * 0.8 * 0.5 * 0.25, 1e-12);
    // A master gain below zero is silence, not a negative gain.
    audio.set_master_gain(-0.3);
    EXPECT_EQ(audio.master_gain(), 0.0);
    EXPECT_EQ(audio.loudness(i), 0.0);
    EXPECT_TRUE(audio.is_playing(i));
}

TEST_F(AudioModel, PositionsAdvanceWithPitchAndWrapWhenLooping) {
    const int s = sound("mus_c", 1.0);
    EXPECT_NEAR(audio.length(s), 1.0, 1e-9);
    const int loop = audio.play(s, 10, true);
    const int once = audio.play(s, 1, false);
    audio.set_pitch(loop, 2);
    audio.update(0.3);
    EXPECT_NEAR(audio.track_position(loop), 0.6, 1e-9);
    EXPECT_NEAR(audio.track_position(once), 0.3, 1e-9);
    audio.update(0.3);
    EXPECT_NEAR(audio.track_position(loop), 0.2, 1e-9);
    EXPECT_NEAR(audio.track_position(once), 0.6, 1e-9);
    // The one-shot ends at its end; the sound stays loaded and playing
    // through the looping instance.
    audio.update(0.5);
    EXPECT_FALSE(audio.is_playing(once));
    EXPECT_TRUE(audio.is_playing(loop));
    EXPECT_TRUE(audio.is_playing(s));

    // A sound's pitch applies to all of its instances.
    audio.set_pitch(s, 0.5);
    const double before = audio.track_position(loop);
    audio.update(0.1);
    EXPECT_NEAR(audio.track_position(loop), std::fmod(before + 0.1, 1.0), 1e-9);

    // Moving a looping track past its end wraps; a one-shot moved past its
    // end finishes at the next update.
    audio.set_track_position(loop, 3.25);
    EXPECT_NEAR(audio.track_position(loop), 0.25, 1e-9);
    const int again = audio.play(s, 1, false);
    audio.set_track_position(again, 5);
    audio.update(0);
    EXPECT_FALSE(audio.is_playing(again));
}

TEST_F(AudioModel, LengthsComeFromTheFiles) {
    const std::string streamed = path("streamed.wav");
    ASSERT_TRUE(write_file_atomic(streamed, wav(8000, 0xFFFFFFFF)));
    const std::string broken = path("broken.wav");
    ASSERT_TRUE(write_file_atomic(broken, wav(8000).substr(0, 30)));
    struct Case {
        std::string file;
        double length;
    } cases[] = {
        {streamed, 0.5},             // header size past the end of the file
        {broken, -1},                // cut off inside the header
        {path("missing.wav"), -1},   // no such file
        {"", -1},
    };
    for (const Case& c : cases) EXPECT_NEAR(sound_file_length(c.file), c.length, 1e-9) << c.file;

    const int missing = audio.load({"mus_missing", path("missing.ogg"), 1, 1});
    EXPECT_EQ(audio.length(missing), HeadlessAudio::kUnknownLength);
    const int silent = audio.load({"sfx_silent", "", 0, 1});
    EXPECT_EQ(audio.length(silent), HeadlessAudio::kUnknownLength);
}

TEST_F(AudioModel, OggLengthIsRead) {
    const std::string ogg = std::string(VT_SOURCE_DATA_DIR) + "/music/mus_pause.ogg";
    if (!file_exists(ogg)) GTEST_SKIP() << "no Ogg file in the data";
    const double len = sound_file_length(ogg);
    EXPECT_GT(len, 0.1);
    EXPECT_NE(len, HeadlessAudio::kUnknownLength);

    std::string bytes;
    ASSERT_TRUE(read_file(ogg, bytes));
    ASSERT_TRUE(write_file_atomic(path("cut.ogg"), bytes.substr(0, 60)));
    EXPECT_LT(sound_file_length(path("cut.ogg")), 0);
}

TEST_F(AudioModel, FullVoicesGiveWayToEqualOrHigherPriority) {
    const int effect = sound("sfx_b", 10);
    const int music = sound("mus_d", 10, 1);
    std::vector<int> ids;
    for (int n = 0; n < HeadlessAudio::kVoices; ++n) ids.push_back(audio.play(effect, n == 5 ? 2 : 1, false));
    audio.take_started();
    EXPECT_EQ(audio.voices_in_use(), 32);

    // Lower priority than everything playing: refused.
    EXPECT_EQ(audio.play(effect, 0, false), 0);
    EXPECT_TRUE(audio.take_started().empty());
    // Equal to the lowest: the oldest of the lowest goes.
    const int a = audio.play(effect, 1, false);
    EXPECT_NE(a, 0);
    EXPECT_FALSE(audio.is_playing(ids[0]));
    EXPECT_TRUE(audio.is_playing(ids[1]));
    // Higher: still only a lowest one goes, never the priority-2 voice.
    for (int n = 0; n < 31; ++n) ASSERT_NE(audio.play(music, 10, true), 0);
    EXPECT_TRUE(audio.is_playing(ids[5]));
    EXPECT_EQ(audio.voices_in_use(), 32);
    EXPECT_EQ(audio.play(effect, 1, false), 0);
    const int b = audio.play(music, 10, true);
    EXPECT_NE(b, 0);
    EXPECT_FALSE(audio.is_playing(ids[5]));
    EXPECT_EQ(audio.voices_in_use(), 32);
}

TEST_F(AudioModel, StopBySoundOrByInstance) {
    const int s1 = sound("sfx_c", 5), s2 = sound("sfx_d", 5);
    const int a = audio.play(s1, 1, false), b = audio.play(s1, 1, false);
    const int c = audio.play(s2, 1, true);
    EXPECT_EQ(audio.take_started(), (std::vector<std::string>{"sfx_c", "sfx_c", "sfx_d"}));
    EXPECT_TRUE(audio.take_started().empty());

    audio.stop(a);
    EXPECT_FALSE(audio.is_playing(a));
    EXPECT_TRUE(audio.is_playing(b));
    EXPECT_TRUE(audio.is_playing(s1));
    audio.stop(s1);
    EXPECT_FALSE(audio.is_playing(b));
    EXPECT_FALSE(audio.is_playing(s1));
    EXPECT_TRUE(audio.is_playing(c));
    audio.stop_all();
    EXPECT_FALSE(audio.is_playing(s2));
    EXPECT_EQ(audio.voices_in_use(), 0);

    // Handles of stopped instances and unknown sounds are harmless.
    audio.set_gain(c, 0.5, 100);
    audio.set_track_position(c, 1);
    EXPECT_EQ(audio.play(999, 1, false), 0);
    EXPECT_EQ(audio.play(0, 1, false), 0);
    // A new instance never reuses an old id.
    EXPECT_GT(audio.play(s1, 1, false), c);
    // Loading a name again keeps its id.
    EXPECT_EQ(audio.load({"sfx_c", "", 0, 1}), s1);
}

// ---------------------------------------------------------------- files

using AtomicWrite = TempDir;

TEST_F(AtomicWrite, ReplacesTheWholeFile) {
    const std::string f = path("save.ini");
    ASSERT_TRUE(write_file_atomic(f, "first version, rather long"));
    ASSERT_TRUE(write_file_atomic(f, "second"));
    std::string got;
    ASSERT_TRUE(read_file(f, got));
    EXPECT_EQ(got, "second");
    EXPECT_FALSE(fs::exists(f + ".tmp"));
    EXPECT_TRUE(file_exists(f));
    EXPECT_FALSE(file_exists(dir.string()));
}

// Players unpack the game and keep their profiles under names in any
// script; every file helper and the INI files take such paths as UTF-8.
TEST_F(AtomicWrite, FoldersWithNonAsciiLettersInTheirNames) {
    const std::string folder = path_utf8(dir) + "/Spiele \u2013 Gr\u00fc\u00dfe \u65e5\u672c";
    ASSERT_TRUE(make_dirs(folder + "/sub"));
    const std::string f = folder + "/sub/sch\u00f6n.ini";
    ASSERT_TRUE(write_file_atomic(f, "first"));
    ASSERT_TRUE(write_file_atomic(f, "second"));
    EXPECT_TRUE(file_exists(f));
    std::string got;
    ASSERT_TRUE(read_file(f, got));
    EXPECT_EQ(got, "second");
    EXPECT_TRUE(fs::is_regular_file(utf8_path(f)));

    IniFile ini = IniFile::open(folder + "/saveDataVT.ini");
    ini.write_real("Options", "fullscreen", 1);
    ASSERT_TRUE(ini.close());
    ASSERT_TRUE(read_file(folder + "/saveDataVT.ini", got));
    EXPECT_EQ(got, "[Options]\nfullscreen=1\n") << "one LF per line on every system";
    EXPECT_EQ(IniFile::open(folder + "/saveDataVT.ini").read_real("Options", "fullscreen", 0), 1);
}

TEST_F(AtomicWrite, FailuresLeaveTheOldFileAndNoTemporary) {
    const std::string f = path("save.ini");
    ASSERT_TRUE(write_file_atomic(f, "old"));

    // The disk is full.
    {
        vt::test::FailingWrites full_disk(f);
        EXPECT_FALSE(write_file_atomic(f, "new"));
    }
    std::string got;
    ASSERT_TRUE(read_file(f, got));
    EXPECT_EQ(got, "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1) << "the temporary is removed";

    // The target is a folder.
    const std::string folder = path("folder");
    fs::create_directory(folder);
    EXPECT_FALSE(write_file_atomic(folder, "new"));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(folder + ".tmp"));

    // The folder is missing.
    EXPECT_FALSE(write_file_atomic(path("nowhere/save.ini"), "new"));
    EXPECT_FALSE(fs::exists(path("nowhere")));
    EXPECT_FALSE(write_file_atomic("", "new"));

    std::string untouched = "keep";
    EXPECT_FALSE(read_file(path("absent.ini"), untouched));
    EXPECT_EQ(untouched, "keep");
}

TEST_F(AtomicWrite, PlantedLinksAreNeitherFollowedNorReplaced) {
    if (!kPosixFileModes) GTEST_SKIP() << "links need privileges here";
    const std::string f = path("save.ini"), victim = path("victim");
    ASSERT_TRUE(write_file_atomic(victim, "victim's"));
    // A link at the name the temporary once had is not written through.
    fs::create_symlink(victim, f + ".tmp");
    ASSERT_TRUE(write_file_atomic(f, "settings"));
    std::string got;
    ASSERT_TRUE(read_file(victim, got));
    EXPECT_EQ(got, "victim's");
    EXPECT_TRUE(fs::is_symlink(f + ".tmp"));
    EXPECT_FALSE(fs::is_symlink(f));

    // A settings file that is a link is written through: the link stays,
    // its target gets the data and keeps its permissions.
    const std::string real = path("real.ini"), link = path("link.ini");
    ASSERT_TRUE(write_file_atomic(real, "old"));
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("real.ini", link);  // relative to the link's folder
    ASSERT_TRUE(write_file_atomic(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    ASSERT_TRUE(read_file(real, got));
    EXPECT_EQ(got, "new");
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // A loop of links is refused, and a private file is born private.
    fs::create_symlink("loop_b", path("loop_a"));
    fs::create_symlink("loop_a", path("loop_b"));
    EXPECT_FALSE(write_file_atomic(path("loop_a"), "x"));
    ASSERT_TRUE(write_file_atomic(path("token"), "secret", FileAccess::private_));
    EXPECT_EQ(fs::status(path("token")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AtomicWrite, OnlyRegularFilesAreReadAndOnlyUpToTheirCap) {
    struct Case { const char* what; std::string path; std::size_t cap; ReadStatus want; };
    ASSERT_TRUE(write_file_atomic(path("ten"), "0123456789"));
    std::vector<Case> cases = {Case{"fits", path("ten"), 10, ReadStatus::ok},
                               Case{"one byte over", path("ten"), 9, ReadStatus::too_large},
                               Case{"missing", path("none"), 10, ReadStatus::missing},
                               Case{"folder", path_utf8(dir), 10, ReadStatus::not_regular}};
#ifndef _WIN32
    fs::create_symlink("gone", path("dangling"));
    cases.push_back({"dangling link", path("dangling"), 10, ReadStatus::unreadable});
    cases.push_back({"endless device", "/dev/zero", 10, ReadStatus::not_regular});
    // A pipe nobody writes to would block the open itself.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    cases.push_back({"pipe", path("fifo"), 10, ReadStatus::not_regular});
#endif
    for (const auto& c : cases) {
        std::string out = "kept";
        EXPECT_EQ(read_file_status(c.path, out, c.cap), c.want) << c.what;
        EXPECT_EQ(out, c.want == ReadStatus::ok ? "0123456789" : "kept") << c.what;
    }
    EXPECT_EQ(describe(ReadStatus::too_large, 9), "is larger than 9 bytes");
}

TEST_F(AtomicWrite, MakeDirsCreatesParents) {
    const std::string deep = path("a/b/c");
    EXPECT_TRUE(make_dirs(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(make_dirs(deep));  // already there
    ASSERT_TRUE(write_file_atomic(path("plain"), "x"));
    EXPECT_FALSE(make_dirs(path("plain/sub")));
#ifdef _WIN32
    // The per-user application-data folder, without a trailing separator.
    const std::string data = default_data_dir();
    EXPECT_TRUE(data.ends_with("\\Vantorra\\Vantorra")) << data;
#else
    // The per-user folder follows the XDG rules; keep it inside the test's.
    set_env("XDG_DATA_HOME", dir.string());
    const std::string data = default_data_dir();
    unset_env("XDG_DATA_HOME");
    EXPECT_EQ(data, (dir / "Vantorra" / "Vantorra").string());
#endif
    EXPECT_TRUE(fs::is_directory(utf8_path(data)));
}

#ifndef _WIN32
// Empty and relative values are ignored, as the XDG rules say; with no
// usable folder at all there is none, rather than the root or the current
// folder.
TEST_F(AtomicWrite, TheDataFolderFollowsTheXdgRulesOrIsNone) {
    const char* old_home = std::getenv("HOME");
    const char* old_xdg = std::getenv("XDG_DATA_HOME");
    const std::string keep_home = old_home ? old_home : "", keep_xdg = old_xdg ? old_xdg : "";
    const std::string d = dir.string();
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        std::string want;
    } cases[] = {
        {"", d.c_str(), d + "/.local/share/Vantorra/Vantorra"},
        {"relative/share", d.c_str(), d + "/.local/share/Vantorra/Vantorra"},
        {nullptr, "", ""},
        {nullptr, nullptr, ""},
        {"", "/nonexistent-home-of-a-system-user", ""},
        {nullptr, "relative", ""},
    };
    for (const Case& c : cases) {
        if (c.xdg) set_env("XDG_DATA_HOME", c.xdg);
        else unset_env("XDG_DATA_HOME");
        if (c.home) set_env("HOME", c.home);
        else unset_env("HOME");
        EXPECT_EQ(default_data_dir(), c.want) << (c.xdg ? c.xdg : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
    if (old_home) set_env("HOME", keep_home);
    else unset_env("HOME");
    if (old_xdg) set_env("XDG_DATA_HOME", keep_xdg);
    else unset_env("XDG_DATA_HOME");
}

// A copy killed while saving leaves its temporary; the next start clears
// it, and leaves what a running copy is writing and files not its own.
TEST_F(AtomicWrite, StaleTemporariesOfOurOwnAreClearedAtStart) {
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    int status = 0;
    ::waitpid(gone, &status, 0);
    const std::string hex = ".0123456789abcdef.tmp";
    const std::string stale = path("saveDataVT.ini." + std::to_string(gone) + hex);
    const std::string live = path("saveDataVT.ini." + std::to_string(::getpid()) + hex);
    const std::string other = path("notes.1.tmp");
    for (const std::string& f : {stale, live, other}) ASSERT_TRUE(write_file_atomic(f, "x"));
    EXPECT_EQ(clear_stale_temporaries(dir.string()), 1);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
}
#endif

// ---------------------------------------------------------------- canvas

struct Rgba {
    int r, g, b;
};

Rgba at(const Image& img, int x, int y) {
    const uint8_t* p = &img.rgba[(size_t(y) * img.w + x) * 4];
    return {p[0], p[1], p[2]};
}

#define EXPECT_RGB(img, x, y, R, G, B)                                            \
    do {                                                                          \
        Rgba c_ = at(img, x, y);                                                  \
        EXPECT_NEAR(c_.r, R, 2) << "at " << (x) << "," << (y);                    \
        EXPECT_NEAR(c_.g, G, 2) << "at " << (x) << "," << (y);                    \
        EXPECT_NEAR(c_.b, B, 2) << "at " << (x) << "," << (y);                    \
    } while (0)

class Canvas : public ::testing::Test {
protected:
    void SetUp() override {
        plat = make_headless_platform({.headless = true, .headless_canvas = true});
        Image probe;
        r().begin_frame(0);
        r().end_frame();
        if (!r().read_canvas(probe)) GTEST_SKIP() << "no offscreen canvas";
    }
    Renderer& r() { return plat->renderer(); }
    Image frame() {
        Image img;
        EXPECT_TRUE(r().read_canvas(img));
        EXPECT_EQ(img.w, kCanvasW);
        EXPECT_EQ(img.h, kCanvasH);
        return img;
    }
    // 4 x 2 texture: left column red, the rest green, top-right pixel blue,
    // bottom-right transparent.
    TextureId test_texture() {
        Image t{4, 2, std::vector<uint8_t>(4 * 2 * 4, 0)};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                uint8_t* p = &t.rgba[(size_t(y) * 4 + x) * 4];
                p[0] = x == 0 ? 255 : 0;
                p[1] = x == 0 ? 0 : 255;
                p[2] = 0;
                p[3] = 255;
            }
        uint8_t* tr = &t.rgba[3 * 4];
        tr[0] = 0, tr[1] = 0, tr[2] = 255;
        t.rgba[(4 + 3) * 4 + 3] = 0;
        return r().create_texture(t);
    }
    std::unique_ptr<Platform> plat;
};

TEST_F(Canvas, FilledRectanglesIncludeBothEdgesAndBlend) {
    r().begin_frame(0x000080);  // dark red in the game's blue-high order
    r().fill_rect(10, 20, 12, 22, 0xFF0000, 1);  // blue
    r().fill_rect(100, 100, 90, 95, 0x00FF00, 1);  // corners swapped
    r().fill_rect(200, 200, 201, 201, 0xFFFFFF, 0.5);
    r().end_frame();
    const Image img = frame();
    EXPECT_RGB(img, 0, 0, 128, 0, 0);
    EXPECT_RGB(img, 10, 20, 0, 0, 255);
    EXPECT_RGB(img, 12, 22, 0, 0, 255);
    EXPECT_RGB(img, 13, 22, 128, 0, 0);
    EXPECT_RGB(img, 12, 23, 128, 0, 0);
    EXPECT_RGB(img, 9, 20, 128, 0, 0);
    EXPECT_RGB(img, 90, 95, 0, 255, 0);
    EXPECT_RGB(img, 100, 100, 0, 255, 0);
    EXPECT_RGB(img, 200, 200, 191, 127, 127);
    EXPECT_EQ(img.rgba[3], 255);
}

TEST_F(Canvas, QuadsPlaceTheOriginScaleFlipAndTint) {
    const TextureId tex = test_texture();
    ASSERT_NE(tex, 0);
    r().begin_frame(0);
    // Origin at the texture's (1, 0), scaled 10: covers (290..330, 100..120).
    DrawQuad q{.tex = tex, .sw = 4, .sh = 2, .x = 300, .y = 100, .ox = 1, .oy = 0,
               .xscale = 10, .yscale = 10};
    r().draw_quad(q);
    // Mirrored about the same origin: covers (270..310, 200..220), red at the right.
    q.y = 200;
    q.xscale = -10;
    r().draw_quad(q);
    // Tinted and half transparent, blue-high colour 0x0000FF is red.
    DrawQuad t{.tex = tex, .sw = 1, .sh = 1, .x = 500, .y = 300, .xscale = 4, .yscale = 4,
               .color = 0x0000FF, .alpha = 0.5};
    t.sx = 1;  // a green pixel: tinted red it turns black, at half strength
    r().draw_quad(t);
    t.x = 520;
    t.sx = 0;  // red through red stays red
    r().draw_quad(t);
    r().end_frame();
    const Image img = frame();

    EXPECT_RGB(img, 289, 105, 0, 0, 0);
    EXPECT_RGB(img, 290, 105, 255, 0, 0);    // red column left of the origin
    EXPECT_RGB(img, 299, 115, 255, 0, 0);
    EXPECT_RGB(img, 300, 115, 0, 255, 0);    // the origin pixel is green
    EXPECT_RGB(img, 325, 105, 0, 0, 255);    // top-right blue
    EXPECT_RGB(img, 325, 115, 0, 0, 0);      // transparent corner shows the clear colour
    EXPECT_RGB(img, 330, 105, 0, 0, 0);

    EXPECT_RGB(img, 305, 205, 255, 0, 0);    // red now right of the origin
    EXPECT_RGB(img, 295, 215, 0, 255, 0);
    EXPECT_RGB(img, 275, 205, 0, 0, 255);    // blue now top-left
    EXPECT_RGB(img, 269, 205, 0, 0, 0);
    EXPECT_RGB(img, 310, 205, 0, 0, 0);

    EXPECT_RGB(img, 501, 301, 0, 0, 0);
    EXPECT_RGB(img, 521, 301, 128, 0, 0);
}

TEST_F(Canvas, RotationIsCounterClockwiseAboutTheOrigin) {
    const TextureId tex = test_texture();
    r().begin_frame(0);
    // Rows 0..1 of the texture, origin at its top-left, scaled 10 and turned
    // 90 degrees: the texture's x axis now points up the screen.
    DrawQuad q{.tex = tex, .sw = 4, .sh = 2, .x = 400, .y = 300, .xscale = 10, .yscale = 10,
               .angle = 90};
    r().draw_quad(q);
    r().end_frame();
    const Image img = frame();
    EXPECT_RGB(img, 405, 295, 255, 0, 0);    // first column just above the origin
    EXPECT_RGB(img, 405, 275, 0, 255, 0);
    EXPECT_RGB(img, 405, 265, 0, 0, 255);    // the last column, furthest up
    EXPECT_RGB(img, 415, 265, 0, 0, 0);      // transparent
    EXPECT_RGB(img, 395, 285, 0, 0, 0);      // nothing left of the origin
    EXPECT_RGB(img, 405, 305, 0, 0, 0);      // nothing below it
}

TEST_F(Canvas, FlashLightsUpAndClipRestricts) {
    const TextureId tex = test_texture();
    r().begin_frame(0x202020);
    DrawQuad q{.tex = tex, .sx = 1, .sw = 1, .sh = 1, .x = 100, .y = 100, .xscale = 4,
               .yscale = 4, .flash = true};
    r().draw_quad(q);
    r().set_clip(600, 0, 10, 10);
    r().fill_rect(590, 0, 620, 5, 0xFFFFFF, 1);
    r().set_clip(0, 0, 0, 0);
    r().end_frame();
    const Image img = frame();
    // Added onto the background in white.
    EXPECT_RGB(img, 101, 101, 0x20 + 0, 255, 0x20);
    EXPECT_RGB(img, 595, 2, 0x20, 0x20, 0x20);
    EXPECT_RGB(img, 605, 2, 255, 255, 255);
    EXPECT_RGB(img, 615, 2, 0x20, 0x20, 0x20);
}

// Unscaled copies and blended fills, the bulk of every frame, checked pixel
// by pixel against plain "over" arithmetic: sprites with holes and soft
// edges, cut by the canvas edges, a clip and their own sheet's edge.
TEST_F(Canvas, PlainCopiesAndFillsBlendAsOverWithinTheClip) {
    constexpr int kW = 6, kH = 5;
    Image sheet{kW, kH, std::vector<uint8_t>(kW * kH * 4)};
    auto alpha_of = [](int x, int y) { return (x + y) % 3 == 0 ? 0 : (x * 7 + y) % 2 ? 255 : 90; };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint8_t* p = &sheet.rgba[(size_t(y) * kW + x) * 4];
            p[0] = uint8_t(40 * x), p[1] = uint8_t(50 * y), p[2] = 200, p[3] = uint8_t(alpha_of(x, y));
        }
    Image solid{2, 2, std::vector<uint8_t>(2 * 2 * 4, 255)};
    const TextureId tex = r().create_texture(sheet), white = r().create_texture(solid);
    ASSERT_NE(tex, 0);
    const uint32_t back = 0x305070;  // blue-high: red 0x70, green 0x50, blue 0x30
    std::vector<Rgba> want(size_t(kCanvasW) * kCanvasH, Rgba{0x70, 0x50, 0x30});
    auto over = [&](int x, int y, Rgba c, double a) {
        if (x < 0 || y < 0 || x >= kCanvasW || y >= kCanvasH) return;
        Rgba& d = want[size_t(y) * kCanvasW + x];
        d = {int(std::lround(c.r * a + d.r * (1 - a))), int(std::lround(c.g * a + d.g * (1 - a))),
             int(std::lround(c.b * a + d.b * (1 - a)))};
    };
    struct Copy {
        int sx, sy, sw, sh;
        double x, y, alpha;
        int clip_x, clip_w;  // clip_w 0: none
    };
    const Copy copies[] = {
        {0, 0, kW, kH, 10, 10, 1, 0, 0},       // whole
        {0, 0, kW, kH, -3, -2, 1, 0, 0},       // past the top-left corner
        {0, 0, kW, kH, kCanvasW - 2, kCanvasH - 3, 1, 0, 0},  // past the bottom-right
        {2, 1, 3, 3, 30.7, 40.2, 1, 0, 0},     // part of the sheet, at a fraction
        {4, 3, 5, 5, 50, 50, 1, 0, 0},         // running off the sheet's edge
        {0, 0, kW, kH, 70, 10, 0.5, 0, 0},     // faded
        {0, 0, kW, kH, 90, 10, 1, 92, 2},      // clipped to two columns
    };
    r().begin_frame(back);
    for (const Copy& c : copies) {
        if (c.clip_w) r().set_clip(c.clip_x, 0, c.clip_w, kCanvasH);
        r().draw_quad(DrawQuad{.tex = tex, .sx = c.sx, .sy = c.sy, .sw = c.sw, .sh = c.sh, .x = c.x, .y = c.y,
                               .alpha = c.alpha});
        if (c.clip_w) r().set_clip(0, 0, 0, 0);
        const int dx = int(c.x), dy = int(c.y);
        for (int y = 0; y < c.sh; ++y)
            for (int x = 0; x < c.sw; ++x) {
                const int px = c.sx + x, py = c.sy + y;
                if (px >= kW || py >= kH) continue;
                if (c.clip_w && (dx + x < c.clip_x || dx + x >= c.clip_x + c.clip_w)) continue;
                over(dx + x, dy + y, Rgba{40 * px, 50 * py, 200}, alpha_of(px, py) / 255.0 * c.alpha);
            }
    }
    // An opaque picture faded, and blended fills, one clipped.
    r().draw_quad(DrawQuad{.tex = white, .sw = 2, .sh = 2, .x = 120, .y = 10, .alpha = 0.25});
    for (int y = 10; y < 12; ++y)
        for (int x = 120; x < 122; ++x) over(x, y, Rgba{255, 255, 255}, 64 / 255.0);
    r().fill_rect(130, 10, 139, 14, 0x0000FF, 0.5);
    for (int y = 10; y <= 14; ++y)
        for (int x = 130; x <= 139; ++x) over(x, y, Rgba{255, 0, 0}, 128 / 255.0);
    r().set_clip(150, 10, 3, 3);
    r().fill_rect(140, 0, 200, 40, 0x00FF00, 0.75);
    r().set_clip(0, 0, 0, 0);
    for (int y = 10; y < 13; ++y)
        for (int x = 150; x < 153; ++x) over(x, y, Rgba{0, 255, 0}, 191 / 255.0);
    r().end_frame();
    const Image img = frame();
    int wrong = 0;
    for (int y = 0; y < kCanvasH; ++y)
        for (int x = 0; x < kCanvasW; ++x) {
            const Rgba got = at(img, x, y), w = want[size_t(y) * kCanvasW + x];
            if (std::abs(got.r - w.r) > 2 || std::abs(got.g - w.g) > 2 || std::abs(got.b - w.b) > 2) {
                if (++wrong <= 5)
                    ADD_FAILURE() << "at " << x << "," << y << ": " << got.r << " " << got.g << " " << got.b
                                  << ", want " << w.r << " " << w.g << " " << w.b;
            }
        }
    EXPECT_EQ(wrong, 0);
}

// The software canvas goes into the window's own pixels: whole multiples by
// the game's doubling, other sizes by a stretch, letterboxed in black, and
// the mouse is read back in canvas units.
TEST(SdlRendererWindow, TheSoftwareCanvasFillsTheWindowLetterboxed) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{960, 540}, Case{1920, 1080}, Case{1000, 640}, Case{700, 500}}) {
        SDL_Window* win = SDL_CreateWindow("test", 0, 0, c.w, c.h, SDL_WINDOW_HIDDEN);
        ASSERT_NE(win, nullptr) << SDL_GetError();
        {
            auto r = SdlRenderer::for_window(win, true);
            ASSERT_NE(r, nullptr);
            r->begin_frame(0x0000FF);  // red
            r->fill_rect(0, 0, 479, 269, 0x00FF00, 1);  // the top-left quarter green
            r->end_frame();
            SDL_Surface* ws = SDL_GetWindowSurface(win);
            ASSERT_NE(ws, nullptr);
            const SDL_Rect b = SdlRenderer::letterbox(ws->w, ws->h);
            auto px = [&](int x, int y) {
                Uint8 cr = 0, cg = 0, cb = 0;
                Uint32 v = 0;
                std::memcpy(&v, static_cast<const Uint8*>(ws->pixels) + y * ws->pitch + x * 4, 4);
                SDL_GetRGB(v, ws->format, &cr, &cg, &cb);
                return Rgba{cr, cg, cb};
            };
            const std::string where = std::to_string(c.w) + "x" + std::to_string(c.h);
            auto expect = [&](int x, int y, Rgba want) {
                const Rgba got = px(x, y);
                EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b)
                    << where << " at " << x << "," << y << ": " << got.r << " " << got.g << " " << got.b;
            };
            expect(b.x + 1, b.y + 1, {0, 255, 0});
            expect(b.x + b.w / 2 - 2, b.y + b.h / 2 - 2, {0, 255, 0});
            expect(b.x + b.w / 2 + 2, b.y + b.h / 2 + 2, {255, 0, 0});
            expect(b.x + b.w - 1, b.y + b.h - 1, {255, 0, 0});
            if (b.x > 0) expect(b.x - 1, ws->h / 2, {0, 0, 0});
            if (b.y > 0) expect(ws->w / 2, b.y - 1, {0, 0, 0});
            // The window's middle is the canvas's middle.
            double mx = c.w / 2.0, my = c.h / 2.0;
            r->window_to_canvas(mx, my);
            EXPECT_NEAR(mx, kCanvasW / 2.0, 1.0) << where;
            EXPECT_NEAR(my, kCanvasH / 2.0, 1.0) << where;
        }
        SDL_DestroyWindow(win);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(SdlRendererLetterbox, TheCanvasFillsWhatFitsCentred) {
    struct Case {
        int w, h;
        SDL_Rect want;
    };
    const Case cases[] = {
        {960, 540, {0, 0, 960, 540}},    {1920, 1080, {0, 0, 1920, 1080}},
        {1000, 540, {20, 0, 960, 540}},  {960, 640, {0, 50, 960, 540}},
        {240, 135, {0, 0, 240, 135}},    {1366, 768, {0, 0, 1365, 768}},
        {1, 1, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const SDL_Rect b = SdlRenderer::letterbox(c.w, c.h);
        EXPECT_TRUE(b.x == c.want.x && b.y == c.want.y && b.w == c.want.w && b.h == c.want.h)
            << c.w << "x" << c.h << ": " << b.x << "," << b.y << " " << b.w << "x" << b.h;
    }
}

TEST_F(Canvas, FramesDrawnWhileDrawingIsOffLeaveNoTrace) {
    r().begin_frame(0x0000FF);
    r().end_frame();
    r().set_drawing(false);
    const TextureId tex = test_texture();  // textures still arrive
    r().begin_frame(0x00FF00);
    r().fill_rect(0, 0, 50, 50, 0xFF0000, 1);
    r().set_clip(100, 100, 10, 10);  // and the clip still follows the game
    r().end_frame();
    EXPECT_RGB(frame(), 20, 20, 255, 0, 0);  // the frame before is kept

    r().set_drawing(true);
    r().begin_frame(0);
    r().fill_rect(0, 0, 200, 200, 0xFFFFFF, 1);
    DrawQuad q{.tex = tex, .sx = 1, .sw = 1, .sh = 1, .x = 100, .y = 100, .xscale = 4, .yscale = 4};
    r().draw_quad(q);
    r().end_frame();
    const Image img = frame();
    EXPECT_RGB(img, 20, 20, 0, 0, 0);        // clipped away
    EXPECT_RGB(img, 109, 109, 255, 255, 255);
    EXPECT_RGB(img, 101, 101, 0, 255, 0);
    EXPECT_RGB(img, 111, 111, 0, 0, 0);
}

TEST_F(Canvas, PicturesReadiedOffTheMainThreadDrawTheSame) {
    // Red with a transparent corner, and opaque blue.
    Image a{2, 2, {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 0, 0}};
    Image b{1, 1, {0, 0, 255, 255}};
    r().prepare_image(a);
    r().prepare_image(b);
    EXPECT_TRUE(a.prepared);
    EXPECT_FALSE(a.opaque);
    EXPECT_TRUE(b.opaque);
    const TextureId ta = r().create_texture(a), tb = r().create_texture(b);
    r().begin_frame(0x00FF00);
    r().draw_quad({.tex = ta, .sw = 2, .sh = 2, .x = 10, .y = 10, .xscale = 10, .yscale = 10});
    r().draw_quad({.tex = tb, .sw = 1, .sh = 1, .x = 100, .y = 10, .xscale = 10, .yscale = 10,
                   .alpha = 0.5});
    r().end_frame();
    const Image img = frame();
    EXPECT_RGB(img, 15, 15, 255, 0, 0);
    EXPECT_RGB(img, 25, 25, 0, 255, 0);   // the transparent corner still blends
    EXPECT_RGB(img, 105, 15, 0, 128, 128);  // half over the green
}

TEST(HeadlessPlatform, IsDeterministicAndRecordsWhatItWasAsked) {
    auto p = make_headless_platform({.headless = true});
    EXPECT_TRUE(p->headless());
    EXPECT_TRUE(p->pump());
    EXPECT_EQ(p->clock().now_ms(), 0);
    for (int i = 0; i < 60; ++i) p->clock().on_step();
    EXPECT_NEAR(p->clock().now_ms(), 1000.0, 1e-9);
    p->window().set_caption("Vantorra | Main Menu");
    p->window().set_fullscreen(true);
    EXPECT_EQ(p->window().caption(), "Vantorra | Main Menu");
    EXPECT_TRUE(p->window().fullscreen());
    Image img;
    EXPECT_FALSE(p->renderer().read_canvas(img));
    EXPECT_NE(p->renderer().create_texture({1, 1, {0, 0, 0, 0}}), 0);
}

// ---------------------------------------------------------------- keyboard

TEST(KeyMap, SdlKeysGetWindowsCodes) {
    struct Case {
        SDL_Scancode sc;
        SDL_Keycode kc;
        int code;
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, SDLK_a, 65},
        {SDL_SCANCODE_Z, SDLK_z, 90},
        // A layout with Z and Y swapped: the key that types z is Z.
        {SDL_SCANCODE_Y, SDLK_z, 90},
        {SDL_SCANCODE_0, SDLK_0, 48},
        {SDL_SCANCODE_9, SDLK_9, 57},
        // The digit row stays digits where it types symbols.
        {SDL_SCANCODE_1, SDLK_AMPERSAND, 49},
        {SDL_SCANCODE_F1, SDLK_F1, 112},
        {SDL_SCANCODE_F12, SDLK_F12, 123},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, 96},
        {SDL_SCANCODE_KP_9, SDLK_KP_9, 105},
        {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, 106},
        {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 107},
        {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 109},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 110},
        {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 111},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, 37},
        {SDL_SCANCODE_UP, SDLK_UP, 38},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 39},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, 40},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 160},
        {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 161},
        {SDL_SCANCODE_LCTRL, SDLK_LCTRL, 162},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 163},
        {SDL_SCANCODE_LALT, SDLK_LALT, 164},
        {SDL_SCANCODE_RALT, SDLK_RALT, 165},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 13},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 27},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, 32},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 8},
        {SDL_SCANCODE_TAB, SDLK_TAB, 9},
        {SDL_SCANCODE_PAUSE, SDLK_PAUSE, 19},
        {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 33},
        {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 34},
        {SDL_SCANCODE_END, SDLK_END, 35},
        {SDL_SCANCODE_HOME, SDLK_HOME, 36},
        {SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, 44},
        {SDL_SCANCODE_INSERT, SDLK_INSERT, 45},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, 46},
        {SDL_SCANCODE_LGUI, SDLK_LGUI, 91},
        {SDL_SCANCODE_RGUI, SDLK_RGUI, 92},
        {SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, 144},
        {SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, 145},
        {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 186},
        {SDL_SCANCODE_EQUALS, SDLK_EQUALS, 187},
        {SDL_SCANCODE_COMMA, SDLK_COMMA, 188},
        {SDL_SCANCODE_MINUS, SDLK_MINUS, 189},
        {SDL_SCANCODE_PERIOD, SDLK_PERIOD, 190},
        {SDL_SCANCODE_SLASH, SDLK_SLASH, 191},
        {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 192},
        {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, 219},
        {SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, 220},
        {SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, 221},
        {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 222},
        // A key typing a letter the game has no code for counts by position.
        {SDL_SCANCODE_SEMICOLON, 0xF6 /* o with diaeresis */, 186},
        {SDL_SCANCODE_MUTE, SDLK_MUTE, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(key_code(c.sc, c.kc), c.code) << SDL_GetScancodeName(c.sc);
    EXPECT_EQ(shared_modifier(161), 16);
    EXPECT_EQ(shared_modifier(162), 17);
    EXPECT_EQ(shared_modifier(165), 18);
    EXPECT_EQ(shared_modifier(16), 0);
    EXPECT_EQ(pad_button_code(SDL_CONTROLLER_BUTTON_A), 32769);
    EXPECT_EQ(pad_button_code(SDL_CONTROLLER_BUTTON_START), 32778);
    EXPECT_EQ(pad_button_code(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), 32784);
    EXPECT_EQ(pad_button_code(SDL_CONTROLLER_BUTTON_GUIDE), 0);
}

// ---------------------------------------------------------------- desktop events

// The desktop platform on SDL's dummy video driver, fed synthetic events.
class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        const char* drv = SDL_getenv("SDL_VIDEODRIVER");
        if (!drv || std::string(drv) != "dummy") GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
        plat = make_sdl_platform({.software_renderer = true});
        if (!plat) GTEST_SKIP() << "no window on this machine";
    }
    InputState& in() { return plat->input(); }
    void key(SDL_Scancode sc, SDL_Keycode kc, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = kc;
        SDL_PushEvent(&e);
    }
    void touch(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    void click(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    std::unique_ptr<Platform> plat;
};

TEST_F(Desktop, ShiftHoldsTheSharedCodeWhileEitherSideIsDown) {
    key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    ASSERT_TRUE(plat->pump());
    EXPECT_TRUE(in().key_pressed(16));
    EXPECT_TRUE(in().key_pressed(160));
    EXPECT_FALSE(in().key_down(161));
    EXPECT_EQ(in().last_key(), 16);

    key(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, true);
    key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
    plat->pump();
    EXPECT_TRUE(in().key_down(16));
    EXPECT_FALSE(in().key_pressed(16));
    EXPECT_TRUE(in().key_released(160));
    EXPECT_TRUE(in().key_pressed(161));

    key(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, false);
    plat->pump();
    EXPECT_TRUE(in().key_released(16));
    EXPECT_FALSE(in().any_key_down());
}

TEST_F(Desktop, ATapWithinOneStepIsStillAPress) {
    key(SDL_SCANCODE_Z, SDLK_z, true);
    key(SDL_SCANCODE_Z, SDLK_z, false);
    plat->pump();
    EXPECT_TRUE(in().key_pressed(90));
    plat->pump();
    EXPECT_TRUE(in().key_released(90));
    plat->pump();
    EXPECT_FALSE(in().key_down(90));
}

TEST_F(Desktop, FingersTakeTheFirstFreePointerAndTheMouseStandsInForNone) {
    touch(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    touch(SDL_FINGERDOWN, 9, 0.25f, 0.75f);
    plat->pump();
    EXPECT_TRUE(in().pointer(0).down);
    EXPECT_NEAR(in().pointer(0).x, 480, 1);
    EXPECT_NEAR(in().pointer(0).y, 270, 1);
    EXPECT_TRUE(in().pointer(1).down);
    EXPECT_NEAR(in().pointer(1).x, 240, 1);
    EXPECT_NEAR(in().pointer(1).y, 405, 1);

    // The first finger lifts; a third one reuses its slot.
    touch(SDL_FINGERUP, 7, 0.5f, 0.5f);
    plat->pump();
    EXPECT_FALSE(in().pointer(0).down);
    touch(SDL_FINGERDOWN, 11, 0.1f, 0.1f);
    touch(SDL_FINGERMOTION, 9, 0.3f, 0.75f);
    plat->pump();
    EXPECT_TRUE(in().pointer(0).down);
    EXPECT_NEAR(in().pointer(0).x, 96, 1);
    EXPECT_NEAR(in().pointer(1).x, 288, 1);

    touch(SDL_FINGERUP, 11, 0.1f, 0.1f);
    touch(SDL_FINGERUP, 9, 0.3f, 0.75f);
    plat->pump();
    // With no finger down the left button is pointer 0, and presses
    // on-screen keys.
    in().add_virtual_key(800, 390, 889, 485, 90);
    click(true, 850, 400);
    plat->pump();
    EXPECT_TRUE(in().pointer(0).down);
    EXPECT_TRUE(in().key_pressed(90));
    EXPECT_TRUE(in().mouse_pressed());
    click(false, 850, 400);
    plat->pump();
    EXPECT_FALSE(in().pointer(0).down);
    EXPECT_TRUE(in().key_released(90));
}

TEST_F(Desktop, APadPluggedInAtAnyTimeBecomesPadZero) {
    EXPECT_FALSE(in().pad_connected());
    // The dummy window never has the focus, and SDL keeps pad events from
    // windows without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // A virtual controller with the standard button and axis order.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    if (index < 0) GTEST_SKIP() << "no virtual controllers: " << SDL_GetError();
    plat->pump();
    ASSERT_TRUE(in().pad_connected());
    SDL_Joystick* js = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(js, nullptr);

    SDL_JoystickSetVirtualButton(js, 0, SDL_PRESSED);   // A
    SDL_JoystickSetVirtualButton(js, 14, SDL_PRESSED);  // d-pad right
    SDL_JoystickSetVirtualAxis(js, 0, -32768);          // left stick hard left
    SDL_JoystickSetVirtualAxis(js, 3, 16384);           // right stick half down
    SDL_JoystickSetVirtualAxis(js, 5, 30000);           // right trigger most of the way
    plat->pump();
    in().set_axis_deadzone(0);
    EXPECT_TRUE(in().pad_pressed(pad::kFace1));
    EXPECT_TRUE(in().pad_down(pad::kPadRight));
    EXPECT_TRUE(in().pad_down(pad::kTriggerR));
    EXPECT_FALSE(in().pad_down(pad::kTriggerL));
    EXPECT_NEAR(in().pad_axis(pad::kAxisLH), -1.0, 1e-9);
    EXPECT_NEAR(in().pad_axis(pad::kAxisRV), 0.5, 0.01);

    // A second pad plugged in meanwhile takes over when the first goes.
    const int second = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(second, 0);
    const SDL_JoystickID second_id = SDL_JoystickGetDeviceInstanceID(second);
    plat->pump();
    SDL_JoystickDetachVirtual(index);
    plat->pump();
    EXPECT_TRUE(in().pad_connected());
    EXPECT_FALSE(in().pad_down(pad::kFace1));
    SDL_Joystick* js2 = SDL_JoystickFromInstanceID(second_id);
    ASSERT_NE(js2, nullptr);
    SDL_JoystickSetVirtualButton(js2, 6, SDL_PRESSED);  // start
    plat->pump();
    EXPECT_TRUE(in().pad_down(pad::kStart));

    // Unplugged: nothing stays held.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == second_id) SDL_JoystickDetachVirtual(i);
    plat->pump();
    EXPECT_FALSE(in().pad_connected());
    EXPECT_FALSE(in().pad_down(pad::kStart));
    EXPECT_FALSE(in().pad_down(pad::kFace1));
    in().set_pad_connected(true);
    EXPECT_FALSE(in().pad_down(pad::kPadRight));
    EXPECT_EQ(in().pad_axis(pad::kAxisLH), 0.0);
}

TEST_F(Desktop, WindowAndTextInput) {
    plat->window().set_caption("Vantorra | Thanks for playing!");
    EXPECT_EQ(plat->window().caption(), "Vantorra | Thanks for playing!");
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "gj", sizeof e.text.text);
    SDL_PushEvent(&e);
    plat->pump();
    EXPECT_EQ(in().take_text(), "gj");
    const double t0 = plat->clock().now_ms();
    plat->wait_ms(5);
    EXPECT_GE(plat->clock().now_ms() - t0, 5.0);

    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    EXPECT_FALSE(plat->pump());
}

}  // namespace

// Data that lands after start (the browser build's parts): pictures and
// sounds known by name before their files come, read when they do; which
// parts a room needs; a room change held until its data is in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/late_rooms.h"
#include "engine/assets.h"
#include "engine/diagnostics.h"
#include "engine/entity.h"
#include "engine/world.h"
#include "harness.h"
#include "temp_folder.h"
#include "platform/headless_audio.h"

namespace fs = std::filesystem;
using namespace vt;

namespace {

class LateData : public test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        fs::create_directories(dir_ / "manifest");
    }
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((dir_ / rel).parent_path());
        std::ofstream(dir_ / rel, std::ios::binary) << text;
    }
    // A tenth of a second of silence, 16-bit mono at 44100 Hz.
    void wav(const std::string& rel) {
        auto u32 = [](std::string& s, std::uint32_t v) { for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF); };
        auto u16 = [](std::string& s, std::uint32_t v) { s += char(v & 0xFF); s += char((v >> 8) & 0xFF); };
        const std::uint32_t frames = 4410;
        std::string f = "RIFF";
        u32(f, 36 + frames * 2);
        f += "WAVEfmt ";
        u32(f, 16);
        u16(f, 1);
        u16(f, 1);
        u32(f, 44100);
        u32(f, 88200);
        u16(f, 2);
        u16(f, 16);
        f += "data";
        u32(f, frames * 2);
        f += std::string(frames * 2, '\0');
        write(rel, f);
    }
};

TEST_F(LateData, PicturesAndSoundsAreKnownBeforeTheirFilesAndReadWhenTheyLand) {
    write("manifest/m.json",
          R"({"sprites": {"spr_late": {"file": "s/late.png", "width": 8, "height": 8}},
              "sounds": {"mus_late": {"file": "m/late.wav"}}})");
    {
        Assets strict;  // without late files a missing one is still an error naming it
        try {
            strict.load(dir_.string(), nullptr, nullptr);
            FAIL() << "a missing file loaded";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("s/late.png"), std::string::npos) << e.what();
        }
    }
    platform::HeadlessAudio audio;
    Assets a;
    a.set_late_files(true);
    a.load(dir_.string(), nullptr, &audio);
    EXPECT_EQ(a.files_to_come(), 2u);
    const Sprite* s = a.sprite("spr_late");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->encoded.empty());
    const int id = a.sound("mus_late")->id;
    ASSERT_NE(id, 0);
    // A track asked for before its file plays in silence, as a missing file does.
    const int voice = audio.play(id, 10, true);
    EXPECT_TRUE(audio.is_playing(voice));
    EXPECT_FALSE(a.load_arrived(1e9, &audio));  // nothing has landed
    EXPECT_EQ(a.files_to_come(), 2u);

    // Opaque only in its middle 4 x 4: the box is measured once it lands.
    platform::Image img{8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 0)};
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) img.rgba[static_cast<std::size_t>(y * 8 + x) * 4 + 3] = 255;
    fs::create_directories(dir_ / "s");
    ASSERT_TRUE(save_png((dir_ / "s" / "late.png").string(), img));
    wav("m/late.wav");
    EXPECT_FALSE(a.load_arrived(1e9, &audio));
    EXPECT_EQ(a.files_to_come(), 0u);
    EXPECT_FALSE(s->encoded.empty());
    EXPECT_EQ(s->bbox.left, 2);
    EXPECT_EQ(s->bbox.bottom, 5);
    // The same id, now with its file's length; the silent stand-in has
    // stopped, so the music starts afresh with sound.
    EXPECT_EQ(a.sound("mus_late")->id, id);
    EXPECT_FALSE(audio.is_playing(voice));
    EXPECT_NEAR(audio.length(id), 0.1, 1e-9);
}

// A file that lands but claims more than a picture may be, is none, or is
// too small for its frames, is named and drawn as the stand-in, checked as
// one there from the start.
TEST_F(LateData, APictureThatLandsTooLargeOrBrokenIsTheStandIn) {
    struct Case {
        const char* what;
        std::string file, says;
    } cases[] = {
        {"20000 pixels wide",
         std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x4e\x20\0\0\0\x14\x08\x06\0\0\0\0\0\0\0", 33),
         "20000x20"},
        {"not a picture", "<html>not found</html>", "unreadable image"},
        {"4x4 for a frame of 8x8",
         std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x04\0\0\0\x04\x08\x06\0\0\0\0\0\0\0", 33),
         "the image is 4x4 but 1 frames of 8x8 need 8x8"},
    };
    write("manifest/m.json", R"({"sprites": {"spr_late": {"file": "s/late.png", "width": 8, "height": 8}}})");
    for (const Case& c : cases) {
        fs::remove(dir_ / "s" / "late.png");
        QuietReports quiet;
        take_reports();
        Assets a;
        a.set_late_files(true);
        a.load(dir_.string(), nullptr, nullptr);
        write("s/late.png", c.file);
        EXPECT_FALSE(a.load_arrived(1e9, nullptr)) << c.what;
        EXPECT_EQ(a.files_to_come(), 0u) << c.what;
        const Sprite* s = a.sprite("spr_late");
        ASSERT_NE(s, nullptr) << c.what;
        EXPECT_TRUE(s->undecodable) << c.what;
        EXPECT_EQ(s->opaque_last, std::vector<short>{7}) << c.what;
        bool named = false;
        for (const Fault& f : take_reports())
            named |= f.line().find("s/late.png") != std::string::npos && f.line().find(c.says) != std::string::npos &&
                     f.line().find("stand-in") != std::string::npos;
        EXPECT_TRUE(named) << c.what;
    }
}

TEST_F(LateData, ARoomNeedsItsPartsAndTheListSaysWhich) {
    write("parts.json", R"({"parts": [{"bytes": 100}, {"bytes": 300}, {"bytes": 50}],
                            "rooms": {"Disclaimer": [], "Titlescreen": [0], "Odd": [7, 1]},
                            "other_rooms": [0, 1]})");
    LateRooms late;
    ASSERT_TRUE(late.load((dir_ / "parts.json").string()));
    struct Case {
        const char* room;
        int arrived;
        bool landed;
        double fraction;
    };
    // A part the list does not have is ignored; a room it does not name
    // needs the list's other rooms' parts.
    for (const Case& c : {Case{"Disclaimer", 0, true, 1.0}, Case{"Titlescreen", 0, false, 0.0},
                          Case{"Titlescreen", 1, true, 1.0}, Case{"PP_1", 1, false, 0.25},
                          Case{"PP_1", 2, true, 1.0}, Case{"Odd", 1, false, 0.0}, Case{"Odd", 2, true, 1.0}}) {
        EXPECT_EQ(late.landed(c.room, c.arrived), c.landed) << c.room << " " << c.arrived;
        EXPECT_DOUBLE_EQ(late.fraction(c.room, c.arrived), c.fraction) << c.room << " " << c.arrived;
    }
    write("bad.json", "{\"parts\": ");
    EXPECT_FALSE(late.load((dir_ / "bad.json").string()));
    EXPECT_FALSE(late.load((dir_ / "none.json").string()));
}

class Asker : public Entity {
public:
    void on_step() override {
        if (x > 0) world().goto_room("there");
    }
};
KindDef<Asker> asker_kind{KindRef::named("late_asker")};

TEST(LateRoomGate, ARoomChangeWaitsWhileTheGateSaysNoAndIsTakenFirstThingOnceItSaysYes) {
    test::Harness h;
    h.add_ascii_room("here", {"....", "####"});
    h.add_ascii_room("there", {"....", "####"});
    h.add_object("here", "late_asker", 1, 0);
    bool open = false;
    h.world().set_room_gate([&](const std::string& room) { return open || room != "there"; });
    h.start("here", false);
    h.step(3);
    EXPECT_EQ(h.world().room(), "here");
    EXPECT_TRUE(h.world().room_change_pending());
    open = true;
    h.step();
    EXPECT_EQ(h.world().room(), "there");
    EXPECT_FALSE(h.world().room_change_pending());
}

}  // namespace

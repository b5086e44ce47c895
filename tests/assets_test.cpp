/*
 * Exercises the asset loader on small data folders written by the tests, with a renderer and an
 * audio device that merely record what they are given. A fixture makes the folder and offers
 * helpers for manifests, raw files and pictures; a test then loads them and looks at the sprites,
 * tile sets and sounds, or at the faults reported. Later tests rewrite files between calls to
 * refresh() and check that pointers taken earlier still hold. Saving and reading back a PNG is
 * tested apart from the fixture.
 */
#include "engine/assets.h"
#include "engine/diagnostics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace fs = std::filesystem;
using namespace vt;

namespace {

// Records what the loader hands to the machine.
class FakeRenderer : public platform::Renderer {
public:
    std::vector<std::pair<int, int>> textures;  // sizes, in upload order
    platform::TextureId create_texture(const platform::Image& img) override {
        textures.emplace_back(img.w, img.h);
        // Handles count from 1, which leaves 0 to mean no texture, so the size behind a handle is
        // textures[handle - 1].
        return static_cast<int>(textures.size());
    }
    void begin_frame(uint32_t) override {}
    void draw_quad(const platform::DrawQuad&) override {}
    void fill_rect(double, double, double, double, uint32_t, double) override {}
    void set_clip(int, int, int, int) override {}
    void end_frame() override {}
    bool read_canvas(platform::Image&) override { return false; }
};

class FakeAudio : public platform::Audio {
public:
    std::vector<platform::SoundDesc> loaded;
    int load(const platform::SoundDesc& d) override {
        loaded.push_back(d);
        // Counts from 1 as well, so a sound that was loaded has an id above 0.
        return static_cast<int>(loaded.size());
    }
    int play(int, int, bool) override { return 0; }
    void stop(int) override {}
    void stop_all() override {}
    bool is_playing(int) const override { return false; }
    void set_gain(int, double, double) override {}
    double gain(int) const override { return 1; }
    void set_pitch(int, double) override {}
    double pitch(int) const override { return 1; }
    double track_position(int) const override { return 0; }
    void set_track_position(int, double) override {}
    void set_group_gain(int, double, double) override {}
    double group_gain(int) const override { return 1; }
    void set_master_gain(double) override {}
    double master_gain() const override { return 1; }
    void update(double) override {}
    std::vector<std::string> take_started() override { return {}; }
};

// A throw-away data folder: manifest files and pictures written by the test.
class AssetsTest : public test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // Made here so that manifest() can write at once; the test for a missing folder removes it
        // again.
        fs::create_directories(dir_ / "manifest");
    }

    std::string data() const { return dir_.string(); }
    void manifest(const std::string& file, const std::string& text) {
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before a loader reads it. Writing the same name again replaces the old contents.
        std::ofstream(dir_ / "manifest" / file, std::ios::binary) << text;
    }
    void raw(const std::string& rel, const std::string& bytes) {
        fs::create_directories((dir_ / rel).parent_path());
        std::ofstream(dir_ / rel, std::ios::binary) << bytes;
    }
    // A transparent picture with opaque pixels at the given points.
    void png(const std::string& rel, int w, int h, std::vector<std::pair<int, int>> opaque = {}) {
        platform::Image img;
        img.w = w;
        img.h = h;
        img.rgba.assign(static_cast<size_t>(w * h * 4), 0);
        // Only the alpha byte is set, the fourth of the pixel's four. In a picture 20 wide, the
        // point (2, 3) is pixel 62 and its alpha is byte 251.
        for (auto [x, y] : opaque) img.rgba[static_cast<size_t>((y * w + x) * 4 + 3)] = 255;
        fs::create_directories((dir_ / rel).parent_path());
        // A failed ASSERT leaves this helper but not the test that called it, which runs on with
        // the failure recorded.
        ASSERT_TRUE(save_png((dir_ / rel).string(), img));
    }
    // The loader's message, or "" when it loads.
    std::string load_error(bool files = true) {
        try {
            Assets a;
            // With files the pictures and sounds are looked at too; without, the manifest alone is
            // judged. A new Assets per call keeps one case from affecting the next.
            if (files) a.load(data(), nullptr, nullptr);
            else a.load_manifest(data());
        } catch (const AssetError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(AssetsTest, LoadsSpritesTilesetsAndSoundsThroughTheMachine) {
    manifest("a.json", R"({
      "sprites": {"spr_a": {"file": "sprites/a.png", "frames": 2, "width": 4, "height": 3,
                            "xorigin": 2, "yorigin": 1, "bbox": [0, 0, 3, 2]}},
      "tilesets": {"tiles_a": {"file": "tiles/t.png", "tilewidth": 8, "tileheight": 8}},
      "sounds": {"sfx_a": {"file": "sounds/a.wav", "group": "sfx", "gain": 0.5},
                 "mus_a": {"file": "music/a.ogg", "group": "music"}}})");
    // Two frames of 4x3 side by side make a strip of 8x3.
    png("sprites/a.png", 8, 3);
    // At 8x8 a tile, 24x16 holds 3 columns and 2 rows, which gives the 6 tiles expected below.
    png("tiles/t.png", 24, 16);
    // Four bytes will do, since FakeAudio stores the description and opens nothing.
    raw("sounds/a.wav", "RIFF");
    raw("music/a.ogg", "OggS");
    FakeRenderer r;
    FakeAudio au;
    Assets a;
    a.load(data(), &r, &au);

    const Sprite& s = a.sprite_or_throw("spr_a");
    EXPECT_EQ(s.frames, 2);
    EXPECT_EQ(s.xorigin, 2);
    EXPECT_TRUE(s.image.rgba.empty());  // only the file is kept
    EXPECT_EQ(s.texture, 0);            // uploaded when first drawn
    // s refers to the loader's own sprite, so the texture made here shows through it.
    ASSERT_TRUE(a.materialize(s));
    EXPECT_GT(s.texture, 0);
    const Tileset* t = a.tileset("tiles_a");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->columns, 3);    // derived from the picture when not given
    EXPECT_EQ(t->tilecount, 6);
    // The tile set goes up during the load and the sprite at materialize(), which makes the sprite
    // the second upload.
    ASSERT_EQ(r.textures.size(), 2u);
    EXPECT_EQ(r.textures[1], std::make_pair(8, 3));  // odd height: kept as drawn

    ASSERT_EQ(au.loaded.size(), 2u);
    const SoundAsset* m = a.sound("mus_a");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->group, 1);
    EXPECT_EQ(a.sound("sfx_a")->group, 0);
    EXPECT_DOUBLE_EQ(a.sound("sfx_a")->gain, 0.5);
    EXPECT_GT(m->id, 0);
    // The paths must open as they stand, so the loader has joined them to the data folder.
    for (const auto& d : au.loaded) EXPECT_TRUE(fs::exists(d.file)) << d.file;
}

TEST_F(AssetsTest, ArtDrawnInTwoByTwoBlocksIsKeptAtHalfSize) {
    manifest("a.json", R"({"sprites": {
      "spr_chunky": {"file": "s/chunky.png", "frames": 2, "width": 4, "height": 4},
      "spr_fine": {"file": "s/fine.png", "frames": 2, "width": 4, "height": 4}}})");
    // Two frames; the chunky strip's opaque 2x2 block sits at columns 2-3 of
    // frame 0, the fine one has a single opaque pixel.
    png("s/chunky.png", 8, 4, {{2, 0}, {3, 0}, {2, 1}, {3, 1}});
    // Column 5 of the strip is column 1 of frame 1, as frames are 4 wide. A lone pixel does not
    // fill a 2x2 block, so this strip keeps its full size.
    png("s/fine.png", 8, 4, {{5, 2}});
    FakeRenderer r;
    FakeAudio au;
    Assets a;
    a.load(data(), &r, &au);
    const Sprite& c = a.sprite_or_throw("spr_chunky");
    const Sprite& f = a.sprite_or_throw("spr_fine");
    ASSERT_TRUE(a.materialize(c));
    ASSERT_TRUE(a.materialize(f));
    EXPECT_EQ(c.tex_scale, 2);
    EXPECT_EQ(f.tex_scale, 1);
    // The 8x4 strip is stored as 4x2, and tex_scale records the factor of 2 to draw it back at.
    EXPECT_EQ(r.textures[static_cast<size_t>(c.texture - 1)], std::make_pair(4, 2));
    EXPECT_EQ(r.textures[static_cast<size_t>(f.texture - 1)], std::make_pair(8, 4));
    // Opaque columns are measured in game pixels before the pixels go.
    EXPECT_EQ(c.opaque_first, (std::vector<short>{2, -1}));
    // Frame 1 of the chunky strip has no opaque pixel, which both lists mark with -1.
    EXPECT_EQ(c.opaque_last, (std::vector<short>{3, -1}));
    EXPECT_EQ(f.opaque_first, (std::vector<short>{-1, 1}));
    // Unseen pictures give their texture back and come back from the file.
    c.last_drawn = 10;
    f.last_drawn = 95;
    // With 100 as the present and 50 as the longest a picture may go undrawn, the chunky one is 90
    // old and loses its texture, while the fine one is 5 old and stays.
    a.evict(100, 50);
    EXPECT_EQ(c.texture, 0);
    EXPECT_NE(f.texture, 0);
    ASSERT_TRUE(a.materialize(c));
    // The picture read back is halved again, just as on the first upload.
    EXPECT_EQ(r.textures.back(), std::make_pair(4, 2));
}

TEST_F(AssetsTest, MissingBboxIsTheOpaqueUnionOverFramesOrTheWholeFrame) {
    manifest("a.json", R"({"sprites": {
      "spr_auto": {"file": "s/auto.png", "frames": 2, "width": 10, "height": 10},
      "spr_grid": {"file": "s/grid.png", "frames": 3, "columns": 2, "width": 10, "height": 10},
      "spr_clear": {"file": "s/clear.png", "width": 6, "height": 5},
      "spr_full": {"file": "s/auto.png", "frames": 2, "width": 10, "height": 10, "bbox": "full"}}})");
    // Frame 0 has a pixel at (2,3), frame 1 one at (7,8) in frame coordinates.
    png("s/auto.png", 20, 10, {{2, 3}, {17, 8}});
    // Frame 2 of the grid sits in the second row.
    png("s/grid.png", 20, 20, {{5, 5}, {1, 19}});
    // With nothing opaque to measure, the box falls back to the whole frame: 6x5 gives 0, 0 to 5,
    // 4, both corners included.
    png("s/clear.png", 6, 5);
    Assets a;
    a.load(data(), nullptr, nullptr);
    // In the automatic strip x 17 is column 7 of frame 1, so the union runs from (2, 3) to (7, 8).
    // In the grid (1, 19) is (1, 9) of frame 2; joined with (5, 5) of frame 0 it gives 1, 5 to 5,
    // 9.
    struct Case {
        const char* name;
        IRect box;
    } cases[] = {
        {"spr_auto", {2, 3, 7, 8}},
        {"spr_grid", {1, 5, 5, 9}},
        {"spr_clear", {0, 0, 5, 4}},
        {"spr_full", {0, 0, 9, 9}},
    };
    for (const auto& c : cases) {
        const IRect& b = a.sprite_or_throw(c.name).bbox;
        EXPECT_EQ(std::vector<int>({b.left, b.top, b.right, b.bottom}),
                  std::vector<int>({c.box.left, c.box.top, c.box.right, c.box.bottom}))
            << c.name;
    }

    // load_manifest() reads no pictures and so cannot measure one. The same sprite that got 2, 3,
    // 7, 8 above has its whole frame here.
    Assets only;
    only.load_manifest(data());
    const IRect& b = only.sprite_or_throw("spr_auto").bbox;
    EXPECT_EQ(std::vector<int>({b.left, b.top, b.right, b.bottom}), std::vector<int>({0, 0, 9, 9}));
    EXPECT_TRUE(only.sprite("spr_auto")->image.rgba.empty());
}

TEST_F(AssetsTest, LaterManifestFilesOverrideEntriesByName) {
    manifest("sprites_chars.json", R"({"sprites": {
      "spr_a": {"file": "a.png", "width": 4, "height": 4},
      "spr_b": {"file": "b.png", "width": 4, "height": 4}}})");
    // The zz_ prefix sorts this file behind sprites_chars.json, which makes its spr_a the later
    // entry.
    manifest("zz_mymod.json", R"({"sprites": {"spr_a": {"file": "mod.png", "width": 8, "height": 2}}})");
    // Would fail as bad JSON if it were read, so loading without an error shows that it is passed
    // over.
    manifest("notes.txt", "not a manifest");
    Assets a;
    a.load_manifest(data());
    EXPECT_EQ(a.sprite_or_throw("spr_a").file, "mod.png");
    EXPECT_EQ(a.sprite_or_throw("spr_a").width, 8);
    // The box follows the new width of 8; the old entry's width of 4 would have given 3.
    EXPECT_EQ(a.sprite_or_throw("spr_a").bbox.right, 7);  // nothing of the old entry survives
    EXPECT_EQ(a.sprite_or_throw("spr_b").file, "b.png");
}

TEST_F(AssetsTest, ErrorsNameTheAssetAndTheFile) {
    struct Case {
        const char* what;
        const char* json;
        // True loads the pictures and sounds as well; false stops at the manifest, for faults that
        // show there.
        bool files;
        std::vector<std::string> expect;  // pieces the message must hold
    } cases[] = {
        {"missing file", R"({"sprites": {"spr_x": {"file": "s/none.png", "width": 4, "height": 4}}})",
         true, {"spr_x", "s/none.png", "not found"}},
        {"unreadable png", R"({"sprites": {"spr_x": {"file": "s/bad.png", "width": 4, "height": 4}}})",
         true, {"spr_x", "s/bad.png", "unreadable"}},
        {"short strip", R"({"sprites": {"spr_x": {"file": "s/ok.png", "frames": 3, "width": 4, "height": 4}}})",
         true, {"spr_x", "s/ok.png", "8x4", "12x4"}},
        {"bbox outside", R"({"sprites": {"spr_x": {"file": "s/ok.png", "width": 4, "height": 4, "bbox": [0, 0, 4, 3]}}})",
         false, {"spr_x", "s/ok.png", "outside"}},
        {"bbox reversed", R"({"sprites": {"spr_x": {"file": "s/ok.png", "width": 4, "height": 4, "bbox": [3, 0, 1, 3]}}})",
         false, {"spr_x", "bbox"}},
        {"bbox beyond an int", R"({"sprites": {"spr_x": {"file": "s/ok.png", "width": 4, "height": 4, "bbox": [0, 0, 3, 1e30]}}})",
         false, {"spr_x", "bbox", "whole"}},
        {"unknown group", R"({"sounds": {"sfx_x": {"file": "a.wav", "group": "voice"}}})",
         false, {"sfx_x", "a.wav", "unknown group", "voice"}},
        {"missing sound", R"({"sounds": {"sfx_x": {"file": "gone.wav", "group": "sfx"}}})",
         true, {"sfx_x", "gone.wav", "not found"}},
        {"no width", R"({"sprites": {"spr_x": {"file": "s/ok.png", "height": 4}}})",
         false, {"spr_x", "width"}},
        {"wrong type", R"({"sprites": {"spr_x": {"file": "s/ok.png", "width": "4", "height": 4}}})",
         false, {"spr_x", "width"}},
        {"small tileset", R"({"tilesets": {"t_x": {"file": "s/ok.png", "tilewidth": 4, "tileheight": 4, "columns": 3}}})",
         true, {"t_x", "s/ok.png", "too small"}},
        {"bad json", R"({"sprites": )", false, {"manifest/m.json", "JSON"}},
    };
    // At 8x4 this is too small for three frames of 4, which need 12x4, and for a tile set of three
    // columns. Boxes include their right edge, so a right of 4 lies outside a frame 4 wide.
    png("s/ok.png", 8, 4);
    // The file exists but does not decode, which must read as "unreadable" and not as "not found".
    raw("s/bad.png", "this is not a picture");
    for (const auto& c : cases) {
        // Replaces the previous case's manifest, so one fault is present at a time.
        manifest("m.json", c.json);
        std::string msg = load_error(c.files);
        ASSERT_FALSE(msg.empty()) << c.what;
        for (const auto& piece : c.expect)
            EXPECT_NE(msg.find(piece), std::string::npos) << c.what << ": " << msg;
    }
}

TEST_F(AssetsTest, UnknownSpriteThrowsWithItsName) {
    Assets a;
    // sprite() answers null for an unknown name, while sprite_or_throw() turns the same miss into
    // an error. No manifest is loaded here, so any name would be unknown.
    EXPECT_EQ(a.sprite("spr_nothing"), nullptr);
    try {
        a.sprite_or_throw("spr_nothing");
        FAIL() << "no exception";
    } catch (const AssetError& e) {
        EXPECT_STREQ(e.what(), "unknown sprite 'spr_nothing'");
    }
}

TEST_F(AssetsTest, MissingManifestFolderIsAnError) {
    fs::remove_all(dir_ / "manifest");
    // load_error() returns "" when nothing is thrown, and "manifest" is not found in that, so a
    // load that succeeds fails this check too.
    EXPECT_NE(load_error(false).find("manifest"), std::string::npos);
}

TEST(SavePng, RoundTripsPixelsAndRejectsBadImages) {
    const std::string path = (fs::temp_directory_path() / "vt_assets_roundtrip.png").string();
    platform::Image img;
    img.w = 3;
    img.h = 2;
    // 3 x 2 pixels of 4 bytes make 24, with values from 0 to 230. The alphas run from 30 to 230,
    // so partly transparent pixels must come back unchanged too.
    for (int i = 0; i < 24; ++i) img.rgba.push_back(static_cast<uint8_t>(i * 10));
    ASSERT_TRUE(save_png(path, img));
    platform::Image back = load_image(path);
    EXPECT_EQ(back.w, 3);
    EXPECT_EQ(back.h, 2);
    EXPECT_EQ(back.rgba, img.rgba);
    // Removed so that the final load_image() finds nothing, provided the refused save below writes
    // no file.
    fs::remove(path);

    platform::Image broken;
    // 4x4 needs 64 bytes of pixels and rgba holds none.
    broken.w = 4;
    broken.h = 4;  // no pixels
    EXPECT_FALSE(save_png(path, broken));
    EXPECT_THROW(load_image(path), AssetError);
}

}  // namespace

// A modder's mod folder lays its manifest over the game's, its files found
// in its own folder; with a sink every fault is named and the rest loads.
TEST_F(AssetsTest, ModFoldersLayOverTheDataAndFaultsAreAllNamed) {
    // spr_a is sound but replaced by the mod, spr_b asks for 12x4 from a 4x4 picture, and spr_c
    // names a file that is not there. That makes two faults.
    manifest("sprites.json", R"({"sprites": {
      "spr_a": {"file": "a.png", "width": 4, "height": 4},
      "spr_b": {"file": "b.png", "width": 4, "height": 4, "frames": 3},
      "spr_c": {"file": "nowhere.png", "width": 4, "height": 4}}})");
    png("a.png", 4, 4, {{1, 1}});
    png("b.png", 4, 4);
    const fs::path mod = dir_ / "mod";
    fs::create_directories(mod / "manifest");
    std::ofstream(mod / "manifest" / "zz_mod.json") << R"({"sprites": {"spr_a": {"file": "gold.png", "width": 8, "height": 2}}})";
    {
        platform::Image img;
        img.w = 8;
        img.h = 2;
        img.rgba.assign(8 * 2 * 4, 255);
        ASSERT_TRUE(save_png((mod / "gold.png").string(), img));
    }
    Assets a;
    // Must come before load(), which reads the mod's manifest along with the game's.
    a.add_mod_dir(mod.string());
    Diagnostics faults;
    a.load(data(), nullptr, nullptr, &faults);
    // An ASSERT, because the next lines index both faults.
    ASSERT_EQ(faults.faults().size(), 2u);
    EXPECT_NE(faults.faults()[0].line().find("sprite 'spr_b'"), std::string::npos) << faults.faults()[0].line();
    EXPECT_NE(faults.faults()[1].line().find("sprite 'spr_c' (nowhere.png)"), std::string::npos);
    ASSERT_NE(a.sprite("spr_a"), nullptr);
    EXPECT_EQ(a.sprite("spr_a")->width, 8);  // the mod's picture, from the mod's folder
    // A sprite with a fault is left out altogether, so looking it up gives null.
    EXPECT_EQ(a.sprite("spr_b"), nullptr);
    EXPECT_EQ(a.sprite("spr_c"), nullptr);
}

// Live reloading: a picture saved again changes the sprite in place (what
// holds it keeps holding it); one that no longer fits its entry is named and
// the old one stays.
TEST_F(AssetsTest, RefreshChangesAPictureInPlaceOrKeepsTheOldOne) {
    manifest("sprites.json", R"({"sprites": {"spr_a": {"file": "a.png", "width": 4, "height": 4}}})");
    png("a.png", 4, 4, {{1, 1}});
    Assets a;
    a.load(data(), nullptr, nullptr);
    const Sprite* s = a.sprite("spr_a");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->bbox.right, 1);
    const std::string path = (dir_ / "a.png").string();

    // The added pixel at (3, 2) stretches the measured box from 1, 1 to 3, 2.
    png("a.png", 4, 4, {{1, 1}, {3, 2}});
    Diagnostics faults;
    EXPECT_EQ(a.refresh({path}, faults).sprites, 1);
    EXPECT_TRUE(faults.empty());
    // The address must not change, since code that looked the sprite up before the refresh still
    // holds it.
    EXPECT_EQ(a.sprite("spr_a"), s);
    EXPECT_EQ(s->bbox.right, 3);
    EXPECT_EQ(s->bbox.bottom, 2);

    EXPECT_EQ(a.refresh({}, faults).sprites, 0);  // nothing changed: nothing read again

    // A watcher may spell the same file otherwise than the manifest's join.
    png("a.png", 4, 4, {{1, 1}, {3, 3}});
    EXPECT_EQ(a.refresh({(dir_ / "." / "a.png").string()}, faults).sprites, 1);
    EXPECT_EQ(s->bbox.bottom, 3);

    // A 2x2 picture cannot fill the 4x4 frame the entry asks for, so no sprite counts as refreshed
    // and the box from the last good picture remains.
    png("a.png", 2, 2);
    EXPECT_EQ(a.refresh({path}, faults).sprites, 0);
    ASSERT_EQ(faults.faults().size(), 1u);
    EXPECT_NE(faults.faults()[0].line().find("the image is 2x2"), std::string::npos);
    EXPECT_EQ(s->bbox.right, 3);

    // With the manifest itself unreadable, even a changed picture is not taken in, and the sprites
    // already loaded stay.
    manifest("sprites.json", "{ not json");
    Diagnostics broken;
    EXPECT_EQ(a.refresh({path}, broken).sprites, 0);
    EXPECT_FALSE(broken.empty());
    EXPECT_EQ(a.sprite("spr_a"), s);
}

// A tile set whose entry cuts its picture otherwise (a margin, columns
// given) is read again though its file is the same; one whose grid comes
// out as before is not.
TEST_F(AssetsTest, RefreshRecutsATileSetWhoseEntryChanged) {
    png("t.png", 32, 32);
    // The extra text goes in before the closing braces, so it has to start with a comma or be
    // empty.
    auto entry = [&](const std::string& extra) {
        manifest("tiles.json", R"({"tilesets": {"t": {"file": "t.png", "tilewidth": 16, "tileheight": 16)" + extra +
                                   "}}}");
    };
    entry("");
    Assets a;
    a.load(data(), nullptr, nullptr);
    const Tileset* t = a.tileset("t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tilecount, 4);
    // Cases run in order, each compared with the grid the one before left. A margin of 8 leaves
    // room for a single 16 pixel tile in 32x32, so it is cut again the first time and not the
    // second. The last keeps 1 column but raises the count from 1 to 2, which is a change.
    struct Case {
        const char* extra;
        int reread, columns, tilecount;
    } cases[] = {
        {R"(, "columns": 2, "tilecount": 4)", 0, 2, 4},  // what was counted, now written out
        {R"(, "margin": 8)", 1, 1, 1},
        {R"(, "margin": 8)", 0, 1, 1},
        {R"(, "columns": 1, "tilecount": 2)", 1, 1, 2},
    };
    for (const Case& c : cases) {
        entry(c.extra);
        Diagnostics faults;
        // No changed file is passed in, so the entry alone must bring about the new cut.
        EXPECT_EQ(a.refresh({}, faults).tilesets, c.reread) << c.extra;
        EXPECT_TRUE(faults.empty()) << c.extra;
        EXPECT_EQ(a.tileset("t"), t) << c.extra;
        EXPECT_EQ(t->columns, c.columns) << c.extra;
        EXPECT_EQ(t->tilecount, c.tilecount) << c.extra;
    }
}

// Every picture and sound the code asks for by name exists in the manifest,
// with the frame counts the game's rules count on, and every collision box
// lies inside its frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/assets.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

std::string source_root() { return (fs::path(VT_SOURCE_DATA_DIR) / "..").lexically_normal().string(); }

// Names quoted in the game's sources ("spr_...", "sfx_...", "mus_..."). A name
// ending in '_' is a prefix the code completes at run time and is skipped, and
// so is a trace field written as json["name"].
std::set<std::string> names_in_code() {
    std::set<std::string> names;
    const std::regex quoted("\"((spr|sfx|mus|bg)_[A-Za-z0-9_]*)\"");
    for (auto& e : fs::recursive_directory_iterator(fs::path(source_root()) / "src")) {
        if (!e.is_regular_file()) continue;
        auto ext = e.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string text = ss.str();
        for (std::sregex_iterator it(text.begin(), text.end(), quoted), end; it != end; ++it) {
            std::string n = (*it)[1];
            const auto at = size_t(it->position());
            const bool json_key = at > 0 && text[at - 1] == '[' && text.compare(at + it->length(), 3, "] =") == 0;
            if (n.back() != '_' && !json_key) names.insert(n);
        }
    }
    return names;
}

class AssetNamesTest : public ::testing::Test {
protected:
    void SetUp() override { assets.load_manifest(VT_SOURCE_DATA_DIR); }
    Assets assets;
};

TEST_F(AssetNamesTest, EveryNameTheCodeUsesIsInTheManifest) {
    auto names = names_in_code();
    ASSERT_FALSE(names.empty());
    for (const auto& n : names) {
        bool found = n.rfind("sfx_", 0) == 0 || n.rfind("mus_", 0) == 0 ? assets.sound(n) != nullptr
                                                                          : assets.sprite(n) != nullptr;
        EXPECT_TRUE(found) << n << " is used by the code but missing from data/manifest";
    }
}

TEST_F(AssetNamesTest, FrameCountsTheRulesCountOn) {
    struct Need {
        const char* sprite;
        int at_least;
        int exactly;  // 0: any count at or above at_least
    };
    const Need needs[] = {
        {"spr_player_slap1", 4, 0},       {"spr_player_slap2", 4, 0},
        {"spr_player_slap1walk", 4, 0},   {"spr_player_slap2walk", 4, 0},
        {"spr_player_slap1air", 4, 0},    {"spr_player_slap2air", 4, 0},
        {"spr_player_bodyslamland", 5, 0}, {"spr_player_bodyslamstart", 5, 0},
        {"spr_frankwurst_attack", 4, 0},  {"spr_healthHUD", 9, 9},
        {"spr_titleopt", 3, 3},           {"spr_titlelighting", 3, 3},
        {"spr_pointcollect", 10, 10},
        // One frame per character of the game font's list (69 characters).
        {"spr_font", 69, 69},
        {"spr_enemygibs", 12, 12},        {"spr_star", 4, 4},
        {"spr_destroyabledebris", 3, 3},  {"spr_destroyable_butcherdebris1", 2, 2},
        {"spr_destroyable_butcherdebris2", 2, 2}, {"spr_destroyable_bigbutcherdebris1", 2, 2},
        {"spr_destroyable_bigbutcherdebris2", 2, 2}, {"spr_door", 2, 2},
        {"spr_gamejoltlogin", 2, 2},      {"spr_pepchair", 2, 2},
        {"spr_z_button", 2, 2},           {"spr_x_button", 2, 2},
        {"spr_c_button", 2, 2},           {"spr_S_button", 2, 2},
    };
    for (const auto& n : needs) {
        const Sprite* s = assets.sprite(n.sprite);
        ASSERT_NE(s, nullptr) << n.sprite;
        EXPECT_GE(s->frames, n.at_least) << n.sprite;
        if (n.exactly) { EXPECT_EQ(s->frames, n.exactly) << n.sprite; }
    }
    // The font's frames follow its character list exactly.
    EXPECT_EQ(std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!?,.:[]").size(),
              69u);
}

TEST_F(AssetNamesTest, MasksLieInsideTheirFramesAndPlayerGeometryHolds) {
    for (const auto& [name, s] : assets.sprites()) {
        EXPECT_GE(s.bbox.left, 0) << name;
        EXPECT_GE(s.bbox.top, 0) << name;
        EXPECT_LT(s.bbox.right, s.width) << name;
        EXPECT_LT(s.bbox.bottom, s.height) << name;
        EXPECT_LE(s.bbox.left, s.bbox.right) << name;
        EXPECT_LE(s.bbox.top, s.bbox.bottom) << name;
    }
    const Sprite& mask = assets.sprite_or_throw("spr_player_mask");
    const Sprite& crouch = assets.sprite_or_throw("spr_player_crouchmask");
    // Feet 49 below the origin; standing mask from 14 above it; crouching 32 shorter.
    EXPECT_EQ(mask.bbox.bottom - mask.yorigin, 49);
    EXPECT_EQ(mask.yorigin - mask.bbox.top, 14);
    EXPECT_EQ(crouch.bbox.bottom, mask.bbox.bottom);
    EXPECT_EQ(crouch.bbox.top - mask.bbox.top, 32);
    EXPECT_EQ(crouch.bbox.right - crouch.bbox.left, mask.bbox.right - mask.bbox.left);
}

TEST_F(AssetNamesTest, EverySoundIsInItsGroup) {
    for (const auto& [name, s] : assets.sounds()) {
        if (name.rfind("mus_", 0) == 0) { EXPECT_EQ(s.group, 1) << name; }
        if (name.rfind("sfx_", 0) == 0) { EXPECT_EQ(s.group, 0) << name; }
    }
    for (const char* m : {"mus_tutorial", "mus_butcher", "mus_frankchase", "mus_menu", "mus_menudark",
                          "mus_pause", "mus_ambience"})
        EXPECT_NE(assets.sound(m), nullptr) << m;
}

}  // namespace
}  // namespace vt

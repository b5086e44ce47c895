// Pictures decoded ahead of need, measured in the background and let go
// under a budget; the window's frame log.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets.h"
#include "engine/entity.h"
#include "engine/prefetch.h"
#include "engine/room.h"
#include "platform/frame_log.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using namespace vt;

namespace {

class Walker : public Entity {};
KindDef<Walker> walker_kind{KindRef::named("prefetch_walker"), {.sprite = "spr_walker_idle"}};
// A screen that spawns a curtain and draws a menu by name, and the curtain
// that spawns its own dust: all of it is on screen the moment it is spawned.
KindDef<Walker> curtain_dust_kind{KindRef::named("prefetch_dust"), {.sprite = "spr_dust"}};
KindDef<Walker> curtain_kind{KindRef::named("prefetch_curtain"),
                             {.sprite = "spr_curtain", .spawns = {KindRef::named("prefetch_dust")}}};
KindDef<Walker> screen_kind{KindRef::named("prefetch_screen"),
                            {.spawns = {KindRef::named("prefetch_curtain"), KindRef::named("prefetch_screen")},
                             .draws = {"spr_menu_row"}}};
KindDef<Walker> carried_kind{KindRef::named("prefetch_carried"), {.sprite = "spr_carried", .persistent = true}};

// Remembers the size of every texture and which were destroyed.
class CountingRenderer : public platform::Renderer {
public:
    std::vector<std::pair<int, int>> sizes;
    std::set<platform::TextureId> destroyed;
    platform::TextureId create_texture(const platform::Image& img) override {
        sizes.emplace_back(img.w, img.h);
        return static_cast<int>(sizes.size());
    }
    void destroy_texture(platform::TextureId id) override { destroyed.insert(id); }
    void begin_frame(uint32_t) override {}
    void draw_quad(const platform::DrawQuad&) override {}
    void fill_rect(double, double, double, double, uint32_t, double) override {}
    void set_clip(int, int, int, int) override {}
    void end_frame() override {}
    bool read_canvas(platform::Image&) override { return false; }
};

class PrefetchTest : public test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        fs::create_directories(dir_ / "manifest");
        fs::create_directories(dir_ / "s");
    }

    // A w x h picture; `fine` pixels differ within 2x2 blocks, so it is
    // kept at full size.
    void png(const std::string& name, int w, int h, bool fine = false) {
        platform::Image img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = static_cast<uint8_t>(fine ? (x + y) & 1 ? 255 : 0 : (x / 2) * 16);
                p[3] = 255;
            }
        ASSERT_TRUE(save_png((dir_ / "s" / (name + ".png")).string(), img));
    }
    void manifest(const std::string& text) {
        std::ofstream(dir_ / "manifest" / "m.json", std::ios::binary) << text;
    }
    static std::string entry(const std::string& name, int w, int h) {
        return "\"" + name + "\": {\"file\": \"s/" + name + ".png\", \"width\": " + std::to_string(w) +
               ", \"height\": " + std::to_string(h) + "}";
    }
    static RoomData room(const std::string& name, const std::string& background,
                         const std::vector<std::string>& kinds, const std::string& door_to = "") {
        RoomData rd;
        rd.name = name;
        BackgroundLayer b;
        b.sprite = background;
        rd.backgrounds.push_back(b);
        for (const auto& k : kinds) {
            Placement p;
            p.kind = k;
            if (!door_to.empty()) p.props.emplace_back("targetRoom", PropValue::string(door_to));
            rd.placements.push_back(p);
        }
        return rd;
    }
};

TEST_F(PrefetchTest, ARoomsPicturesAreOnTheRendererBeforeItDrawsAny) {
    manifest("{\"sprites\": {" + entry("bg_hall", 16, 8) + ", " + entry("spr_walker_idle", 8, 8) + ", " +
             entry("spr_walker_run", 8, 8) + ", " + entry("spr_walkerx", 8, 8) + ", " +
             entry("bg_yard", 16, 8) + ", " + entry("spr_unused", 8, 8) + "}}");
    for (const char* n : {"bg_hall", "bg_yard"}) png(n, 16, 8);
    for (const char* n : {"spr_walker_idle", "spr_walker_run", "spr_walkerx", "spr_unused"}) png(n, 8, 8);
    CountingRenderer r;
    Assets a;
    a.set_prefetch(true);
    a.load(dir_.string(), &r, nullptr);

    const RoomData hall = room("hall", "bg_hall", {"prefetch_walker"}, "yard");
    const RoomData yard = room("yard", "bg_yard", {});
    auto rooms = [&](const std::string& n) -> const RoomData* {
        return n == "yard" ? &yard : n == "hall" ? &hall : nullptr;
    };
    a.room_entered(hall, 0, rooms);
    a.finish_prefetch();
    a.upload_ready(1e9);
    // The background, the kind's sprite and its sheet family, and the room
    // the door leads to; nothing else, and no name that merely starts alike.
    for (const char* n : {"bg_hall", "spr_walker_idle", "spr_walker_run", "bg_yard"})
        EXPECT_NE(a.sprite(n)->texture, 0) << n;
    for (const char* n : {"spr_walkerx", "spr_unused"}) EXPECT_EQ(a.sprite(n)->texture, 0) << n;
    // Decoded the way a draw would have made them: chunky art at half size.
    const Sprite& bg = *a.sprite("bg_hall");
    EXPECT_EQ(r.sizes[static_cast<size_t>(bg.texture - 1)], std::make_pair(8, 4));
    const std::size_t made = r.sizes.size();
    EXPECT_TRUE(a.materialize(bg));
    EXPECT_EQ(r.sizes.size(), made);  // nothing decoded twice

    // What a room drew is remembered for its next visit.
    const Sprite& odd = *a.sprite("spr_unused");
    ASSERT_TRUE(a.materialize(odd));
    odd.last_drawn = 5;
    a.room_entered(yard, 5, rooms);
    const auto again = a.room_sprites(hall);
    EXPECT_NE(std::find(again.begin(), again.end(), &odd), again.end());
}

TEST_F(PrefetchTest, WhatAKindSpawnsOrDrawsAndWhatGoesFromRoomToRoomComeWithTheRoom) {
    std::string all;
    for (const char* n : {"spr_curtain", "spr_dust", "spr_menu_row", "spr_menu_icon", "spr_carried", "spr_other"}) {
        all += std::string(all.empty() ? "" : ", ") + entry(n, 8, 8);
        png(n, 8, 8);
    }
    manifest("{\"sprites\": {" + all + "}}");
    Assets a;
    a.load_manifest(dir_.string());
    auto names = [&](const RoomData& rd) {
        std::set<std::string> out;
        for (const Sprite* s : a.room_sprites(rd)) out.insert(s->name);
        return out;
    };
    // Spawned kinds count through any depth, a kind that spawns itself
    // does not loop, and a drawn picture brings its family.
    const RoomData title = room("title", "", {"prefetch_screen"});
    EXPECT_EQ(names(title), (std::set<std::string>{"spr_curtain", "spr_dust", "spr_menu_row", "spr_menu_icon"}));
    // A kind that outlives rooms is in every room, placed there or not.
    a.set_resident_kinds({"prefetch_carried"});
    EXPECT_EQ(names(room("plain", "", {})), (std::set<std::string>{"spr_carried"}));
    EXPECT_TRUE(names(title).count("spr_carried"));
}

TEST_F(PrefetchTest, TexturesOfRoomsLeftBehindGoOnceOverTheBudget) {
    // Three pictures of 1100 x 1000 at full size: any two exceed the budget.
    manifest("{\"sprites\": {" + entry("bg_a", 1100, 1000) + ", " + entry("bg_b", 1100, 1000) + ", " +
             entry("bg_c", 1100, 1000) + "}}");
    for (const char* n : {"bg_a", "bg_b", "bg_c"}) png(n, 1100, 1000, true);
    CountingRenderer r;
    Assets a;
    a.load(dir_.string(), &r, nullptr);
    auto none = [](const std::string&) -> const RoomData* { return nullptr; };
    const Sprite& sa = *a.sprite("bg_a");
    const Sprite& sb = *a.sprite("bg_b");
    const Sprite& sc = *a.sprite("bg_c");
    a.room_entered(room("one", "bg_a", {}), 0, none);
    ASSERT_TRUE(a.materialize(sa));
    sa.last_drawn = 10;
    a.room_entered(room("two", "bg_b", {}), 20, none);
    ASSERT_TRUE(a.materialize(sb));
    sb.last_drawn = 30;
    EXPECT_GT(a.texture_bytes(), Assets::kTextureBudget);
    EXPECT_NE(sa.texture, 0);  // nothing goes before a room change

    // Entering a room that shows bg_b and bg_c: the oldest picture it does
    // not use goes, and no more than needed.
    RoomData three = room("three", "bg_c", {});
    three.backgrounds.push_back(three.backgrounds[0]);
    three.backgrounds[1].sprite = "bg_b";
    const platform::TextureId old_a = sa.texture;
    a.room_entered(three, 40, none);
    EXPECT_EQ(sa.texture, 0);
    EXPECT_TRUE(r.destroyed.count(old_a));
    EXPECT_NE(sb.texture, 0);
    EXPECT_LE(a.texture_bytes(), Assets::kTextureBudget);
    ASSERT_TRUE(a.materialize(sc));
    EXPECT_EQ(a.texture_bytes(), sb.texture_bytes + sc.texture_bytes);
}

TEST_F(PrefetchTest, APictureWhosePixelsDoNotDecodeLoadsWithStandIns) {
    manifest("{\"sprites\": {" + entry("spr_cut", 8, 8) + "}}");
    png("spr_cut", 16, 8, true);
    // Cut short inside its pixel data: the header still says 16 x 8.
    const fs::path f = dir_ / "s" / "spr_cut.png";
    fs::resize_file(f, fs::file_size(f) / 2 + 20);
    CountingRenderer r;
    Assets a;
    a.load(dir_.string(), &r, nullptr);  // the header is all start-up reads
    const Sprite& s = *a.sprite("spr_cut");
    EXPECT_EQ(s.bbox.right, 7);
    EXPECT_EQ(s.bbox.bottom, 7);
    EXPECT_EQ(s.opaque_first, (std::vector<short>{0}));
    EXPECT_EQ(s.opaque_last, (std::vector<short>{7}));
    EXPECT_FALSE(a.materialize(s));
    EXPECT_TRUE(r.sizes.empty());
}

TEST_F(PrefetchTest, TakeHandsOverFinishedOrRunningDecodesOnly) {
    manifest("{\"sprites\": {" + entry("spr_a", 8, 8) + ", " + entry("spr_b", 8, 8) + "}}");
    png("spr_a", 8, 8, true);
    png("spr_b", 8, 8);
    Assets a;
    a.load(dir_.string(), nullptr, nullptr);
    const Sprite* sa = a.sprite("spr_a");
    const Sprite* sb = a.sprite("spr_b");
    Prefetcher p(nullptr);
    platform::Image img;
    EXPECT_FALSE(p.take(sa, img));  // never asked for
    p.want(sa);
    p.want(sb);
    p.want(sa);  // once is enough
    p.drain();
    EXPECT_GT(p.ready_bytes(), 0u);
    ASSERT_TRUE(p.take(sb, img));
    EXPECT_EQ(img.rgba, decode_sprite_pixels(*sb).rgba);
    EXPECT_EQ(img.w, 4);  // halved like any chunky picture
    const Sprite* got = nullptr;
    ASSERT_TRUE(p.pop_ready(got, img));
    EXPECT_EQ(got, sa);
    EXPECT_EQ(img.w, 8);
    EXPECT_FALSE(p.pop_ready(got, img));
    EXPECT_EQ(p.ready_bytes(), 0u);
}

TEST(FrameLog, RecordsEachStepsWorkAndWritesOneLineAStep) {
    const fs::path f = fs::temp_directory_path() / "vt_frame_log_test.txt";
    {
        platform::FrameLog log(f.string());
        log.step_begins();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        log.presented();
        log.idle();
        log.idle();  // idle twice closes nothing more
        log.presented();  // no step open: nothing to note
        log.step_begins();
        log.step_begins();  // a step begun ends the one before
        ASSERT_EQ(log.steps().size(), 3u);
        EXPECT_GE(log.steps()[0].work_ms, 3.0);
        EXPECT_GE(log.steps()[1].start_ms, log.steps()[0].start_ms + log.steps()[0].work_ms);
        EXPECT_GT(log.steps()[0].cpu_ms, 0.0);
        EXPECT_GE(log.steps()[0].present_ms, log.steps()[0].start_ms + 3.0);
        EXPECT_EQ(log.steps()[1].present_ms, -1);  // a step that showed nothing
    }
    std::vector<std::string> rows;
    {
        std::ifstream in(f);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty() && line[0] != '#') rows.push_back(line);
    }
    fs::remove(f);  // closed first: Windows keeps an open file
    ASSERT_EQ(rows.size(), 3u);
    std::istringstream first(rows[0]);
    int step = -1;
    double start = -1, work = -1, cpu = -1;
    long long rss = -1;
    double present = -2;
    first >> step >> start >> work >> cpu >> rss >> present;
    EXPECT_EQ(step, 0);
    EXPECT_GE(work, 3.0);
    EXPECT_GE(rss, 0);
    EXPECT_GE(present, start + 3.0);
}

// Written out a minute at a time: an hour of play neither loses a line nor
// holds every one of them in memory.
TEST(FrameLog, LongRunsAreWrittenInOrderWithoutHoldingEveryStep) {
    const fs::path f = fs::temp_directory_path() / "vt_frame_log_long_test.txt";
    constexpr std::size_t kSteps = 2 * 3600 + 5;
    {
        platform::FrameLog log(f.string());
        for (std::size_t i = 0; i < kSteps; ++i) {
            log.step_begins();
            log.idle();
            ASSERT_LE(log.steps().size(), 3600u);
        }
    }
    std::vector<std::size_t> numbers;
    {
        std::ifstream in(f);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty() && line[0] != '#') numbers.push_back(std::stoul(line.substr(0, line.find(' '))));
    }
    fs::remove(f);
    ASSERT_EQ(numbers.size(), kSteps);
    for (std::size_t i = 0; i < numbers.size(); ++i) ASSERT_EQ(numbers[i], i);
}

}  // namespace

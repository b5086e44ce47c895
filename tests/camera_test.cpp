// The camera: shake decay, following and clamping, the title scroll, the
// darkening and the heads-up display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "recording_renderer.h"
#include "display/camera.h"
#include "display/tutorialtimer.h"
#include "engine/room.h"
#include "engine/world.h"
#include "frontend/settings.h"
#include "harness.h"
#include "platform/files.h"
#include "player/player.h"
#include "touch/touch_overlay.h"
#include "world/runstate.h"

namespace vt {
namespace {

// Remembers what one pass asked to draw.
using RecordingRenderer = test::RecordingRenderer;

// A room of `w` by `h` cells with a floor, the camera and the player in it.
std::vector<std::string> open_room(int w, int h) {
    std::vector<std::string> rows(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.'));
    // Only the bottom row is solid.
    rows.back() = std::string(static_cast<size_t>(w), '#');
    return rows;
}

class CameraTest : public ::testing::Test {
protected:
    // 3200 x 1600 by default: bigger than the 960 x 540 view both ways.
    void start_in(const std::string& room, int w = 100, int hgt = 50) {
        h.add_ascii_room(room, open_room(w, hgt));
        h.start(room);
        // The camera exists only once the room has started, so cam is fetched here, and a test has
        // to call start_in before using it.
        cam = the_camera();
        ASSERT_NE(cam, nullptr);
    }
    // Holds the player at (px, py) for the camera's next step.
    void step_with_player_at(Real px, Real py) {
        // The position is set right before a single step, so a test that wants the player held
        // still calls this again for each step.
        Player* p = the_player();
        p->x = px;
        p->y = py;
        h.step();
    }
    View& view() { return h.world().view(); }

    // Runs only the camera's overlay pass into a recorder.
    RecordingRenderer gui_pass() {
        RecordingRenderer rec;
        Draw& d = h.world().draw();
        d.set_renderer(&rec);
        d.begin_gui();
        // Throws away texts left from earlier drawing, so the texts member holds only what this
        // pass wrote.
        d.take_texts();
        cam->on_draw_gui();
        texts = d.take_texts();
        // The recorder is a local variable. The real renderer must be put back before the return,
        // or Draw would keep a pointer to something that is gone.
        d.set_renderer(&h.platform().renderer());
        return rec;
    }
    const platform::DrawQuad* quad_at(const RecordingRenderer& r, double x, double y) {
        // The result points into the recorder's own list, so it may be read only while that
        // recorder lives. Calls on a temporary gui_pass() may do no more than compare it with
        // null.
        for (const auto& q : r.quads)
            if (q.x == x && q.y == y && q.sw != 40) return &q;  // 40 wide: score digits
        return nullptr;
    }

    test::Harness h{7};
    Camera* cam = nullptr;
    std::vector<DrawnText> texts;
};

TEST_F(CameraTest, CreationLoadsSettingsClearsChaserFlagsAndBuildsBothFonts) {
    // The flags are raised before the room starts, so finding them at 0 afterwards shows that
    // starting it cleared them.
    run().vuder_spotted = run().vuder_attacked = run().hide_notif = 1;
    start_in("butcher_3");
    EXPECT_TRUE(platform::file_exists(settings_path()));
    EXPECT_EQ(run().vuder_spotted, 0);
    EXPECT_EQ(run().vuder_attacked, 0);
    EXPECT_EQ(run().hide_notif, 0);
    EXPECT_EQ(run().pointfont.chars, "0123456789");
    EXPECT_EQ(run().font.chars,
              "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!?,.:[]");
    ASSERT_NE(run().font.sprite, nullptr);
    EXPECT_EQ(run().font.sprite->name, "spr_font");
    EXPECT_EQ(run().pointfont.sprite->name, "spr_pointcollect");
    EXPECT_EQ(cam->image_speed, 0.2);
}

TEST_F(CameraTest, ShakeDecaysByFiveAndTheFollowUsesTheDecayedValue) {
    start_in("butcher_3");
    cam->shake = 15;
    std::vector<double> seen;
    for (int i = 0; i < 4; ++i) {
        step_with_player_at(1600, 800);
        seen.push_back(cam->shake.v);
    }
    // 15 loses 5 in each step and stops at 0 without going negative.
    EXPECT_EQ(seen, (std::vector<double>{10, 5, 0, 0}));

    // Far from the edges: the view strays from centre by at most the decayed 10.
    int widest = 0;
    // The shake is set to 15 before each step but has dropped to 10 when the view is placed, so an
    // offset between 11 and 15 would mean the old value was used. Undisturbed, the view would
    // stand at (1120, 530).
    for (int i = 0; i < 200; ++i) {
        cam->shake = 15;
        step_with_player_at(1600, 800);
        int dx = to_int(view().x - (1600 - 480)), dy = to_int(view().y - (800 - 270));
        EXPECT_LE(std::abs(dx), 10);
        EXPECT_LE(std::abs(dy), 10);
        widest = std::max({widest, std::abs(dx), std::abs(dy)});
    }
    // Without this, a camera that ignored the shake would pass the limits above.
    EXPECT_GT(widest, 5);  // the shake is really applied
}

TEST_F(CameraTest, ViewStaysInsideTheRoomWhateverTheShake) {
    start_in("butcher_3");  // 3200 x 1600
    bool moved_right = false;
    for (int i = 0; i < 100; ++i) {
        cam->shake = 15;
        // Centred on the player the view would be at (-480, -270), too far out for a shake of 10
        // to matter, so the result is exactly 0.
        step_with_player_at(0, 0);
        EXPECT_EQ(view().x, 0);
        EXPECT_EQ(view().y, 0);

        cam->shake = 15;
        // Here the unshaken view is exactly 0, so each shake to the left or up has to be cut off,
        // while one to the right shows.
        step_with_player_at(480, 270);  // exactly half a view from the top-left corner
        EXPECT_GE(view().x, 0);
        EXPECT_GE(view().y, 0);
        moved_right = moved_right || view().x > 0;

        cam->shake = 15;
        step_with_player_at(3200, 1600);
        // Centring would give 3200 - 480 = 2720, beyond the last allowed position of 2240.
        EXPECT_EQ(view().x, 3200 - 960);
        EXPECT_EQ(view().y, 1600 - 540);
    }
    EXPECT_TRUE(moved_right);
}

TEST_F(CameraTest, ARoomSmallerThanTheViewIsCentredOnThatAxis) {
    start_in("butcher_3", 20, 10);  // 640 x 320
    cam->shake = 15;
    // The player stands near the right end and a shake is running, yet neither may move a view
    // that is fixed on the room's centre.
    step_with_player_at(600, 300);
    EXPECT_EQ(view().x, (640 - 960) / 2);
    EXPECT_EQ(view().y, (320 - 540) / 2);
}

TEST_F(CameraTest, FrontEndRoomsAndTheSecretRoomLeaveTheViewAlone) {
    for (const char* room : {"tutorialskip_1", "Titlescreen"}) {
        h.add_ascii_room(room, open_room(100, 50));
    }
    start_in("butcher_3");
    for (const char* room : {"tutorialskip_1", "Titlescreen"}) {
        h.world().goto_room(room);
        h.step();
        // These values match nothing the camera would compute, so any following would show: with
        // the player at (1600, 800) it would place the view near (1120, 530).
        view().x = 123;
        view().y = 45;
        step_with_player_at(1600, 800);
        EXPECT_EQ(view().x, 123) << room;
        EXPECT_EQ(view().y, 45) << room;
    }
}

TEST_F(CameraTest, TitleScrollRunsFiftyStepsThenHolds) {
    start_in("Titlescreen");
    view().port_y = 0;
    cam->alarm[0] = 1;
    h.step();  // alarm 0 fires, then the first scroll step starts at the old yview
    EXPECT_EQ(cam->lockinplace, 1);
    EXPECT_EQ(cam->state, 1);
    EXPECT_EQ(view().y, 0);
    // yview runs one step ahead: the view takes the old value and then yview grows by 5. After
    // four steps the view has therefore moved by 15, not 20.
    EXPECT_EQ(cam->yview, 5);
    EXPECT_EQ(cam->alarm[1], 50);
    h.step(3);
    EXPECT_EQ(view().y, 15);
    // 1 + 3 + 47 makes 51 steps in all.
    h.step(47);  // alarm 1, set on the first step, ends the scroll on the 51st
    EXPECT_EQ(cam->state, 0);
    Real held = view().y;
    h.step(10);
    EXPECT_EQ(view().y, held);
    // The lock outlasts the scroll, and this keeps the camera from following the player
    // afterwards.
    EXPECT_EQ(cam->lockinplace, 1);
}

TEST_F(CameraTest, CollectShakeHalvesAndATinyRestCountsAsNothing) {
    start_in("butcher_3");
    // Amounts add up within a step: 20 is halved to 10, then to 5 and 2.5.
    cam->collectshake += 10;  // two particles in one step
    cam->collectshake += 10;
    h.step();
    EXPECT_EQ(cam->collectshake, 10);
    h.step();
    EXPECT_EQ(cam->collectshake, 5);
    h.step();
    EXPECT_EQ(cam->collectshake, 2.5);
    cam->collectshake = 1e-9;
    h.step();
    // Halving alone would leave 5e-10. The test reads the stored double through .v, so the rest
    // must really be set to 0.
    EXPECT_EQ(cam->collectshake.v, 0.0);
}

struct DarkCase {
    const char* room;
    double alpha;  // 0: no darkening layer
};

class DarkeningTest : public CameraTest, public ::testing::WithParamInterface<DarkCase> {};

TEST_P(DarkeningTest, DarkeningLayerByRoom) {
    // The rooms of all cases have the same layout and differ only in name, so it is the name that
    // decides the darkening.
    start_in(GetParam().room);
    auto rec = gui_pass();
    std::vector<RecordingRenderer::Rect> dark;
    // The layer is recognised by its shape: black, from the corner, 32 beyond the 960 x 540 view
    // on both sides. Other rectangles of the pass are ignored.
    for (const auto& r : rec.rects)
        if (r.x1 == 0 && r.y1 == 0 && r.x2 == 960 + 32 && r.y2 == 540 + 32 && r.color == 0)
            dark.push_back(r);
    if (GetParam().alpha == 0) {
        EXPECT_TRUE(dark.empty());
    } else {
        ASSERT_EQ(dark.size(), 1u);
        EXPECT_DOUBLE_EQ(dark[0].alpha, GetParam().alpha);
        EXPECT_EQ(h.world().draw().alpha(), 1);  // restored for whoever draws next
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, DarkeningTest,
                         ::testing::Values(DarkCase{"butcher_1", 0.4}, DarkCase{"butcher_10", 0.4},
                                           DarkCase{"butcher_11", 0.6},
                                           DarkCase{"butcher_12", 0.6}, DarkCase{"PP_3", 0},
                                           DarkCase{"butcher_13", 0},
                                           DarkCase{"level_template", 0},
                                           DarkCase{"halloween_demoend", 0}),
                         // Test names must not depend on addresses, or the runner
                         // cannot find them again.
                         [](const ::testing::TestParamInfo<DarkCase>& info) {
                             // The room's name becomes part of the test's name, so it has to be
                             // unique among the cases and made of letters, digits and underscores.
                             return std::string(info.param.room);
                         });

TEST_F(CameraTest, HudShowsHealthFrameAndScoreInButcherRoomsOnly) {
    start_in("butcher_3");
    for (int hp : {8, 5, 0}) {
        run().p1_hp = hp;
        auto rec = gui_pass();
        const auto* gauge = quad_at(rec, 866, 92);
        ASSERT_NE(gauge, nullptr);
        // The gauge is a strip with one frame for each health value, so health 5 must read from 5
        // frame widths in, and 0 from the first frame.
        EXPECT_EQ(gauge->sx, hp * gauge->sw) << "health " << hp;
    }
    ASSERT_NE(quad_at(gui_pass(), 124, 124), nullptr);  // weapon plate
    ASSERT_NE(quad_at(gui_pass(), 124, 42), nullptr);   // score plate

    run().collect = 1250;
    // The shake moves the text, so it must be 0 for the exact position below.
    cam->collectshake = 0;
    gui_pass();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "1250");
    EXPECT_EQ(texts[0].x, 128);
    EXPECT_EQ(texts[0].y, 3);

    // With a score shake the text jitters within its amplitude.
    bool moved = false;
    for (int i = 0; i < 50; ++i) {
        cam->collectshake = 10;
        gui_pass();
        // Checked with ASSERT because the next lines index the list, which would be empty if no
        // text was drawn.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_LE(std::abs(texts[0].x - 128), 10);
        EXPECT_LE(std::abs(texts[0].y - 3), 10);
        moved = moved || texts[0].x != 128 || texts[0].y != 3;
    }
    // Staying within the limits is also true of a text that never moves, so at least one pass must
    // differ from (128, 3).
    EXPECT_TRUE(moved);
}

TEST_F(CameraTest, NoHudInTheTutorialTheEndRoomsOrTheSecretRoom) {
    for (const char* room : {"PP_3", "tutorialskip_1", "afterdemo_playground", "Titlescreen"})
        h.add_ascii_room(room, open_room(40, 20));
    // The pass starts in a room that has the display, so a camera that kept drawing it after the
    // change of room would be caught.
    start_in("butcher_3");
    for (const char* room : {"PP_3", "tutorialskip_1", "afterdemo_playground", "Titlescreen"}) {
        h.world().goto_room(room);
        h.step();
        auto rec = gui_pass();
        EXPECT_TRUE(rec.quads.empty()) << room;
        EXPECT_TRUE(texts.empty()) << room;
    }
}

TEST_F(CameraTest, WorldPassFramesTheRoomWithFourBlackBars) {
    start_in("butcher_3", 20, 10);  // 640 x 320, centred: view at (-160, -110)
    step_with_player_at(300, 200);
    RecordingRenderer rec;
    Draw& d = h.world().draw();
    d.set_renderer(&rec);
    // The recorder has to be set first, and the view given here fixes the offset that turns room
    // positions into canvas positions.
    d.begin_world(view().x.v, view().y.v, view().w.v, view().h.v);
    cam->on_draw();
    d.set_renderer(&h.platform().renderer());

    ASSERT_EQ(rec.rects.size(), 4u);
    // The view at (-160, -110) gives offsets of 160 and 110, so the bottom bar, from (0, 320) to
    // (640, 400) in the room, is expected from (160, 430) to (800, 510).
    double ox = -view().x.v, oy = -view().y.v;  // world to canvas at scale 1
    struct R { double x1, y1, x2, y2; };
    // The bars are 80 thick and the left and right ones also cover the corners. They are compared
    // by index, so the order bottom, left, top, right is part of the check.
    const std::vector<R> want = {
        {0, 320, 640, 400}, {-80, -80, 0, 400}, {0, -80, 640, 0}, {640, -80, 720, 400}};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_DOUBLE_EQ(rec.rects[i].x1, want[i].x1 + ox) << i;
        EXPECT_DOUBLE_EQ(rec.rects[i].y1, want[i].y1 + oy) << i;
        EXPECT_DOUBLE_EQ(rec.rects[i].x2, want[i].x2 + ox) << i;
        EXPECT_DOUBLE_EQ(rec.rects[i].y2, want[i].y2 + oy) << i;
        EXPECT_EQ(rec.rects[i].color, 0u);
    }
    // The colour is shared by whatever draws next, so the black must not stay behind.
    EXPECT_EQ(d.color(), c_white);
}


// ------------------------------------------------------------- the whole HUD

struct Box {
    double x1, y1, x2, y2;
    // The comparisons are strict, so boxes that only share an edge do not overlap.
    bool overlaps(const Box& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
};

Box quad_box(const platform::DrawQuad& q) {
    // The quad's origin lies at q.x and scales with the picture. A negative scale swaps the sides:
    // x = 100, ox = 16, sw = 32 and a scale of -1 give 116 and 84, which is why the smaller and
    // larger are sorted out below.
    const double x1 = q.x - q.ox * q.xscale, x2 = q.x + (q.sw - q.ox) * q.xscale;
    const double y1 = q.y - q.oy * q.yscale, y2 = q.y + (q.sh - q.oy) * q.yscale;
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

TEST(HudOverlay, NothingIsDrawnOverTheScoreOrTheWeaponPlateInAnyRoomWithAHud) {
    for (int n = 1; n <= 12; ++n) {
        const std::string room = "butcher_" + std::to_string(n);
        SCOPED_TRACE(room);
        // A new harness for each room keeps one room's state out of the next.
        test::Harness h;
        set_touch_controls_forced(false);
        h.add_room(load_tiled_map(std::string(VT_SOURCE_DATA_DIR) + "/rooms/" + room + ".tmj"));
        h.start(room);
        h.step(30);
        // Set after the steps, right before the drawing, so that nothing in the room can change
        // the score first.
        run().collect = 88888;  // a wide score
        RecordingRenderer rec;
        Draw& d = h.world().draw();
        d.set_renderer(&rec);
        h.world().render();
        d.set_renderer(&h.platform().renderer());

        // The score's digits (40 x 48 frames of the points font) and the
        // weapon plate (128 x 128, at 124, 124): the last of each drawn.
        Box score{1e9, 1e9, -1e9, -1e9}, weapon{0, 0, 0, 0};
        // Quads and rectangles share one drawing order, which makes these numbers comparable with
        // both lists; 0 stands for not found. The score's box starts inside out, so the first
        // digit sets all four sides.
        std::size_t score_at = 0, weapon_at = 0;
        for (std::size_t i = 0; i < rec.quads.size(); ++i) {
            const auto& q = rec.quads[i];
            if (q.sw == 40 && q.sh == 48 && q.y < 60) {
                const Box b = quad_box(q);
                score = {std::min(score.x1, b.x1), std::min(score.y1, b.y1), std::max(score.x2, b.x2),
                         std::max(score.y2, b.y2)};
                // The last digit counts, because anything drawn after it lies on top of the whole
                // score.
                score_at = std::max(score_at, rec.quad_order[i]);
            }
            if (q.sw == 128 && q.sh == 128 && q.x == 124 && q.y == 124) {
                weapon = quad_box(q);
                weapon_at = rec.quad_order[i];
            }
        }
        ASSERT_GT(score_at, 0u) << "the score is drawn";
        ASSERT_GT(weapon_at, 0u) << "the weapon plate is drawn";
        ASSERT_GE(score.x2 - score.x1, 5 * 20) << "five digits";

        // Overlap alone is no fault: what was drawn earlier lies beneath. The room and the
        // darkening layer reach under both plates and pass only because they come first.
        auto check = [&](const Box& b, std::size_t at, const char* what) {
            if (at > score_at && b.overlaps(score))
                ADD_FAILURE() << what << " drawn over the score at " << b.x1 << "," << b.y1 << "-"
                              << b.x2 << "," << b.y2;
            if (at > weapon_at && b.overlaps(weapon))
                ADD_FAILURE() << what << " drawn over the weapon plate at " << b.x1 << "," << b.y1
                              << "-" << b.x2 << "," << b.y2;
        };
        for (std::size_t i = 0; i < rec.quads.size(); ++i) {
            if (rec.quad_order[i] == score_at) continue;
            const auto& q = rec.quads[i];
            // The remaining digits are left out too, so the score is not measured against the
            // weapon plate.
            if (q.sw == 40 && q.sh == 48 && q.y < 60) continue;  // the score itself
            check(quad_box(q), rec.quad_order[i], "a picture");
        }
        // Rectangles need their own pass, since a filled one would hide the display just as a
        // picture would.
        for (std::size_t i = 0; i < rec.rects.size(); ++i) {
            const auto& r = rec.rects[i];
            check({r.x1, r.y1, r.x2, r.y2}, rec.rect_order[i], "a rectangle");
        }
    }
}

// The heads-up display and the clock with the real pictures: every glyph and
// picture of the overlay covers whole art pixels (two canvas pixels each way)
// and starts on their grid; every filled rectangle keeps to it too.
TEST(HudPixelGrid, EveryGlyphPictureAndRectangleLandsOnTheArtGrid) {
    test::Harness h{3};
    h.assets().load(VT_SOURCE_DATA_DIR, nullptr, nullptr);
    h.add_ascii_room("butcher_3", open_room(60, 30));
    h.add_object("butcher_3", "minimap", 0, 0);
    h.start("butcher_3");
    run().speedruntimer = 1;  // after the settings file is read
    h.step(3);
    constexpr double kArt = 2;
    auto on_grid = [&](double v) { return std::fmod(v, kArt) == 0; };
    for (int shake : {0, 3}) {
        run().collect = 1250 + shake;
        run().tutorial_minutes = 1;
        run().tutorial_seconds = 7;
        run().tutorial_milliseconds = 9 + shake;
        Camera* cam = the_camera();
        ASSERT_NE(cam, nullptr);
        cam->collectshake = shake;
        RecordingRenderer rec;
        Draw& d = h.world().draw();
        d.set_renderer(&rec);
        d.begin_gui();
        h.world().for_each_entity([&](Entity& e) {
            if (e.is(kCamera) || e.is(kTutorialTimer)) e.on_draw_gui();
        });
        d.set_renderer(&h.platform().renderer());
        ASSERT_GT(rec.quads.size(), 10u);
        for (const auto& q : rec.quads) {
            const double left = q.x - q.ox * q.xscale, top = q.y - q.oy * q.yscale;
            EXPECT_EQ(std::fabs(q.xscale), kArt) << "texel at " << q.x << "," << q.y;
            EXPECT_EQ(std::fabs(q.yscale), kArt) << "texel at " << q.x << "," << q.y;
            EXPECT_TRUE(on_grid(left) && on_grid(top)) << "picture at " << left << "," << top
                                                        << " (shake " << shake << ")";
        }
        for (const auto& r : rec.rects) {
            EXPECT_TRUE(r.x1 <= 0 || on_grid(r.x1)) << r.x1;
            EXPECT_TRUE(r.y1 <= 0 || on_grid(r.y1)) << r.y1;
            EXPECT_TRUE(r.x2 >= 959 || on_grid(r.x2 + 1)) << r.x2;
            EXPECT_TRUE(r.y2 >= 539 || on_grid(r.y2 + 1)) << r.y2;
        }
    }
}

// A death's restart goes through black: the cover darkens over the body's
// last steps, is whole on the step that resets the run (whose picture would
// show the reset cook in the old room) and clears again in the new room;
// the restart itself comes on the same step as without it.
TEST_F(CameraTest, DeathRestartIsDrawnThroughBlack) {
    h.add_ascii_room("butcher_1", open_room(40, 20));
    start_in("butcher_3", 40, 20);
    Player* p = the_player();
    ASSERT_NE(p, nullptr);
    auto cover = [&] {
        double a = 0;
        for (const auto& r : gui_pass().rects)
            if (r.color == 0 && r.x1 == 0 && r.y1 == 0 && r.x2 == 960 && r.y2 == 540) a = r.alpha;
        return a;
    };
    EXPECT_EQ(cover(), 0);
    p->enter(PlayerState::dead, sprite_named("spr_player_deathground"));
    p->alarm[1] = 100;
    run().p1_hp = 0;
    std::vector<double> seen;
    while (h.world().room() == "butcher_3" && seen.size() < 200) {
        h.step();
        seen.push_back(cover());
    }
    ASSERT_EQ(seen.size(), 100u) << "the restart keeps its step";
    EXPECT_EQ(seen[40], 0) << "long before the restart nothing is drawn";
    // The step of the reset itself is drawn wholly black, and the darkening
    // up to it only ever grows.
    EXPECT_EQ(seen[99], 1);
    for (std::size_t i = 1; i < 100; ++i) EXPECT_GE(seen[i], seen[i - 1]) << i;
    EXPECT_EQ(h.world().room(), "butcher_1");
    double last = 1;
    for (int i = 0; i < 60; ++i) {
        h.step();
        const double a = cover();
        EXPECT_LE(a, last) << i;
        last = a;
    }
    EXPECT_EQ(last, 0) << "a second later the room is in full view";
}

}  // namespace
}  // namespace vt

// The disclaimer and the title screen: the notice and its jump check, the
// light-up, the choices, the start and quit sequences and the idle ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/options.h"
#include "frontend/pause.h"
#include "frontend/peptitle.h"
#include "level/fade.h"
#include "online/gamejolt_login.h"
#include "recording_renderer.h"
#include "audio/music.h"
#include "display/camera.h"
#include "engine/room.h"
#include "engine/world.h"
#include "frontend/endcard.h"
#include "level/fadeout.h"
#include "frontend/pressstart.h"
#include "frontend/settings.h"
#include "harness.h"
#include "platform/input.h"
#include "world/runstate.h"

namespace vt {
namespace {

constexpr int kLeft = 37, kRight = 39, kZ = 90, kX = 88, kK = 75, kEscape = 27;

// These tests run on the rooms the game ships with and not on fixtures, so editing those rooms can
// change the results here.
std::string shipped_room(const std::string& name) {
    return std::string(VT_SOURCE_DATA_DIR) + "/rooms/" + name + ".tmj";
}

class FrontEndRooms : public ::testing::Test {
protected:
    void SetUp() override {
        h.add_room(load_tiled_map(shipped_room("Disclaimer")));
        h.add_room(load_tiled_map(shipped_room("Titlescreen")));
        h.add_ascii_room("PP_1", {"A.........", "..........", "##########"});
    }
    void tap(int code) { h.tap(code); }
    std::vector<DrawnText> texts_of_next_step() {
        h.world().draw().take_texts();
        h.step();
        return h.world().draw().take_texts();
    }
    bool lighting_shown() { return h.world().asset_layer("Assets_1")->data.visible; }
    bool darkness_shown() { return h.world().asset_layer("Assets_2")->data.visible; }

    test::Harness h;
};

// ---------------------------------------------------------------- disclaimer

// The notice's lines, and a prompt that names the device in use: a tap where
// the on-screen controls are shown and nothing else was used yet, then the
// bound key once a key is pressed, the pad's button once a pad is.
TEST_F(FrontEndRooms, DisclaimerShowsItsEightLinesAndAPromptForTheDeviceInUse) {
    h.start("Disclaimer");
    run().key_jump = 16;  // rebound for this run: the last line follows the binding
    const std::vector<std::pair<double, std::string>> want = {
        {100, "HEADS UP!"},
        {150, "This is a demo that was supposed to release"},
        {200, "on halloween, but we had to delay it."},
        {250, "NOTE: Controller input is not fully supported!!"},
        {300, "Some assets might get changed in the future."},
        {350, "If you are having trouble with logging into"},
        {400, "your GJ account, use your game token."},
    };
    struct Case {
        const char* device;
        int pad_button;  // 0: a keyboard key, -1: nothing
        const char* prompt;
    };
    const Case cases[] = {
        {"nothing used yet", -1, "Tap to continue"},
        {"keyboard", 0, "Press [SHIFT] to continue"},
        {"pad", platform::pad::kShoulderL, "Press [A] to continue"},
        {"keyboard again", 0, "Press [SHIFT] to continue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        if (c.pad_button > 0) {
            h.pad_button(c.pad_button, true);
            h.step();
            h.pad_button(c.pad_button, false);
        } else if (c.pad_button == 0) {
            h.hold({kK});
            h.step();
            h.release_all();
        }
        const std::vector<DrawnText> texts = texts_of_next_step();
        ASSERT_EQ(texts.size(), want.size() + 1);
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(texts[i].text, want[i].second);
            EXPECT_DOUBLE_EQ(texts[i].x, 480);
            EXPECT_DOUBLE_EQ(texts[i].y, want[i].first);
        }
        EXPECT_EQ(texts.back().text, c.prompt);
        EXPECT_DOUBLE_EQ(texts.back().y, 500);
    }
}

// The file says K and pad face button 2; the run's binding is moved to X after
// the disclaimer was created. Only the file's codes pass the notice.
TEST_F(FrontEndRooms, DisclaimerPassesOnTheFilesJumpCodesNotTheBindings) {
    struct Case {
        const char* what;
        bool pad;
        int code;
        bool leaves;
    };
    const Case cases[] = {
        {"file's key", false, kK, true},
        {"run-state binding", false, kX, false},
        {"default key", false, kZ, false},
        {"file's pad button", true, platform::pad::kFace2, true},
        {"default pad button", true, platform::pad::kFace1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh harness per case, because a press that passes the notice leaves the room and
        // would spoil the next case.
        test::Harness hh;
        hh.add_room(load_tiled_map(shipped_room("Disclaimer")));
        hh.add_room(load_tiled_map(shipped_room("Titlescreen")));
        // The harness has to exist first and the room must not have started yet: the file is
        // written into the run's data folder, and the codes are taken from it at the start.
        std::filesystem::create_directories(run().data_dir);
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the room starts.
        std::ofstream(settings_path()) << "[KeyPress]\nJump=75\n[ControllerPress]\nJump=32770\n";
        hh.start("Disclaimer");
        // Both bindings now differ from the file, so a press of X or the first face button would
        // pass if the notice looked at them.
        run().key_jump = kX;
        run().key_jumpC = platform::pad::kFace1;
        // A few steps without input, so that the press afterwards is a new one.
        hh.step(3);
        if (c.pad) hh.pad_button(c.code, true);
        else hh.hold({c.code});
        hh.step();
        EXPECT_EQ(hh.world().room(), c.leaves ? "Titlescreen" : "Disclaimer");
    }
}

// ---------------------------------------------------------------- title

TEST_F(FrontEndRooms, UntouchedTitleEndsTheGameAfter8000Steps) {
    h.start("Titlescreen");
    PressStart* t = the_pressstart();
    ASSERT_NE(t, nullptr);
    // One step short of the limit, to pin the ending to step 8000 exactly.
    h.step(7999);
    EXPECT_FALSE(h.world().wants_quit());
    EXPECT_LT(t->darkalpha, 1.1);
    // The timer of the idle ending is the darkness itself, and the picture in the room has to show
    // the same value.
    EXPECT_DOUBLE_EQ(h.world().asset_element("Assets_2", "graphic_darkness")->alpha,
                     t->darkalpha.v);
    h.step();
    EXPECT_TRUE(h.world().wants_quit());
}

TEST_F(FrontEndRooms, TheStartCurtainSpansTheWholeViewAsItRises) {
    h.start("Titlescreen");
    h.step(2);
    tap(kZ);
    h.step(40);
    tap(kZ);  // START
    int seen = 0;
    for (int steps = 0; h.world().room() == "Titlescreen"; ++steps) {
        ASSERT_LT(steps, 600) << "the title never gave way to the game";
        h.step();
        Entity* f = h.world().find(kFade);
        if (!f) continue;
        ++seen;
        const BBox b = f->bbox();
        const View& v = h.world().view();
        ASSERT_LE(b.left, v.x.v) << "rise step " << seen;
        ASSERT_GE(b.right + 1, v.x.v + v.w.v) << "rise step " << seen;
    }
    EXPECT_GT(seen, 60);
}

TEST_F(FrontEndRooms, APulsingPromptNamesTheJumpKeyUntilTheFirstPress) {
    h.start("Titlescreen");
    run().key_jump = 16;
    tap(kK);  // a keyboard player: the prompt names keys
    auto prompt = [&]() -> const DrawnText* {
        static std::vector<DrawnText> last;
        last = texts_of_next_step();
        for (const DrawnText& t : last)
            if (t.text.rfind("Press ", 0) == 0) return &t;
        return nullptr;
    };
    const DrawnText* p = prompt();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->text, "Press [SHIFT] to begin");
    EXPECT_DOUBLE_EQ(p->x, 480);
    // It breathes: drawn at a different strength half a pulse later.
    test::RecordingRenderer rec;
    auto strength = [&] {
        rec.quads.clear();
        h.world().draw().set_renderer(&rec);
        h.step();
        h.world().draw().set_renderer(&h.platform().renderer());
        double a = 0;
        for (const auto& q : rec.quads)
            if (q.y >= 460 && q.y < 520 && q.color == 0xFFFFFF) a = std::max(a, q.alpha);
        return a;
    };
    std::vector<double> seen;
    for (int i = 0; i < 4; ++i) {
        seen.push_back(strength());
        h.step(29);
    }
    EXPECT_GT(*std::max_element(seen.begin(), seen.end()) - *std::min_element(seen.begin(), seen.end()), 0.4);
    EXPECT_GE(*std::min_element(seen.begin(), seen.end()), 0.29) << "never gone altogether";

    run().key_jump = 90;
    tap(kZ);
    EXPECT_EQ(prompt(), nullptr) << "gone once the menu is called up";
}

TEST_F(FrontEndRooms, FirstJumpCallsTheMenuUpWithoutChoosing) {
    h.start("Titlescreen");
    h.step(10);
    PressStart* t = the_pressstart();
    const Real dark_before = t->darkalpha;
    // The darkness has to be above 0.7 beforehand, or the check below could not show that the
    // press brings it down to that value.
    EXPECT_GT(dark_before, 0.7);
    EXPECT_TRUE(darkness_shown());
    EXPECT_FALSE(lighting_shown());

    h.hold({kZ});
    h.step();
    h.release_all();
    EXPECT_EQ(t->lock, 1);
    // -1 means that no choice is highlighted yet. The same press must not also confirm one, so
    // `start` stays 0.
    EXPECT_EQ(t->optselected, -1);
    EXPECT_EQ(t->start, 0);
    EXPECT_EQ(t->darkalpha, 0.7);
    EXPECT_LT(t->titley, 1020);  // the row began to slide in in the same step
    EXPECT_EQ(run().menuvolume, 1);
    EXPECT_EQ(the_music()->mus, "mus_menu");
    EXPECT_EQ(h.world().find(kPepTitle)->sprite_index->name, "spr_pepmenu_trans");
    EXPECT_TRUE(lighting_shown());
    EXPECT_FALSE(darkness_shown());
    EXPECT_FALSE(h.world().exists(kOptions));

    // The darkness no longer grows once the menu is up.
    h.step(100);
    EXPECT_EQ(t->darkalpha, 0.7);
    EXPECT_EQ(t->start, 0);
    // The changing pose from the first press has given way to the resting one.
    EXPECT_EQ(h.world().find(kPepTitle)->sprite_index->name, "spr_pepmenu_idle");
}

TEST_F(FrontEndRooms, LightUpFlickersThenTheChoicesBecomeSelectableAtStep35) {
    h.start("Titlescreen");
    h.step(3);
    h.hold({kZ});
    h.step();  // step 0: the first press
    h.release_all();
    PressStart* t = the_pressstart();
    // Follows the light-up step by step: dark from 13 to 20, `light` set from 25 and the first
    // choice highlighted from 35. The jump at step 17 falls into the dark spell and must not leave
    // a choice behind.
    for (int s = 1; s <= 40; ++s) {
        // Jump presses during the light-up choose nothing.
        if (s == 17) h.hold({kZ});
        h.step();
        h.release_all();
        // Alarm 4 darkens at step 13 and re-arms alarm 5 for 8 steps: the
        // light is back at step 21.
        const bool dark_spell = s >= 13 && s <= 20;
        EXPECT_EQ(lighting_shown(), !dark_spell) << "step " << s;
        EXPECT_EQ(darkness_shown(), dark_spell) << "step " << s;
        EXPECT_EQ(t->optselected, s >= 35 ? 0 : -1) << "step " << s;
        EXPECT_EQ(t->light, s >= 25 ? 1 : 0) << "step " << s;
    }
    EXPECT_EQ(t->start, 0);
}

TEST_F(FrontEndRooms, LeftAndRightMoveTheChoiceWithinItsEnds) {
    // Each inner list holds the keys that go down together in one press. Choices run from 0 to 2
    // and stop at both ends without wrapping, and left and right together cancel out.
    struct Case {
        const char* what;
        std::vector<std::vector<int>> presses;
        int want;
    };
    const std::vector<Case> cases = {
        {"left on start", {{kLeft}}, 0},
        {"right", {{kRight}}, 1},
        {"right twice", {{kRight}, {kRight}}, 2},
        {"right on quit", {{kRight}, {kRight}, {kRight}}, 2},
        {"back left", {{kRight}, {kRight}, {kLeft}}, 1},
        {"both together", {{kRight}, {kLeft, kRight}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness hh;
        hh.add_room(load_tiled_map(shipped_room("Titlescreen")));
        hh.start("Titlescreen");
        hh.hold({kZ});
        hh.step();
        hh.release_all();
        // Past step 35, when the choices can be moved.
        hh.step(40);
        for (const auto& keys : c.presses) {
            if (keys.size() == 1) hh.hold({keys[0]});
            else hh.hold({keys[0], keys[1]});
            hh.step();
            hh.release_all();
            hh.step();
        }
        PressStart* t = the_pressstart();
        EXPECT_EQ(t->optselected, c.want);
        EXPECT_EQ(t->os, c.want);
        // The lit picture has one frame per choice, so its frame number has to follow the
        // highlighted one.
        EXPECT_DOUBLE_EQ(hh.world().asset_element("Assets_1", "graphic_lighting")->frame, c.want);
        // The title character greys out away from the start choice.
        EXPECT_EQ(hh.world().find(kPepTitle)->image_blend, c.want == 0 ? 16777215 : 5987163);
    }
}

TEST_F(FrontEndRooms, StartSequenceFadesScrollsAndEntersTheTutorial) {
    h.start("Titlescreen");
    h.step(2);
    tap(kZ);
    h.step(40);
    Camera* cam = the_camera();
    // The login button has slid in with the row and leaves with it.
    Entity* button = h.world().find(kGameJoltLogIn);
    // The room may come without the button, so this check and the later one are made only if it is
    // there.
    if (button) {
        EXPECT_NEAR(button->y.v, 42, 2);
    }
    h.hold({kZ});
    h.step();  // step 0 of the sequence: start chosen
    h.release_all();
    PressStart* t = the_pressstart();
    EXPECT_EQ(t->start, 1);
    const Real row = t->titley;
    // Timeline of the sequence, counted from the press: the curtain appears at step 30, the camera
    // is locked from step 50 and PP_1 is entered at step 100. The presses at steps 10 and 12 must
    // not change any of it.
    for (int s = 1; s <= 100; ++s) {
        // Further input is ignored: neither another jump nor a move.
        if (s == 10) h.hold({kRight});
        if (s == 12) h.hold({kZ});
        h.step();
        h.release_all();
        // At step 100 the room has already changed, so the checks on the title hold only before
        // that.
        if (s < 100) {
            ASSERT_EQ(h.world().room(), "Titlescreen") << "step " << s;
            EXPECT_EQ(h.world().exists(kFade), s >= 30) << "step " << s;
            EXPECT_EQ(cam->lockinplace, s >= 50 ? 1 : 0) << "step " << s;
            EXPECT_EQ(t->optselected, 0);
            EXPECT_EQ(t->alarm[8], -1);
        }
        if (s == 30) {
            EXPECT_EQ(cam->alarm[1], 150);
        }
        if (s == 1) {  // the row slides back down
            EXPECT_GT(t->titley, row);
        }
        if (s == 60 && button) {
            EXPECT_LT(button->y, -100);
        }
    }
    EXPECT_EQ(h.world().room(), "PP_1");
    // The lock set at step 50 has to be gone on arrival, or the camera would stay fixed in the
    // tutorial.
    EXPECT_EQ(cam->lockinplace, 0);
    EXPECT_EQ(cam->state, 0);
    EXPECT_FALSE(h.world().wants_quit());
}

TEST_F(FrontEndRooms, QuitEndsTheGame50StepsAfterTheChoice) {
    h.start("Titlescreen");
    tap(kZ);
    h.step(40);
    tap(kRight);
    // The second tap to the right reaches choice 2, the last one, which is quit.
    tap(kRight);
    h.hold({kZ});
    h.step();  // quit chosen
    h.release_all();
    EXPECT_EQ(the_pressstart()->start, 1);
    // The game has to go on for 49 more steps and end on the 50th, without leaving the title.
    h.step(49);
    EXPECT_FALSE(h.world().wants_quit());
    h.step();
    EXPECT_TRUE(h.world().wants_quit());
    EXPECT_EQ(h.world().room(), "Titlescreen");
}

TEST_F(FrontEndRooms, OptionsFreezeTheTitleUntilClosed) {
    h.start("Titlescreen");
    tap(kZ);
    h.step(40);
    tap(kRight);
    PressStart* t = the_pressstart();
    tap(kZ);
    ASSERT_TRUE(h.world().exists(kOptions));
    h.step(2);
    // The title cannot be found while the options are open, but the object still exists: `t` stays
    // usable, and the values read through it show that nothing moves.
    EXPECT_EQ(the_pressstart(), nullptr);
    EXPECT_FALSE(h.world().exists(kPepTitle));
    // Music, camera and pause are left out of the freeze and have to stay active.
    for (KindRef kept : {kMusic, kCamera, kPause})
        EXPECT_TRUE(h.world().exists(kept)) << kept.name();
    const Real row = t->titley, dark = t->darkalpha;
    // Nothing of the title reacts meanwhile, its texts are not drawn, and its
    // darkness does not grow.
    h.step(200);
    EXPECT_EQ(t->titley, row);
    EXPECT_EQ(t->darkalpha, dark);

    tap(kEscape);
    EXPECT_FALSE(h.world().exists(kOptions));
    // The same object comes back, not a new one, so the choice that opened the options is still
    // highlighted and can be moved at once.
    EXPECT_EQ(the_pressstart(), t);
    EXPECT_TRUE(h.world().exists(kPepTitle));
    EXPECT_EQ(t->optselected, 1);
    tap(kLeft);
    EXPECT_EQ(t->optselected, 0);
}

// Remembers the pictures one overlay pass asked for.
using QuadRecorder = test::RecordingRenderer;

TEST_F(FrontEndRooms, ChoiceRowIsDimmedExceptTheHighlightedChoice) {
    h.start("Titlescreen");
    PressStart* t = the_pressstart();
    // Draws the title's overlay once into a recorder and returns the strengths of the three choice
    // pictures from left to right. A picture is recognised by its exact position, so moving one in
    // the game means changing these numbers.
    auto alphas = [&] {
        QuadRecorder rec;
        Draw& d = h.world().draw();
        d.set_renderer(&rec);
        d.begin_gui();
        t->on_draw_gui();
        d.set_renderer(&h.platform().renderer());
        std::vector<double> out;
        const double xs[3] = {204, 498, 816};
        for (int i = 0; i < 3; ++i)
            for (const auto& q : rec.quads)
                if (q.x == xs[i] && q.y == t->titley.v) out.push_back(q.alpha);
        return out;
    };
    tap(kZ);
    // Only 22 steps after the press, before the choices can be selected at 35, so all three are
    // still dimmed.
    h.step(20);
    EXPECT_EQ(alphas(), (std::vector<double>{0.5, 0.5, 0.5}));
    // Long enough for the row to finish its slide and for the first choice to be highlighted.
    h.step(80);
    EXPECT_NEAR(t->titley.v, 480, 0.5);  // slid up into view
    EXPECT_EQ(alphas(), (std::vector<double>{1, 0.5, 0.5}));
    tap(kRight);
    tap(kRight);
    EXPECT_EQ(alphas(), (std::vector<double>{0.5, 0.5, 1}));
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// The secret room ends the game through its fade-out, which lives across
// rooms: the card is shown clear of it.
TEST(EndCardTest, TheSecretRoomsEndShowsTheCardClearOfItsFadeOut) {
    test::Harness h;
    h.add_room(load_tiled_map(shipped_room("Disclaimer")));
    h.add_ascii_room("tutorialskip_1", {"..........", "A.........", "##########"});
    install_end_card(h.world());
    h.start("tutorialskip_1");
    h.step();
    auto* f = dynamic_cast<Fadeout*>(h.world().spawn(kFadeOut, 0, 0, 0));
    ASSERT_NE(f, nullptr);
    f->fdin = 1;  // coming back from black: the room's ending runs
    h.step(420);
    ASSERT_EQ(h.world().room(), "endcard");
    EXPECT_FALSE(h.world().exists(kFadeOut));
    h.step(30);
    h.hold({kZ});
    h.step(2);
    EXPECT_EQ(h.world().room(), "Disclaimer");
}

// Where the program cannot end (a page), each of the game's ends shows the
// card, whose frames go on; a key, a pad button or a tap plays again from the
// disclaimer, with the bindings of the run kept.
TEST(EndCardTest, EachEndShowsTheCardAndAnyInputPlaysAgainFromTheDisclaimer) {
    struct Case {
        const char* end;
        const char* input;
    };
    const Case cases[] = {{"quit", "key"}, {"idle title", "pad"}, {"quit", "tap"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.end) + ", then a " + c.input);
        test::Harness h;
        h.add_room(load_tiled_map(shipped_room("Disclaimer")));
        h.add_room(load_tiled_map(shipped_room("Titlescreen")));
        install_end_card(h.world());
        h.start("Titlescreen");
        run().key_jump = 75;  // a binding of this run, to be kept
        if (std::string(c.end) == "quit") {
            h.hold({75});
            h.step();
            h.release_all();
            h.step(40);
            for (int i = 0; i < 2; ++i) {
                h.tap(kRight);
            }
            h.hold({75});
            h.step();
            h.release_all();
            h.step(52);
        } else {
            h.step(8001);
        }
        ASSERT_EQ(h.world().room(), "endcard");
        EXPECT_FALSE(h.world().wants_quit());
        std::vector<std::string> texts;
        h.world().draw().take_texts();
        h.step(30);
        for (const DrawnText& t : h.world().draw().take_texts()) texts.push_back(t.text);
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Thanks for playing!"), texts.end());
        // The slash between the halves is drawn, the font has none.
        EXPECT_NE(std::find(texts.begin(), texts.end(), "press any key "), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), " tap to play again"), texts.end());
        const std::string input = c.input;
        if (input == "key") h.hold({kX});
        else if (input == "pad") h.pad_button(platform::pad::kFace4, true);
        else h.touch(0, true, 480, 270);
        h.step(2);
        EXPECT_EQ(h.world().room(), "Disclaimer");
        EXPECT_EQ(run().key_jump, 75);
    }
}

}  // namespace
}  // namespace vt

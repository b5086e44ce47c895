// Tutorial signs, the dialog box and word wrapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "display/dialogbox.h"
#include "display/string_wrap.h"
#include "display/tutorialsign.h"
#include "engine/draw.h"
#include "engine/world.h"
#include "fixtures/player/fixture.h"
#include "frontend/keyname.h"
#include "harness.h"
#include "platform/input.h"
#include "touch/touch_overlay.h"
#include "recording_renderer.h"
#include "online/dialogs.h"
#include "player/player.h"
#include "world/runstate.h"

namespace vt::test {
namespace {

// Every character, the space included, 10 pixels wide.
Font even_font() {
    Font f;
    f.chars = "abcdefghijklmnopqrstuvwxyz";
    f.width.assign(f.chars.size(), 10);
    f.left.assign(f.chars.size(), 0);
    f.space = 10;
    f.height = 20;
    return f;
}

TEST(StringWrap, CutsAfterTheLastSpaceBeforeTheLineGrowsTooWide) {
    const Font f = even_font();
    struct Case {
        const char* text;
        double width;
        const char* wrapped;
    };
    const Case cases[] = {
        // Seven wide: "abc def" would fit, but the prefix measured at the
        // following space is eight wide, so "def" goes down with "ghi".
        {"abc def ghi", 70, "abc \ndef ghi"},
        {"abc def ghi", 80, "abc def \nghi"},
        {"abc def ghi", 200, "abc def ghi"},
        // A word wider than the line is not split; the line is cut at the
        // first space after it.
        {"abcdefghijkl mno", 50, "abcdefghijkl \nmno"},
        {"abcdefghijklmnopqrstuvwxyz", 50, "abcdefghijklmnopqrstuvwxyz"},
        // Three lines; each cut keeps its space at the line's end.
        {"ab cd ef gh", 60, "ab cd \nef gh"},
        {"ab cd ef gh", 50, "ab \ncd \nef gh"},
        {"ab cd ef gh ij kl", 30, "ab \ncd \nef \ngh \nij \nkl"},
        {"", 50, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(string_wrap(c.text, c.width, f), c.wrapped) << c.text << " @" << c.width;
    }
}

TEST(StringWrap, MeasuresInTheGameFont) {
    Harness h;
    h.add_ascii_room("a", {"..A.", "####"});
    h.start("a");
    const Font& game = run().font;
    ASSERT_NE(game.sprite, nullptr) << "built by the camera";
    Draw measure;
    measure.set_font(&game);
    // A word just too wide for the line moves to the next one.
    const std::string first = "Press ";
    const int w = measure.string_width(first + "jump");
    EXPECT_EQ(string_wrap("Press jump now", w - 1), "Press \njump now");
    EXPECT_EQ(string_wrap("Press jump now", w + measure.string_width(" ")),
              "Press jump \nnow");
    // One word wider than 800 pixels stays on one overrunning line.
    const std::string long_word(60, 'W');
    ASSERT_GT(measure.string_width(long_word), 800);
    EXPECT_EQ(string_wrap(long_word, 800), long_word);
}

// The wrap as first written: the whole prefix measured at every character.
std::string wrap_by_prefix(std::string text, double width, const Font& font) {
    Draw measure;
    measure.set_font(&font);
    std::string result;
    std::size_t space = 0, pos = 1;
    while (pos <= text.size()) {
        if (measure.string_width(text.substr(0, pos)) > width && space != 0) {
            result += text.substr(0, space) + '\n';
            text.erase(0, space);
            pos = 1;
            space = 0;
            if (text.empty()) break;
        }
        if (text[pos - 1] == ' ') space = pos;
        ++pos;
    }
    return result + text;
}

TEST(StringWrap, MatchesMeasuringTheWholePrefixOnMixedText) {
    // Uneven widths, spaces in runs, line breaks and carriage returns of its own.
    Font f = even_font();
    for (std::size_t i = 0; i < f.width.size(); ++i) f.width[i] = 4 + static_cast<int>(i % 7);
    f.space = 5;
    f.sep = 1;
    const char alphabet[] = "abcdefghij    \n\rxyz";
    std::uint32_t seed = 12345;
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int len = round % 60;
        for (int i = 0; i < len; ++i) {
            seed = seed * 1664525u + 1013904223u;
            text += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
        }
        const double width = 10 + round % 50;
        EXPECT_EQ(string_wrap(text, width, f), wrap_by_prefix(text, width, f))
            << "text '" << text << "' width " << width;
    }
}

TEST(StringWrap, LongTextCostsItsLength) {
    // Measuring the prefix anew at every character took most of a second for
    // a 16,000-character message; these are far longer and must be instant.
    const Font f = even_font();
    std::string words;
    while (words.size() < 400000) words += "abc defgh ij ";
    const std::string one_word(400000, 'w');
    const auto start = std::chrono::steady_clock::now();
    const std::string wrapped = string_wrap(words, 300, f);
    EXPECT_EQ(string_wrap(one_word, 300, f), one_word);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 0.5);
    EXPECT_GT(std::count(wrapped.begin(), wrapped.end(), '\n'), 10000);
    const std::string head = wrap_by_prefix(words.substr(0, 3000), 300, f);
    const std::size_t lines = head.rfind('\n');
    EXPECT_EQ(wrapped.substr(0, lines), head.substr(0, lines));
}

TEST(MessageBoxText, FitsTheBoxWhateverTheServiceSends) {
    const Font f = even_font();  // ten pixels a character: five to a 50-pixel line
    struct Case {
        std::string text;
        const char* shown;
    };
    const Case cases[] = {
        {"ab cd", "ab cd"},
        {"ab cd ef", "ab \ncd ef"},
        // A word wider than the box is cut at the box's edge.
        {"abcdefghijkl", "abcde\nfghij\nkl"},
        // Past three lines the last one says there was more.
        {"ab cd ef gh ij kl", "ab \ncd \nef..."},
        {std::string(16000, 'w'), "wwwww\nwwwww\nww..."},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fit_message(c.text, 50, 3, f), c.shown) << c.text.substr(0, 40);
    }
}

TEST(MessageBoxText, AHugeMessageKeepsTheGameAtFullSpeed) {
    Harness h;
    h.add_ascii_room("a", {"..A.", "####"});
    h.start("a");
    std::string huge;
    for (int i = 0; i < 2000; ++i) huge += i % 3 ? "Wwwwwwwwwwwwwwww" : "Wwww ";
    show_message_box(huge);
    show_message_box(std::string(16000, 'W'));
    const auto start = std::chrono::steady_clock::now();
    h.step(60);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 0.5) << "a second of play with both boxes up";
    Draw measure;
    measure.set_font(&run().font);
    for (AsyncDialog* d : open_dialogs()) {
        h.world().draw().take_texts();
        d->on_draw_gui();
        std::size_t lines = 0;
        for (const auto& t : h.world().draw().take_texts()) {
            if (t.text == "OK") continue;
            ++lines;
            EXPECT_LE(measure.string_width(t.text), 500) << t.text;
        }
        EXPECT_GE(lines, 1u);
        EXPECT_LE(lines, 4u);
    }
}

TEST(DialogText, LandsOnTheArtsPixelGrid) {
    // The font's art pixel is two canvas pixels: drawn at other scales than
    // halves and wholes, or between canvas pixels, rows of it drop out.
    Harness h;
    h.add_ascii_room("a", {"..A.", "####"});
    h.start("a");
    show_login_dialog("cook", "tok");
    show_message_box("Error: Game Jolt is not set up for this copy of the game.");
    h.step();
    for (AsyncDialog* d : open_dialogs()) {
        SCOPED_TRACE(d->type == AsyncDialog::Type::Login ? "login" : "message");
        test::RecordingRenderer rec;
        Draw& draw = h.world().draw();
        draw.set_renderer(&rec);
        draw.begin_gui();
        d->on_draw_gui();
        draw.set_renderer(&h.platform().renderer());
        int glyphs = 0;
        for (const auto& q : rec.quads) {
            if (q.sh != run().font.height) continue;  // a glyph of the game font
            ++glyphs;
            const double art = 2 * q.xscale;
            EXPECT_EQ(art, std::floor(art)) << "scale " << q.xscale;
            EXPECT_EQ(q.yscale, q.xscale);
            const double left = q.x - q.ox * q.xscale, top = q.y - q.oy * q.yscale;
            EXPECT_EQ(left, std::floor(left));
            EXPECT_EQ(top, std::floor(top));
        }
        EXPECT_GT(glyphs, 10);
    }
}

// A tutorial room with one sign where the player stands.
constexpr double kSignX = 48, kSignY = 160 - 80;
const std::vector<std::string> kRoom = {
    "....................",
    "....................",
    "....................",
    "..A.................",
    "....................",
    "####################",
};

class SignTest : public PlayerFixture {
protected:
    Placement* sign = nullptr;

    void SetUp() override {
        h.add_ascii_room("PP_2", kRoom);
        h.add_ascii_room("PP_3", kRoom);
        sign = &h.add_object("PP_2", "tutorialsign", kSignX, kSignY);
    }
    void begin() {
        h.start("PP_2");
        p = the_player();
        ASSERT_NE(p, nullptr);
        settle();
    }
    DialogBox* box() { return h.world().find_as<DialogBox>(kDialogBox); }
    // Runs one step and returns the dialog text it drew ("" when none).
    std::string frame() {
        h.world().draw().take_texts();
        h.step();
        std::string s;
        for (auto& t : h.world().draw().take_texts())
            if (t.x == 42 && t.y == 424) s = t.text;
        return s;
    }
    // A fresh press of jump; returns the text drawn in the step it is seen.
    std::string tap_jump() {
        h.release_all();
        h.step();
        h.hold({kJump});
        std::string s = frame();
        h.release_all();
        return s;
    }
};

TEST_F(SignTest, HoldingUpOpensOneBoxAndFreezesThePlayer) {
    begin();
    h.hold({kUp});
    h.step();
    ASSERT_NE(box(), nullptr);
    EXPECT_TRUE(in(PlayerState::frozen));
    EXPECT_EQ(box()->depth, -9);
    EXPECT_EQ(box()->page(), string_wrap("Welcome to the tutorial!", 800))
        << "the sign's default text, not the box's";
    h.step(20);
    EXPECT_EQ(count(kDialogBox), 1) << "no second box while frozen";
    EXPECT_LT(box()->dialogbox_y, 540);
}

TEST_F(SignTest, TypesFromOneCharacterAtAThirdOfACharacterPerFrame) {
    begin();
    h.hold({kUp});
    EXPECT_EQ(frame(), "W");   // 1 + 0.35
    EXPECT_EQ(frame(), "W");   // 1.7
    EXPECT_EQ(frame(), "We");  // 2.05
    h.step(16);
    EXPECT_EQ(frame(), "Welcome ");  // 1 + 20 * 0.35 = 8
}

TEST_F(SignTest, JumpCompletesThenClosesAndThePlayerIsFreeFiveStepsLater) {
    begin();
    h.hold({kUp});
    h.step();
    h.release_all();
    h.step(5);
    DialogBox* b = box();
    ASSERT_NE(b, nullptr);
    const std::string page = b->page();
    ASSERT_LT(b->char_current, static_cast<double>(page.size()));

    EXPECT_EQ(tap_jump(), page);
    EXPECT_EQ(b->char_current, static_cast<double>(page.size()));
    EXPECT_EQ(b->showdialog, 1) << "the first jump only completes the page";
    h.step(3);

    EXPECT_EQ(tap_jump(), "") << "no text while closing";
    EXPECT_EQ(b->showdialog, 0);
    for (int i = 1; i < 5; ++i) {
        h.step();
        ASSERT_TRUE(in(PlayerState::frozen)) << "step " << i;
    }
    h.step();
    EXPECT_TRUE(in(PlayerState::normal));
    ASSERT_NE(box(), nullptr) << "still sliding down";
    EXPECT_GT(box()->dialogbox_y, 100);

    // The box goes once it is back at the bottom; the portrait follows the
    // box's place, not its own.
    for (int i = 0; i < 400 && box() != nullptr; ++i) {
        const Real y = box()->dialogbox_y;
        h.step();
        if (box() != nullptr) {
            EXPECT_GT(box()->dialogbox_y.v, y.v);
            EXPECT_LE(box()->dialogbox_y, 540);
            EXPECT_EQ(box()->dialogchar_y, lerp(box()->dialogbox_y, 1280, 0.18));
        }
    }
    EXPECT_EQ(box(), nullptr);
}

TEST_F(SignTest, StillHoldingUpWhenReleasedOpensTheBoxAgainAtOnce) {
    begin();
    h.hold({kUp});
    h.step(2);
    h.hold({kUp, kJump});
    h.step();  // completes
    h.hold({kUp});
    h.step();
    h.hold({kUp, kJump});
    h.step();  // closes
    h.hold({kUp});
    h.step(4);
    ASSERT_TRUE(in(PlayerState::frozen));
    ASSERT_EQ(count(kDialogBox), 1);
    h.step();
    EXPECT_TRUE(in(PlayerState::frozen)) << "released and caught again in one step";
    EXPECT_EQ(count(kDialogBox), 2) << "the old box still slides out under the new one";
}

TEST_F(SignTest, TemplateNamesTheKeysBoundWhenTheRoomIsEntered) {
    sign->props.push_back({"text[0]", PropValue::string(
                                          "Press [{jump}] to jump! Hold [{down}] to crouch! "
                                          "{up} {attack} {dash} {other}")});
    set_touch_controls_forced(false);  // a desktop with a keyboard
    begin();
    const std::string expected = "Press [" + keyname(90) + "] to jump! Hold [" + keyname(40) +
                                 "] to crouch! " + keyname(38) + " " + keyname(88) + " " +
                                 keyname(16) + " {other}";
    auto* s = h.world().find_as<TutorialSign>(kTutorialSign);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->text[0], expected);

    run().key_jump = 65;
    EXPECT_EQ(s->text[0], expected) << "a built sign keeps the old name";
    enter("PP_3");
    enter("PP_2");
    s = h.world().find_as<TutorialSign>(kTutorialSign);
    const std::string rebound = "Press [" + keyname(65) + "]";
    EXPECT_EQ(s->text[0].substr(0, rebound.size()), rebound);

    settle();
    h.hold({kUp});
    h.step();
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->page(), string_wrap(s->text[0], 800));
    h.release_all();
    h.step(30);

    // Played by pad, the next entry names the pad's buttons.
    h.pad_button(platform::pad::kShoulderL, true);
    h.step();
    h.pad_button(platform::pad::kShoulderL, false);
    enter("PP_3");
    enter("PP_2");
    s = h.world().find_as<TutorialSign>(kTutorialSign);
    EXPECT_EQ(s->text[0], "Press [A] to jump! Hold [DPAD DOWN] to crouch! DPAD UP X RB {other}");
}

TEST_F(SignTest, PagesUpToTextLastEachStartEmpty) {
    sign->props.push_back({"text[0]", PropValue::string("One")});
    sign->props.push_back({"text[1]", PropValue::string("Two")});
    sign->props.push_back({"text_last", PropValue::number(1)});
    begin();
    h.hold({kUp});
    h.step();
    h.release_all();
    tap_jump();  // completes "One"
    const std::string drawn = tap_jump();  // next page
    DialogBox* b = box();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text_current, 1);
    EXPECT_EQ(b->page(), "Two");
    EXPECT_EQ(drawn, "") << "a later page starts with no characters";
    tap_jump();  // completes
    EXPECT_EQ(b->showdialog, 1);
    tap_jump();  // closes
    EXPECT_EQ(b->showdialog, 0);
}

TEST_F(SignTest, LeavingTheRoomUnderAnOpenBoxDoesNotKeepThePlayerHeld) {
    begin();
    h.hold({kUp});
    h.step();
    h.release_all();
    ASSERT_TRUE(in(PlayerState::frozen));
    enter("PP_3");
    EXPECT_EQ(count(kDialogBox), 0);
    EXPECT_TRUE(in(PlayerState::normal));
}

}  // namespace
}  // namespace vt::test

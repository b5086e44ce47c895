// Input sampling: edges between samples, on-screen keys that press keyboard
// codes, the stick dead zone and the last key.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/input.h"

using vt::platform::InputState;
namespace pad = vt::platform::pad;

namespace {

// Runs samples one after another; each holds exactly the listed codes.
void sample(InputState& in, const std::set<int>& held) {
    // begin_step must come first: it makes the current state the previous sample, against which
    // presses and releases are judged.
    in.begin_step();
    // Sets all 256 codes, so a key held before and not listed now is let go.
    for (int c = 0; c < 256; ++c) in.set_key(c, held.count(c) > 0);
}

// The three flags are what is expected after the last sample, not after each one.
struct EdgeCase {
    const char* name;
    std::vector<std::set<int>> samples;
    int code;
    bool down, pressed, released;
};

// Pressed means down now and up in the sample before, released the reverse. For {90}, {}, {90} the
// last pair is up then down, so it is a press again. Codes outside the range read as up in all
// three ways.
TEST(InputEdges, HeldPressedReleasedFollowTheLastTwoSamples) {
    const EdgeCase cases[] = {
        {"first sample down", {{90}}, 90, true, true, false},
        {"held over two samples", {{90}, {90}}, 90, true, false, false},
        {"let go", {{90}, {}}, 90, false, false, true},
        {"up twice", {{90}, {}, {}}, 90, false, false, false},
        {"down again after a gap", {{90}, {}, {90}}, 90, true, true, false},
        {"other key does not count", {{88}}, 90, false, false, false},
        {"out of range code", {{90}}, 300, false, false, false},
        {"negative code", {{90}}, -1, false, false, false},
    };
    for (const EdgeCase& c : cases) {
        InputState in;
        for (const auto& s : c.samples) sample(in, s);
        EXPECT_EQ(in.key_down(c.code), c.down) << c.name;
        EXPECT_EQ(in.key_pressed(c.code), c.pressed) << c.name;
        EXPECT_EQ(in.key_released(c.code), c.released) << c.name;
    }
}

TEST(InputEdges, AnyKeyLooksAtEveryCode) {
    InputState in;
    EXPECT_FALSE(in.any_key_down());
    sample(in, {200});
    EXPECT_TRUE(in.any_key_down());
    EXPECT_TRUE(in.any_key_pressed());
    sample(in, {200});
    EXPECT_TRUE(in.any_key_down());
    EXPECT_FALSE(in.any_key_pressed());
    // Code 200 is still held from before, so the press seen here comes from 13 alone.
    sample(in, {200, 13});
    EXPECT_TRUE(in.any_key_pressed());
    sample(in, {});
    EXPECT_FALSE(in.any_key_down());
    EXPECT_FALSE(in.any_key_pressed());
}

TEST(InputEdges, ReleaseAllKeysLetsGoOfEverything) {
    InputState in;
    sample(in, {16, 160, 90});
    // The new step turns the held keys into the previous sample; only then does letting go show up
    // as a release.
    in.begin_step();
    in.release_all_keys();
    EXPECT_FALSE(in.any_key_down());
    EXPECT_TRUE(in.key_released(16));
    EXPECT_TRUE(in.key_released(90));
}

// Touch: a key area holds its code while any down pointer lies inside it.
struct Touch {
    int pointer;
    bool down;
    double x, y;
};
// An empty list in samples is a step without pointer events: the finger stays as it was, so the
// code remains held but is no longer pressed.
struct VirtualCase {
    const char* name;
    std::vector<std::vector<Touch>> samples;  // pointer changes per sample
    bool down, pressed, released;
};

// In the two-finger case pointer 3 lands before pointer 0 lifts. At least one finger is inside in
// each sample, so the code never goes up and there is neither a press nor a release at the end.
TEST(InputVirtualKeys, PointersOnAnAreaPressItsCode) {
    // Z area from (100, 200) to (189, 295), edges inside.
    const VirtualCase cases[] = {
        {"finger inside", {{{0, true, 150, 250}}}, true, true, false},
        {"finger on the top-left corner", {{{0, true, 100, 200}}}, true, true, false},
        {"finger on the bottom-right corner", {{{0, true, 189, 295}}}, true, true, false},
        {"just outside", {{{0, true, 189.5, 250}}}, false, false, false},
        {"pointer up inside", {{{0, false, 150, 250}}}, false, false, false},
        {"held on", {{{0, true, 150, 250}}, {}}, true, false, false},
        {"lifted", {{{0, true, 150, 250}}, {{0, false, 150, 250}}}, false, false, true},
        {"slid off", {{{0, true, 150, 250}}, {{0, true, 300, 250}}}, false, false, true},
        {"slid on", {{{0, true, 300, 250}}, {{0, true, 150, 250}}}, true, true, false},
        {"second finger keeps it held while the first lifts",
         {{{0, true, 150, 250}}, {{3, true, 120, 210}}, {{0, false, 150, 250}}},
         true, false, false},
    };
    for (const VirtualCase& c : cases) {
        InputState in;
        // Both corners belong to the area, and positions are not cut to whole pixels: x 189 is
        // inside, 189.5 is not.
        in.add_virtual_key(100, 200, 189, 295, 90);
        for (const auto& s : c.samples) {
            in.begin_step();
            for (const Touch& t : s) in.set_pointer(t.pointer, t.down, t.x, t.y);
        }
        EXPECT_EQ(in.key_down(90), c.down) << c.name;
        EXPECT_EQ(in.key_pressed(90), c.pressed) << c.name;
        EXPECT_EQ(in.key_released(90), c.released) << c.name;
        // 90 is the only code in play, so the any-key answers have to agree with it, touch
        // included.
        EXPECT_EQ(in.any_key_down(), c.down) << c.name;
        EXPECT_EQ(in.any_key_pressed(), c.pressed) << c.name;
    }
}

TEST(InputVirtualKeys, OverlappingAreasAndPhysicalKeysShareOneCode) {
    InputState in;
    // The joystick's corner: the up and left bands overlap, the whole region
    // holds 126 too.
    const int up = in.add_virtual_key(0, 0, 273, 104, 38);
    const int left = in.add_virtual_key(0, 0, 104, 273, 37);
    const int region = in.add_virtual_key(0, 0, 273, 273, 126);
    in.begin_step();
    // The point (50, 50) is within 104 of both edges, so it lies in all three areas and one finger
    // holds three codes.
    in.set_pointer(1, true, 50, 50);
    EXPECT_TRUE(in.key_down(38));
    EXPECT_TRUE(in.key_down(37));
    EXPECT_TRUE(in.key_down(126));
    EXPECT_TRUE(in.virtual_key_held(up));
    EXPECT_TRUE(in.virtual_key_held(left));

    // A physical press of a code the touch already holds is not a new press.
    in.begin_step();
    // The finger still holds 38 from the step before, so the code was already down when the key
    // joins.
    in.set_key(38, true);
    EXPECT_TRUE(in.key_down(38));
    EXPECT_FALSE(in.key_pressed(38));
    // Lifting the finger leaves the physical key holding 38.
    in.begin_step();
    // State carries over between steps: the key set above still holds 38, while 37 had nothing but
    // the finger.
    in.set_pointer(1, false, 50, 50);
    EXPECT_TRUE(in.key_down(38));
    EXPECT_FALSE(in.key_released(38));
    EXPECT_TRUE(in.key_released(37));

    // Removing an area under a finger releases its code.
    in.begin_step();
    // The point (200, 200) is past the 104 limit of both bands but inside 273, so only 126 goes
    // down.
    in.set_pointer(1, true, 200, 200);
    EXPECT_TRUE(in.key_pressed(126));
    in.begin_step();
    // Removed after begin_step, so the code counts as held in the previous sample and its release
    // is seen.
    in.remove_virtual_key(region);
    EXPECT_FALSE(in.virtual_key_exists(region));
    EXPECT_FALSE(in.virtual_key_held(region));
    EXPECT_TRUE(in.key_released(126));
    EXPECT_TRUE(in.virtual_key_exists(up));
    in.clear_virtual_keys();
    EXPECT_FALSE(in.virtual_key_exists(up));
}

TEST(InputVirtualKeys, CornersMayBeGivenInEitherOrderAndOnlyFivePointersExist) {
    InputState in;
    // The corners come in reversed order and must still enclose (150, 250), which the finger at
    // the end proves.
    in.add_virtual_key(189, 295, 100, 200, 88);
    // Pointers 5 and -1 are just outside the range 0 to 4: setting them does nothing, and reading
    // them gives a pointer that is up.
    in.set_pointer(5, true, 150, 250);
    in.set_pointer(-1, true, 150, 250);
    EXPECT_FALSE(in.key_down(88));
    EXPECT_FALSE(in.pointer(5).down);
    EXPECT_FALSE(in.pointer(-1).down);
    in.set_pointer(4, true, 150, 250);
    EXPECT_TRUE(in.key_down(88));
}

TEST(InputLastKey, IsTheLastCodeThatWentDown) {
    InputState in;
    EXPECT_EQ(in.last_key(), 0);
    in.begin_step();
    in.set_key(160, true);
    // Both codes go down in one step; the later call wins.
    in.set_key(16, true);
    EXPECT_EQ(in.last_key(), 16);
    // Holding, releasing and out-of-range codes leave it alone.
    in.begin_step();
    // 16 is already down, so setting it again is no press, and 999 is not a code that can be held.
    in.set_key(16, true);
    in.set_key(16, false);
    in.set_key(999, true);
    EXPECT_EQ(in.last_key(), 16);
    in.begin_step();
    in.set_key(65, true);
    EXPECT_EQ(in.last_key(), 65);

    // An on-screen key counts as that key going down.
    in.add_virtual_key(0, 0, 10, 10, 27);
    EXPECT_EQ(in.last_key(), 65);
    in.begin_step();
    in.set_pointer(2, true, 5, 5);
    EXPECT_EQ(in.last_key(), 27);
    // Moving within the area is no new press.
    in.set_key(90, true);
    in.set_pointer(2, true, 6, 6);
    EXPECT_EQ(in.last_key(), 90);
    // An area created under a finger that is already down presses at once.
    in.add_virtual_key(0, 0, 10, 10, 40);
    EXPECT_EQ(in.last_key(), 40);
}

TEST(InputPad, DeadZoneAndConnection) {
    struct Case {
        double raw, deadzone, reads;
    };
    // A value at or beyond the dead zone passes through unscaled: 0.4 reads 0.4, while 0.39 reads
    // 0. The sign is kept, and -2 is limited to -1.
    const Case cases[] = {
        {0.39, 0.4, 0.0}, {-0.39, 0.4, 0.0}, {0.4, 0.4, 0.4},   {-0.45, 0.4, -0.45},
        {0.1, 0.0, 0.1},  {1.0, 0.4, 1.0},   {-2.0, 0.4, -1.0}, {0.5, 0.6, 0.0},
    };
    for (const Case& c : cases) {
        InputState in;
        in.set_pad_connected(true);
        in.set_axis_deadzone(c.deadzone);
        in.set_pad_axis(pad::kAxisLV, c.raw);
        EXPECT_DOUBLE_EQ(in.pad_axis(pad::kAxisLV), c.reads) << c.raw << " / " << c.deadzone;
        EXPECT_DOUBLE_EQ(in.pad_axis(pad::kAxisLH), 0.0);
    }

    InputState in;
    in.set_pad_axis(pad::kAxisLH, -1);
    in.set_pad_button(pad::kStart, true);
    // Nothing reads from a pad that is not there.
    EXPECT_EQ(in.pad_axis(pad::kAxisLH), 0.0);
    EXPECT_FALSE(in.pad_down(pad::kStart));
    // The pad remembers what was set before it was connected, so axis and button show at once, and
    // the button counts as pressed in this step.
    in.set_pad_connected(true);
    EXPECT_EQ(in.pad_axis(pad::kAxisLH), -1.0);
    EXPECT_TRUE(in.pad_down(pad::kStart));
    EXPECT_TRUE(in.pad_pressed(pad::kStart));
    in.begin_step();
    EXPECT_TRUE(in.pad_down(pad::kStart));
    EXPECT_FALSE(in.pad_pressed(pad::kStart));
    // Pad codes are not keyboard codes.
    EXPECT_FALSE(in.key_down(pad::kStart));
    EXPECT_FALSE(in.pad_down(90));
}

TEST(InputMouse, PressIsTheFirstSampleDown) {
    InputState in;
    // The mouse starts up, so being down in the very first sample is a press. The next step brings
    // no new call and the button stays down, now only held.
    in.set_mouse(10, 20, true);
    EXPECT_TRUE(in.mouse_pressed());
    EXPECT_EQ(in.mouse_x(), 10);
    EXPECT_EQ(in.mouse_y(), 20);
    in.begin_step();
    EXPECT_TRUE(in.mouse_down());
    EXPECT_FALSE(in.mouse_pressed());
}

}  // namespace

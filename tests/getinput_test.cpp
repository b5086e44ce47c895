// Input sampling: keyboard and gamepad 0 through the bindings, one sample per step.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/world.h"
#include "harness.h"
#include "platform/input.h"
#include "player/input.h"
#include "world/runstate.h"

namespace vt {
namespace {

namespace pad = platform::pad;

// Letter keys use their upper-case ASCII codes, so kX equals 'X' and kZ equals 'Z'. That is why
// the rebinding test can write its keys as plain characters.
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
constexpr int kShift = 16, kEscape = 27, kX = 88, kZ = 90;

// Samples once per step and keeps every sample.
class Sampler : public Entity {
public:
    // The same object goes into getinput() on every step, so state such as stick_pressed carries
    // over from one sample to the next. The vector keeps copies, which later steps don't alter.
    InputFlags in;
    std::vector<InputFlags> samples;
    void on_step() override {
        getinput(in);
        samples.push_back(in);
    }
};

// The kind name must match the one SetUp passes to add_object() and find_as().
KindDef<Sampler> sampler_kind{"getinputtest_sampler"_kind};

class GetInputTest : public ::testing::Test {
protected:
    test::Harness h;
    Sampler* s = nullptr;

    void SetUp() override {
        h.add_ascii_room("t", {"...."});
        // The room has to exist by now, since add_object() throws for an unknown room name.
        h.add_object("t", "getinputtest_sampler", 0, 0);
        h.start("t", false);
        // The world owns the sampler; this is only a borrowed pointer. If the lookup fails, the
        // fatal assertion in SetUp keeps the test body from running.
        s = h.world().find_as<Sampler>("getinputtest_sampler"_kind);
        ASSERT_NE(s, nullptr);
    }
    // Runs one step and returns its sample.
    const InputFlags& sample() {
        // The returned reference points into a growing vector, so the next call may leave it
        // dangling. Copy the sample if it has to outlive another step.
        h.step();
        return s->samples.back();
    }
    // hold() takes a braced list; table rows carry vectors.
    void hold(const std::vector<int>& keys) {
        // An initializer list has a fixed length in the source, hence one case per row size.
        // FAIL() returns from this helper only; the calling test goes on with the keys held
        // before.
        switch (keys.size()) {
            case 1: h.hold({keys[0]}); break;
            case 2: h.hold({keys[0], keys[1]}); break;
            default: FAIL() << "a row of " << keys.size() << " keys";
        }
    }
    // Both axes are written together so that no old value stays on the other one. Nothing is
    // sampled until the next step, and the first call also marks the pad as connected.
    void axes(double lh, double lv) {
        h.pad_axis(pad::kAxisLH, lh);
        h.pad_axis(pad::kAxisLV, lv);
    }
};

// The flags as text, so a failing row shows everything at once.
std::string show(const InputFlags& f) {
    // Values are cut to whole numbers, which suits flags of -1, 0 and 1; a 0.9 would print as 0.
    auto n = [](Real r) { return std::to_string(static_cast<int>(r.v)); };
    return "up " + n(f.key_up) + "/" + n(f.key_up2) + " down " + n(f.key_down) + "/" +
           n(f.key_down2) + " left " + n(f.key_left) + "/" + n(f.key_left2) + " right " +
           n(f.key_right) + "/" + n(f.key_right2) + " jump " + n(f.key_jump) + "/" +
           n(f.key_jump2) + " dash " + n(f.key_dash) + " attack " + n(f.key_attack) + "/" +
           n(f.key_attack2) + " start " + n(f.key_start) +
           " stick " + (f.stick_pressed ? "1" : "0");
}

// Fields left out keep their defaults, so comparing a whole row through show() also checks that no
// other flag was set.
InputFlags flags(std::initializer_list<std::pair<Real InputFlags::*, double>> set) {
    InputFlags f;
    for (auto& [field, value] : set) f.*field = value;
    return f;
}

using F = InputFlags;

// The suffix 2 works in opposite ways. For directions, key_left2 marks the press and key_left
// lasts while held; for jump and attack, key_jump marks the press and key_jump2 lasts. Dash has a
// held flag only, and escape gives start for one sample.
TEST_F(GetInputTest, KeyboardHeldAndPressedFlags) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        InputFlags first, later;  // the first sample with the keys down, and the next ones
    } const cases[] = {
        {"left", {kLeft}, flags({{&F::key_left, -1}, {&F::key_left2, -1}}),
         flags({{&F::key_left, -1}})},
        {"right", {kRight}, flags({{&F::key_right, 1}, {&F::key_right2, 1}}),
         flags({{&F::key_right, 1}})},
        {"up", {kUp}, flags({{&F::key_up, 1}, {&F::key_up2, 1}}), flags({{&F::key_up, 1}})},
        {"down", {kDown}, flags({{&F::key_down, 1}, {&F::key_down2, 1}}),
         flags({{&F::key_down, 1}})},
        {"jump", {kZ}, flags({{&F::key_jump, 1}, {&F::key_jump2, 1}}),
         flags({{&F::key_jump2, 1}})},
        {"attack", {kX}, flags({{&F::key_attack, 1}, {&F::key_attack2, 1}}),
         flags({{&F::key_attack2, 1}})},
        {"dash", {kShift}, flags({{&F::key_dash, 1}}), flags({{&F::key_dash, 1}})},
        {"escape", {kEscape}, flags({{&F::key_start, 1}}), InputFlags{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.release_all();
        // One step without keys ends the previous row, so the next key counts as newly pressed.
        sample();
        hold(c.keys);
        EXPECT_EQ(show(sample()), show(c.first));
        EXPECT_EQ(show(sample()), show(c.later));
        EXPECT_EQ(show(sample()), show(c.later));
    }
}

TEST_F(GetInputTest, LeftAndRightTogetherWalkNowhere) {
    h.hold({kLeft, kRight});
    const InputFlags& f = sample();
    EXPECT_EQ(f.key_left + f.key_right, Real(0));
    // hold() replaces the whole set, so this also lets go of the right key.
    h.hold({kLeft});
    EXPECT_EQ(sample().key_left + s->in.key_right, Real(-1));
}

TEST_F(GetInputTest, ReboundKeysAreRead) {
    RunState& r = run();
    r.key_up = 'A';
    r.key_down = 'B';
    r.key_left = 'C';
    r.key_right = 'D';
    r.key_jump = 'E';
    r.key_attack = 'F';
    r.key_dash = 'G';
    r.key_start = 'H';
    // The former keys must now do nothing: a new binding replaces the old one instead of adding to
    // it.
    h.hold({kUp, kDown, kLeft, kRight, kZ, kX, kShift, kEscape});
    EXPECT_EQ(show(sample()), show(InputFlags{}));
    h.release_all();
    sample();
    // With all eight down at once, left still reports -1 and right 1; neither cancels the other in
    // the flags.
    h.hold({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'});
    EXPECT_EQ(show(sample()),
              show(flags({{&F::key_up, 1}, {&F::key_up2, 1}, {&F::key_down, 1},
                          {&F::key_down2, 1}, {&F::key_left, -1}, {&F::key_left2, -1},
                          {&F::key_right, 1}, {&F::key_right2, 1}, {&F::key_jump, 1},
                          {&F::key_jump2, 1}, {&F::key_dash, 1}, {&F::key_attack, 1},
                          {&F::key_attack2, 1}, {&F::key_start, 1}})));
}

// The axes are written straight to the input because Harness::pad_axis() would also mark the pad
// as connected.
TEST_F(GetInputTest, WithoutAPadOnlyTheKeyboardCounts) {
    // A stale stick reading from a pad that is gone must not leak in.
    h.input().set_pad_axis(pad::kAxisLH, -1.0);
    h.input().set_pad_axis(pad::kAxisLV, 1.0);
    EXPECT_EQ(show(sample()), show(InputFlags{}));
    h.hold({kRight});
    EXPECT_EQ(show(sample()), show(flags({{&F::key_right, 1}, {&F::key_right2, 1}})));
}

// The last pair lies about 0.42 from the centre, farther than 0.39, but with only 0.3 on each
// axis.
TEST_F(GetInputTest, StickInsideTheDeadZoneSetsNothing) {
    for (auto [lh, lv] : {std::pair{0.39, 0.0}, {-0.39, 0.0}, {0.0, 0.39}, {0.0, -0.39},
                          {0.3, -0.3}}) {
        SCOPED_TRACE(std::to_string(lh) + ", " + std::to_string(lv));
        axes(lh, lv);
        EXPECT_EQ(show(sample()), show(InputFlags{}));
    }
}

TEST_F(GetInputTest, StickHeldSetsFlagsBetweenDeadZoneAndPress) {
    // Past the dead zone but not past 0.5: held, never pressed.
    axes(-0.45, 0.45);
    EXPECT_EQ(show(sample()), show(flags({{&F::key_left, -1}, {&F::key_down, 1}})));
    // Negative vertical values mean up. The swing from one side to the other stays within 0.5 on
    // both axes, so stick_pressed remains false.
    axes(0.45, -0.45);
    EXPECT_EQ(show(sample()), show(flags({{&F::key_right, 1}, {&F::key_up, 1}})));
}

// One stick_pressed flag serves all four directions. A push past 0.5 sets it and gives the press;
// while it stays set, no direction gives another. Coming back within 0.5 on both axes clears it.
TEST_F(GetInputTest, StickPushCountsAsOnePressUntilItReturns) {
    axes(-0.8, 0);
    InputFlags first = sample();
    EXPECT_EQ(first.key_left, Real(-1));
    EXPECT_EQ(first.key_left2, Real(-1));
    EXPECT_TRUE(first.stick_pressed);
    for (int i = 0; i < 3; ++i) {
        const InputFlags& f = sample();
        EXPECT_EQ(f.key_left, Real(-1));
        EXPECT_EQ(f.key_left2, Real(0));
    }
    // Straight across to the right without passing the middle: no press.
    axes(0.8, 0);
    // No sample saw the stick between -0.8 and 0.8, so the flag is still set from the push to the
    // left.
    EXPECT_EQ(sample().key_right2, Real(0));
    // Down while still pushed right: no press either.
    axes(0.8, 0.8);
    EXPECT_EQ(sample().key_down2, Real(0));
    // Eased back to within 0.5 (still held), then pushed again: a new press.
    axes(-0.45, 0);
    {
        const InputFlags& f = sample();
        EXPECT_EQ(f.key_left, Real(-1));
        EXPECT_EQ(f.key_left2, Real(0));
        EXPECT_FALSE(f.stick_pressed);
    }
    axes(-0.8, 0);
    EXPECT_EQ(sample().key_left2, Real(-1));
    // Pushed down, then left as well: the stick was already pressed.
    axes(0, 0);
    // This step is needed for getinput() to see the centred stick. Without it the flag would still
    // be set from -0.8, and the push down would give no press.
    sample();
    axes(0, 0.8);
    EXPECT_EQ(sample().key_down2, Real(1));
    axes(-0.8, 0.8);
    EXPECT_EQ(sample().key_left2, Real(0));
    // Each direction gives its own press after a return to the middle.
    for (auto [lh, lv, field] :
         {std::tuple{0.9, 0.0, &F::key_right2}, {0.0, -0.9, &F::key_up2},
          {0.0, 0.9, &F::key_down2}}) {
        axes(0, 0);
        sample();
        axes(lh, lv);
        // The sign is left out here; the left press, which is -1, was checked above.
        EXPECT_EQ(abs(sample().*field), Real(1));
    }
}

TEST_F(GetInputTest, PadButtonsFollowTheirBindings) {
    h.pad_button(pad::kPadLeft, true);
    h.pad_button(pad::kFace1, true);
    EXPECT_EQ(show(sample()), show(flags({{&F::key_left, -1}, {&F::key_left2, -1},
                                          {&F::key_jump, 1}, {&F::key_jump2, 1}})));
    EXPECT_EQ(show(sample()), show(flags({{&F::key_left, -1}, {&F::key_jump2, 1}})));
    h.pad_button(pad::kPadLeft, false);
    h.pad_button(pad::kFace1, false);
    // Left and jump are let go in the same step as attack and dash go down, so one sample must
    // drop the old flags and show the new presses.
    h.pad_button(pad::kFace3, true);
    h.pad_button(pad::kShoulderR, true);
    EXPECT_EQ(show(sample()), show(flags({{&F::key_attack, 1}, {&F::key_attack2, 1},
                                          {&F::key_dash, 1}})));
}

// The two sources of key_start differ: the pad button reports 1 in every sample while down, escape
// only in the first.
TEST_F(GetInputTest, PadStartCountsWhileHeldEscapeOnce) {
    h.pad_button(pad::kStart, true);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sample().key_start, Real(1)) << "sample " << i;
    h.pad_button(pad::kStart, false);
    EXPECT_EQ(sample().key_start, Real(0));
    h.hold({kEscape});
    EXPECT_EQ(sample().key_start, Real(1));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sample().key_start, Real(0)) << "sample " << i;
}

}  // namespace
}  // namespace vt

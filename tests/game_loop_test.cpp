// The fixed-step loop's pacing on a clock the test sets: how many steps a
// pass runs after a given time, which of them draw, and what a stall or a
// wait for data leaves owed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_loop.h"

namespace vt {
namespace {

constexpr double kStep = StepPacer::kStepMs;

// What a pass did: 's' a step left undrawn, 'D' a drawn one.
std::string run_pass(StepPacer& p, double now_ms, bool draw_each = false, int allowed = 1000,
                     int game_over_at = -1) {
    std::string did;
    const int due = p.due(now_ms);
    int asked = 0;
    const bool on = run_due_steps(
        p, due, draw_each, [&] { return asked++ < allowed; },
        [&](bool draw) {
            did += draw ? 'D' : 's';
            return static_cast<int>(did.size()) != game_over_at;
        });
    if (!on) did += '!';
    return did;
}

TEST(StepPacing, StepsDueInAPassRunAndOnlyTheLastDraws) {
    const struct {
        const char* what;
        double max_catch_up, early_ms;
        std::vector<double> passes;  // the clock at each pass, after start(0)
        std::vector<std::string> did;
    } cases[] = {
        {"the first step runs at once", 5, 0, {0}, {"D"}},
        {"a pass before the next step is due runs none", 5, 0, {0, kStep * 0.5, kStep * 0.99}, {"D", "", ""}},
        {"one step a frame at 60 Hz", 5, 0, {0, kStep, 2 * kStep, 3 * kStep}, {"D", "D", "D", "D"}},
        {"three steps late: three steps, one picture", 5, 0, {0, 3 * kStep}, {"D", "ssD"}},
        {"a part step carries over to the next pass", 5, 0, {0, 1.5 * kStep, 2 * kStep}, {"D", "D", "D"}},
        {"a stall is owed five steps at most", 5, 0, {0, 1000 * kStep, 1000.5 * kStep}, {"D", "ssssD", ""}},
        {"a page takes a step up to 4 ms early", 2, 4, {0, kStep - 3.9}, {"D", "D"}},
        {"but not earlier", 2, 4, {0, kStep - 4.1}, {"D", ""}},
        {"and catches up two at most", 2, 4, {0, 50 * kStep}, {"D", "sD"}},
    };
    for (const auto& c : cases) {
        StepPacer p(c.max_catch_up, c.early_ms);
        p.start(0);
        for (std::size_t i = 0; i < c.passes.size(); ++i)
            EXPECT_EQ(run_pass(p, c.passes[i]), c.did[i]) << c.what << ", pass " << i;
    }
}

TEST(StepPacing, WaitsTheTimeToTheNextStep) {
    StepPacer p(5, 0);
    p.start(100);
    EXPECT_EQ(run_pass(p, 100), "D");
    EXPECT_EQ(p.due(100 + kStep / 4), 0);
    EXPECT_NEAR(p.wait_ms(), kStep * 3 / 4, 1e-9);
}

TEST(StepPacing, AWaitForDataLeavesNoStepOwed) {
    StepPacer p(5, 0);
    p.start(0);
    EXPECT_EQ(run_pass(p, 0), "D");
    p.owe_nothing(500);
    EXPECT_EQ(run_pass(p, 500), "");
    EXPECT_EQ(run_pass(p, 500 + kStep), "D");
}

TEST(StepPacing, StepsHeldBackOrEndingTheGameStopThePass) {
    StepPacer p(5, 0);
    p.start(0);
    EXPECT_EQ(run_pass(p, 0), "D");
    // Only two of three due steps may run: the third stays owed.
    EXPECT_EQ(run_pass(p, 3 * kStep, false, 2), "ss");
    EXPECT_EQ(run_pass(p, 3 * kStep), "D");
    // A step that ends the game ends the pass there.
    EXPECT_EQ(run_pass(p, 6 * kStep, false, 1000, 2), "ss!");
    // A run that must see every step (a trace of each one's texts) draws each.
    StepPacer q(5, 0);
    q.start(0);
    EXPECT_EQ(run_pass(q, 3 * kStep, true), "DDDD");
}

}  // namespace
}  // namespace vt

// The fixed-step loop's pacing: the game's logic runs at 60 steps a second
// whatever the display does; a pass runs the steps that are due and draws
// once, after the last of them.
#pragma once

#include <functional>

namespace vt {

class StepPacer {
public:
    static constexpr double kStepMs = 1000.0 / 60.0;

    // After a stall no more than `max_catch_up` steps are owed. A step may
    // run `early_ms` before it is due, where the display paces the passes.
    StepPacer(double max_catch_up, double early_ms) : max_catch_up_(max_catch_up), early_ms_(early_ms) {}

    // The first step is due at once.
    void start(double now_ms) {
        last_ms_ = now_ms;
        owed_ms_ = kStepMs;
    }
    // Time spent waiting for data: no step is owed for it.
    void owe_nothing(double now_ms) {
        last_ms_ = now_ms;
        owed_ms_ = 0;
    }
    // Adds the time since the last pass and says how many steps are due.
    int due(double now_ms);
    void took() { owed_ms_ -= kStepMs; }
    // Until the next step is due.
    double wait_ms() const { return kStepMs - owed_ms_; }

private:
    double max_catch_up_;
    double early_ms_;
    double last_ms_ = 0;
    double owed_ms_ = kStepMs;
};

// Runs `due` steps, each only if `may_step()` lets it; `step(draw)` draws
// only the last, or every one when `draw_each`. False once a step ends the
// game.
bool run_due_steps(StepPacer& pacer, int due, bool draw_each, const std::function<bool()>& may_step,
                   const std::function<bool(bool draw)>& step);

}  // namespace vt

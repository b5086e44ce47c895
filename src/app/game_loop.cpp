#include "app/game_loop.h"

namespace vt {

int StepPacer::due(double now_ms) {
    owed_ms_ += now_ms - last_ms_;
    last_ms_ = now_ms;
    // Never try to catch up more than a few steps after a stall.
    if (owed_ms_ > kStepMs * max_catch_up_) owed_ms_ = kStepMs * max_catch_up_;
    // Counted as the steps will spend it; a nanosecond's slack keeps the
    // rounding of the sums from leaving a whole step for the next pass.
    constexpr double kSlackMs = 1e-6;
    int n = 0;
    for (double left = owed_ms_; left >= kStepMs - early_ms_ - kSlackMs; left -= kStepMs) ++n;
    return n;
}

bool run_due_steps(StepPacer& pacer, int due, bool draw_each, const std::function<bool()>& may_step,
                   const std::function<bool(bool draw)>& step) {
    for (int i = 0; i < due; ++i) {
        if (!may_step()) break;
        pacer.took();
        if (!step(draw_each || i + 1 == due)) return false;
    }
    return true;
}

}  // namespace vt

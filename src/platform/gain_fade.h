// A gain moving linearly toward a target, shared by the audio backends so the
// game hears the same fades with and without a device.
#pragma once

#include <algorithm>
#include <cmath>

namespace vt::platform {

// Gains below zero mean silence; keeping them at zero stops a fade from
// having to climb back through negative values.
inline double non_negative_gain(double g) { return std::isfinite(g) ? std::max(0.0, g) : 0.0; }

struct GainFade {
    double value = 1, from = 1, target = 1, total_ms = 0, elapsed_ms = 0;

    void set(double g, double ms) {
        g = non_negative_gain(g);
        if (!(ms > 0)) {
            value = target = g;
            total_ms = 0;
            return;
        }
        // A new request starts from wherever the running fade has got to.
        from = value;
        target = g;
        total_ms = ms;
        elapsed_ms = 0;
    }
    void advance(double ms) {
        if (total_ms <= 0) return;
        elapsed_ms += ms;
        if (elapsed_ms >= total_ms) {
            value = target;
            total_ms = 0;
        } else {
            value = from + (target - from) * (elapsed_ms / total_ms);
        }
    }
};

}  // namespace vt::platform

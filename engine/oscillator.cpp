#include "engine/oscillator.h"

#include <cmath>

namespace luwave {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

void Oscillator::advance(float s) {
    phase = phase + s * speed;
    // One turn at a time, rounding back to float after each. A turn that no
    // longer changes the float (|phase| beyond ~1e8, or infinite) would loop
    // forever, so the wrap gives up there; ordinary phases are unaffected.
    double wide = phase;
    while (wide > kTwoPi) {
        const float next = static_cast<float>(wide - kTwoPi);
        if (next == phase) break;
        phase = next;
        wide = phase;
    }
    while (wide < -kTwoPi) {
        const float next = static_cast<float>(wide + kTwoPi);
        if (next == phase) break;
        phase = next;
        wide = phase;
    }
}

}  // namespace luwave

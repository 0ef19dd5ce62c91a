#include "engine/oscillator.h"

#include <cmath>

namespace luwave {

void Oscillator::wrap() {
    // A speed that overflowed (or a NaN): start the turn again rather than let
    // sin(inf) blank the waves for good.
    if (!std::isfinite(phase)) {
        phase = 0.0f;
        return;
    }
    // One turn at a time, rounding back to float after each. Beyond ~1e8 a
    // turn no longer changes the float; such a phase is reduced at once, so
    // that the waves move again when the speed is back to normal. Ordinary
    // phases never get there.
    double wide = phase;
    while (wide > kTwoPi) {
        const float next = static_cast<float>(wide - kTwoPi);
        if (next == phase) {
            phase = static_cast<float>(std::fmod(wide, kTwoPi));
            return;
        }
        phase = next;
        wide = phase;
    }
    while (wide < -kTwoPi) {
        const float next = static_cast<float>(wide + kTwoPi);
        if (next == phase) {
            phase = static_cast<float>(std::fmod(wide, kTwoPi));
            return;
        }
        phase = next;
        wide = phase;
    }
}

}  // namespace luwave

#include "engine/oscillator.h"

#include <cmath>

namespace luwave {

void Oscillator::wrap() {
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

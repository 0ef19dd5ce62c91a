// Frame periods of an animation run, from the eglSwapBuffers times.
#pragma once

#include <vector>

#include "bench/swap_clock.h"

namespace luwave::bench {

struct PacingStats {
    int frames = 0;  // swaps recorded
    // A period runs from one swap's return to the next one's; milliseconds.
    double meanPeriodMs = 0.0;
    double medianPeriodMs = 0.0;  // the lower middle one for an even count
    double p99PeriodMs = 0.0;     // nearest rank: ceil(0.99 n)-th smallest
    double maxPeriodMs = 0.0;
    double meanSwapMs = 0.0;  // time inside eglSwapBuffers
};

// Periods need two swaps: with fewer, only frames (and meanSwapMs) are set.
PacingStats summarizeSwaps(const std::vector<SwapTimes>& swaps);

}  // namespace luwave::bench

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

// Percent of frames shown off the ideal cadence on a display of `hz` that
// shows each frame at the first refresh after its swap is called, the moment
// the frame is handed over (refresh k at k times 10^9 / hz whole nanoseconds,
// as the host's stand-in display has them; the copy inside the swap is left
// out, as a device's compositor does it apart). A
// frame is off when it shows for a number of refreshes that 24 frames a
// second never give (not floor or ceil of hz / 24), or when it and the frame
// before show for a sum that two frames never give (60 Hz: a 2,2 or 3,3 run
// where 3,2 is ideal).
double cadenceOffIdeal(const std::vector<SwapTimes>& swaps, int hz);

// Context switches of this process's threads named `name`: how often they woke.
long threadWakeups(const char* name);

}  // namespace luwave::bench

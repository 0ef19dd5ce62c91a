// Frame pacing arithmetic of the render thread, kept apart so it can be
// tested as functions: when each frame is shown on the display's refreshes,
// and the sleep of the earlier pacing (still measured beside it by the bench).
#pragma once

#include <time.h>

#include <cstdint>

#include "engine/float_math.h"

namespace luwave {

inline constexpr float kFrameTimeStep = 0.041666668f;  // seconds, the argument of every update

// CLOCK_MONOTONIC in nanoseconds.
inline uint64_t monotonicNanos() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(static_cast<int64_t>(now.tv_sec)) * 1000000000u +
           static_cast<uint64_t>(static_cast<int64_t>(now.tv_nsec));
}

// Microseconds to sleep after a frame whose work took elapsedNanos: the rest of
// the 41666.67 us period, clamped to [1000, 41666.668] and truncated. 10 ms of
// work sleeps 31666 us; a frame over budget still sleeps 1000 us.
inline unsigned frameSleepMicros(uint64_t elapsedNanos) {
    const float remaining = static_cast<float>(41666.666666666664 - static_cast<double>(elapsedNanos) * 0.001);
    return static_cast<unsigned>(clampf(remaining, 1000.0f, 41666.668f));
}

// The display's refreshes: at phaseNanos + j * periodNanos for every integer
// j, on CLOCK_MONOTONIC.
struct RefreshGrid {
    int64_t phaseNanos;
    int64_t periodNanos;
};

// The refresh at or before `nanos`.
inline int64_t refreshAtOrBefore(int64_t nanos, RefreshGrid grid) {
    const int64_t since = (nanos - grid.phaseNanos) % grid.periodNanos;
    return nanos - (since < 0 ? since + grid.periodNanos : since);
}

// The refresh that shows a frame due at dueNanos: the first at or after it.
// A due time up to an eighth of a refresh after a refresh still takes that
// one, so jitter never flips the cadence. An eighth falls between the due
// times' places in the refresh at every common rate (quarters at 90 Hz,
// twelfths at 50 Hz): 60 Hz shows frames for 3,2,3,2 refreshes, 120 Hz every
// 5th, 144 Hz every 6th, 90 Hz 4,4,4,3 and 50 Hz 2s with a 3 every 12 frames.
inline int64_t refreshFor(int64_t dueNanos, RefreshGrid grid) {
    const int64_t before = refreshAtOrBefore(dueNanos, grid);
    return dueNanos - before <= grid.periodNanos / 8 ? before : before + grid.periodNanos;
}

// When the frames of one run are shown: frame k is due at start + k/rate s
// (absolute deadlines: no overshoot adds up) and goes to refreshFor that. A
// frame whose work ends after its refresh shows at the next refresh instead,
// and the run starts again from there: no burst of catch-up frames, so a slow
// device animates more slowly rather than skipping.
class FrameSchedule {
public:
    // A run of framesPerSecond (24 or 12) starting at the next refresh.
    void start(int64_t nowNanos, RefreshGrid grid, int framesPerSecond) {
        framesPerSecond_ = framesPerSecond;
        startNanos_ = refreshAtOrBefore(nowNanos, grid) + grid.periodNanos;
        frame_ = 0;
    }

    // The refresh for the frame being drawn, which its work ended at doneNanos.
    int64_t present(int64_t doneNanos, RefreshGrid grid) {
        int64_t refresh = refreshFor(startNanos_ + frame_ * 1000000000 / framesPerSecond_, grid);
        if (doneNanos > refresh) {
            refresh = refreshAtOrBefore(doneNanos, grid) + grid.periodNanos;
            startNanos_ = refresh;
            frame_ = 0;
        }
        ++frame_;
        return refresh;
    }

private:
    int64_t startNanos_ = 0;
    int64_t frame_ = 0;
    int framesPerSecond_ = 24;
};

}  // namespace luwave

// Frame pacing arithmetic of the render thread, kept apart so it can be
// tested as a function.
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

}  // namespace luwave

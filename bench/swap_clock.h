// Timestamps of the animation thread's frames, taken without touching
// production code: swap_clock.cpp defines eglSwapBuffers in the benchmark
// binary, which forwards to libEGL and notes when the call came and returned.
#pragma once

#include <cstdint>
#include <vector>

namespace luwave::bench {

// Starts a fresh record of swaps (from any thread). With `undoTimerSlack`,
// every swap also sets the swapping thread's timer slack back to the
// caller's, which a new thread inherits: the animation thread asks for a
// finer one when it starts, and its sleeps then run as if it had not.
void startRecordingSwaps(bool undoTimerSlack);

// CLOCK_MONOTONIC nanoseconds around one eglSwapBuffers call.
struct SwapTimes {
    uint64_t called;
    uint64_t returned;
};

// Stops recording and returns the swaps since the start, in order. Call it
// once the swapping thread has been joined.
std::vector<SwapTimes> stopRecordingSwaps();

}  // namespace luwave::bench

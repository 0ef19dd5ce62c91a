// The animation thread: one per controller, 24 frames per second.
#pragma once

#include "engine/frame_pacing.h"
#include "engine/wave_controller.h"

namespace luwave::inline LUWAVE_BUILD {

// Starts the thread unless one is running. The first frame repaints
// background and overlay.
void startAnimation(LuWave& wave);

// What nativeStartAnimation does: retries what the last surfaceChanged could
// not finish, then starts the thread; a thread that waits because it cannot
// draw is replaced.
void resumeAnimation(LuWave& wave);

// Returns once the thread has finished its frame and released the context.
// Safe without a thread and safe to repeat.
void stopAnimation(LuWave& wave);

// Runs a change that needs the GL context, which the thread holds while it
// runs: a running animation is stopped first and restarted afterwards.
template <typename Change>
void whileStopped(LuWave& wave, Change change) {
    const bool wasRunning = wave.running.load() != 0;
    if (wasRunning) stopAnimation(wave);
    change();
    if (wasRunning) startAnimation(wave);
}

}  // namespace luwave::inline LUWAVE_BUILD

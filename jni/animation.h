// The animation thread: one per controller, 24 frames per second.
#pragma once

#include "engine/wave_controller.h"
#include "jni/frame_pacing.h"

namespace luwave::inline LUWAVE_BUILD {

// Starts the thread unless one is running. The first frame repaints
// background and overlay.
void startAnimation(LuWave& wave);

// Returns once the thread has finished its frame and released the context.
// Safe without a thread and safe to repeat.
void stopAnimation(LuWave& wave);

}  // namespace luwave::inline LUWAVE_BUILD

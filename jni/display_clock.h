// The display that the render thread paces its frames by: where its refreshes
// fall, when a frame is meant to show, and the rate the display is asked for.
// One implementation file per platform, chosen by CMake: Android's
// Choreographer, or the host's stand-in display at a fixed rate.
#pragma once

#include <EGL/egl.h>

#include <memory>

#include "engine/frame_pacing.h"

namespace luwave::platform {

class DisplayClock {
public:
    // Made on the render thread, which it then belongs to.
    static std::unique_ptr<DisplayClock> create();
    virtual ~DisplayClock() = default;

    // The refreshes as the platform last reported them.
    virtual RefreshGrid grid() = 0;
    // Before the swap of a frame meant for the refresh at `nanos`.
    virtual void presentAt(EGLDisplay display, EGLSurface surface, int64_t nanos) = 0;
    // Asks the display for a refresh rate that framesPerSecond divides (made
    // surfaces, a start); 0 leaves the choice to it again (a stop).
    virtual void requestFrameRate(EGLNativeWindowType window, float framesPerSecond) = 0;
};

}  // namespace luwave::platform

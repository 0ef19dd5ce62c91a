// LuWave: the native object behind one Java wrapper. It owns the renderer for
// the current wave type, the EGL surface and context, and the animation
// thread's handle and flags.
//
// Two threads meet here: the Java caller and the animation thread. The flags
// are atomics; renderer state is guarded by frameMutex, which every operation
// below takes for its own duration (the thread takes it per step of a frame,
// never across swap or sleep). Lifecycle natives are serialised by
// lifecycleMutex, which the bridge takes.
#pragma once

#include <EGL/egl.h>
#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/fault_log.h"
#include "engine/wave_renderer.h"

namespace luwave::inline LUWAVE_BUILD {

class LuWave {
public:
    LuWave() = default;
    ~LuWave();  // joins a thread that is somehow still running before the renderer goes
    LuWave(const LuWave&) = delete;
    LuWave& operator=(const LuWave&) = delete;

    // Terminates and frees the old renderer (GL objects go from whatever
    // context is current), then installs `next`, fresh and uninitialised.
    void replaceRenderer(std::unique_ptr<WaveRenderer> next);

    void initialize();
    void resize(int newWidth, int newHeight);  // records lastWidth/lastHeight first
    void terminate();                          // zeroes lastWidth/lastHeight afterwards
    void clear();
    void generateRipple(float speedImpulse, float amplitudeImpulse);
    void setRippleIntensity(float intensity);
    void setRippleMode(int mode);
    void setWaveOffset(float offset);
    void setCornerColors(const float* colors, const float* mixColor);

    // One frame of the animation thread, in three locked steps with a yield
    // after each: update; background and overlay when dirty; render.
    void drawFrame(float dt);

    // Whether a frame would show the right picture: the renderer is
    // initialised with all its programs, sized, and the size was not refused.
    bool canDraw() const;
    // Clears running and wakes a parked animation thread.
    void requestStop();
    // Called by the animation thread when it cannot draw: waits, drawing and
    // waking nothing, until requestStop.
    void park();

    std::unique_ptr<WaveRenderer> renderer;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    pthread_t thread{};
    bool threadJoinable = false;  // thread refers to a live, unjoined thread
    std::atomic<uint8_t> running{0};
    std::atomic<uint8_t> dirty{0};
    int lastWidth = 0;
    int lastHeight = 0;
    // The context exists but the current renderer has not been initialised in
    // it yet (a creation whose first makeCurrent failed, or a type switch that
    // could not take the context).
    bool needsInitialize = false;

    // The window that the surface is (or is to be) made for, kept so that a
    // failed creation, a lost context or a dead surface can be retried without
    // a call from Java. windowHold keeps the platform's reference to it.
    EGLNativeWindowType window{};
    std::shared_ptr<void> windowHold;
    int windowFormat = 0;
    EGLConfig config = nullptr;  // the context's configuration
    // The size of the last surfaceChanged, and whether it has yet to be
    // applied (a creation, a makeCurrent or a program failed on the way).
    int requestedWidth = 0;
    int requestedHeight = 0;
    bool surfacePending = false;
    bool sizeRefused = false;  // over the GPU's limits: nothing is drawn
    std::atomic<uint8_t> parked{0};
    FaultLimiter faults;

    std::mutex parkMutex;
    std::condition_variable parkWake;
    std::mutex frameMutex;
    std::mutex lifecycleMutex;
    bool destroyed = false;  // set under lifecycleMutex by nativeDestroy
};

}  // namespace luwave::inline LUWAVE_BUILD

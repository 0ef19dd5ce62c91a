// The render thread of one controller. From the first surfaceChanged to
// surfaceDestroyed it owns the controller's EGL context and window surface
// and makes every GL call, as Android's GL view does: Java threads post a
// command and wait where Java needs the call finished. One mutex guards one
// state, and only this thread changes it (render_thread.cpp: every
// transition, recovery included).
#pragma once

#include <EGL/egl.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/fault_log.h"
#include "engine/frame_pacing.h"
#include "engine/wave_controller.h"
#include "jni/display_clock.h"
#include "jni/egl.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

enum class Condition : uint8_t {
    kNoSurface,   // no render thread, no EGL objects
    kReady,       // surface, context and renderer ready: frames come while running
    kCannotDraw,  // see Blocker
    kDestroyed,   // the controller has left its wrapper; every command is ignored
};

// Why a controller cannot draw.
enum class Blocker : uint8_t {
    kNone,
    // EGL failed: no configuration, a creation or makeCurrent failed, the
    // context was lost or the surface died. The thread retries by itself,
    // waiting twice as long after each failure, up to a second.
    kEgl,
    kWindowGone,      // EGL_BAD_NATIVE_WINDOW: until the next surfaceChanged or start
    kSizeRefused,     // over the GPU's limits: until a surfaceChanged with a size that fits
    kProgramsFailed,  // until the next surfaceChanged, start or setWaveType builds them again
};

// The frame rate a controller may use, from nativeSetPowerMode.
enum class PowerMode : uint8_t {
    kFull = 0,     // 24 frames a second
    kReduced = 1,  // 12, each two steps of 1/24 s: the waves keep their speed
    kStill = 2,    // one frame, then none until a change asks for one
};

// What nativeSurfaceChanged hands over.
struct SurfaceRequest {
    int windowFormat = 0;  // Android's WINDOW_FORMAT_*
    EGLNativeWindowType window{};
    std::shared_ptr<void> windowHold;  // the platform's reference to the window
    int width = 0;
    int height = 0;
};

class RenderThread {
public:
    RenderThread(LuWave& wave, int waveType) : wave_(wave), waveType_(waveType) {}
    ~RenderThread() { shutDown(); }
    RenderThread(const RenderThread&) = delete;
    RenderThread& operator=(const RenderThread&) = delete;

    // Lifecycle commands: from any thread, one at a time.
    //
    // Starts the thread if there is none; returns when the surface is made
    // and sized, or refused. A size of zero or less, or no display: nothing.
    void surfaceChanged(SurfaceRequest request);
    // Frames from now on (the first repaints background and overlay); with
    // no surface, nothing. Returns at once; a controller that cannot draw
    // tries again now.
    void start();
    // Returns when the frame in progress is done; none follows.
    void stop();
    // Returns when the new renderer is in place, and ready to draw if there
    // is a surface: the animation goes on with it from the next frame.
    void setWaveType(int waveType);
    // Returns when the renderer's GL objects, the surface, the context and
    // the thread are gone. Safe to repeat.
    void surfaceDestroyed();
    // Returns when a frame of the current state is on the surface, drawn
    // without advancing the waves (unless none was ever drawn: then it is
    // the first frame); false at once without a surface that can draw.
    bool drawNow();
    // surfaceDestroyed, then kDestroyed for good.
    void shutDown();

    // Not lifecycle commands: cheap, from any thread at any time.
    void setPowerMode(PowerMode mode);
    void requestFrame();  // a change to show: in still mode, one new frame

    Condition condition() const { return guarded(condition_); }
    Blocker blocker() const { return guarded(blocker_); }
    bool running() const { return guarded(running_); }  // started, not stopped: frames come while kReady
    int waveType() const { return waveType_.load(); }   // the last one asked for

private:
    enum class Command : uint8_t { kNone, kSurfaceChanged, kSetWaveType, kDrawNow, kTearDown };

    template <typename T>
    T guarded(const T& field) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return field;
    }
    void post(Command command);  // waits until the thread has run it
    void tearDown();
    void run();
    void execute(Command command);
    void restart();
    bool wantsFrame() const;  // with mutex_ held
    void drawFrame(std::unique_lock<std::mutex>& lock);
    bool swap(int64_t refreshNanos);
    void requestFrameRate(float framesPerSecond);

    bool applySurface();
    void readyRenderer();
    bool sizeFits();
    void logEglFailure(const char* what, EGLint error);
    bool eglFailed(const char* what, EGLint error);
    void retryLater();
    void swapFailed(EGLint error);
    void loseContext();
    void loseSurface();
    void renewNowOrLater();
    void setCondition(Condition condition, Blocker blocker = Blocker::kNone);

    LuWave& wave_;
    std::mutex lifecycle_;  // one command at a time

    // Guarded by mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // to the thread
    std::condition_variable done_;  // to the callers
    Condition condition_ = Condition::kNoSurface;
    Blocker blocker_ = Blocker::kNone;
    bool running_ = false;
    bool inFrame_ = false;
    bool restartPending_ = false;
    PowerMode powerMode_ = PowerMode::kFull;
    bool frameRequested_ = false;  // in still mode: one frame to draw
    Command command_ = Command::kNone;
    uint64_t commandsPosted_ = 0;
    uint64_t commandsDone_ = 0;
    uint64_t retryAtNanos_ = 0;

    // A command's arguments: written by the caller before post(), read by the thread after.
    SurfaceRequest request_;
    std::atomic<int> waveType_;  // also read by any thread (waveType())
    bool drawn_ = false;         // kDrawNow's result

    // The render thread's own.
    EGLConfig config_ = nullptr;
    EglContext context_;
    EglSurface surface_;
    CurrentBinding binding_;  // after what it binds: released before they go
    SurfaceRequest window_;   // the window the surface is for, and the size last asked for
    bool needsInitialize_ = false;
    int failedSwaps_ = 0;
    int renewals_ = 0;  // renewals and retries since the frames last went well for a second
    int goodSwaps_ = 0;
    FaultLimiter faults_;
    std::unique_ptr<platform::DisplayClock> display_;
    FrameSchedule schedule_;
    int scheduleRate_ = 0;  // frames a second of the run under way; 0 = none
    float requestedRate_ = 0;

    std::thread thread_;
};

}  // namespace LUWAVE_BUILD
}  // namespace luwave

#include "jni/animation.h"

#include <sched.h>
#include <unistd.h>

#include "engine/fault_log.h"
#include "jni/egl_surface.h"
#include "jni/timer_slack.h"

namespace luwave::inline LUWAVE_BUILD {

namespace {

// A swap that fails with EGL_BAD_SURFACE or EGL_BAD_NATIVE_WINDOW this many
// times in a row (a second's worth) gets a new surface; shorter runs of failed
// swaps pass by themselves.
constexpr int kFailedSwapsBeforeNewSurface = 24;

// After a failed swap: logs it and, for a lost context or a surface that keeps
// failing, makes new ones. False when the thread cannot draw any more.
bool recoverFromFailedSwap(LuWave& wave, int& failedSwaps) {
    const EGLint error = eglGetError();
    ++failedSwaps;
    if (wave.faults.allow("eglSwapBuffers")) {
        logFault("eglSwapBuffers failed: %s (%d in a row)", eglErrorName(error), failedSwaps);
    }
    if (error == EGL_CONTEXT_LOST) {
        failedSwaps = 0;
        return renewContext(wave);
    }
    if ((error == EGL_BAD_SURFACE || error == EGL_BAD_NATIVE_WINDOW) && failedSwaps >= kFailedSwapsBeforeNewSurface) {
        failedSwaps = 0;
        return renewSurface(wave);
    }
    return true;
}

void* luWaveThread(void* argument) {
    requestFineTimerSlack();  // sleeps end on time: the frame period is paced by them
    LuWave& wave = *static_cast<LuWave*>(argument);
    pthread_setname_np(pthread_self(), "luwave-frames");  // visible to debuggers and thread listings
    const EGLDisplay display = eglDisplay();
    uint64_t t0 = monotonicNanos();
    // Without a surface the call below would merely release the thread's
    // context and succeed, leaving a thread that draws nowhere.
    if (wave.surface == EGL_NO_SURFACE || wave.context == EGL_NO_CONTEXT) {
        if (wave.surfacePending) {
            wave.park();  // a window whose surface could not be made: the next start or surfaceChanged retries
        } else {
            wave.running.store(0);  // no surface yet
        }
        return nullptr;
    }
    if (!eglMakeCurrent(display, wave.surface, wave.surface, wave.context)) {
        // Another thread holds the context, or no display.
        logFault("eglMakeCurrent on the animation thread failed: %s; start again to retry",
                 eglErrorName(eglGetError()));
        wave.running.store(0);
        return nullptr;
    }
    bool drawing = wave.canDraw();
    int failedSwaps = 0;
    while (drawing && wave.running.load() != 0) {
        wave.drawFrame(kFrameTimeStep);
        if (eglSwapBuffers(display, wave.surface)) {
            failedSwaps = 0;
        } else if (!recoverFromFailedSwap(wave, failedSwaps)) {
            wave.surfacePending = true;  // the next start or surfaceChanged tries again
            drawing = false;
            break;
        }
        usleep(frameSleepMicros(monotonicNanos() - t0));
        t0 = monotonicNanos();  // after the sleep: the next measurement covers only work
    }
    // Nothing right to draw (a refused size, programs that did not build, a
    // surface that could not be renewed): wait for stop without waking.
    if (!drawing) wave.park();
    sched_yield();
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    return nullptr;
}

}  // namespace

void startAnimation(LuWave& wave) {
    if (wave.running.load() != 0) return;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setschedpolicy(&attributes, SCHED_OTHER);
    sched_param parameter{};
    parameter.sched_priority = sched_get_priority_min(SCHED_OTHER);
    pthread_attr_setschedparam(&attributes, &parameter);

    // The two libraries set the flags in opposite orders. Both happen before
    // the thread exists, so no reader can tell; kept as each library does it.
    if constexpr (kVelaLibrary) {
        wave.running.store(1);
        wave.dirty.store(1);
    } else {
        wave.dirty.store(1);
        wave.running.store(1);
    }
    // A previous thread that ended on its own (it could not take the context)
    // was never joined.
    if (wave.threadJoinable) {
        pthread_detach(wave.thread);
        wave.threadJoinable = false;
    }
    if (pthread_create(&wave.thread, &attributes, luWaveThread, &wave) == 0) {
        wave.threadJoinable = true;
    } else {
        logFault("pthread_create for the animation thread failed");
        wave.running.store(0);  // no thread: let a later start try again
    }
    pthread_attr_destroy(&attributes);
}

void resumeAnimation(LuWave& wave) {
    if (wave.running.load() != 0 && wave.parked.load() == 0) return;
    stopAnimation(wave);  // a parked thread, if any
    retryPendingSurface(wave);
    startAnimation(wave);
}

void stopAnimation(LuWave& wave) {
    wave.requestStop();
    if (wave.threadJoinable) {
        pthread_join(wave.thread, nullptr);
        wave.threadJoinable = false;
    }
}

}  // namespace luwave::inline LUWAVE_BUILD

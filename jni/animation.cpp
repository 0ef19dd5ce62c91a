#include "jni/animation.h"

#include <sched.h>
#include <unistd.h>

#include "jni/egl_surface.h"
#include "jni/timer_slack.h"

namespace luwave::inline LUWAVE_BUILD {

namespace {

void* luWaveThread(void* argument) {
    requestFineTimerSlack();  // sleeps end on time: the frame period is paced by them
    LuWave& wave = *static_cast<LuWave*>(argument);
    pthread_setname_np(pthread_self(), "luwave-frames");  // visible to debuggers and thread listings
    const EGLDisplay display = eglDisplay();
    // Surface and context cannot change while the thread runs: the surface
    // natives stop the animation before they touch them.
    const EGLSurface surface = wave.surface;
    const EGLContext context = wave.context;
    uint64_t t0 = monotonicNanos();
    // Without a surface the call below would merely release the thread's
    // context and succeed, leaving a thread that draws nowhere.
    if (surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(display, surface, surface, context)) {
        // No surface yet, another thread holds the context, or no display.
        wave.running.store(0);
        return nullptr;
    }
    while (wave.running.load() != 0) {
        wave.drawFrame(kFrameTimeStep);
        eglSwapBuffers(display, surface);
        usleep(frameSleepMicros(monotonicNanos() - t0));
        t0 = monotonicNanos();  // after the sleep: the next measurement covers only work
    }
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
        wave.running.store(0);  // no thread: let a later start try again
    }
    pthread_attr_destroy(&attributes);
}

void stopAnimation(LuWave& wave) {
    wave.running.store(0);
    if (wave.threadJoinable) {
        pthread_join(wave.thread, nullptr);
        wave.threadJoinable = false;
    }
}

}  // namespace luwave::inline LUWAVE_BUILD

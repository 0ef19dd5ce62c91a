// Android's display: the render thread owns an ALooper, on which Choreographer
// reports every vsync; the frame's refresh goes to eglPresentationTimeANDROID
// and the surface asks for a rate that 24 divides. What newer devices add is
// looked up at run time, so the library still loads from API 21:
// AChoreographer (24, the 64-bit callback 29), ANativeWindow_setFrameRate (30)
// and the EGL_ANDROID_presentation_time extension.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <android/choreographer.h>
#include <android/looper.h>
#include <android/native_window.h>
#include <dlfcn.h>

#include <cstring>

#include "jni/display_clock.h"

namespace luwave::platform {
namespace {

using GetInstance = AChoreographer* (*)();
using PostFrameCallback64 = void (*)(AChoreographer*, AChoreographer_frameCallback64, void*);
using SetFrameRate = int32_t (*)(ANativeWindow*, float, int8_t);
constexpr int8_t kFixedSource = 1;  // ANATIVEWINDOW_FRAME_RATE_COMPATIBILITY_FIXED_SOURCE

class ChoreographerDisplay final : public DisplayClock {
public:
    ChoreographerDisplay() {
        ALooper_prepare(0);
        library_ = dlopen("libandroid.so", RTLD_NOW | RTLD_LOCAL);
        if (library_ == nullptr) return;
        auto getInstance = reinterpret_cast<GetInstance>(dlsym(library_, "AChoreographer_getInstance"));
        post_ = reinterpret_cast<PostFrameCallback64>(dlsym(library_, "AChoreographer_postFrameCallback64"));
        setFrameRate_ = reinterpret_cast<SetFrameRate>(dlsym(library_, "ANativeWindow_setFrameRate"));
        choreographer_ = getInstance != nullptr && post_ != nullptr ? getInstance() : nullptr;
        if (choreographer_ != nullptr) post_(choreographer_, onVsync, this);
    }
    ~ChoreographerDisplay() override {
        // A callback still posted must find nothing: drain the looper first.
        choreographer_ = nullptr;
        while (ALooper_pollOnce(0, nullptr, nullptr, nullptr) == ALOOPER_POLL_CALLBACK) {}
        if (library_ != nullptr) dlclose(library_);
    }

    RefreshGrid grid() override {
        while (ALooper_pollOnce(0, nullptr, nullptr, nullptr) == ALOOPER_POLL_CALLBACK) {}  // the vsyncs so far
        return {lastVsync_, period_};
    }

    void presentAt(EGLDisplay display, EGLSurface surface, int64_t nanos) override {
        if (!presentationLookedUp_) {
            presentationLookedUp_ = true;
            const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
            if (extensions != nullptr && std::strstr(extensions, "EGL_ANDROID_presentation_time") != nullptr) {
                presentationTime_ = reinterpret_cast<PFNEGLPRESENTATIONTIMEANDROIDPROC>(
                    eglGetProcAddress("eglPresentationTimeANDROID"));
            }
        }
        if (presentationTime_ != nullptr) presentationTime_(display, surface, nanos);
    }

    void requestFrameRate(EGLNativeWindowType window, float framesPerSecond) override {
        if (setFrameRate_ != nullptr) setFrameRate_(window, framesPerSecond, kFixedSource);
    }

private:
    static void onVsync(int64_t frameTimeNanos, void* data) {
        auto* self = static_cast<ChoreographerDisplay*>(data);
        if (self->choreographer_ == nullptr) return;
        const int64_t period = frameTimeNanos - self->lastVsync_;
        if (self->lastVsync_ != 0 && period > 1000000 && period < self->period_ * 3 / 2) {
            self->period_ += (period - self->period_) / 8;  // smoothed; a missed vsync's double period is skipped
        }
        self->lastVsync_ = frameTimeNanos;
        self->post_(self->choreographer_, onVsync, self);
    }

    void* library_ = nullptr;
    AChoreographer* choreographer_ = nullptr;
    PostFrameCallback64 post_ = nullptr;
    SetFrameRate setFrameRate_ = nullptr;
    PFNEGLPRESENTATIONTIMEANDROIDPROC presentationTime_ = nullptr;
    bool presentationLookedUp_ = false;
    int64_t lastVsync_ = 0;
    int64_t period_ = 16666667;  // until vsyncs say otherwise
};

}  // namespace

std::unique_ptr<DisplayClock> DisplayClock::create() { return std::make_unique<ChoreographerDisplay>(); }

}  // namespace luwave::platform

// EGL for the library: one display; the configuration lists chosen by window
// format; a context and a window surface that destroy themselves; and the
// binding through which a render thread makes them current, the one place
// where the library calls eglMakeCurrent.
#pragma once

#include <EGL/egl.h>

#include <utility>

extern "C" {
// Attribute lists chosen by window format; exported, with the queries of
// egl_diagnostics.h, for an app's own diagnostics.
extern const EGLint surfaceConfigAttribList_RGBA_8888[21];
extern const EGLint surfaceConfigAttribList_RGBX_8888[19];
extern const EGLint surfaceConfigAttribList_RGB_565[19];
extern const EGLint surfaceContextAttribList[3];
}

namespace luwave {
inline namespace LUWAVE_BUILD {

void initializeEgl();
// Safe to repeat. Leaves the calling thread's current context alone: no
// context of the library is current on a Java thread.
void terminateEgl();
EGLDisplay eglDisplay();

// Window format 1 (RGBA_8888) and 2 (RGBX_8888) have their own lists; anything else gets RGB_565.
const EGLint* configAttribsForFormat(int windowFormat);

// "EGL_BAD_ALLOC" and so on, for log lines.
const char* eglErrorName(EGLint error);

// An EGL context or window surface, destroyed with its owner.
template <typename Handle, EGLBoolean (*destroy)(EGLDisplay, Handle)>
class EglObject {
public:
    EglObject() = default;
    EglObject(EGLDisplay display, Handle handle) : display_(display), handle_(handle) {}
    ~EglObject() { reset(); }
    EglObject(EglObject&& other) noexcept : display_(other.display_), handle_(std::exchange(other.handle_, nullptr)) {}
    EglObject& operator=(EglObject&& other) noexcept {
        reset();
        display_ = other.display_;
        handle_ = std::exchange(other.handle_, nullptr);
        return *this;
    }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void reset() {
        if (handle_ != nullptr) destroy(display_, std::exchange(handle_, nullptr));
    }

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    Handle handle_ = nullptr;
};

using EglContext = EglObject<EGLContext, eglDestroyContext>;
using EglSurface = EglObject<EGLSurface, eglDestroySurface>;

EglContext createContext(EGLConfig config);  // OpenGL ES 2; empty on failure
EglSurface createWindowSurface(EGLConfig config, EGLNativeWindowType window);

// A context and surface current on the thread that owns the binding, released
// when it goes (or by release()). Keep it beside the objects it binds,
// declared after them, so that it is released before they are destroyed.
class CurrentBinding {
public:
    CurrentBinding() = default;
    ~CurrentBinding() { release(); }
    CurrentBinding(const CurrentBinding&) = delete;
    CurrentBinding& operator=(const CurrentBinding&) = delete;

    // EGL_SUCCESS, or eglGetError's error (nothing is then current).
    EGLint bind(const EglSurface& surface, const EglContext& context);
    void release();
    bool bound() const { return bound_; }

private:
    bool bound_ = false;
};

}  // namespace LUWAVE_BUILD
}  // namespace luwave

/*
 * Holds the library's single EGL display in an atomic that every thread reads, picks a
 * configuration attribute list by window format, and creates contexts and window surfaces and
 * makes them current. initializeEgl must run first: createContext, createWindowSurface and
 * CurrentBinding::bind all read the stored display. terminateEgl clears it again. Created handles
 * go into EglObject owners, and CurrentBinding records whether its own eglMakeCurrent succeeded so
 * that release undoes only a binding it made.
 */
#include "jni/egl.h"

#include <atomic>

#include "engine/fault_log.h"

extern "C" {

// Attribute and value pairs, one pair a line.
// clang-format off
const EGLint surfaceConfigAttribList_RGBA_8888[21] = {
    EGL_SURFACE_TYPE, EGL_WINDOW_BIT,
    EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
    EGL_BUFFER_SIZE, 32,
    EGL_RED_SIZE, 8,
    EGL_GREEN_SIZE, 8,
    EGL_BLUE_SIZE, 8,
    EGL_ALPHA_SIZE, 8,
    EGL_BIND_TO_TEXTURE_RGBA, 1,
    EGL_SAMPLE_BUFFERS, 1,
    EGL_SAMPLES, 2,
    EGL_NONE};

// Same as the RGBA list without alpha and without the bind-to-texture pair, hence two entries
// shorter.
const EGLint surfaceConfigAttribList_RGBX_8888[19] = {
    EGL_SURFACE_TYPE, EGL_WINDOW_BIT,
    EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
    EGL_BUFFER_SIZE, 32,
    EGL_RED_SIZE, 8,
    EGL_GREEN_SIZE, 8,
    EGL_BLUE_SIZE, 8,
    EGL_ALPHA_SIZE, 0,
    EGL_SAMPLE_BUFFERS, 1,
    EGL_SAMPLES, 2,
    EGL_NONE};

// The 16-bit list returned for any unrecognised window format.
const EGLint surfaceConfigAttribList_RGB_565[19] = {
    EGL_SURFACE_TYPE, EGL_WINDOW_BIT,
    EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
    EGL_BUFFER_SIZE, 16,
    EGL_RED_SIZE, 5,
    EGL_GREEN_SIZE, 6,
    EGL_BLUE_SIZE, 5,
    EGL_ALPHA_SIZE, 0,
    EGL_SAMPLE_BUFFERS, 1,
    EGL_SAMPLES, 2,
    EGL_NONE};

// Asks for an OpenGL ES 2 context, matching the ES2 renderable bit of every list above.
const EGLint surfaceContextAttribList[3] = {
    EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
// clang-format on
}  // extern "C"

namespace luwave {
inline namespace LUWAVE_BUILD {

namespace {

// Shared by every controller of the library; EGL_NO_DISPLAY until initializeEgl.
std::atomic<EGLDisplay> gDisplay{EGL_NO_DISPLAY};

}  // namespace

const char* eglErrorName(EGLint error) {
    switch (error) {
        case EGL_SUCCESS: return "EGL_SUCCESS";
        case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
        case EGL_BAD_ACCESS: return "EGL_BAD_ACCESS";
        case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
        case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
        case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
        case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
        case EGL_BAD_CURRENT_SURFACE: return "EGL_BAD_CURRENT_SURFACE";
        case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
        case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
        case EGL_BAD_NATIVE_PIXMAP: return "EGL_BAD_NATIVE_PIXMAP";
        case EGL_BAD_NATIVE_WINDOW: return "EGL_BAD_NATIVE_WINDOW";
        case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
        case EGL_BAD_SURFACE: return "EGL_BAD_SURFACE";
        case EGL_CONTEXT_LOST: return "EGL_CONTEXT_LOST";
        default: return "an unknown EGL error";
    }
}

EGLDisplay eglDisplay() { return gDisplay.load(); }

void initializeEgl() {
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    // Stored before the checks, so a failed lookup leaves EGL_NO_DISPLAY and terminateEgl below
    // finds the display it must terminate.
    gDisplay.store(display);
    if (display == EGL_NO_DISPLAY) {
        logFault("eglGetDisplay found no display");
        return;
    }
    if (!eglInitialize(display, nullptr, nullptr)) {
        logFault("eglInitialize failed: %s", eglErrorName(eglGetError()));
        // Clears the stored display, so later calls see EGL_NO_DISPLAY rather than an
        // uninitialised display.
        terminateEgl();
    }
}

void terminateEgl() {
    // Of repeated or concurrent calls, only the one whose exchange took a real display terminates
    // it.
    const EGLDisplay display = gDisplay.exchange(EGL_NO_DISPLAY);
    if (display != EGL_NO_DISPLAY) eglTerminate(display);
}

const EGLint* configAttribsForFormat(int windowFormat) {
    switch (windowFormat) {
        case 1: return surfaceConfigAttribList_RGBA_8888;
        case 2: return surfaceConfigAttribList_RGBX_8888;
        default: return surfaceConfigAttribList_RGB_565;
    }
}

EglContext createContext(EGLConfig config) {
    const EGLDisplay display = gDisplay.load();
    // Shares with no other context; on failure the handle is EGL_NO_CONTEXT and the returned
    // object tests false.
    return {display, eglCreateContext(display, config, EGL_NO_CONTEXT, surfaceContextAttribList)};
}

EglSurface createWindowSurface(EGLConfig config, EGLNativeWindowType window) {
    const EGLDisplay display = gDisplay.load();
    return {display, eglCreateWindowSurface(display, config, window, nullptr)};
}

EGLint CurrentBinding::bind(const EglSurface& surface, const EglContext& context) {
    const EGLDisplay display = gDisplay.load();
    if (eglMakeCurrent(display, surface.get(), surface.get(), context.get())) {
        bound_ = true;
        return EGL_SUCCESS;
    }
    const EGLint error = eglGetError();
    release();  // whatever was current before is not to be drawn with
    // A failed eglMakeCurrent with no recorded error returns EGL_BAD_ACCESS instead, so a failure
    // never reads as EGL_SUCCESS.
    return error == EGL_SUCCESS ? EGL_BAD_ACCESS : error;
}

void CurrentBinding::release() {
    // Undoes only a binding this object made, leaving a context made current by other code alone.
    if (!bound_) return;
    eglMakeCurrent(gDisplay.load(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    bound_ = false;
}

}  // namespace LUWAVE_BUILD
}  // namespace luwave

#include "jni/egl_surface.h"

#include <atomic>
#include <cstdint>

#include <GLES2/gl2.h>

#include "engine/fault_log.h"
#include "jni/animation.h"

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

const EGLint surfaceContextAttribList[3] = {
    EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
// clang-format on
}  // extern "C"

namespace luwave::inline LUWAVE_BUILD {

namespace {

// Shared by every controller of the library; EGL_NO_DISPLAY until initializeEgl.
std::atomic<EGLDisplay> gDisplay{EGL_NO_DISPLAY};

// Twice an 8K screen (7680x4320), about 33.5 million pixels. Larger sizes
// that the GPU would accept still take gigabytes and seconds per frame for
// the two render targets, so they are refused like sizes over its limits.
constexpr int64_t kMaxSurfacePixels = int64_t{1} << 25;

// Logs an EGL call that failed, with eglGetError's name for it, and returns
// the error.
EGLint logEglFailure(LuWave& wave, const char* what) {
    const EGLint error = eglGetError();
    if (wave.faults.allow(what)) logFault("%s failed: %s", what, eglErrorName(error));
    return error;
}

// Initialises a renderer whose context is new, and builds again the programs
// of one whose build failed, deleting what it did build first. Needs the
// context current. A renderer that still is not ready is logged; it is not
// drawn and is tried again at the next surfaceChanged or start.
void readyRenderer(LuWave& wave) {
    if (wave.needsInitialize) {
        wave.initialize();
        wave.needsInitialize = false;
    } else if (!wave.renderer->glReady()) {
        std::lock_guard<std::mutex> lock(wave.frameMutex);
        wave.renderer->terminate();
        wave.renderer->initialize();
        if (wave.lastWidth > 0 && wave.lastHeight > 0) wave.renderer->resize(wave.lastWidth, wave.lastHeight);
        wave.dirty.store(1);
    }
    if (!wave.renderer->glReady()) {
        logFault(
            "the renderer's GL programs did not build; nothing is drawn until they do "
            "(tried again at the next surfaceChanged or start)");
    }
}

// Whether the GPU can hold render targets of this size; needs a current
// context. Sizes over its limits or the pixel budget are logged.
bool sizeFits(int width, int height) {
    GLint maxTexture = 0;
    GLint maxViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    const bool fits = width <= maxTexture && height <= maxTexture && width <= maxViewport[0] &&
                      height <= maxViewport[1] && int64_t{width} * height <= kMaxSurfacePixels;
    if (!fits) {
        logFault(
            "surface size %dx%d refused: over this GPU's limits (textures up to %d, viewport up to %dx%d) or "
            "over %lld pixels; nothing is drawn until a size that fits",
            width, height, maxTexture, maxViewport[0], maxViewport[1], static_cast<long long>(kMaxSurfacePixels));
    }
    return fits;
}

// Creates the context and window surface when missing, makes them current,
// readies the renderer and resizes it to the requested size. Leaves
// surfacePending set if any of that could not be done.
void applySurface(LuWave& wave) {
    const EGLDisplay display = gDisplay.load();
    const int width = wave.requestedWidth;
    const int height = wave.requestedHeight;
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttribsForFormat(wave.windowFormat), &config, 1, &count) || count < 1) {
        logEglFailure(wave, "eglChooseConfig");
        return;  // nothing could be created from an undefined configuration
    }
    if (wave.context == EGL_NO_CONTEXT) {
        wave.context = eglCreateContext(display, config, EGL_NO_CONTEXT, surfaceContextAttribList);
        if (wave.context != EGL_NO_CONTEXT) {
            wave.config = config;  // the one a renewed context or surface must match
            wave.needsInitialize = true;
        } else {
            logEglFailure(wave, "eglCreateContext");
        }
    }
    if (wave.surface == EGL_NO_SURFACE) {
        wave.surface = eglCreateWindowSurface(display, config, wave.window, nullptr);
        if (wave.surface == EGL_NO_SURFACE) logEglFailure(wave, "eglCreateWindowSurface");
    }
    if (wave.context == EGL_NO_CONTEXT || wave.surface == EGL_NO_SURFACE) return;
    if (!makeCurrent(wave)) {
        logEglFailure(wave, "eglMakeCurrent in surfaceChanged");
        releaseCurrent();
        return;
    }
    readyRenderer(wave);
    wave.sizeRefused = !sizeFits(width, height);
    if (!wave.sizeRefused) {
        const bool sameOrFirst =
            (wave.lastWidth == width && wave.lastHeight == height) || (wave.lastWidth == 0 && wave.lastHeight == 0);
        wave.resize(width, height);
        wave.dirty.store(1);
        if (!sameOrFirst) {
            wave.clear();
            eglSwapBuffers(display, wave.surface);
        }
    }
    wave.surfacePending = !wave.renderer->glReady();
    releaseCurrent();
}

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

bool makeCurrent(const LuWave& wave) {
    return eglMakeCurrent(gDisplay.load(), wave.surface, wave.surface, wave.context) == EGL_TRUE;
}

void releaseCurrent() { eglMakeCurrent(gDisplay.load(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }

bool initializeAtLastSize(LuWave& wave) {
    wave.needsInitialize = true;
    readyRenderer(wave);
    if (wave.lastWidth > 0 && wave.lastHeight > 0) wave.resize(wave.lastWidth, wave.lastHeight);
    wave.dirty.store(1);
    return wave.renderer->glReady();
}

void initializeEgl() {
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    gDisplay.store(display);
    if (display == EGL_NO_DISPLAY) {
        logFault("eglGetDisplay found no display");
        return;
    }
    if (!eglInitialize(display, nullptr, nullptr)) {
        logFault("eglInitialize failed: %s", eglErrorName(eglGetError()));
        terminateEgl();
    }
}

void terminateEgl() {
    EGLDisplay display = gDisplay.load();
    if (display == EGL_NO_DISPLAY) return;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (gDisplay.exchange(EGL_NO_DISPLAY) != EGL_NO_DISPLAY) eglTerminate(display);
}

const EGLint* configAttribsForFormat(int windowFormat) {
    switch (windowFormat) {
        case 1: return surfaceConfigAttribList_RGBA_8888;
        case 2: return surfaceConfigAttribList_RGBX_8888;
        default: return surfaceConfigAttribList_RGB_565;
    }
}

void surfaceChanged(LuWave& wave, int windowFormat, EGLNativeWindowType window, int width, int height,
                    std::shared_ptr<void> windowHold) {
    if (width <= 0 || height <= 0) return;
    whileStopped(wave, [&] {
        // An existing surface stays in use even if another window arrives.
        if (wave.surface == EGL_NO_SURFACE) {
            wave.window = window;
            wave.windowHold = std::move(windowHold);
        }
        wave.windowFormat = windowFormat;
        wave.requestedWidth = width;
        wave.requestedHeight = height;
        wave.surfacePending = true;
        applySurface(wave);
    });
}

void retryPendingSurface(LuWave& wave) {
    if (wave.surfacePending && wave.requestedWidth > 0 && gDisplay.load() != EGL_NO_DISPLAY) applySurface(wave);
}

void surfaceDestroyed(LuWave& wave) {
    stopAnimation(wave);  // the thread must not draw into a surface that goes away
    const EGLDisplay display = gDisplay.load();
    if (makeCurrent(wave)) wave.terminate();
    releaseCurrent();
    if (wave.surface != EGL_NO_SURFACE) {
        eglDestroySurface(display, wave.surface);
        wave.surface = EGL_NO_SURFACE;
    }
    if (wave.context != EGL_NO_CONTEXT) {
        eglDestroyContext(display, wave.context);
        wave.context = EGL_NO_CONTEXT;
    }
    wave.needsInitialize = false;
    wave.window = EGLNativeWindowType{};
    wave.windowHold.reset();
    wave.config = nullptr;
    wave.requestedWidth = 0;
    wave.requestedHeight = 0;
    wave.surfacePending = false;
    wave.sizeRefused = false;
}

bool renewContext(LuWave& wave) {
    const EGLDisplay display = gDisplay.load();
    releaseCurrent();
    {
        std::lock_guard<std::mutex> lock(wave.frameMutex);
        wave.renderer->forgetGlObjects();  // they died with the context
    }
    eglDestroyContext(display, wave.context);
    wave.context = eglCreateContext(display, wave.config, EGL_NO_CONTEXT, surfaceContextAttribList);
    if (wave.context == EGL_NO_CONTEXT) {
        logEglFailure(wave, "eglCreateContext after a lost context");
        return false;
    }
    wave.needsInitialize = true;
    if (!makeCurrent(wave)) {
        logEglFailure(wave, "eglMakeCurrent of a new context");
        if (!renewSurface(wave)) return false;
    }
    if (!initializeAtLastSize(wave)) return false;
    logFault("a new GL context replaces the lost one");
    return true;
}

bool renewSurface(LuWave& wave) {
    const EGLDisplay display = gDisplay.load();
    releaseCurrent();
    if (wave.surface != EGL_NO_SURFACE) eglDestroySurface(display, wave.surface);
    wave.surface = eglCreateWindowSurface(display, wave.config, wave.window, nullptr);
    if (wave.surface == EGL_NO_SURFACE) {
        logEglFailure(wave, "eglCreateWindowSurface for a new surface");
        return false;
    }
    if (!makeCurrent(wave)) {
        logEglFailure(wave, "eglMakeCurrent of a new surface");
        return false;
    }
    logFault("a new window surface replaces the failed one");
    return true;
}

}  // namespace luwave::inline LUWAVE_BUILD

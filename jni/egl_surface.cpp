#include "jni/egl_surface.h"

#include <atomic>

#include "jni/animation.h"

extern "C" {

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

void printConfig(void* display, void* config) {
    const EGLint attributes[] = {
        0x3020, 0x3021, 0x3022, 0x3023, 0x3024, 0x3025, 0x3026, 0x3027,
        0x3028, 0x3029, 0x302A, 0x302B, 0x302C, 0x302D, 0x302E, 0x302F,
        EGL_SAMPLES, EGL_SAMPLE_BUFFERS, EGL_SURFACE_TYPE, EGL_RENDERABLE_TYPE,
        EGL_TRANSPARENT_TYPE, EGL_TRANSPARENT_BLUE_VALUE, EGL_TRANSPARENT_GREEN_VALUE,
        EGL_TRANSPARENT_RED_VALUE, EGL_BIND_TO_TEXTURE_RGB, EGL_BIND_TO_TEXTURE_RGBA,
        EGL_MIN_SWAP_INTERVAL, EGL_MAX_SWAP_INTERVAL};
    for (const EGLint attribute : attributes) {
        EGLint value = 0;
        eglGetConfigAttrib(static_cast<EGLDisplay>(display), static_cast<EGLConfig>(config), attribute, &value);
    }
}

void printConfigById(void* display, int id) {
    const EGLint attributes[] = {EGL_CONFIG_ID, id, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (eglChooseConfig(static_cast<EGLDisplay>(display), attributes, &config, 1, &count) && count > 0) {
        printConfig(display, config);
    }
}

void printAllConfigs(void* display) {
    EGLConfig configs[100];
    EGLint count = 0;
    if (!eglGetConfigs(static_cast<EGLDisplay>(display), configs, 100, &count)) return;
    for (EGLint i = 0; i < count; ++i) printConfig(display, configs[i]);
}

}  // extern "C"

namespace luwave::inline LUWAVE_BUILD {

namespace {

// Shared by every controller of the library; EGL_NO_DISPLAY until initializeEgl.
std::atomic<EGLDisplay> gDisplay{EGL_NO_DISPLAY};

bool makeCurrent(const LuWave& wave) {
    return eglMakeCurrent(gDisplay.load(), wave.surface, wave.surface, wave.context) == EGL_TRUE;
}

void releaseCurrent() { eglMakeCurrent(gDisplay.load(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }

}  // namespace

EGLDisplay eglDisplay() { return gDisplay.load(); }

void initializeEgl() {
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    gDisplay.store(display);
    if (display == EGL_NO_DISPLAY) return;
    if (!eglInitialize(display, nullptr, nullptr)) terminateEgl();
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

namespace {

void attachAndResize(LuWave& wave, int windowFormat, EGLNativeWindowType window, int width, int height) {
    const EGLDisplay display = gDisplay.load();
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttribsForFormat(windowFormat), &config, 1, &count) || count < 1) {
        return;  // nothing could be created from an undefined configuration
    }
    if (wave.context == EGL_NO_CONTEXT) {
        wave.context = eglCreateContext(display, config, EGL_NO_CONTEXT, surfaceContextAttribList);
        if (wave.context != EGL_NO_CONTEXT) wave.needsInitialize = true;
    }
    if (wave.surface == EGL_NO_SURFACE) {
        // An existing surface stays in use even if another window arrives.
        wave.surface = eglCreateWindowSurface(display, config, window, nullptr);
    }
    if (makeCurrent(wave)) {
        if (wave.needsInitialize) {
            wave.initialize();
            wave.needsInitialize = false;
        }
        const bool sameOrFirst = (wave.lastWidth == width && wave.lastHeight == height) ||
                                 (wave.lastWidth == 0 && wave.lastHeight == 0);
        wave.resize(width, height);
        wave.dirty.store(1);
        if (!sameOrFirst) {
            wave.clear();
            eglSwapBuffers(display, wave.surface);
        }
    }
    releaseCurrent();
}

}  // namespace

void surfaceChanged(LuWave& wave, int windowFormat, EGLNativeWindowType window, int width, int height) {
    if (width <= 0 || height <= 0) return;
    whileStopped(wave, [&] { attachAndResize(wave, windowFormat, window, width, height); });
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
}

void switchWaveType(LuWave& wave, int waveType) {
    whileStopped(wave, [&] {
        const bool live = wave.context != EGL_NO_CONTEXT;
        const bool current = makeCurrent(wave);
        wave.setWaveType(waveType);
        if (live && current) {
            wave.initialize();
            wave.needsInitialize = false;
            if (wave.lastWidth > 0 && wave.lastHeight > 0) wave.resize(wave.lastWidth, wave.lastHeight);
            wave.dirty.store(1);
        } else if (live) {
            wave.needsInitialize = true;
        }
        releaseCurrent();
    });
}

}  // namespace luwave::inline LUWAVE_BUILD

// Configuration queries exported beside the attribute lists. They exist because
// apps may call them by name; they read the attributes and print nothing (no
// log is flooded with every attribute of every configuration).
#include "jni/egl_diagnostics.h"

#include <EGL/egl.h>

extern "C" {

void printConfig(void* display, void* config) {
    // Rows of related attributes, aligned by hand.
    // clang-format off
    const EGLint attributes[] = {
        0x3020, 0x3021, 0x3022, 0x3023, 0x3024, 0x3025, 0x3026, 0x3027,
        0x3028, 0x3029, 0x302A, 0x302B, 0x302C, 0x302D, 0x302E, 0x302F,
        EGL_SAMPLES, EGL_SAMPLE_BUFFERS, EGL_SURFACE_TYPE, EGL_RENDERABLE_TYPE,
        EGL_TRANSPARENT_TYPE, EGL_TRANSPARENT_BLUE_VALUE, EGL_TRANSPARENT_GREEN_VALUE,
        EGL_TRANSPARENT_RED_VALUE, EGL_BIND_TO_TEXTURE_RGB, EGL_BIND_TO_TEXTURE_RGBA,
        EGL_MIN_SWAP_INTERVAL, EGL_MAX_SWAP_INTERVAL};
    // clang-format on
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

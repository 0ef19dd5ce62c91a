// EGL side of the bridge: one display for the library; per controller a GLES 2
// context and a window surface. Callers (the bridge) serialise these functions
// per controller with its lifecycleMutex; the recovery functions run on the
// animation thread, which the others stop before they touch the surface.
#pragma once

#include <EGL/egl.h>

#include <memory>

#include "engine/wave_controller.h"

extern "C" {
// Attribute lists chosen by window format; exported, with the queries of
// egl_diagnostics.h, for an app's own diagnostics.
extern const EGLint surfaceConfigAttribList_RGBA_8888[21];
extern const EGLint surfaceConfigAttribList_RGBX_8888[19];
extern const EGLint surfaceConfigAttribList_RGB_565[19];
extern const EGLint surfaceContextAttribList[3];
}

namespace luwave::inline LUWAVE_BUILD {

void initializeEgl();
void terminateEgl();  // safe to repeat
EGLDisplay eglDisplay();

// The controller's surface and context made current on the calling thread, or
// nothing current.
bool makeCurrent(const LuWave& wave);
void releaseCurrent();

// A renderer new to its context (a new renderer, or a new context after a
// lost one): initialised, resized to the last size and repainted. Needs the
// context current. Returns whether it is ready to draw.
bool initializeAtLastSize(LuWave& wave);

// Window format 1 (RGBA_8888) and 2 (RGBX_8888) have their own lists; anything else gets RGB_565.
const EGLint* configAttribsForFormat(int windowFormat);

// Creates the context and window surface when missing, makes them current,
// initialises (new context) and resizes the renderer, sets dirty; a changed
// size also clears the screen and swaps once. Releases the context again.
// A zero or negative size records and creates nothing. A size over the GPU's
// limits is refused before anything is allocated: nothing is drawn until a
// size that fits. A running animation is stopped for the change and restarted
// afterwards. The controller keeps windowHold (the platform's reference to
// the window) while its surface is made for that window, so that what failed
// can be retried later without a call from Java.
void surfaceChanged(LuWave& wave, int windowFormat, EGLNativeWindowType window, int width, int height,
                    std::shared_ptr<void> windowHold = nullptr);

// Tries again what the last surfaceChanged could not finish (creating the
// context or surface, making them current, building the programs).
void retryPendingSurface(LuWave& wave);

// Stops the animation if it still runs, terminates the renderer with its
// context current, destroys surface and context. Safe to repeat.
void surfaceDestroyed(LuWave& wave);

// Recovery on the animation thread after a failed swap; each returns whether
// the thread can draw again, with the context current.
// After EGL_CONTEXT_LOST: the lost context's GL names are forgotten, a new
// context is made (on a new surface if need be), the renderer initialised,
// resized and marked dirty.
bool renewContext(LuWave& wave);
// After a surface that keeps failing: a new one for the same window.
bool renewSurface(LuWave& wave);

// "EGL_BAD_ALLOC" and so on, for log lines.
const char* eglErrorName(EGLint error);

}  // namespace luwave::inline LUWAVE_BUILD

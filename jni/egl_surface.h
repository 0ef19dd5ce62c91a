// EGL side of the bridge: one display for the library; per controller a GLES 2
// context and a window surface. The functions take the controller's
// lifecycleMutex-free state; callers (the bridge) serialise them per controller.
#pragma once

#include <EGL/egl.h>

#include "engine/wave_controller.h"

extern "C" {
// Attribute lists chosen by window format; exported for diagnostics.
extern const EGLint surfaceConfigAttribList_RGBA_8888[21];
extern const EGLint surfaceConfigAttribList_RGBX_8888[19];
extern const EGLint surfaceConfigAttribList_RGB_565[19];
extern const EGLint surfaceContextAttribList[3];

// Diagnostic queries: they read configuration attributes and report nothing.
void printConfig(void* display, void* config);
void printConfigById(void* display, int id);
void printAllConfigs(void* display);
}

namespace luwave::inline LUWAVE_BUILD {

void initializeEgl();
void terminateEgl();  // safe to repeat
EGLDisplay eglDisplay();

// Window format 1 (RGBA_8888) and 2 (RGBX_8888) have their own lists; anything else gets RGB_565.
const EGLint* configAttribsForFormat(int windowFormat);

// Creates the context and window surface when missing, makes them current,
// initialises (new context) and resizes the renderer, sets dirty; a changed
// size also clears the screen and swaps once. Releases the context again.
// A zero or negative size records and creates nothing. A running animation is
// stopped for the change and restarted afterwards.
void surfaceChanged(LuWave& wave, int windowFormat, EGLNativeWindowType window, int width, int height);

// Stops the animation if it still runs, terminates the renderer with its
// context current, destroys surface and context. Safe to repeat.
void surfaceDestroyed(LuWave& wave);

// Switches the wave type; on a live context the new renderer is initialised,
// resized to the last size and marked dirty, so it shows without a new surface.
// A running animation is stopped for the switch and restarted afterwards.
void switchWaveType(LuWave& wave, int waveType);

}  // namespace luwave::inline LUWAVE_BUILD

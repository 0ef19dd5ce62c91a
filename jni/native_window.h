// The platform's native window behind a Java Surface: on Android the NDK's
// ANativeWindow, on the host an X11 window carried by a stand-in Surface
// class. One implementation file per platform, chosen by CMake.
#pragma once

#include <EGL/egl.h>
#include <jni.h>

namespace luwave::platform {

struct NativeWindow;

// Null when the Surface yields no window. Each non-null result must be released.
NativeWindow* windowFromSurface(JNIEnv* env, jobject surface);
// Android's WINDOW_FORMAT_* value: 1 RGBA_8888, 2 RGBX_8888, 4 RGB_565.
int windowFormat(NativeWindow* window);
EGLNativeWindowType eglWindow(NativeWindow* window);
void releaseWindow(NativeWindow* window);

}  // namespace luwave::platform

/*
 * Implements the window functions on Android by casting the opaque NativeWindow pointer to and
 * from the NDK's ANativeWindow, so no wrapper object is ever allocated.
 */
#include <android/native_window.h>
#include <android/native_window_jni.h>

#include "jni/native_window.h"

namespace luwave::platform {

struct NativeWindow {};  // never instantiated; stands for ANativeWindow

// ANativeWindow_fromSurface acquires a reference, and releaseWindow gives that reference back.
NativeWindow* windowFromSurface(JNIEnv* env, jobject surface) {
    return reinterpret_cast<NativeWindow*>(ANativeWindow_fromSurface(env, surface));
}

int windowFormat(NativeWindow* window) { return ANativeWindow_getFormat(reinterpret_cast<ANativeWindow*>(window)); }

EGLNativeWindowType eglWindow(NativeWindow* window) { return reinterpret_cast<ANativeWindow*>(window); }

void releaseWindow(NativeWindow* window) { ANativeWindow_release(reinterpret_cast<ANativeWindow*>(window)); }

}  // namespace luwave::platform

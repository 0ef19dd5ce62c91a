// Host stand-in for Android's native-window functions. The host class
// android.view.Surface carries an X11 window id (long mNativeWindow, 0 = no
// window) and an Android window format (int mFormat); Mesa's EGL accepts the
// window id as its native window. The window's owner maps and syncs it.
#include <cstdint>

#include "jni/native_window.h"

namespace luwave::platform {

struct NativeWindow {
    EGLNativeWindowType window;
    int format;
};

NativeWindow* windowFromSurface(JNIEnv* env, jobject surface) {
    if (surface == nullptr) return nullptr;
    jclass surfaceClass = env->GetObjectClass(surface);
    jfieldID windowField = env->GetFieldID(surfaceClass, "mNativeWindow", "J");
    jfieldID formatField = windowField != nullptr ? env->GetFieldID(surfaceClass, "mFormat", "I") : nullptr;
    env->DeleteLocalRef(surfaceClass);
    if (formatField == nullptr) {
        env->ExceptionClear();  // not a host Surface: no window
        return nullptr;
    }
    const jlong window = env->GetLongField(surface, windowField);
    if (window == 0) return nullptr;
    return new NativeWindow{static_cast<EGLNativeWindowType>(window), env->GetIntField(surface, formatField)};
}

int windowFormat(NativeWindow* window) { return window->format; }

EGLNativeWindowType eglWindow(NativeWindow* window) { return window->window; }

void releaseWindow(NativeWindow* window) { delete window; }

}  // namespace luwave::platform

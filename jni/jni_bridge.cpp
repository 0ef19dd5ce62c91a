// The JNI bridge: registers the fifteen natives of the Java wrapper and maps
// its int field mPointer to a controller. Natives only find their controller
// and forward; every one of them does nothing when there is none.
#include <jni.h>

#include <cmath>
#include <memory>
#include <mutex>

#include "engine/wave_controller.h"
#include "jni/animation.h"
#include "jni/egl_surface.h"
#include "jni/handle_registry.h"
#include "jni/native_window.h"

namespace luwave::inline LUWAVE_BUILD {
namespace {

constexpr const char* kClassPathName = "com/brackenfield/android/luwave/LuWaveJniWrapper";

struct Bridge {
    jfieldID pointerField = nullptr;  // LuWaveJniWrapper.mPointer, int
    HandleRegistry<LuWave> controllers;
    // Held from reading mPointer to writing it in nativeCreate/nativeDestroy,
    // so that two threads creating or destroying through one wrapper cannot
    // lose a controller between them.
    std::mutex pointerFieldMutex;
};

Bridge& bridge() {
    static Bridge instance;
    return instance;
}

std::shared_ptr<LuWave> getLuWave(JNIEnv* env, jobject object) {
    return bridge().controllers.find(env->GetIntField(object, bridge().pointerField));
}

// Stops, releases and forgets a controller that is leaving its wrapper. A
// native of another thread that still holds it finds it marked destroyed.
void shutDown(const std::shared_ptr<LuWave>& wave) {
    std::lock_guard<std::mutex> lock(wave->lifecycleMutex);
    if (wave->destroyed) return;
    wave->destroyed = true;
    surfaceDestroyed(*wave);
}

// Runs a lifecycle operation on a controller that has not been destroyed.
template <typename Operation>
void withLiveController(JNIEnv* env, jobject object, Operation operation) {
    std::shared_ptr<LuWave> wave = getLuWave(env, object);
    if (!wave) return;
    std::lock_guard<std::mutex> lock(wave->lifecycleMutex);
    if (!wave->destroyed) operation(*wave);
}

bool allFinite(const float* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) return false;
    }
    return true;
}

void create(JNIEnv* env, jobject object, jint type) {
    std::shared_ptr<LuWave> replaced;
    {
        std::lock_guard<std::mutex> lock(bridge().pointerFieldMutex);
        const jint oldHandle = env->GetIntField(object, bridge().pointerField);
        if constexpr (kVelaLibrary) {
            if (bridge().controllers.find(oldHandle)) return;  // keeps the first controller
        } else {
            replaced = bridge().controllers.remove(oldHandle);
        }
        auto wave = std::make_shared<LuWave>();
        wave->setWaveType(type);
        env->SetIntField(object, bridge().pointerField, bridge().controllers.add(std::move(wave)));
    }
    if (replaced) shutDown(replaced);  // stop and release it rather than leak it
}

void destroy(JNIEnv* env, jobject object) {
    std::shared_ptr<LuWave> wave;
    {
        std::lock_guard<std::mutex> lock(bridge().pointerFieldMutex);
        wave = bridge().controllers.remove(env->GetIntField(object, bridge().pointerField));
        if (!wave) return;
        env->SetIntField(object, bridge().pointerField, 0);
    }
    shutDown(wave);
}

void nativeInitializeEgl(JNIEnv*, jclass) { initializeEgl(); }

// Surfaces and contexts die with the display. Every controller releases its
// own first, so that no thread draws on a terminated display and a later
// nativeSurfaceChanged (after nativeInitializeEgl) starts afresh.
void nativeTerminateEgl(JNIEnv*, jclass) {
    for (const std::shared_ptr<LuWave>& wave : bridge().controllers.all()) {
        std::lock_guard<std::mutex> lock(wave->lifecycleMutex);
        surfaceDestroyed(*wave);
    }
    terminateEgl();
}

void surfaceCreated(JNIEnv*, jobject, jobject) {}  // all surface work happens in surfaceChanged

void nativeSurfaceChanged(JNIEnv* env, jobject object, jobject surface, jint, jint width, jint height) {
    platform::NativeWindow* window = platform::windowFromSurface(env, surface);
    if (window == nullptr) return;
    withLiveController(env, object, [&](LuWave& wave) {
        surfaceChanged(wave, platform::windowFormat(window), platform::eglWindow(window), width, height);
    });
    platform::releaseWindow(window);
}

void nativeSurfaceDestroyed(JNIEnv* env, jobject object) {
    withLiveController(env, object, [](LuWave& wave) { surfaceDestroyed(wave); });
}

void nativeStartAnimation(JNIEnv* env, jobject object) {
    withLiveController(env, object, [](LuWave& wave) { startAnimation(wave); });
}

void nativeStopAnimation(JNIEnv* env, jobject object) {
    withLiveController(env, object, [](LuWave& wave) { stopAnimation(wave); });
}

void generateRipple(JNIEnv* env, jobject object, jfloat speedImpulse, jfloat amplitudeImpulse) {
    std::shared_ptr<LuWave> wave = getLuWave(env, object);
    if (!wave || !std::isfinite(speedImpulse) || !std::isfinite(amplitudeImpulse)) return;
    wave->generateRipple(speedImpulse, amplitudeImpulse);
}

void setRippleMode(JNIEnv* env, jobject object, jint mode) {
    if (std::shared_ptr<LuWave> wave = getLuWave(env, object)) wave->setRippleMode(mode);
}

void setCornerColors(JNIEnv* env, jobject object, jfloatArray colors, jfloatArray mixColor) {
    std::shared_ptr<LuWave> wave = getLuWave(env, object);
    if (!wave) return;
    if (colors == nullptr || mixColor == nullptr) {
        jclass npe = env->FindClass("java/lang/NullPointerException");
        if (npe != nullptr) env->ThrowNew(npe, colors == nullptr ? "colors" : "mixColor");
        return;
    }
    float colorBuffer[16];
    float mixBuffer[4];
    env->GetFloatArrayRegion(colors, 0, 16, colorBuffer);
    if (env->ExceptionCheck()) return;  // short array: the Java caller gets the exception
    env->GetFloatArrayRegion(mixColor, 0, 4, mixBuffer);
    if (env->ExceptionCheck()) return;
    if (!allFinite(colorBuffer, 16) || !allFinite(mixBuffer, 4)) return;
    wave->setCornerColors(colorBuffer, mixBuffer);
    wave->dirty.store(1);  // even for unchanged colours: the next frame repaints
}

void setWaveType(JNIEnv* env, jobject object, jint type) {
    withLiveController(env, object, [type](LuWave& wave) { switchWaveType(wave, type); });
}

void setWaveOffset(JNIEnv* env, jobject object, jfloat offset) {
    std::shared_ptr<LuWave> wave = getLuWave(env, object);
    if (wave && std::isfinite(offset)) wave->setWaveOffset(offset);
}

void setRippleIntensity(JNIEnv* env, jobject object, jfloat intensity) {
    std::shared_ptr<LuWave> wave = getLuWave(env, object);
    if (wave && std::isfinite(intensity)) wave->setRippleIntensity(intensity);
}

template <typename Function>
void* fn(Function function) {
    return reinterpret_cast<void*>(function);
}

const JNINativeMethod kMethodTable[] = {
    {const_cast<char*>("nativeCreate"), const_cast<char*>("(I)V"), fn(create)},
    {const_cast<char*>("nativeDestroy"), const_cast<char*>("()V"), fn(destroy)},
    {const_cast<char*>("nativeInitializeEgl"), const_cast<char*>("()V"), fn(nativeInitializeEgl)},
    {const_cast<char*>("nativeTerminateEgl"), const_cast<char*>("()V"), fn(nativeTerminateEgl)},
    {const_cast<char*>("nativeSurfaceCreated"), const_cast<char*>("(Landroid/view/Surface;)V"), fn(surfaceCreated)},
    {const_cast<char*>("nativeSurfaceDestroyed"), const_cast<char*>("()V"), fn(nativeSurfaceDestroyed)},
    {const_cast<char*>("nativeSurfaceChanged"), const_cast<char*>("(Landroid/view/Surface;III)V"),
     fn(nativeSurfaceChanged)},
    {const_cast<char*>("nativeStartAnimation"), const_cast<char*>("()V"), fn(nativeStartAnimation)},
    {const_cast<char*>("nativeStopAnimation"), const_cast<char*>("()V"), fn(nativeStopAnimation)},
    {const_cast<char*>("nativeGenerateRipple"), const_cast<char*>("(FF)V"), fn(generateRipple)},
    {const_cast<char*>("nativeSetRippleMode"), const_cast<char*>("(I)V"), fn(setRippleMode)},
    {const_cast<char*>("nativeSetCornerColors"), const_cast<char*>("([F[F)V"), fn(setCornerColors)},
    {const_cast<char*>("nativeSetWaveType"), const_cast<char*>("(I)V"), fn(setWaveType)},
    {const_cast<char*>("nativeSetWaveOffset"), const_cast<char*>("(F)V"), fn(setWaveOffset)},
    {const_cast<char*>("nativeSetRippleIntensity"), const_cast<char*>("(F)V"), fn(setRippleIntensity)},
};

}  // namespace

jint onLoad(JavaVM* vm) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) return -1;
    jclass wrapper = env->FindClass(kClassPathName);
    if (wrapper == nullptr) {
        env->ExceptionClear();
        return -1;
    }
    if (env->RegisterNatives(wrapper, kMethodTable, sizeof kMethodTable / sizeof kMethodTable[0]) != 0) return -1;
    bridge().pointerField = env->GetFieldID(wrapper, "mPointer", "I");
    env->DeleteLocalRef(wrapper);
    if (bridge().pointerField == nullptr) {
        env->ExceptionClear();
        return -1;  // an invalid field ID would crash every native
    }
    return JNI_VERSION_1_4;
}

}  // namespace luwave::inline LUWAVE_BUILD

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) { return luwave::onLoad(vm); }

extern "C" JNIEXPORT void JNI_OnUnload(JavaVM*, void*) {}

// The JNI bridge: registers the natives of the Java wrapper (the fifteen and
// three for a wallpaper engine: power mode, draw now, theme colours) and maps
// its int field mPointer to a controller. Natives only find their controller
// and forward; every one of them does nothing when there is none.
#include <jni.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>

#include "engine/wave_controller.h"
#include "jni/egl.h"
#include "jni/handle_registry.h"
#include "jni/native_window.h"
#include "jni/render_thread.h"
#include "renderers/renderer_factory.h"

namespace luwave {
inline namespace LUWAVE_BUILD {
namespace {

constexpr const char* kClassPathName = "com/brackenfield/android/luwave/LuWaveJniWrapper";
constexpr const char* kLibraryName = kVelaLibrary ? "libvelawave_jni" : "libluwave_jni";

// The native object behind one wrapper: its waves, its render thread, and a
// weak reference to the wrapper, which lets every native check that its caller
// is that wrapper, so a handle copied into another object does nothing there.
struct Controller {
    Controller(JNIEnv* env, jobject wrapper, int waveType)
        : vm(javaVm(env)), owner(env->NewWeakGlobalRef(wrapper)), thread{wave, waveType} {
        wave.replaceRenderer(createRenderer(waveType));
    }
    // The last holder is always a native on a Java thread, which has a JNIEnv.
    ~Controller() {
        JNIEnv* env = nullptr;
        if (vm != nullptr && vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK) {
            env->DeleteWeakGlobalRef(owner);
        }
    }
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    static JavaVM* javaVm(JNIEnv* env) {
        JavaVM* vm = nullptr;
        return env->GetJavaVM(&vm) == JNI_OK ? vm : nullptr;
    }

    JavaVM* const vm;
    const jweak owner;
    LuWave wave;
    RenderThread thread;  // declared after wave: it stops before the waves go
};

struct Bridge {
    jfieldID pointerField = nullptr;  // LuWaveJniWrapper.mPointer, int
    // Each library hands out handles from its own half of the positive ints,
    // so a handle of one library never finds a controller of the other.
    HandleRegistry<Controller> controllers{kVelaLibrary ? 0x40000000 : 1, kVelaLibrary ? INT32_MAX : 0x3FFFFFFF};
    // Held from reading mPointer to writing it in nativeCreate/nativeDestroy,
    // so that two threads creating or destroying through one wrapper cannot
    // lose a controller between them.
    std::mutex pointerFieldMutex;
};

Bridge& bridge() {
    static Bridge instance;
    return instance;
}

// The controller registered under the wrapper's handle, if the wrapper owns it;
// the caller's copy keeps it alive for the whole native call.
std::shared_ptr<Controller> ownedController(JNIEnv* env, jobject object) {
    std::shared_ptr<Controller> controller = bridge().controllers.find(env->GetIntField(object, bridge().pointerField));
    if (!controller || !env->IsSameObject(controller->owner, object)) return nullptr;
    return controller;
}

bool allFinite(const float* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) return false;
    }
    return true;
}

void create(JNIEnv* env, jobject object, jint type) {
    std::shared_ptr<Controller> replaced;
    {
        std::lock_guard<std::mutex> lock(bridge().pointerFieldMutex);
        const jint oldHandle = env->GetIntField(object, bridge().pointerField);
        if (ownedController(env, object)) {
            if constexpr (kVelaLibrary) return;  // keeps the first controller
            replaced = bridge().controllers.remove(oldHandle);
        }
        auto controller = std::make_shared<Controller>(env, object, type);
        env->SetIntField(object, bridge().pointerField, bridge().controllers.add(std::move(controller)));
    }
    if (replaced) replaced->thread.shutDown();  // stop and release it rather than leak it
}

// Also takes a controller whose wrapper has been garbage-collected (its weak
// reference reads as null) from any caller: that is how the wrapper's cleaner
// releases a controller whose wrapper was dropped without destroy().
void destroy(JNIEnv* env, jobject object) {
    std::shared_ptr<Controller> controller;
    {
        std::lock_guard<std::mutex> lock(bridge().pointerFieldMutex);
        const jint handle = env->GetIntField(object, bridge().pointerField);
        controller = bridge().controllers.find(handle);
        if (!controller) return;
        if (!env->IsSameObject(controller->owner, object) && !env->IsSameObject(controller->owner, nullptr)) return;
        bridge().controllers.remove(handle);
        env->SetIntField(object, bridge().pointerField, 0);
    }
    controller->thread.shutDown();
}

void nativeInitializeEgl(JNIEnv*, jclass) { initializeEgl(); }

// Surfaces and contexts die with the display. Every controller releases its
// own first, so that no thread draws on a terminated display and a later
// nativeSurfaceChanged (after nativeInitializeEgl) starts afresh.
void nativeTerminateEgl(JNIEnv*, jclass) {
    for (const std::shared_ptr<Controller>& controller : bridge().controllers.all()) {
        controller->thread.surfaceDestroyed();
    }
    terminateEgl();
}

void surfaceCreated(JNIEnv*, jobject, jobject) {}  // all surface work happens in surfaceChanged

void nativeSurfaceChanged(JNIEnv* env, jobject object, jobject surface, jint, jint width, jint height) {
    platform::NativeWindow* window = platform::windowFromSurface(env, surface);
    if (window == nullptr) return;
    // Released here unless the render thread keeps it for its surface.
    std::shared_ptr<void> windowHold(
        window, [](void* held) { platform::releaseWindow(static_cast<platform::NativeWindow*>(held)); });
    if (std::shared_ptr<Controller> controller = ownedController(env, object)) {
        controller->thread.surfaceChanged(
            {platform::windowFormat(window), platform::eglWindow(window), std::move(windowHold), width, height});
    }
}

void nativeSurfaceDestroyed(JNIEnv* env, jobject object) {
    if (std::shared_ptr<Controller> controller = ownedController(env, object)) controller->thread.surfaceDestroyed();
}

void nativeStartAnimation(JNIEnv* env, jobject object) {
    if (std::shared_ptr<Controller> controller = ownedController(env, object)) controller->thread.start();
}

void nativeStopAnimation(JNIEnv* env, jobject object) {
    if (std::shared_ptr<Controller> controller = ownedController(env, object)) controller->thread.stop();
}

void generateRipple(JNIEnv* env, jobject object, jfloat speedImpulse, jfloat amplitudeImpulse) {
    std::shared_ptr<Controller> controller = ownedController(env, object);
    if (!controller || !std::isfinite(speedImpulse) || !std::isfinite(amplitudeImpulse)) return;
    controller->wave.generateRipple(speedImpulse, amplitudeImpulse);
    controller->thread.requestFrame();  // a change to show: in still mode, one new frame
}

void setRippleMode(JNIEnv* env, jobject object, jint mode) {
    if (std::shared_ptr<Controller> controller = ownedController(env, object)) controller->wave.setRippleMode(mode);
}

void setCornerColors(JNIEnv* env, jobject object, jfloatArray colors, jfloatArray mixColor) {
    std::shared_ptr<Controller> controller = ownedController(env, object);
    if (!controller) return;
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
    controller->wave.setCornerColors(colorBuffer, mixBuffer);
    controller->wave.dirty.store(1);  // even for unchanged colours: the next frame repaints
    controller->thread.requestFrame();
}

void setWaveType(JNIEnv* env, jobject object, jint type) {
    if (std::shared_ptr<Controller> controller = ownedController(env, object)) controller->thread.setWaveType(type);
}

void setWaveOffset(JNIEnv* env, jobject object, jfloat offset) {
    std::shared_ptr<Controller> controller = ownedController(env, object);
    if (!controller || !std::isfinite(offset)) return;
    controller->wave.setWaveOffset(offset);
    controller->thread.requestFrame();
}

void setRippleIntensity(JNIEnv* env, jobject object, jfloat intensity) {
    std::shared_ptr<Controller> controller = ownedController(env, object);
    if (controller && std::isfinite(intensity)) controller->wave.setRippleIntensity(intensity);
}

// Beside the fifteen: 0 full (24 frames a second), 1 reduced (12), 2 still;
// any other value changes nothing.
void setPowerMode(JNIEnv* env, jobject object, jint mode) {
    if (mode < 0 || mode > 2) return;
    if (std::shared_ptr<Controller> controller = ownedController(env, object)) {
        controller->thread.setPowerMode(PowerMode(mode));
    }
}

jboolean drawNow(JNIEnv* env, jobject object) {
    std::shared_ptr<Controller> controller = ownedController(env, object);
    return controller && controller->thread.drawNow() ? JNI_TRUE : JNI_FALSE;
}

// Primary, secondary and tertiary ARGB colours and the hint bits; null
// without a controller.
jintArray computeColors(JNIEnv* env, jobject object) {
    std::shared_ptr<Controller> controller = ownedController(env, object);
    if (!controller) return nullptr;
    const ThemeColors colors = themeColors(controller->wave, controller->thread.waveType());
    const jint values[4] = {static_cast<jint>(colors.primary), static_cast<jint>(colors.secondary),
                            static_cast<jint>(colors.tertiary), colors.hints};
    jintArray result = env->NewIntArray(4);
    if (result != nullptr) env->SetIntArrayRegion(result, 0, 4, values);
    return result;  // null with an OutOfMemoryError pending if the array could not be made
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
    {const_cast<char*>("nativeSetPowerMode"), const_cast<char*>("(I)V"), fn(setPowerMode)},
    {const_cast<char*>("nativeDrawNow"), const_cast<char*>("()Z"), fn(drawNow)},
    {const_cast<char*>("nativeComputeColors"), const_cast<char*>("()[I"), fn(computeColors)},
};

}  // namespace

namespace {

// Throws the UnsatisfiedLinkError of a second library for a class that
// `holder` already serves.
void refuseWrapperClass(JNIEnv* env, const char* holder) {
    char message[512];
    std::snprintf(message, sizeof message,
                  "%s cannot register the natives of com.brackenfield.android.luwave.LuWaveJniWrapper: %s already "
                  "did for that class in this class loader, and only one library may serve a class. Load the other "
                  "library through a class loader of its own.",
                  kLibraryName, holder != nullptr ? holder : "another library");
    jclass error = env->FindClass("java/lang/UnsatisfiedLinkError");
    if (error != nullptr) env->ThrowNew(error, message);
}

// The mark of a wrapper class without the field: a system property keyed by
// the identities of the class and its loader, for an app's own wrapper class.
jstring claimByProperty(JNIEnv* env, jclass wrapper, jstring ourName) {
    jclass system = env->FindClass("java/lang/System");
    jclass properties = env->FindClass("java/util/Properties");
    jclass classClass = env->FindClass("java/lang/Class");
    if (system == nullptr || properties == nullptr || classClass == nullptr) return nullptr;
    jmethodID identity = env->GetStaticMethodID(system, "identityHashCode", "(Ljava/lang/Object;)I");
    jmethodID getProperties = env->GetStaticMethodID(system, "getProperties", "()Ljava/util/Properties;");
    jmethodID putIfAbsent =
        env->GetMethodID(properties, "putIfAbsent", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    jmethodID getClassLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    if (identity == nullptr || getProperties == nullptr || putIfAbsent == nullptr || getClassLoader == nullptr) {
        return nullptr;
    }
    jobject loader = env->CallObjectMethod(wrapper, getClassLoader);
    if (env->ExceptionCheck()) return nullptr;
    const jint classId = env->CallStaticIntMethod(system, identity, wrapper);
    const jint loaderId = env->CallStaticIntMethod(system, identity, loader);
    char key[128];
    std::snprintf(key, sizeof key, "com.brackenfield.android.luwave.LuWaveJniWrapper@%x/%x.natives",
                  static_cast<unsigned>(classId), static_cast<unsigned>(loaderId));
    jstring keyString = env->NewStringUTF(key);
    jobject table = env->CallStaticObjectMethod(system, getProperties);
    if (keyString == nullptr || table == nullptr || env->ExceptionCheck()) return nullptr;
    return static_cast<jstring>(env->CallObjectMethod(table, putIfAbsent, keyString, ourName));
}

// RegisterNatives on a class that already has natives silently replaces them:
// the first library's controllers could then no longer be reached. So the
// first library to register on a wrapper class marks the class itself, in its
// private static field nativeLibrary (the mark lives and goes with the class
// and its loader), and a second library refuses that class with an
// UnsatisfiedLinkError that names both. Returns false with an error pending.
bool claimWrapperClass(JNIEnv* env, jclass wrapper) {
    jstring ourName = env->NewStringUTF(kLibraryName);
    if (ourName == nullptr) return false;
    jstring holder = nullptr;
    jfieldID mark = env->GetStaticFieldID(wrapper, "nativeLibrary", "Ljava/lang/String;");
    if (mark != nullptr) {
        if (env->MonitorEnter(wrapper) != JNI_OK) return false;  // two libraries loading at once
        holder = static_cast<jstring>(env->GetStaticObjectField(wrapper, mark));
        if (holder == nullptr) env->SetStaticObjectField(wrapper, mark, ourName);
        env->MonitorExit(wrapper);
    } else {
        env->ExceptionClear();  // a wrapper class of the app's own, without the field
        holder = claimByProperty(env, wrapper, ourName);
        if (env->ExceptionCheck()) return false;
    }
    if (holder == nullptr) return true;
    const char* holderName = env->GetStringUTFChars(holder, nullptr);
    refuseWrapperClass(env, holderName);
    if (holderName != nullptr) env->ReleaseStringUTFChars(holder, holderName);
    return false;
}

}  // namespace

jint onLoad(JavaVM* vm) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) return -1;
    jclass wrapper = env->FindClass(kClassPathName);
    if (wrapper == nullptr) {
        env->ExceptionClear();
        return -1;
    }
    bridge().pointerField = env->GetFieldID(wrapper, "mPointer", "I");
    if (bridge().pointerField == nullptr) {
        env->ExceptionClear();
        return -1;  // an invalid field ID would crash every native
    }
    // With its error pending, the JVM throws that instead of its own.
    if (!claimWrapperClass(env, wrapper)) return -1;
    if (env->RegisterNatives(wrapper, kMethodTable, sizeof kMethodTable / sizeof kMethodTable[0]) != 0) return -1;
    env->DeleteLocalRef(wrapper);
    return JNI_VERSION_1_4;
}

}  // namespace LUWAVE_BUILD
}  // namespace luwave

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) { return luwave::onLoad(vm); }

extern "C" JNIEXPORT void JNI_OnUnload(JavaVM*, void*) {}

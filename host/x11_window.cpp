// Natives of the host-only Java class X11Window: plain X11 windows for the
// wave libraries to draw on, pixel read-back, and the window behind an AWT
// canvas (JAWT). Each window keeps its own display connection.
//
// Xlib's default error handler ends the process, and the handler is shared
// with AWT, so nothing here may provoke an X error: the Java side only passes
// geometry that lies inside the screen.
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <jawt.h>
#include <jawt_md.h>
#include <jni.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "host/x11_host_window.h"

namespace {

using luwave::host::X11HostWindow;

constexpr const char* kClassName = "com/brackenfield/android/luwave/host/X11Window";

X11HostWindow* fromRecord(jlong record) { return reinterpret_cast<X11HostWindow*>(record); }

jintArray intArray(JNIEnv* env, const jint* values, size_t count) {
    jintArray result = env->NewIntArray(static_cast<jsize>(count));
    if (result != nullptr) env->SetIntArrayRegion(result, 0, static_cast<jsize>(count), values);
    return result;
}

jintArray screenSize(JNIEnv* env, jclass) {
    int size[2] = {0, 0};
    if (!X11HostWindow::screenSize(size[0], size[1])) return nullptr;
    const jint values[2] = {size[0], size[1]};
    return intArray(env, values, 2);
}

jlong open(JNIEnv*, jclass, jint x, jint y, jint width, jint height) {
    auto* window = new X11HostWindow(x, y, width, height);
    if (window->ok()) return reinterpret_cast<jlong>(window);
    delete window;
    return 0;
}

jlong windowId(JNIEnv*, jclass, jlong record) { return static_cast<jlong>(fromRecord(record)->id()); }

jintArray position(JNIEnv* env, jclass, jlong record) {
    int x = 0;
    int y = 0;
    fromRecord(record)->position(x, y);
    const jint values[2] = {x, y};
    return intArray(env, values, 2);
}

void resize(JNIEnv*, jclass, jlong record, jint width, jint height) { fromRecord(record)->resize(width, height); }

void fill(JNIEnv*, jclass, jlong record, jint rgb) { fromRecord(record)->fill(static_cast<uint32_t>(rgb)); }

jintArray readPixels(JNIEnv* env, jclass, jlong record) {
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> pixels = fromRecord(record)->readPixels(width, height);
    if (pixels.empty()) return nullptr;
    return intArray(env, reinterpret_cast<const jint*>(pixels.data()), pixels.size());
}

void close(JNIEnv*, jclass, jlong record) { delete fromRecord(record); }

// The Java side has loaded the JDK's libjawt.so; we reach it without linking
// it, so this library also loads into JVMs that never start AWT.
jlong canvasWindow(JNIEnv* env, jclass, jobject canvas) {
    using GetAwt = jboolean(JNICALL*)(JNIEnv*, JAWT*);
    void* library = dlopen("libjawt.so", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) return 0;
    auto getAwt = reinterpret_cast<GetAwt>(dlsym(library, "JAWT_GetAWT"));
    dlclose(library);  // drops only the reference taken above
    JAWT awt{};
    awt.version = JAWT_VERSION_1_4;
    if (getAwt == nullptr || getAwt(env, &awt) == JNI_FALSE) return 0;

    JAWT_DrawingSurface* surface = awt.GetDrawingSurface(env, canvas);
    if (surface == nullptr) return 0;
    jlong window = 0;
    if ((surface->Lock(surface) & JAWT_LOCK_ERROR) == 0) {
        if (JAWT_DrawingSurfaceInfo* info = surface->GetDrawingSurfaceInfo(surface)) {
            const auto* x11 = static_cast<JAWT_X11DrawingSurfaceInfo*>(info->platformInfo);
            window = static_cast<jlong>(x11->drawable);
            XSync(x11->display, False);  // AWT's connection: make the window known to EGL's
            surface->FreeDrawingSurfaceInfo(info);
        }
        surface->Unlock(surface);
    }
    awt.FreeDrawingSurface(surface);
    return window;
}

// What a lost X connection says, and the JVM it ends (set by exitOnLostConnection;
// Xlib's handler takes no context of its own).
std::string lostConnectionMessage;
JavaVM* lostConnectionVm = nullptr;
std::atomic<bool> connectionLost{false};
Display* watchingDisplay = nullptr;

// Xlib calls this when a connection breaks, then by default exits the process
// with status 1 at once: no word of why (AWT's handler says nothing either),
// and no shutdown hooks, so unfinished files stay and the encoder goes on.
// Instead: say why once, and let System.exit run the hooks on a thread of its
// own; should they hang, end anyway. Only the watching connection below
// carries on, dead; a thread that hit the error on any other (AWT's, EGL's, a
// window's) waits here for the end, since its owner cannot work without it.
int lostConnection(Display* display) {
    if (!connectionLost.exchange(true)) {
        std::fprintf(stderr, "%s\n", lostConnectionMessage.c_str());
        std::thread([] {
            JNIEnv* env = nullptr;
            if (lostConnectionVm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
                return;
            }
            jclass system = env->FindClass("java/lang/System");
            env->CallStaticVoidMethod(system, env->GetStaticMethodID(system, "exit", "(I)V"), 1);
        }).detach();
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::seconds(10));
            std::_Exit(1);
        }).detach();
    }
    if (display == watchingDisplay) {
        XSetIOErrorExitHandler(
            display, [](Display*, void*) {}, nullptr);  // its thread just ends
        return 0;
    }
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

void exitOnLostConnection(JNIEnv* env, jclass, jstring message) {
    const char* text = env->GetStringUTFChars(message, nullptr);
    if (text == nullptr) return;
    lostConnectionMessage = text;
    env->ReleaseStringUTFChars(message, text);
    env->GetJavaVM(&lostConnectionVm);
    XSetIOErrorHandler(lostConnection);
    // The other connections notice a dead server only when they next talk to
    // it, which can be many seconds away (EGL's, through XCB, never tells
    // Xlib). One that waits for events, never getting any, notices at once.
    X11HostWindow::initThreads();
    watchingDisplay = XOpenDisplay(nullptr);
    if (watchingDisplay != nullptr) {
        std::thread([] {
            XEvent event;
            while (!connectionLost) XNextEvent(watchingDisplay, &event);
        }).detach();
    }
}

template <typename Function>
void* fn(Function function) {
    return reinterpret_cast<void*>(function);
}

const JNINativeMethod kMethods[] = {
    {const_cast<char*>("nativeScreenSize"), const_cast<char*>("()[I"), fn(screenSize)},
    {const_cast<char*>("nativeOpen"), const_cast<char*>("(IIII)J"), fn(open)},
    {const_cast<char*>("nativeWindowId"), const_cast<char*>("(J)J"), fn(windowId)},
    {const_cast<char*>("nativePosition"), const_cast<char*>("(J)[I"), fn(position)},
    {const_cast<char*>("nativeResize"), const_cast<char*>("(JII)V"), fn(resize)},
    {const_cast<char*>("nativeFill"), const_cast<char*>("(JI)V"), fn(fill)},
    {const_cast<char*>("nativeReadPixels"), const_cast<char*>("(J)[I"), fn(readPixels)},
    {const_cast<char*>("nativeClose"), const_cast<char*>("(J)V"), fn(close)},
    {const_cast<char*>("nativeCanvasWindow"), const_cast<char*>("(Ljava/awt/Canvas;)J"), fn(canvasWindow)},
    {const_cast<char*>("nativeExitOnLostConnection"), const_cast<char*>("(Ljava/lang/String;)V"),
     fn(exitOnLostConnection)},
};

}  // namespace

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) return -1;
    jclass windowClass = env->FindClass(kClassName);
    if (windowClass == nullptr) {
        env->ExceptionClear();
        return -1;
    }
    const jint result = env->RegisterNatives(windowClass, kMethods, sizeof kMethods / sizeof kMethods[0]);
    env->DeleteLocalRef(windowClass);
    return result == 0 ? JNI_VERSION_1_4 : -1;
}

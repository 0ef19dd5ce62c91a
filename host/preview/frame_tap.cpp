// Natives of the preview's Java class FrameTap: sees every frame that the wave
// libraries swap onto a watched X11 window, counts and times them (for the
// status line) and, while capturing or snapping, hands each one to Java
// before it goes on screen.
//
// How: this library defines eglSwapBuffers, eglCreateWindowSurface and
// eglDestroySurface itself and puts itself into the process's global symbol
// scope when it is loaded (JNI_OnLoad). A wave library loaded afterwards binds
// these three calls to us; we forward them to the next definition in the
// search order, libEGL's. A preloaded GL tracer (apitrace trace) comes first
// for everyone: it takes the wave library's call and hands it to the next
// definition after itself, which is ours, so the chain is tracer, tap, libEGL.
// Nothing else of the wave library changes, and the frame is read from the
// very back buffer it drew.
//
// While capturing, the animation thread waits inside its swap until Java has
// taken the frame (take, then release): every simulated frame is recorded
// once, however slowly this machine draws or encodes. The wave library's
// frame step is a fixed 1/24 s, so the recording plays at the waves' speed.
#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <dlfcn.h>
#include <jni.h>
#include <time.h>
#include <xcb/xcb.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

namespace {

struct Picture {
    uint64_t swaps = 0;
    // Time spent on frames: the drawing thread's CPU time from the end of one
    // swap to the next, plus the swap itself (llvmpipe rasterizes there).
    uint64_t drawNanos = 0;
    uint64_t cpuAtLastSwap = 0;  // 0: no swap yet
    bool capturing = false;
    bool snapPending = false;  // copy the next frame for Java without holding it
    bool ready = false;        // a captured or snapped frame waits for Java
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB from the top row down, as Java's int[] wants them
};

std::mutex gMutex;
std::condition_variable gChanged;
std::map<EGLSurface, unsigned long> gWindowOfSurface;
std::map<unsigned long, Picture> gPictures;  // by X11 window id; only watched windows

// The definition after ours: libEGL's, or a tracer's loaded after us.
template <typename Function>
Function nextEgl(const char* name) {
    if (void* next = dlsym(RTLD_NEXT, name)) return reinterpret_cast<Function>(next);
    static void* const egl = dlopen("libEGL.so.1", RTLD_LAZY);
    return reinterpret_cast<Function>(egl == nullptr ? nullptr : dlsym(egl, name));
}

uint64_t nanos(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

Picture* watched(EGLSurface surface) {
    auto window = gWindowOfSurface.find(surface);
    if (window == gWindowOfSurface.end()) return nullptr;
    auto picture = gPictures.find(window->second);
    return picture == gPictures.end() ? nullptr : &picture->second;
}

// The back buffer of the current surface, as the next swap will show it.
void readBackBuffer(EGLDisplay display, EGLSurface surface, Picture& picture) {
    EGLint width = 0;
    EGLint height = 0;
    eglQuerySurface(display, surface, EGL_WIDTH, &width);
    eglQuerySurface(display, surface, EGL_HEIGHT, &height);
    std::vector<uint32_t> rgba(static_cast<size_t>(width) * height);
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    // GL rows run from the bottom; bytes R, G, B, A in memory. The frame is opaque on screen.
    picture.pixels.resize(rgba.size());
    for (EGLint y = 0; y < height; ++y) {
        const uint32_t* from = &rgba[static_cast<size_t>(height - 1 - y) * width];
        uint32_t* to = &picture.pixels[static_cast<size_t>(y) * width];
        for (EGLint x = 0; x < width; ++x) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(&from[x]);
            to[x] = 0xFF000000u | uint32_t{bytes[0]} << 16 | uint32_t{bytes[1]} << 8 | bytes[2];
        }
    }
    picture.width = width;
    picture.height = height;
}

Picture* pictureOf(jlong window) {
    auto picture = gPictures.find(static_cast<unsigned long>(window));
    return picture == gPictures.end() ? nullptr : &picture->second;
}

void watch(JNIEnv*, jclass, jlong window) {
    std::lock_guard<std::mutex> lock(gMutex);
    gPictures[static_cast<unsigned long>(window)];
}

// Also lets a thread that waits for Java go on.
void unwatch(JNIEnv*, jclass, jlong window) {
    std::lock_guard<std::mutex> lock(gMutex);
    gPictures.erase(static_cast<unsigned long>(window));
    gChanged.notify_all();
}

void capture(JNIEnv*, jclass, jlong window, jboolean on) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (Picture* picture = pictureOf(window)) {
        picture->capturing = on;
        picture->ready = false;
        gChanged.notify_all();
    }
}

// Copies the waiting frame into pixels (width x height); false if none came
// within the time or the size differs. The frame's thread waits until release.
jboolean take(JNIEnv* env, jclass, jlong window, jintArray pixels, jint timeoutMillis) {
    std::unique_lock<std::mutex> lock(gMutex);
    const bool arrived = gChanged.wait_for(lock, std::chrono::milliseconds(timeoutMillis), [&] {
        const Picture* picture = pictureOf(window);
        return picture == nullptr || picture->ready;
    });
    const Picture* picture = pictureOf(window);
    if (!arrived || picture == nullptr || !picture->ready) return JNI_FALSE;
    if (static_cast<size_t>(env->GetArrayLength(pixels)) != picture->pixels.size()) return JNI_FALSE;
    env->SetIntArrayRegion(pixels, 0, static_cast<jsize>(picture->pixels.size()),
                           reinterpret_cast<const jint*>(picture->pixels.data()));
    return JNI_TRUE;
}

void snap(JNIEnv*, jclass, jlong window) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (Picture* picture = pictureOf(window)) {
        picture->snapPending = true;
        picture->ready = false;
    }
}

void release(JNIEnv*, jclass, jlong window) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (Picture* picture = pictureOf(window)) {
        picture->ready = false;
        gChanged.notify_all();
    }
}

jlong swaps(JNIEnv*, jclass, jlong window) {
    std::lock_guard<std::mutex> lock(gMutex);
    const Picture* picture = pictureOf(window);
    return picture == nullptr ? 0 : static_cast<jlong>(picture->swaps);
}

jlong drawNanos(JNIEnv*, jclass, jlong window) {
    std::lock_guard<std::mutex> lock(gMutex);
    const Picture* picture = pictureOf(window);
    return picture == nullptr ? 0 : static_cast<jlong>(picture->drawNanos);
}

// Whether the X11 window still exists. Through XCB, whose errors come back to
// the caller: Xlib's error handler is shared with AWT and ends the process.
jboolean windowExists(JNIEnv*, jclass, jlong window) {
    static std::mutex connectionMutex;
    static xcb_connection_t* connection = nullptr;
    std::lock_guard<std::mutex> lock(connectionMutex);
    if (connection == nullptr) connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) return JNI_FALSE;  // the display itself is gone
    xcb_generic_error_t* error = nullptr;
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, static_cast<xcb_window_t>(window)), &error);
    const bool exists = reply != nullptr;
    free(reply);
    free(error);
    return exists ? JNI_TRUE : JNI_FALSE;
}

template <typename Function>
void* fn(Function function) {
    return reinterpret_cast<void*>(function);
}

const JNINativeMethod kMethods[] = {
    {const_cast<char*>("watch"), const_cast<char*>("(J)V"), fn(watch)},
    {const_cast<char*>("unwatch"), const_cast<char*>("(J)V"), fn(unwatch)},
    {const_cast<char*>("capture"), const_cast<char*>("(JZ)V"), fn(capture)},
    {const_cast<char*>("take"), const_cast<char*>("(J[II)Z"), fn(take)},
    {const_cast<char*>("snap"), const_cast<char*>("(J)V"), fn(snap)},
    {const_cast<char*>("release"), const_cast<char*>("(J)V"), fn(release)},
    {const_cast<char*>("swaps"), const_cast<char*>("(J)J"), fn(swaps)},
    {const_cast<char*>("drawNanos"), const_cast<char*>("(J)J"), fn(drawNanos)},
    {const_cast<char*>("windowExists"), const_cast<char*>("(J)Z"), fn(windowExists)},
};

}  // namespace

extern "C" {

JNIEXPORT EGLSurface EGLAPIENTRY eglCreateWindowSurface(EGLDisplay display, EGLConfig config,
                                                        EGLNativeWindowType window, const EGLint* attributes) {
    static const auto real = nextEgl<decltype(&eglCreateWindowSurface)>("eglCreateWindowSurface");
    const EGLSurface surface = real(display, config, window, attributes);
    if (surface != EGL_NO_SURFACE) {
        std::lock_guard<std::mutex> lock(gMutex);
        gWindowOfSurface[surface] = static_cast<unsigned long>(window);
    }
    return surface;
}

JNIEXPORT EGLBoolean EGLAPIENTRY eglDestroySurface(EGLDisplay display, EGLSurface surface) {
    static const auto real = nextEgl<decltype(&eglDestroySurface)>("eglDestroySurface");
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gWindowOfSurface.erase(surface);
    }
    return real(display, surface);
}

JNIEXPORT EGLBoolean EGLAPIENTRY eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
    static const auto real = nextEgl<decltype(&eglSwapBuffers)>("eglSwapBuffers");
    const uint64_t cpuBefore = nanos(CLOCK_THREAD_CPUTIME_ID);
    std::unique_lock<std::mutex> lock(gMutex);
    Picture* picture = watched(surface);
    if (picture != nullptr) {
        ++picture->swaps;
        if (picture->cpuAtLastSwap != 0) picture->drawNanos += cpuBefore - picture->cpuAtLastSwap;
        if (picture->capturing || picture->snapPending) {
            readBackBuffer(display, surface, *picture);
            picture->ready = true;
            picture->snapPending = false;
            gChanged.notify_all();
        }
        if (picture->capturing) {
            // Until Java has taken it, or stops capturing or watching.
            gChanged.wait(lock, [&] {
                Picture* now = watched(surface);
                return now == nullptr || !now->capturing || !now->ready;
            });
        }
    }
    lock.unlock();
    const uint64_t wallBefore = nanos(CLOCK_MONOTONIC);
    const EGLBoolean swapped = real(display, surface);
    const uint64_t swapNanos = nanos(CLOCK_MONOTONIC) - wallBefore;
    lock.lock();
    if (Picture* after = watched(surface)) {
        after->drawNanos += swapNanos;
        after->cpuAtLastSwap = nanos(CLOCK_THREAD_CPUTIME_ID);
    }
    return swapped;
}

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    // Into the global scope, ahead of libEGL, for the libraries loaded after us.
    // Our own file, found through a function nobody can interpose: the
    // address of eglSwapBuffers is the first definition in the process, a
    // preloaded GL tracer's under apitrace, which would promote the tracer
    // instead of us.
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&watch), &self) == 0 ||
        dlopen(self.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_GLOBAL) == nullptr) {
        return -1;
    }
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) return -1;
    jclass tapClass = env->FindClass("com/brackenfield/android/luwave/preview/FrameTap");
    if (tapClass == nullptr) {
        env->ExceptionClear();
        return -1;
    }
    const jint result = env->RegisterNatives(tapClass, kMethods, sizeof kMethods / sizeof kMethods[0]);
    env->DeleteLocalRef(tapClass);
    return result == 0 ? JNI_VERSION_1_4 : -1;
}

}  // extern "C"

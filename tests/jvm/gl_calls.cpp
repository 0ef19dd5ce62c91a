// Test-only call counter, preloaded (LD_PRELOAD) into the JVM that runs the
// JVM tests. It stands in front of a few EGL and GLES functions, counts the
// calls that the wave library really issues and forwards them unchanged, so a
// test can see what no pixel shows: a repaint with unchanged colours, an EGL
// surface or context that was released, a renderer that was terminated.
// It also keeps the GL objects (textures, programs, shaders, framebuffers)
// that the library created and has not deleted, per context, so a test can
// see a leak: an object dies with its context, but the library must delete
// its own.
// The Java side reads the counts through GlCalls.count(name).
//
// It also injects faults on command (GlCalls.inject): the next calls of a
// chosen function fail with a chosen EGL error, which eglGetError then
// reports. A swap or makeCurrent failing with EGL_CONTEXT_LOST loses its context for good
// (every later swap or makeCurrent with it fails the same way), and one
// failing with EGL_BAD_SURFACE or EGL_BAD_NATIVE_WINDOW does the same to its
// surface, as on a device; a new context or surface works. Standard error can
// be captured to a file, so a test can read the library's log lines.
#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <jni.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

namespace {

struct Counter {
    const char* name;
    std::atomic<long> value{0};
};

// Successful calls only, except where a name says otherwise.
Counter gCounters[] = {
    {"eglCreateContext"}, {"eglDestroyContext"},      {"eglCreateWindowSurface"}, {"eglDestroySurface"},
    {"eglSwapBuffers"},   {"glFramebufferTexture2D"}, {"glDeleteFramebuffers"},   {"eglCreateWindowSurfaceFailed"},
};
std::atomic<long> gLastWindowSurfaceError{EGL_SUCCESS};

// Live GL objects the library created: (kind, context, name).
enum class Kind { kTexture, kProgram, kShader, kFramebuffer };
const char* const kKindNames[] = {"texture", "program", "shader", "framebuffer"};

class LiveObjects {
public:
    void created(Kind kind, GLuint name) {
        if (name == 0) return;
        std::lock_guard<std::mutex> lock(mutex_);
        objects_.emplace(kind, eglGetCurrentContext(), name);
    }
    void deleted(Kind kind, GLuint name) {
        std::lock_guard<std::mutex> lock(mutex_);
        objects_.erase({kind, eglGetCurrentContext(), name});
    }
    // A lost context takes its objects with it; the library cannot delete them.
    void contextLost(EGLContext context) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = objects_.begin(); it != objects_.end();) {
            it = std::get<1>(*it) == context ? objects_.erase(it) : std::next(it);
        }
    }
    long count(Kind kind) const {
        std::lock_guard<std::mutex> lock(mutex_);
        long result = 0;
        for (const auto& object : objects_) result += std::get<0>(object) == kind ? 1 : 0;
        return result;
    }

private:
    mutable std::mutex mutex_;
    std::set<std::tuple<Kind, EGLContext, GLuint>> objects_;
};

LiveObjects gLive;

// Time between successive swaps of each window surface, in 0.1 ms bins up to
// 1 s (the last bin holds anything longer), for the soak run's percentiles.
class FramePeriods {
public:
    static constexpr int kBins = 10001;

    void swapped(EGLSurface surface) {
        const int64_t now =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        std::lock_guard<std::mutex> lock(mutex_);
        auto [it, first] = lastSwap_.try_emplace(surface, now);
        if (first) return;
        const int64_t period = now - it->second;
        it->second = now;
        const int64_t bin = period / 100000;
        ++histogram_[static_cast<size_t>(bin < kBins ? bin : kBins - 1)];
    }
    void forget(EGLSurface surface) {
        std::lock_guard<std::mutex> lock(mutex_);
        lastSwap_.erase(surface);
    }
    void reset() {
        std::lock_guard<std::mutex> lock(mutex_);
        histogram_.fill(0);
        lastSwap_.clear();
    }
    std::array<long, kBins> histogram() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return histogram_;
    }

private:
    mutable std::mutex mutex_;
    std::map<EGLSurface, int64_t> lastSwap_;
    std::array<long, kBins> histogram_{};
};

FramePeriods gPeriods;

// Injected faults: the next `remaining` calls of `call` fail with `error`.
struct Fault {
    const char* call;
    std::atomic<int> remaining{0};
    std::atomic<int> error{EGL_SUCCESS};
};
Fault gFaults[] = {{"eglCreateContext"}, {"eglCreateWindowSurface"}, {"eglMakeCurrent"},
                   {"eglSwapBuffers"},   {"glShaderSource"},         {"glCreateProgram"}};

// The error an injected failure left for this thread's next eglGetError.
thread_local EGLint tInjectedError = EGL_SUCCESS;

// True (and the error noted for eglGetError) if this call of `call` is to fail.
bool injected(const char* call, EGLint* error = nullptr) {
    for (Fault& fault : gFaults) {
        if (std::strcmp(fault.call, call) != 0) continue;
        int remaining = fault.remaining.load();
        while (remaining > 0 && !fault.remaining.compare_exchange_weak(remaining, remaining - 1)) {}
        if (remaining <= 0) return false;
        tInjectedError = fault.error.load();
        if (error != nullptr) *error = tInjectedError;
        return true;
    }
    return false;
}

// Contexts and surfaces that an injected swap failure broke for good.
std::mutex gBrokenMutex;
std::set<void*> gBroken;

bool broken(void* handle) {
    std::lock_guard<std::mutex> lock(gBrokenMutex);
    return handle != nullptr && gBroken.count(handle) != 0;
}

void breakForGood(void* handle) {
    std::lock_guard<std::mutex> lock(gBrokenMutex);
    gBroken.insert(handle);
}

// A destroyed handle may come back for a new object: that one is whole.
bool forget(void* handle) {
    std::lock_guard<std::mutex> lock(gBrokenMutex);
    return gBroken.erase(handle) != 0;
}

void bump(const char* name) {
    for (Counter& counter : gCounters) {
        if (std::strcmp(counter.name, name) == 0) counter.value.fetch_add(1);
    }
}

// The library's own definition, next after this one in the lookup order.
template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

EGLint eglGetError() {
    static const auto forward = real<decltype(&eglGetError)>("eglGetError");
    if (tInjectedError != EGL_SUCCESS) {
        const EGLint error = tInjectedError;
        tInjectedError = EGL_SUCCESS;
        return error;
    }
    return forward();
}

EGLBoolean eglMakeCurrent(EGLDisplay display, EGLSurface draw, EGLSurface read, EGLContext context) {
    static const auto forward = real<decltype(&eglMakeCurrent)>("eglMakeCurrent");
    if (context != EGL_NO_CONTEXT) {
        if (broken(context)) {
            tInjectedError = EGL_CONTEXT_LOST;
            return EGL_FALSE;
        }
        EGLint error = EGL_SUCCESS;
        if (injected("eglMakeCurrent", &error)) {
            if (error == EGL_CONTEXT_LOST) breakForGood(context);  // as a device loses it: for good
            return EGL_FALSE;
        }
    }
    return forward(display, draw, read, context);
}

EGLContext eglCreateContext(EGLDisplay display, EGLConfig config, EGLContext share, const EGLint* attributes) {
    static const auto forward = real<decltype(&eglCreateContext)>("eglCreateContext");
    if (injected("eglCreateContext")) return EGL_NO_CONTEXT;
    const EGLContext context = forward(display, config, share, attributes);
    if (context != EGL_NO_CONTEXT) bump("eglCreateContext");
    return context;
}

EGLBoolean eglDestroyContext(EGLDisplay display, EGLContext context) {
    static const auto forward = real<decltype(&eglDestroyContext)>("eglDestroyContext");
    const EGLBoolean ok = forward(display, context);
    if (ok) bump("eglDestroyContext");
    if (ok && forget(context)) gLive.contextLost(context);
    return ok;
}

EGLSurface eglCreateWindowSurface(EGLDisplay display, EGLConfig config, EGLNativeWindowType window,
                                  const EGLint* attributes) {
    static const auto forward = real<decltype(&eglCreateWindowSurface)>("eglCreateWindowSurface");
    static const auto realGetError = real<decltype(&eglGetError)>("eglGetError");
    EGLint error = EGL_SUCCESS;
    const EGLSurface surface =
        injected("eglCreateWindowSurface", &error) ? EGL_NO_SURFACE : forward(display, config, window, attributes);
    if (surface != EGL_NO_SURFACE) {
        bump("eglCreateWindowSurface");
    } else {
        // Kept for the test's message, and left for the caller's eglGetError too.
        tInjectedError = error != EGL_SUCCESS ? error : realGetError();
        gLastWindowSurfaceError.store(tInjectedError);
        bump("eglCreateWindowSurfaceFailed");
    }
    return surface;
}

EGLBoolean eglDestroySurface(EGLDisplay display, EGLSurface surface) {
    static const auto forward = real<decltype(&eglDestroySurface)>("eglDestroySurface");
    const EGLBoolean ok = forward(display, surface);
    if (ok) bump("eglDestroySurface");
    if (ok) forget(surface);
    gPeriods.forget(surface);
    return ok;
}

EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
    static const auto forward = real<decltype(&eglSwapBuffers)>("eglSwapBuffers");
    const EGLContext context = eglGetCurrentContext();
    if (broken(context) || broken(surface)) {
        tInjectedError = broken(context) ? EGL_CONTEXT_LOST : EGL_BAD_SURFACE;
        return EGL_FALSE;
    }
    EGLint error = EGL_SUCCESS;
    if (injected("eglSwapBuffers", &error)) {
        if (error == EGL_CONTEXT_LOST) breakForGood(context);
        if (error == EGL_BAD_SURFACE || error == EGL_BAD_NATIVE_WINDOW) breakForGood(surface);
        return EGL_FALSE;
    }
    const EGLBoolean ok = forward(display, surface);
    if (ok) {
        bump("eglSwapBuffers");
        gPeriods.swapped(surface);
    }
    return ok;
}

void glFramebufferTexture2D(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level) {
    static const auto forward = real<decltype(&glFramebufferTexture2D)>("glFramebufferTexture2D");
    bump("glFramebufferTexture2D");
    forward(target, attachment, textarget, texture, level);
}

void glDeleteFramebuffers(GLsizei count, const GLuint* names) {
    static const auto forward = real<decltype(&glDeleteFramebuffers)>("glDeleteFramebuffers");
    bump("glDeleteFramebuffers");
    for (GLsizei i = 0; i < count; ++i) gLive.deleted(Kind::kFramebuffer, names[i]);
    forward(count, names);
}

void glGenFramebuffers(GLsizei count, GLuint* names) {
    static const auto forward = real<decltype(&glGenFramebuffers)>("glGenFramebuffers");
    forward(count, names);
    for (GLsizei i = 0; i < count; ++i) gLive.created(Kind::kFramebuffer, names[i]);
}

void glGenTextures(GLsizei count, GLuint* names) {
    static const auto forward = real<decltype(&glGenTextures)>("glGenTextures");
    forward(count, names);
    for (GLsizei i = 0; i < count; ++i) gLive.created(Kind::kTexture, names[i]);
}

void glDeleteTextures(GLsizei count, const GLuint* names) {
    static const auto forward = real<decltype(&glDeleteTextures)>("glDeleteTextures");
    for (GLsizei i = 0; i < count; ++i) gLive.deleted(Kind::kTexture, names[i]);
    forward(count, names);
}

// An injected compile failure: the driver gets a source it cannot compile,
// so the failure and its information log are real.
void glShaderSource(GLuint shader, GLsizei count, const GLchar* const* sources, const GLint* lengths) {
    static const auto forward = real<decltype(&glShaderSource)>("glShaderSource");
    static const GLchar* const kBroken = "#error injected compile failure\n";
    if (injected("glShaderSource")) {
        tInjectedError = EGL_SUCCESS;  // a GL failure, not an EGL one
        forward(shader, 1, &kBroken, nullptr);
        return;
    }
    forward(shader, count, sources, lengths);
}

GLuint glCreateProgram() {
    static const auto forward = real<decltype(&glCreateProgram)>("glCreateProgram");
    if (injected("glCreateProgram")) {
        tInjectedError = EGL_SUCCESS;
        return 0;
    }
    const GLuint program = forward();
    gLive.created(Kind::kProgram, program);
    return program;
}

void glDeleteProgram(GLuint program) {
    static const auto forward = real<decltype(&glDeleteProgram)>("glDeleteProgram");
    gLive.deleted(Kind::kProgram, program);
    forward(program);
}

GLuint glCreateShader(GLenum type) {
    static const auto forward = real<decltype(&glCreateShader)>("glCreateShader");
    const GLuint shader = forward(type);
    gLive.created(Kind::kShader, shader);
    return shader;
}

void glDeleteShader(GLuint shader) {
    static const auto forward = real<decltype(&glDeleteShader)>("glDeleteShader");
    gLive.deleted(Kind::kShader, shader);
    forward(shader);
}

}  // extern "C"

namespace {

// -1 for a name that is not counted, so a typo in a test cannot pass as "0 calls".
jlong count(JNIEnv* env, jclass, jstring name) {
    const char* chars = env->GetStringUTFChars(name, nullptr);
    if (chars == nullptr) return -1;
    jlong result = -1;
    for (const Counter& counter : gCounters) {
        if (std::strcmp(counter.name, chars) == 0) result = counter.value.load();
    }
    env->ReleaseStringUTFChars(name, chars);
    return result;
}

// -1 for an unknown kind.
jlong liveObjects(JNIEnv* env, jclass, jstring kind) {
    const char* chars = env->GetStringUTFChars(kind, nullptr);
    if (chars == nullptr) return -1;
    jlong result = -1;
    for (size_t i = 0; i < std::size(kKindNames); ++i) {
        if (std::strcmp(kKindNames[i], chars) == 0) result = gLive.count(static_cast<Kind>(i));
    }
    env->ReleaseStringUTFChars(kind, chars);
    return result;
}

jlongArray framePeriodHistogram(JNIEnv* env, jclass) {
    const std::array<long, FramePeriods::kBins> histogram = gPeriods.histogram();
    jlong values[FramePeriods::kBins];
    for (int i = 0; i < FramePeriods::kBins; ++i) values[i] = histogram[static_cast<size_t>(i)];
    jlongArray result = env->NewLongArray(FramePeriods::kBins);
    if (result != nullptr) env->SetLongArrayRegion(result, 0, FramePeriods::kBins, values);
    return result;
}

void resetFramePeriods(JNIEnv*, jclass) { gPeriods.reset(); }

jint lastWindowSurfaceError(JNIEnv*, jclass) { return static_cast<jint>(gLastWindowSurfaceError.load()); }

// A GL context of the calling thread's own, with a few objects, as an app's
// GL view has: made through the real functions, unseen by the counts.
struct OwnContext {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    GLuint textures[4] = {}, program = 0;
};
thread_local OwnContext tOwn;

jboolean makeOwnContext(JNIEnv*, jclass) {
    OwnContext& own = tOwn;
    own.display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_NONE};
    const EGLint surfaceAttributes[] = {EGL_WIDTH, 8, EGL_HEIGHT, 8, EGL_NONE};
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglInitialize(own.display, nullptr, nullptr) ||
        !eglChooseConfig(own.display, configAttributes, &config, 1, &count) || count < 1) {
        return JNI_FALSE;
    }
    own.surface = eglCreatePbufferSurface(own.display, config, surfaceAttributes);
    own.context =
        real<decltype(&eglCreateContext)>("eglCreateContext")(own.display, config, EGL_NO_CONTEXT, contextAttributes);
    if (!real<decltype(&eglMakeCurrent)>("eglMakeCurrent")(own.display, own.surface, own.surface, own.context)) {
        return JNI_FALSE;
    }
    real<decltype(&glGenTextures)>("glGenTextures")(4, own.textures);
    for (GLuint texture : own.textures) glBindTexture(GL_TEXTURE_2D, texture);  // a name is a texture once bound
    own.program = real<decltype(&glCreateProgram)>("glCreateProgram")();
    return JNI_TRUE;
}

// Whether the thread's own context is still current and its objects alive.
jboolean ownContextIntact(JNIEnv*, jclass) {
    const OwnContext& own = tOwn;
    if (eglGetCurrentContext() != own.context || own.context == EGL_NO_CONTEXT) return JNI_FALSE;
    bool alive = glIsProgram(own.program);
    for (GLuint texture : own.textures) alive = alive && glIsTexture(texture);
    return alive ? JNI_TRUE : JNI_FALSE;
}

void dropOwnContext(JNIEnv*, jclass) {
    OwnContext& own = tOwn;
    real<decltype(&glDeleteTextures)>("glDeleteTextures")(4, own.textures);
    real<decltype(&glDeleteProgram)>("glDeleteProgram")(own.program);
    real<decltype(&eglMakeCurrent)>("eglMakeCurrent")(own.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    real<decltype(&eglDestroyContext)>("eglDestroyContext")(own.display, own.context);
    real<decltype(&eglDestroySurface)>("eglDestroySurface")(own.display, own.surface);
    own = OwnContext{};
}

// True when the process resolves EGL through this library, that is when it
// was preloaded rather than only loaded from Java.
jboolean active(JNIEnv*, jclass) {
    return dlsym(RTLD_DEFAULT, "eglSwapBuffers") == reinterpret_cast<void*>(&eglSwapBuffers) ? JNI_TRUE : JNI_FALSE;
}

// Arms a fault: the next `times` calls of `call` fail with `error`; 0 disarms it.
// False for a call that cannot be injected.
jboolean inject(JNIEnv* env, jclass, jstring call, jint error, jint times) {
    const char* chars = env->GetStringUTFChars(call, nullptr);
    if (chars == nullptr) return JNI_FALSE;
    jboolean known = JNI_FALSE;
    for (Fault& fault : gFaults) {
        if (std::strcmp(fault.call, chars) != 0) continue;
        fault.error.store(error);
        fault.remaining.store(times);
        known = JNI_TRUE;
    }
    env->ReleaseStringUTFChars(call, chars);
    return known;
}

// Standard error goes to `path` until stopLogCapture; the library logs there.
int gSavedStderr = -1;

jboolean startLogCapture(JNIEnv* env, jclass, jstring path) {
    const char* chars = env->GetStringUTFChars(path, nullptr);
    if (chars == nullptr) return JNI_FALSE;
    const int file = open(chars, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
    env->ReleaseStringUTFChars(path, chars);
    if (file < 0) return JNI_FALSE;
    if (gSavedStderr < 0) gSavedStderr = dup(2);
    dup2(file, 2);
    close(file);
    return JNI_TRUE;
}

void stopLogCapture(JNIEnv*, jclass) {
    if (gSavedStderr < 0) return;
    dup2(gSavedStderr, 2);
    close(gSavedStderr);
    gSavedStderr = -1;
}

template <typename Function>
void* fn(Function function) {
    return reinterpret_cast<void*>(function);
}

const JNINativeMethod kMethods[] = {
    {const_cast<char*>("count"), const_cast<char*>("(Ljava/lang/String;)J"), fn(count)},
    {const_cast<char*>("liveObjects"), const_cast<char*>("(Ljava/lang/String;)J"), fn(liveObjects)},
    {const_cast<char*>("framePeriodHistogram"), const_cast<char*>("()[J"), fn(framePeriodHistogram)},
    {const_cast<char*>("resetFramePeriods"), const_cast<char*>("()V"), fn(resetFramePeriods)},
    {const_cast<char*>("lastWindowSurfaceError"), const_cast<char*>("()I"), fn(lastWindowSurfaceError)},
    {const_cast<char*>("makeOwnContext"), const_cast<char*>("()Z"), fn(makeOwnContext)},
    {const_cast<char*>("ownContextIntact"), const_cast<char*>("()Z"), fn(ownContextIntact)},
    {const_cast<char*>("dropOwnContext"), const_cast<char*>("()V"), fn(dropOwnContext)},
    {const_cast<char*>("active"), const_cast<char*>("()Z"), fn(active)},
    {const_cast<char*>("injectFault"), const_cast<char*>("(Ljava/lang/String;II)Z"), fn(inject)},
    {const_cast<char*>("startLogCapture"), const_cast<char*>("(Ljava/lang/String;)Z"), fn(startLogCapture)},
    {const_cast<char*>("stopLogCapture"), const_cast<char*>("()V"), fn(stopLogCapture)},
};

}  // namespace

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) return -1;
    jclass callsClass = env->FindClass("com/brackenfield/android/luwave/GlCalls");
    if (callsClass == nullptr) {
        env->ExceptionClear();
        return -1;
    }
    const jint result = env->RegisterNatives(callsClass, kMethods, sizeof kMethods / sizeof kMethods[0]);
    env->DeleteLocalRef(callsClass);
    return result == 0 ? JNI_VERSION_1_4 : -1;
}

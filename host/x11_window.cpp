// Natives of the host-only Java class X11Window: plain X11 windows for the
// wave libraries to draw on, pixel read-back, and the window behind an AWT
// canvas (JAWT). Each window keeps its own display connection.
//
// Xlib's default error handler ends the process, and the handler is shared
// with AWT, so nothing here may provoke an X error: the Java side only passes
// geometry that lies inside the screen.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <jawt.h>
#include <jawt_md.h>
#include <jni.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace {

constexpr const char* kClassName = "com/brackenfield/android/luwave/host/X11Window";

struct HostWindow {
    Display* display;
    Window window;
};

HostWindow* fromRecord(jlong record) { return reinterpret_cast<HostWindow*>(record); }

// Mesa's EGL and AWT may use Xlib from other threads; this must precede any
// other Xlib call of ours.
Display* openDisplay() {
    static std::once_flag threadsInitialised;
    std::call_once(threadsInitialised, [] { XInitThreads(); });
    return XOpenDisplay(nullptr);
}

jintArray screenSize(JNIEnv* env, jclass) {
    Display* display = openDisplay();
    if (display == nullptr) return nullptr;
    const jint size[2] = {DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))};
    XCloseDisplay(display);
    jintArray result = env->NewIntArray(2);
    if (result != nullptr) env->SetIntArrayRegion(result, 0, 2, size);
    return result;
}

jlong open(JNIEnv*, jclass, jint x, jint y, jint width, jint height) {
    Display* display = openDisplay();
    if (display == nullptr) return 0;
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.override_redirect = True;  // no window manager may move or decorate it
    const Window window = XCreateWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(width),
                                        static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                        CWBackPixel | CWOverrideRedirect, &attributes);
    XMapWindow(display, window);
    // EGL opens its own connection: the window must be mapped on the server first.
    XSync(display, False);
    return reinterpret_cast<jlong>(new HostWindow{display, window});
}

jlong windowId(JNIEnv*, jclass, jlong record) { return static_cast<jlong>(fromRecord(record)->window); }

jintArray position(JNIEnv* env, jclass, jlong record) {
    const HostWindow& host = *fromRecord(record);
    XWindowAttributes attributes{};
    XGetWindowAttributes(host.display, host.window, &attributes);
    const jint xy[2] = {attributes.x, attributes.y};
    jintArray result = env->NewIntArray(2);
    if (result != nullptr) env->SetIntArrayRegion(result, 0, 2, xy);
    return result;
}

void resize(JNIEnv*, jclass, jlong record, jint width, jint height) {
    const HostWindow& host = *fromRecord(record);
    XResizeWindow(host.display, host.window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(host.display, False);
}

void fill(JNIEnv*, jclass, jlong record, jint rgb) {
    const HostWindow& host = *fromRecord(record);
    // TrueColor 24-bit default visual: the pixel value is 0xRRGGBB.
    XSetWindowBackground(host.display, host.window, static_cast<unsigned long>(rgb) & 0xFFFFFFu);
    XClearWindow(host.display, host.window);
    XSync(host.display, False);
}

// One colour channel of a pixel, scaled to 8 bits whatever the visual's mask.
int channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    const unsigned long maximum = mask >> shift;
    return static_cast<int>((((pixel & mask) >> shift) * 255u + maximum / 2) / maximum);
}

jintArray readPixels(JNIEnv* env, jclass, jlong record) {
    const HostWindow& host = *fromRecord(record);
    XWindowAttributes attributes{};
    XGetWindowAttributes(host.display, host.window, &attributes);
    // The round trip above also lets the server finish what other clients (EGL) sent before.
    XImage* image = XGetImage(host.display, host.window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return nullptr;
    std::vector<jint> pixels(static_cast<size_t>(attributes.width) * static_cast<size_t>(attributes.height));
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const uint32_t argb = 0xFF000000u | static_cast<uint32_t>(channel(pixel, image->red_mask)) << 16 |
                                  static_cast<uint32_t>(channel(pixel, image->green_mask)) << 8 |
                                  static_cast<uint32_t>(channel(pixel, image->blue_mask));
            pixels[static_cast<size_t>(y) * static_cast<size_t>(attributes.width) + static_cast<size_t>(x)] =
                static_cast<jint>(argb);
        }
    }
    XDestroyImage(image);
    jintArray result = env->NewIntArray(static_cast<jsize>(pixels.size()));
    if (result != nullptr) env->SetIntArrayRegion(result, 0, static_cast<jsize>(pixels.size()), pixels.data());
    return result;
}

void close(JNIEnv*, jclass, jlong record) {
    HostWindow* host = fromRecord(record);
    XDestroyWindow(host->display, host->window);
    XCloseDisplay(host->display);
    delete host;
}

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

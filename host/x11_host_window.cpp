/*
 * Wraps one Xlib connection and one override-redirect window per object. The constructor creates
 * the window black, maps it and syncs so that EGL, on its own connection, can use the window id at
 * once. Read-back goes through XGetImage and converts each pixel with the image's colour masks
 * into 0xFFRRGGBB, so a zero result means the read failed. Every connection is opened through
 * openDisplay, which first calls initThreads, so XInitThreads runs once per process before any
 * connection is opened here.
 */
#include "host/x11_host_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <mutex>

namespace luwave::host {

namespace {

// The header keeps display_ as void*, so each call casts it back here.
Display* asDisplay(void* display) { return static_cast<Display*>(display); }

Display* openDisplay() {
    // XInitThreads must come before any other Xlib call, which is why every open goes through
    // this.
    X11HostWindow::initThreads();
    return XOpenDisplay(nullptr);
}

// One colour channel of a pixel, scaled to 8 bits whatever the visual's mask.
uint32_t channel(unsigned long pixel, unsigned long mask) {
    // Guards against an empty mask, which would make the shift loop endless and the division below
    // divide by zero.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    const unsigned long maximum = mask >> shift;
    // This rounds to the nearest 8-bit value. For mask 0xF800, the shift is 11 and the maximum is
    // 31, so a value of 16 gives (16*255 + 15) / 31 = 132. An 8-bit mask maps each value to
    // itself.
    return static_cast<uint32_t>((((pixel & mask) >> shift) * 255u + maximum / 2) / maximum);
}

uint32_t argb(const XImage* image, unsigned long pixel) {
    // Alpha is always 0xFF, so every pixel that is read, even black, is non-zero.
    return 0xFF000000u | channel(pixel, image->red_mask) << 16 | channel(pixel, image->green_mask) << 8 |
           channel(pixel, image->blue_mask);
}

}  // namespace

void X11HostWindow::initThreads() {
    static std::once_flag threadsInitialised;
    // call_once makes racing first calls run XInitThreads only once.
    std::call_once(threadsInitialised, [] { XInitThreads(); });
}

bool X11HostWindow::screenSize(int& width, int& height) {
    // A short-lived connection is opened only to ask for the size.
    Display* display = openDisplay();
    if (display == nullptr) return false;
    width = DisplayWidth(display, DefaultScreen(display));
    height = DisplayHeight(display, DefaultScreen(display));
    XCloseDisplay(display);
    return true;
}

X11HostWindow::X11HostWindow(int x, int y, int width, int height) {
    Display* display = openDisplay();
    display_ = display;
    if (display == nullptr) return;
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.override_redirect = True;  // no window manager may move or decorate it
    window_ = XCreateWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWBackPixel | CWOverrideRedirect, &attributes);
    XMapWindow(display, window_);
    // Flushes creation and mapping so the server knows the window before another connection refers
    // to its id.
    XSync(display, False);
}

X11HostWindow::~X11HostWindow() {
    if (display_ == nullptr) return;
    if (window_ != 0) XDestroyWindow(asDisplay(display_), window_);
    XCloseDisplay(asDisplay(display_));
}

void X11HostWindow::position(int& x, int& y) const {
    XWindowAttributes attributes{};
    // The position is relative to the parent, which is the root window here, so these are screen
    // coordinates.
    XGetWindowAttributes(asDisplay(display_), window_, &attributes);
    x = attributes.x;
    y = attributes.y;
}

void X11HostWindow::resize(int width, int height) {
    XResizeWindow(asDisplay(display_), window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // Syncs so the new size is in effect on the server before a later read or EGL query.
    XSync(asDisplay(display_), False);
}

void X11HostWindow::fill(uint32_t rgb) {
    // TrueColor 24-bit default visual: the pixel value is 0xRRGGBB.
    XSetWindowBackground(asDisplay(display_), window_, rgb & 0xFFFFFFu);
    // Repaints with the new background. The sync means the fill has reached the server before this
    // returns.
    XClearWindow(asDisplay(display_), window_);
    XSync(asDisplay(display_), False);
}

std::vector<uint32_t> X11HostWindow::readPixels(int& width, int& height) const {
    XWindowAttributes attributes{};
    XGetWindowAttributes(asDisplay(display_), window_, &attributes);
    width = attributes.width;
    height = attributes.height;
    // The round trip above also lets the server finish what other clients (EGL) sent before.
    XImage* image = XGetImage(asDisplay(display_), window_, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    // Pixels are stored row-major from the top row; with width 4, pixel (1, 2) is at index 2*4 + 1
    // = 9.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            pixels[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)] =
                argb(image, XGetPixel(image, column, row));
        }
    }
    XDestroyImage(image);
    return pixels;
}

uint32_t X11HostWindow::pixel(int x, int y) const {
    XImage* image = XGetImage(asDisplay(display_), window_, x, y, 1, 1, AllPlanes, ZPixmap);
    // Returns 0 on failure, a value argb never produces because it always sets alpha.
    if (image == nullptr) return 0;
    const uint32_t value = argb(image, XGetPixel(image, 0, 0));
    XDestroyImage(image);
    return value;
}

}  // namespace luwave::host

/*
 * Opens its own X display connection, creates and maps a black window on the default screen, and
 * reads single pixels back from it; Connection keeps the Xlib Display type out of the header. When
 * no display opens, the constructor stops with window_ still 0, so ok() is false and the
 * destructor makes no X calls.
 */
#include "tests/support/x11_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace luwave::testing {

struct X11Window::Connection {
    Display* display = nullptr;
};

X11Window::X11Window(int width, int height, int x, int y) : connection_(std::make_unique<Connection>()) {
    connection_->display = XOpenDisplay(nullptr);
    Display* display = connection_->display;
    if (display == nullptr) return;
    const int screen = DefaultScreen(display);
    window_ = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), 0, 0, BlackPixel(display, screen));
    XMapWindow(display, window_);
    // EGL talks to the server on its own connection: the window must exist there first.
    XSync(display, False);
}

X11Window::~X11Window() {
    if (connection_->display == nullptr) return;
    if (window_ != 0) XDestroyWindow(connection_->display, window_);
    XCloseDisplay(connection_->display);
}

std::array<int, 3> X11Window::pixel(int x, int y) const {
    XImage* image = XGetImage(connection_->display, window_, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return {-1, -1, -1};
    const unsigned long value = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Bits 16-23, 8-15 and 0-7 of the pixel value are returned as red, green and blue; three -1s
    // mark a failed read.
    return {static_cast<int>((value >> 16) & 0xff), static_cast<int>((value >> 8) & 0xff),
            static_cast<int>(value & 0xff)};
}

}  // namespace luwave::testing

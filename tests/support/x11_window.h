// A mapped X11 window for tests that need a real EGL window surface, and a
// way to read back what reached it.
#pragma once

#include <EGL/egl.h>

#include <array>
#include <memory>

namespace luwave::testing {

class X11Window {
public:
    // Opens its own display connection; x/y keep windows of one test apart.
    X11Window(int width, int height, int x = 0, int y = 0);
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    bool ok() const { return window_ != 0; }
    EGLNativeWindowType handle() const { return static_cast<EGLNativeWindowType>(window_); }

    // RGB of pixel (x, y), y counted from the top as on screen.
    std::array<int, 3> pixel(int x, int y) const;

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
    unsigned long window_ = 0;
};

}  // namespace luwave::testing

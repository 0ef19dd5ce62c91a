// A mapped X11 window for tests and benchmarks that need a real EGL window
// surface, and a way to read back what reached it.
#pragma once

#include <EGL/egl.h>

#include <array>

#include "host/x11_host_window.h"

namespace luwave::host {

class EglWindow {
public:
    // x/y keep the windows of one test apart.
    EglWindow(int width, int height, int x = 0, int y = 0) : window_(x, y, width, height) {}

    bool ok() const { return window_.ok(); }
    EGLNativeWindowType handle() const { return static_cast<EGLNativeWindowType>(window_.id()); }
    void fill(uint32_t rgb) { window_.fill(rgb); }  // 0xRRGGBB, as a marker that shows whether EGL swapped

    // RGB of pixel (x, y), y counted from the top as on screen; -1s if it
    // cannot be read, so a failed read never passes for black.
    std::array<int, 3> pixel(int x, int y) const {
        const uint32_t argb = window_.pixel(x, y);
        if ((argb >> 24) == 0) return {-1, -1, -1};
        return {static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff),
                static_cast<int>(argb & 0xff)};
    }

private:
    X11HostWindow window_;
};

}  // namespace luwave::host

// A plain X11 window on the host, for the wave libraries to draw on through
// EGL, and a way to read back what reached the screen. Used by the JNI class
// X11Window (tests and preview in Java) and by the C++ tests and benchmarks.
#pragma once

#include <cstdint>
#include <vector>

namespace luwave::host {

class X11HostWindow {
public:
    // A window at (x, y) on the default screen, on a display connection of its
    // own, filled with black, mapped and synced: EGL talks to the server on
    // another connection and must find it there. ok() is false without a display.
    X11HostWindow(int x, int y, int width, int height);
    ~X11HostWindow();
    X11HostWindow(const X11HostWindow&) = delete;
    X11HostWindow& operator=(const X11HostWindow&) = delete;

    bool ok() const { return window_ != 0; }
    unsigned long id() const { return window_; }  // what EGL takes as a native window

    void position(int& x, int& y) const;
    void resize(int width, int height);
    void fill(uint32_t rgb);  // 0xRRGGBB

    // What the screen shows inside the window, width x height pixels from the
    // top row down, each 0xFFRRGGBB; empty if it cannot be read.
    std::vector<uint32_t> readPixels(int& width, int& height) const;
    // One pixel (y from the top), 0xFFRRGGBB; 0 (no alpha) if it cannot be read.
    uint32_t pixel(int x, int y) const;

    // Xlib must be told about threads before any other call of ours, since
    // Mesa's EGL and AWT use it from other threads.
    static void initThreads();
    // Width and height of the default screen; false without a display.
    static bool screenSize(int& width, int& height);

private:
    void* display_ = nullptr;  // Display*, kept out of this header
    unsigned long window_ = 0;
};

}  // namespace luwave::host

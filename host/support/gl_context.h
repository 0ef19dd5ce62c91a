// A real Mesa OpenGL ES 2.0 context on a small pbuffer, for tests that draw and
// read pixels back. Needs an X display (the test command starts Xvfb).
#pragma once

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <array>
#include <cstdint>
#include <vector>

namespace luwave::host {

class GlContext {
public:
    // A pbuffer of the given size; 8-bit RGBA, no multisampling, so pixels are exact.
    GlContext(int width, int height);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool ok() const { return context_ != EGL_NO_CONTEXT; }
    void makeCurrent();
    void release();
    EGLDisplay display() const { return display_; }
    EGLContext context() const { return context_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLSurface surface_ = EGL_NO_SURFACE;
    EGLContext context_ = EGL_NO_CONTEXT;
    int width_;
    int height_;
};

using Rgba = std::array<int, 4>;

// Pixel (x, y) of the bound framebuffer, y counted from the bottom as in GL.
Rgba readPixel(int x, int y);

// Pixel (x, y) of a texture, read through a temporary framebuffer; the
// previous framebuffer binding is restored.
Rgba readTexturePixel(GLuint texture, int x, int y);

// A block of RGBA bytes, rows from the bottom as in GL.
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    int at(int x, int y, int channel) const { return rgba[4 * (y * width + x) + channel]; }
    bool operator==(const Image&) const = default;
};

// The lower-left width x height pixels of the bound framebuffer, or of a
// texture (read like readTexturePixel).
Image readImage(int width, int height);
Image readTexture(GLuint texture, int width, int height);

// Sum of |a - b| over the four channels.
int channelDistance(const Rgba& a, const Rgba& b);

}  // namespace luwave::host

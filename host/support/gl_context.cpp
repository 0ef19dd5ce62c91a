/*
 * Sets up an EGL display, a pbuffer surface and an OpenGL ES 2 context, then makes the context
 * current. It also provides free functions that read pixels back from the bound framebuffer or
 * from a texture. The constructor stops at the first step that fails, so later handles keep their
 * "no" values, which the destructor and ok() rely on. Texture reads wrap an ordinary framebuffer
 * read in a temporary framebuffer that has the texture attached.
 */
#include "host/support/gl_context.h"

#include <cstdlib>

namespace luwave::host {

GlContext::GlContext(int width, int height) : width_(width), height_(height) {
    display_ = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) return;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_SAMPLE_BUFFERS,
                                       0,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // At most one config is asked for; count below 1 means none matched, so surface_ and context_
    // stay empty and ok() is false.
    if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count < 1) return;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config, surfaceAttributes);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
    // Both objects are created before the check, and the context is made current only when both
    // exist.
    if (surface_ == EGL_NO_SURFACE || context_ == EGL_NO_CONTEXT) return;
    makeCurrent();
}

GlContext::~GlContext() {
    if (display_ == EGL_NO_DISPLAY) return;
    // Unbinds first so neither the context nor the surface is left current on this thread while
    // being destroyed.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
}

void GlContext::makeCurrent() { eglMakeCurrent(display_, surface_, surface_, context_); }

void GlContext::release() { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }

Rgba readPixel(int x, int y) {
    unsigned char pixel[4] = {0, 0, 0, 0};
    // If the read fails, glReadPixels leaves the buffer untouched, so the zero-initialised bytes
    // come back as {0, 0, 0, 0}.
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

namespace {

// read() with the texture attached to a temporary framebuffer.
template <typename Read>
auto readThroughFramebuffer(GLuint texture, Read read) {
    // Saves the caller's binding so it can be restored after the read.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // Runs while the temporary framebuffer is bound, so glReadPixels sees level 0 of the texture.
    auto pixels = read();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}

}  // namespace

Rgba readTexturePixel(GLuint texture, int x, int y) {
    return readThroughFramebuffer(texture, [&] { return readPixel(x, y); });
}

Image readImage(int width, int height) {
    // Takes 4 bytes per pixel, so 2 x 3 pixels need 24 bytes. RGBA rows are always a multiple of 4
    // bytes, so the default pack alignment of 4 adds no padding.
    Image image{width, height, std::vector<unsigned char>(4u * width * height)};
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

Image readTexture(GLuint texture, int width, int height) {
    return readThroughFramebuffer(texture, [&] { return readImage(width, height); });
}

int channelDistance(const Rgba& a, const Rgba& b) {
    int sum = 0;
    // For example, {10, 20, 30, 255} and {12, 18, 30, 250} give 2 + 2 + 0 + 5 = 9.
    for (int i = 0; i < 4; ++i) sum += std::abs(a[i] - b[i]);
    return sum;
}

}  // namespace luwave::host

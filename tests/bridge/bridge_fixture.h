// A controller with the Original renderer, an initialised EGL display and a
// real X11 window: the state right before the first surfaceChanged.
#pragma once

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "host/support/egl_window.h"
#include "jni/animation.h"
#include "jni/egl_surface.h"
#include "jni/wave_type.h"

namespace luwave::testing {

class BridgeFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 800;

    void SetUp() override {
        ASSERT_TRUE(window.ok()) << "no X display";
        initializeEgl();
        ASSERT_NE(eglDisplay(), EGL_NO_DISPLAY);
        installRenderer(wave, 0);
    }

    void TearDown() override { surfaceDestroyed(wave); }

    // The window format Android reports for an RGBA_8888 surface.
    void attach(int width = kWidth, int height = kHeight) { surfaceChanged(wave, 1, window.handle(), width, height); }

    // Paints the window red through the controller's own surface, as a marker
    // that shows whether a later call cleared and swapped.
    void paintRed() {
        ASSERT_TRUE(eglMakeCurrent(eglDisplay(), wave.surface, wave.surface, wave.context));
        glViewport(0, 0, kWidth, kHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        eglSwapBuffers(eglDisplay(), wave.surface);
        eglMakeCurrent(eglDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }

    // Waits (generously) for a condition that another thread makes true.
    template <typename Condition>
    static bool eventually(Condition condition) {
        for (int i = 0; i < 500; ++i) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return condition();
    }

    // Gives a swap that should not have happened time to reach the window
    // before a test checks that the picture is unchanged.
    static void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }

    host::EglWindow window{kWidth, kHeight};
    LuWave wave;
};

}  // namespace luwave::testing

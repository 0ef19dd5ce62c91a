// A controller with the Original renderer and its render thread, an
// initialised EGL display and a real X11 window: the state right before the
// first surfaceChanged.
#pragma once

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "host/support/egl_window.h"
#include "jni/egl.h"
#include "jni/render_thread.h"
#include "renderers/renderer_factory.h"

namespace luwave::testing {

class BridgeFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 800;

    void SetUp() override {
        ASSERT_TRUE(window.ok()) << "no X display";
        initializeEgl();
        ASSERT_NE(eglDisplay(), EGL_NO_DISPLAY);
        wave.replaceRenderer(createRenderer(0));
    }

    void TearDown() override { thread.surfaceDestroyed(); }

    // The window format Android reports for an RGBA_8888 surface.
    void attach(int width = kWidth, int height = kHeight, int format = 1) {
        thread.surfaceChanged({format, window.handle(), nullptr, width, height});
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

    // Waits until the thread has drawn a frame since the call.
    void awaitFrame() {
        wave.dirty.store(1);
        ASSERT_TRUE(eventually([&] { return wave.dirty.load() == 0; })) << "no frame";
    }

    host::EglWindow window{kWidth, kHeight};
    LuWave wave;
    RenderThread thread{wave, 0};  // after wave: it stops first
};

}  // namespace luwave::testing

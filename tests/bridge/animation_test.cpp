// The animation thread against a real window: start/stop, context ownership,
// repaint on start, and setters racing the frames (run under ThreadSanitizer
// by the test command).
#include <array>
#include <atomic>
#include <vector>

#include "tests/bridge/bridge_fixture.h"

namespace luwave::testing {
namespace {

class Animation : public BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        attach();
        ASSERT_NE(wave.context, EGL_NO_CONTEXT);
    }
    void TearDown() override {
        stopAnimation(wave);
        BridgeFixture::TearDown();
    }
};

TEST_F(Animation, StartingTwiceStartsOneThread) {
    startAnimation(wave);
    ASSERT_TRUE(wave.threadJoinable);
    const pthread_t first = wave.thread;
    startAnimation(wave);
    EXPECT_TRUE(pthread_equal(first, wave.thread));
    EXPECT_EQ(wave.running.load(), 1);
}

TEST_F(Animation, StopReturnsAfterTheThreadReleasedTheContext) {
    startAnimation(wave);
    ASSERT_TRUE(eventually([&] { return wave.dirty.load() == 0; }));  // a frame is under way
    stopAnimation(wave);
    EXPECT_EQ(wave.running.load(), 0);
    EXPECT_FALSE(wave.threadJoinable);
    EXPECT_TRUE(eglMakeCurrent(eglDisplay(), wave.surface, wave.surface, wave.context));
    eglMakeCurrent(eglDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    stopAnimation(wave);  // again, and without a thread: harmless
}

TEST_F(Animation, AThreadThatCannotTakeTheContextEndsAndALaterStartWorks) {
    ASSERT_TRUE(eglMakeCurrent(eglDisplay(), wave.surface, wave.surface, wave.context));
    startAnimation(wave);
    EXPECT_TRUE(eventually([&] { return wave.running.load() == 0; }));
    eglMakeCurrent(eglDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);

    startAnimation(wave);  // detaches the ended thread, starts a new one
    EXPECT_EQ(wave.running.load(), 1);
    EXPECT_TRUE(eventually([&] { return wave.dirty.load() == 0; }));
    stopAnimation(wave);
    EXPECT_EQ(wave.running.load(), 0);
}

// A refused size leaves nothing right to draw: the thread waits without
// drawing (dirty stays set) until a stop wakes it, and a size that fits
// brings the frames back.
TEST_F(Animation, AThreadWithNothingToDrawWaitsUntilStopped) {
    attach(1 << 28, kHeight);
    ASSERT_TRUE(wave.sizeRefused);
    startAnimation(wave);
    ASSERT_TRUE(eventually([&] { return wave.parked.load() == 1; }));
    EXPECT_EQ(wave.dirty.load(), 1);
    EXPECT_EQ(wave.running.load(), 1);
    attach();  // stops the waiting thread, resizes, starts a drawing one
    EXPECT_TRUE(eventually([&] { return wave.dirty.load() == 0; }));
    EXPECT_EQ(wave.parked.load(), 0);
}

TEST_F(BridgeFixture, StartingBeforeASurfaceExistsEndsTheThreadAtOnce) {
    startAnimation(wave);
    EXPECT_TRUE(eventually([&] { return wave.running.load() == 0; }));
    attach();
    startAnimation(wave);  // now there is something to draw on
    EXPECT_TRUE(eventually([&] { return wave.dirty.load() == 0; }));
    EXPECT_EQ(wave.running.load(), 1);
    stopAnimation(wave);
}

TEST_F(Animation, EveryStartRepaintsBackgroundAndOverlay) {
    const float blue[16] = {0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1};
    const float green[16] = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    const float mix[4] = {1, 1, 1, 1};
    // Top-left corner pixel: above the waves, so it shows the gradient alone.
    for (const float* colors : {blue, green}) {
        wave.setCornerColors(colors, mix);  // no dirty flag: only the start repaints
        startAnimation(wave);
        EXPECT_TRUE(eventually([&] { return wave.dirty.load() == 0; }));
        EXPECT_TRUE(eventually([&] {
            const std::array<int, 3> corner = window.pixel(1, 1);
            return corner[1] == (colors == green ? 255 : 0) && corner[2] == (colors == blue ? 255 : 0);
        })) << (colors == blue ? "blue" : "green");
        stopAnimation(wave);
    }
}

TEST_F(Animation, DestroyingTheSurfaceStopsARunningAnimation) {
    startAnimation(wave);
    surfaceDestroyed(wave);
    EXPECT_EQ(wave.running.load(), 0);
    EXPECT_FALSE(wave.threadJoinable);
    EXPECT_EQ(wave.surface, EGL_NO_SURFACE);
}

TEST_F(Animation, SwitchingTypeWhileRunningRestartsOnTheNewRenderer) {
    startAnimation(wave);
    switchWaveType(wave, 1);
    EXPECT_EQ(wave.running.load(), 1);
    EXPECT_NE(wave.renderer->gl.waveProgram.program, 0u);
    EXPECT_TRUE(eventually([&] { return wave.dirty.load() == 0; }));
}

TEST_F(Animation, ResizingWhileRunningResizesAndRestarts) {
    startAnimation(wave);
    ASSERT_TRUE(eventually([&] { return wave.dirty.load() == 0; }));
    attach(kWidth / 2, kHeight / 2);
    // The resize needs the context, which only a stopped thread gives up.
    EXPECT_EQ(wave.lastWidth, kWidth / 2);
    EXPECT_EQ(wave.lastHeight, kHeight / 2);
    EXPECT_EQ(wave.running.load(), 1);
    EXPECT_TRUE(eventually([&] { return wave.dirty.load() == 0; }));  // restarted, and it draws
    // The new size cleared the screen: the top-right corner is outside the viewport now.
    EXPECT_TRUE(eventually([&] { return window.pixel(kWidth - 2, 1) == (std::array<int, 3>{0, 0, 0}); }));
}

TEST_F(Animation, SettersRaceTheFramesSafely) {
    startAnimation(wave);
    std::atomic<bool> done{false};
    const float colors[16] = {0.2f, 0.3f, 0.4f, 1, 0.5f, 0.1f, 0.9f, 1, 0, 0, 0, 1, 1, 1, 1, 1};
    const float mix[4] = {0.5f, 0.5f, 0.5f, 1};
    // One Java-side thread per setter, so each write can meet a frame on its own.
    using Setter = void (*)(LuWave&, int);
    const Setter setters[] = {
        [](LuWave& w, int i) { w.generateRipple(0.5f, 0.25f * float(i % 4)); },
        [](LuWave& w, int i) { w.setWaveOffset(0.01f * float(i % 10)); },
        [](LuWave& w, int i) { w.setRippleIntensity(float(i % 3) * 0.5f); },
        [](LuWave& w, int i) { w.setRippleMode(i % 2); },
        [](LuWave& w, int) { w.dirty.store(1); },
    };
    std::vector<std::thread> javaThreads;
    for (const Setter setter : setters) {
        javaThreads.emplace_back([&, setter] {
            for (int i = 0; !done.load(); ++i) {
                setter(wave, i);
                std::this_thread::yield();
            }
        });
    }
    javaThreads.emplace_back([&] {
        while (!done.load()) {
            wave.setCornerColors(colors, mix);
            std::this_thread::yield();
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    done.store(true);
    for (std::thread& thread : javaThreads) thread.join();
    stopAnimation(wave);
    EXPECT_EQ(wave.running.load(), 0);
    // Frames kept coming: the vertex arrays hold a full curve.
    EXPECT_EQ(wave.renderer->waveLines[0].lineVertexCount, 56);
}

}  // namespace
}  // namespace luwave::testing

// The render thread against a real window: its lifetime, start/stop, repaint
// on start, changes between two frames, and setters racing the frames (run
// under ThreadSanitizer by the test command).
#include <array>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/bridge/bridge_fixture.h"

namespace luwave::testing {
namespace {

// Threads of this process with the render thread's name.
int renderThreads() {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == "luwave-frames") ++count;
    }
    return count;
}

class Animation : public BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        attach();
        ASSERT_EQ(thread.condition(), Condition::kReady);
    }
};

TEST_F(Animation, OneThreadFromTheFirstSurfaceToItsEnd) {
    EXPECT_EQ(renderThreads(), 1);
    thread.start();
    thread.start();
    EXPECT_TRUE(thread.running());
    awaitFrame();
    EXPECT_EQ(renderThreads(), 1);
    thread.stop();
    EXPECT_EQ(renderThreads(), 1);  // stopped, not gone: it keeps the context
    thread.surfaceDestroyed();
    EXPECT_EQ(renderThreads(), 0);
    EXPECT_EQ(thread.condition(), Condition::kNoSurface);
}

TEST_F(Animation, NoFrameAfterStopReturnsAndStopIsSafeToRepeat) {
    thread.start();
    awaitFrame();
    thread.stop();
    EXPECT_FALSE(thread.running());
    wave.dirty.store(1);
    settle();
    EXPECT_EQ(wave.dirty.load(), 1);  // no frame took it
    thread.stop();
    thread.start();  // and the next start draws again
    EXPECT_TRUE(eventually([&] { return wave.dirty.load() == 0; }));
}

// A refused size leaves nothing right to draw: no frames (dirty stays set)
// until a size that fits, which brings them back without a new start.
TEST_F(Animation, ARefusedSizeDrawsNothingUntilASizeThatFits) {
    attach(1 << 28, kHeight);
    EXPECT_EQ(thread.condition(), Condition::kCannotDraw);
    EXPECT_EQ(thread.blocker(), Blocker::kSizeRefused);
    thread.start();
    settle();
    EXPECT_EQ(wave.dirty.load(), 1);
    EXPECT_TRUE(thread.running());
    attach();
    EXPECT_EQ(thread.condition(), Condition::kReady);
    EXPECT_TRUE(eventually([&] { return wave.dirty.load() == 0; }));
}

// Reduced: every frame is two steps, so after n frames the geometry is, byte
// for byte, that of 2n full-rate frames.
TEST_F(Animation, ReducedFramesAreEveryOtherFullFrame) {
    thread.setPowerMode(PowerMode::kReduced);
    thread.start();
    for (int frame = 0; frame < 3; ++frame) awaitFrame();
    thread.stop();
    std::unique_ptr<WaveRenderer> full = createRenderer(0);
    full->loadParameters();
    full->setSize(kWidth, kHeight);
    const auto same = [&] {
        for (int l = 0; l < kWaveLineCapacity; ++l) {
            const WaveLine& a = full->waveLines[l];
            const WaveLine& b = wave.renderer->waveLines[l];
            if (a.stripVertexCount != b.stripVertexCount || a.lineVertexCount != b.lineVertexCount ||
                std::memcmp(a.stripPositions, b.stripPositions, sizeof(Point) * a.stripVertexCount) != 0 ||
                std::memcmp(a.linePositions, b.linePositions, sizeof(Point) * a.lineVertexCount) != 0) {
                return false;
            }
        }
        return true;
    };
    int steps = 0;
    for (; steps < 240 && !same(); ++steps) full->update(kFrameTimeStep);
    ASSERT_TRUE(same());
    EXPECT_GE(steps, 6);
    EXPECT_EQ(steps % 2, 0);
}

TEST_F(BridgeFixture, StartingBeforeASurfaceExistsDoesNothing) {
    thread.start();
    EXPECT_FALSE(thread.running());
    attach();
    settle();
    EXPECT_EQ(wave.dirty.load(), 1);  // sized, not drawn: nobody started it since
    thread.start();
    EXPECT_TRUE(eventually([&] { return wave.dirty.load() == 0; }));
}

TEST_F(Animation, EveryStartRepaintsBackgroundAndOverlay) {
    const float blue[16] = {0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1};
    const float green[16] = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    const float mix[4] = {1, 1, 1, 1};
    // Top-left corner pixel: above the waves, so it shows the gradient alone.
    for (const float* colors : {blue, green}) {
        wave.setCornerColors(colors, mix);  // no dirty flag: only the start repaints
        thread.start();
        EXPECT_TRUE(eventually([&] { return wave.dirty.load() == 0; }));
        EXPECT_TRUE(eventually([&] {
            const std::array<int, 3> corner = window.pixel(1, 1);
            return corner[1] == (colors == green ? 255 : 0) && corner[2] == (colors == blue ? 255 : 0);
        })) << (colors == blue ? "blue" : "green");
        thread.stop();
    }
}

TEST_F(Animation, SwitchingTypeOrSizeWhileRunningGoesOnWithoutAStart) {
    thread.start();
    awaitFrame();
    thread.setWaveType(1);
    EXPECT_TRUE(thread.running());
    awaitFrame();
    attach(kWidth / 2, kHeight / 2);
    EXPECT_EQ(wave.lastWidth, kWidth / 2);
    EXPECT_EQ(wave.lastHeight, kHeight / 2);
    awaitFrame();
    // The new size cleared the screen: the top-right corner is outside the viewport now.
    EXPECT_TRUE(eventually([&] { return window.pixel(kWidth - 2, 1) == (std::array<int, 3>{0, 0, 0}); }));
}

TEST_F(Animation, SettersRaceTheFramesSafely) {
    thread.start();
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
    for (std::thread& javaThread : javaThreads) javaThread.join();
    thread.stop();
    EXPECT_FALSE(thread.running());
    // Frames kept coming: the vertex arrays hold a full curve.
    EXPECT_EQ(wave.renderer->waveLines[0].lineVertexCount, 56);
}

}  // namespace
}  // namespace luwave::testing

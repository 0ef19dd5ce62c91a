// The bench runner of one library build. Included by exactly one file per
// build (bench_lu.cpp, bench_vela.cpp), so everything here lands in that
// build's own namespace.
#pragma once

#include <GLES2/gl2.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/baselines.h"
#include "bench/bench_build.h"
#include "bench/frame_floor.h"
#include "bench/pacing_stats.h"
#include "bench/sine_capture.h"
#include "bench/swap_clock.h"
#include "engine/frame_pacing.h"
#include "engine/wave_controller.h"
#include "host/support/egl_window.h"
#include "jni/egl.h"
#include "jni/render_thread.h"
#include "jni/timer_slack.h"
#include "renderers/renderer_factory.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

// The simulation as the update benchmark runs it: parameters loaded and sized
// as a portrait phone screen, no GL.
inline std::unique_ptr<WaveRenderer> simulatedRenderer(int waveType) {
    std::unique_ptr<WaveRenderer> renderer = createRenderer(waveType);
    renderer->loadParameters();
    renderer->setSize(1080, 1920);
    return renderer;
}

inline void timeUpdate(benchmark::State& state, int waveType) {
    const std::unique_ptr<WaveRenderer> renderer = simulatedRenderer(waveType);
    for (auto _ : state) {
        renderer->update(kFrameTimeStep);
        benchmark::ClobberMemory();
    }
}

// timeUpdate beside its sine baseline in pairs (bench::timeUpdateAgainstSines),
// 16 updates and then their baseline, about 40 + 30 us on this host.
inline void timeUpdateInPairs(benchmark::State& state, int waveType, const std::vector<double>& arguments, int count) {
    const std::unique_ptr<WaveRenderer> renderer = simulatedRenderer(waveType);
    const auto updates = [&renderer](int calls) {
        for (int c = 0; c < calls; ++c) {
            renderer->update(kFrameTimeStep);
            benchmark::ClobberMemory();
        }
    };
    bench::timeUpdateAgainstSines(state, updates, arguments, count, 16);
}

inline void timeThemeColors(benchmark::State& state, int waveType) {
    LuWave wave;
    wave.replaceRenderer(simulatedRenderer(waveType));
    wave.renderer->update(kFrameTimeStep);
    for (auto _ : state) benchmark::DoNotOptimize(themeColors(wave, waveType));
}

// The argument of every sin call in `frames` updates of that simulation, in
// call order: the first update and then one in every `stride`.
inline std::vector<double> captureUpdateSines(int waveType, int frames, int stride) {
    const std::unique_ptr<WaveRenderer> renderer = simulatedRenderer(waveType);
    std::vector<double> arguments;
    arguments.reserve(static_cast<size_t>(frames) * 256);
    for (int f = 0; f < frames; ++f) {
        bench::startCapturingSines(arguments);
        renderer->update(kFrameTimeStep);
        bench::stopCapturingSines();
        for (int skipped = 1; skipped < stride; ++skipped) renderer->update(kFrameTimeStep);
    }
    return arguments;
}

// A renderer ready to draw in the current context, background and overlay
// painted once as the first frame after a start would.
inline std::unique_ptr<WaveRenderer> readyRenderer(int waveType, int width, int height) {
    std::unique_ptr<WaveRenderer> renderer = createRenderer(waveType);
    renderer->initialize();
    renderer->resize(width, height);
    renderer->renderBackground();
    renderer->renderOverlay();
    return renderer;
}

inline void timeFrame(benchmark::State& state, int waveType, int width, int height) {
    const std::unique_ptr<WaveRenderer> renderer = readyRenderer(waveType, width, height);
    if (renderer->gl.waveProgram.program == 0) state.SkipWithError("the wave program did not build");
    for (auto _ : state) {
        renderer->update(kFrameTimeStep);
        renderer->render();
        glFinish();  // llvmpipe draws on its own threads; the frame is done when they are
    }
    renderer->terminate();
}

// A window of width x height on the X display with an EGL window surface and
// context of the configuration the library chooses for window format 1
// (RGBA_8888), as runAnimation below: multisampled where the driver grants
// it. Current on this thread while the scene lives, with the renderer
// initialised and sized in it.
class WindowScene {
public:
    WindowScene(int waveType, int width, int height) : window_(width, height) {
        initializeEgl();  // a no-op once the display is up
        if (!window_.ok()) return;
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(eglDisplay(), configAttribsForFormat(1), &config, 1, &count) || count < 1) return;
        context_ = createContext(config);
        surface_ = createWindowSurface(config, window_.handle());
        if (!context_ || !surface_ || binding_.bind(surface_, context_) != EGL_SUCCESS) return;
        wave_.replaceRenderer(createRenderer(waveType));
        wave_.initialize();
        wave_.resize(width, height);
        wave_.dirty.store(1);
        ok_ = true;
    }
    ~WindowScene() {
        if (ok_) wave_.terminate(true);
    }
    WindowScene(const WindowScene&) = delete;
    WindowScene& operator=(const WindowScene&) = delete;

    bool ok() const { return ok_; }
    LuWave& wave() { return wave_; }
    void swap() { eglSwapBuffers(eglDisplay(), surface_.get()); }

private:
    host::EglWindow window_;  // declared first: it outlives the surface
    EglContext context_;
    EglSurface surface_;
    CurrentBinding binding_;
    LuWave wave_;
    bool ok_ = false;
};

// The animation thread's frame without its sleep: drawFrame (update, the
// repaints when dirty, render), then the swap. The counter "bands" is the area
// of the first `lines` bands after the last frame, in screens (full-screen
// equivalents of pixels written with an overlay texture read).
inline void timeWindowFrame(benchmark::State& state, int waveType, int lines, int width, int height) {
    WindowScene scene(waveType, width, height);
    if (!scene.ok()) {
        state.SkipWithError("no EGL window surface");
        return;
    }
    // Untimed: the first frame repaints, and llvmpipe compiles each pass's shaders on first use.
    for (int f = 0; f < 3; ++f) {
        scene.wave().drawFrame(kFrameTimeStep);
        scene.swap();
    }
    for (auto _ : state) {
        scene.wave().drawFrame(kFrameTimeStep);
        scene.swap();
    }
    double screens = 0.0;
    for (int l = 0; l < lines; ++l) {
        const WaveLine& line = scene.wave().renderer->waveLines[l];
        screens += bench::bandScreens(&line.stripPositions[0].x, line.stripVertexCount);
    }
    state.counters["bands"] = screens;
}

// timeTextureCopyFrame on the same kind of window surface, swapped.
inline void timeWindowCopyFrame(benchmark::State& state, int copies, int width, int height) {
    WindowScene scene(0, width, height);
    if (!scene.ok()) {
        state.SkipWithError("no EGL window surface");
        return;
    }
    bench::timeTextureCopyFrame(state, width, height, copies, [&scene] { scene.swap(); });
}

inline bench::FrameAllocations countFrameAllocations(int waveType, int width, int height, int frames) {
    const std::unique_ptr<WaveRenderer> renderer = readyRenderer(waveType, width, height);
    auto frame = [&renderer](bench::FrameAllocations* tally) {
        {
            // update makes no GL call, so whoever allocates inside it does so for us.
            bench::AllocationScope scope;
            renderer->update(kFrameTimeStep);
            if (tally != nullptr) tally->ours += scope.ours() + scope.others();
        }
        {
            bench::AllocationScope scope;
            renderer->renderBackground();
            renderer->renderOverlay();
            renderer->render();
            if (tally != nullptr) {
                tally->ours += scope.ours();
                tally->driver += scope.others();
            }
        }
        glFinish();  // stands in for the swap, outside the counted calls
    };
    // Unmeasured warm-up: llvmpipe compiles each pass's shader variant on first
    // use, and LLVM then allocates through libstdc++ like our code would.
    for (int f = 0; f < 10; ++f) frame(nullptr);
    bench::FrameAllocations tally;
    for (int f = 0; f < frames; ++f) frame(&tally);
    renderer->terminate();
    return tally;
}

inline double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The production path: controller, window surface from surfaceChanged (window
// format 1, RGBA_8888), the animation thread for `seconds`, then stop and
// surfaceDestroyed. Frames are timed by the eglSwapBuffers shim; with
// `undoTimerSlack` the thread sleeps with the timer slack it had before
// asking for a finer one (swap_clock.h).
//
// The EGL display stays initialised afterwards, as in an app that loaded the
// library: terminating it would close EGL's X connection, and an Xvfb whose
// last client leaves resets and refuses the next run's window for a moment.
inline bench::PacingRun runAnimation(int waveType, int width, int height, double seconds, bool undoTimerSlack) {
    initializeEgl();  // a no-op once the display is up
    host::EglWindow window(width, height);
    if (!window.ok()) throw std::runtime_error("no X display for the animation window");
    LuWave wave;
    wave.replaceRenderer(createRenderer(waveType));
    RenderThread thread(wave, waveType);
    thread.surfaceChanged({1, window.handle(), nullptr, width, height});
    if (thread.condition() != Condition::kReady)
        throw std::runtime_error("no EGL window surface for the animation window");

    bench::PacingRun run;
    bench::startRecordingSwaps(undoTimerSlack);
    const uint64_t wallStart = monotonicNanos();
    const double cpuStart = processCpuSeconds();
    thread.start();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    thread.stop();
    run.cpuSeconds = processCpuSeconds() - cpuStart;
    run.wallSeconds = static_cast<double>(monotonicNanos() - wallStart) * 1e-9;
    run.swaps = bench::stopRecordingSwaps();

    thread.surfaceDestroyed();
    return run;
}

inline bench::PacingRun runSleepPacing(int waveType, int width, int height, double seconds) {
    std::atomic<bool> going{true};
    bench::startRecordingSwaps(false);
    std::thread loop([&] {
        requestFineTimerSlack();
        WindowScene scene(waveType, width, height);  // current on this thread
        for (uint64_t t0 = monotonicNanos(); scene.ok() && going.load(); t0 = monotonicNanos()) {
            scene.wave().drawFrame(kFrameTimeStep);
            scene.swap();
            usleep(frameSleepMicros(monotonicNanos() - t0));
        }
    });
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    going.store(false);
    loop.join();
    bench::PacingRun run;
    run.swaps = bench::stopRecordingSwaps();
    return run;
}

inline bench::ModeFigures measureModes(int waveType, int width, int height, double seconds) {
    host::EglWindow window(width, height);
    LuWave wave;
    wave.replaceRenderer(createRenderer(waveType));
    RenderThread thread(wave, waveType);
    thread.surfaceChanged({1, window.handle(), nullptr, width, height});
    if (thread.condition() != Condition::kReady) throw std::runtime_error("no EGL window surface for the modes window");
    bench::ModeFigures figures;
    std::vector<double> stops;
    for (int i = 0; i < 41; ++i) {  // stops at 41 phases of the frame period
        thread.start();
        std::this_thread::sleep_for(std::chrono::microseconds(200000 + i * 1000));
        const uint64_t asked = monotonicNanos();
        thread.stop();
        stops.push_back(static_cast<double>(monotonicNanos() - asked) * 1e-6);
    }
    std::sort(stops.begin(), stops.end());
    figures.stopLatencyMedianMs = stops[stops.size() / 2];
    const auto perSecond = [seconds](double count) { return count / seconds; };
    thread.setPowerMode(PowerMode::kStill);
    thread.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // its one frame
    const long wakeups = bench::threadWakeups("luwave-frames");
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    figures.stillWakeupsPerSecond = perSecond(static_cast<double>(bench::threadWakeups("luwave-frames") - wakeups));
    thread.stop();
    thread.setPowerMode(PowerMode::kReduced);
    thread.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    bench::startRecordingSwaps(false);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    figures.reducedSwapsPerSecond = perSecond(static_cast<double>(bench::stopRecordingSwaps().size()));
    thread.surfaceDestroyed();
    return figures;
}

// The table bench_lu.cpp and bench_vela.cpp hand out, with their renderer pair.
inline bench::BuildRunner makeBuildRunner(const char* library, bench::RendererBench first,
                                          bench::RendererBench second) {
    return {library,         {first, second}, timeUpdate,      timeUpdateInPairs,   captureUpdateSines,
            timeThemeColors, timeFrame,       timeWindowFrame, timeWindowCopyFrame, countFrameAllocations,
            runAnimation,    runSleepPacing,  measureModes};
}

}  // namespace LUWAVE_BUILD
}  // namespace luwave

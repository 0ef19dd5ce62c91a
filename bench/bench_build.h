// What luwave-bench asks of the library build it is linked with. Each bench
// executable links exactly one build: both cores define the same exported C
// symbols of the EGL half (attribute lists, config printers), so one binary
// cannot hold both EGL halves. The command-line half (luwave_bench.cpp) sees
// only this flavour-neutral table; bench_lu.cpp or bench_vela.cpp fills it in
// against its build's headers.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/swap_clock.h"

namespace luwave::bench {

// Allocations counted over a run of frames (allocation_counter.h says whose
// they are).
struct FrameAllocations {
    long ours = 0;    // made by our code: the figure that must stay 0
    long driver = 0;  // made by Mesa, LLVM or libc on our thread inside the GL passes
};

// One run of the real animation thread.
struct PacingRun {
    std::vector<SwapTimes> swaps;  // every eglSwapBuffers of the animation thread
    double wallSeconds = 0.0;      // from startAnimation to the return of stopAnimation
    double cpuSeconds = 0.0;       // process CPU time over the same span
};

// The render thread's power modes and stop, on a window.
struct ModeFigures {
    double stopLatencyMedianMs = 0.0;  // stops while the thread waits for its frame's refresh
    double stillWakeupsPerSecond = 0.0;
    double reducedSwapsPerSecond = 0.0;
};

struct RendererBench {
    const char* name;    // figure suffix: original, classic, vela, velawp
    int waveType;        // argument of the build's createRenderer()
    int sinesPerUpdate;  // sines one update() needs with a call for every sine value,
                         // counted from its arithmetic
    int lines;           // wave lines render() draws
    // Full-screen textured quads render() draws after its clear at 1080x1920
    // (the background copy, and Vela's mask).
    int fullScreenQuads;
};

struct BuildRunner {
    const char* library;  // luwave_jni or velawave_jni
    RendererBench renderers[2];

    // Google Benchmark bodies. timeUpdate needs no GL; timeFrame needs a
    // current context whose default framebuffer is width x height.
    void (*timeUpdate)(benchmark::State& state, int waveType);
    // update() and its baseline, `count` sines an update on `arguments`, timed
    // back to back in pairs (bench::timeUpdateAgainstSines).
    void (*timeUpdateInPairs)(benchmark::State& state, int waveType, const std::vector<double>& arguments, int count);
    // The sin arguments of `frames` updates of the same simulation, one in
    // every `stride` from the first, in call order.
    std::vector<double> (*captureUpdateSines)(int waveType, int frames, int stride);
    // The theme colours of that simulation's picture at 1080 x 1920, no GL.
    void (*timeThemeColors)(benchmark::State& state, int waveType);
    void (*timeFrame)(benchmark::State& state, int waveType, int width, int height);
    // The same on a window surface with the library's chosen configuration,
    // swapped; the texture-copy frames there, for the floor (frame_floor.h).
    void (*timeWindowFrame)(benchmark::State& state, int waveType, int lines, int width, int height);
    void (*timeWindowCopyFrame)(benchmark::State& state, int copies, int width, int height);
    // update, renderBackground, renderOverlay and render for `frames` frames in
    // the current context, counting the allocations inside them.
    FrameAllocations (*countFrameAllocations)(int waveType, int width, int height, int frames);
    // Real controller, X11 window, EGL surface and animation thread; with
    // undoTimerSlack, sleeping as if it had not asked for a fine timer slack.
    PacingRun (*runAnimation)(int waveType, int width, int height, double seconds, bool undoTimerSlack);
    // The same frames paced the earlier way, by a loop of the bench's own: a
    // sleep for the rest of 1/24 s after each frame.
    PacingRun (*runSleepPacing)(int waveType, int width, int height, double seconds);
    ModeFigures (*measureModes)(int waveType, int width, int height, double seconds);
};

// Defined once per executable, by bench_lu.cpp or bench_vela.cpp.
const BuildRunner& benchedBuild();

}  // namespace luwave::bench

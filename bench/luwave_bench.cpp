// luwave-bench-lu / luwave-bench-vela: what a frame costs, for the two
// renderers of one library build. Needs an X display (scripts/bench runs it
// under Xvfb). Prints one figure a line on stdout as "bench NAME VALUE UNIT";
// Google Benchmark's own table and any error go to stderr.
//
//   1. update() in ns beside the double sin calls its arithmetic needs with a
//      call for every sine value, on the arguments it really passes (captured
//      from a run of it), and beside the earlier synthetic arguments (each
//      the fastest of 15 runs, interleaved at random with the other
//      benchmarks); and the ratio of update() to that baseline timed back to
//      back in pairs: that of the quietest 10 of 90 such runs together, and
//      their median and quartiles;
//   2. allocations inside update, renderBackground, renderOverlay and render;
//   3. update + render + glFinish at 1080x1920 on a single-sample pbuffer,
//      beside a texture-copy frame, in wall and process CPU time;
//   4. the animation thread's frame (update, render, swap) at 1080x1920 on a
//      window surface with the library's chosen configuration, beside the
//      floor of its passes (frame_floor.h);
//   5. the real animation thread: frame periods and CPU time, and the mean
//      period's error also as if it had not asked for a fine timer slack.
//
// usage: luwave-bench-{lu,vela} [--pacing-seconds S] [--pacing-size WxH] [--cadence-seconds S]
//        [--benchmark_... flags]
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/baselines.h"
#include "bench/bench_build.h"
#include "bench/bench_options.h"
#include "bench/frame_floor.h"
#include "bench/pacing_stats.h"
#include "bench/paired_runs.h"
#include "host/support/gl_context.h"

namespace luwave::bench {

namespace {

constexpr int kScreenWidth = 1080;  // a portrait phone screen, pixels
constexpr int kScreenHeight = 1920;
// Allocations do not depend on the size; a small surface keeps 1000 frames quick.
constexpr int kAllocationWidth = 216;
constexpr int kAllocationHeight = 384;
constexpr int kAllocationFrames = 1000;
constexpr double kFramePeriodMs = 1000.0 / 24.0;
// Window-surface frames: this many per run, the fastest of this many runs.
constexpr int kWindowFrames = 24;
constexpr int kWindowRepetitions = 3;

void printFigure(const std::string& name, double value, int decimals, const char* unit) {
    std::printf("bench %s %.*f %s\n", name.c_str(), decimals, value, unit);
    std::fflush(stdout);
}

// The update and sine benchmarks are short and sensitive to a busy neighbour
// on a shared machine, which only ever slows a run down. Each runs this many
// times, interleaved at random with the others, and its figure is the fastest
// run: the cost of the work itself.
constexpr int kSimulationRepetitions = 15;
constexpr double kSimulationMinSeconds = 0.1;
// The paired ratio is that of the quietest ninth of more and shorter runs
// (paired_runs.h): the host's slow and fast spells move the two halves of a
// pair differently, and more runs make quiet ones likelier.
constexpr int kPairedRepetitions = 90;
constexpr int kQuietPairedRuns = 10;
constexpr double kPairedMinSeconds = 0.05;
// The sine baseline's arguments come from this many updates, one in every
// kCaptureStride: spread over the first 15360 frames (about 11 minutes), as
// many as one paired run computes. The first 240 frames alone pass another
// mix: the share of arguments that need the slow range reduction
// (|x| >= 2.43) is there 38% for Original, 22% for Classic and 54% for
// Vela, against 47%, 45% and 43% over the span.
constexpr int kCaptureFrames = 240;
constexpr int kCaptureStride = 64;

// Google Benchmark's console table on stderr, and for each benchmark its
// fastest real time and fastest CPU time per iteration (in the benchmark's
// unit), its last "bands" counter and every run's "update_ns" and "sines_ns"
// counters, kept by name for the figures.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    FigureReporter() : ConsoleReporter(OO_Tabular) {
        SetOutputStream(&std::cerr);
        SetErrorStream(&std::cerr);
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            Figures& figures = figures_[run.run_name.function_name];
            const auto keepFaster = [](double& kept, double time) { kept = kept < 0.0 ? time : std::min(kept, time); };
            keepFaster(figures.real, run.GetAdjustedRealTime());
            keepFaster(figures.cpu, run.GetAdjustedCPUTime());
            const auto bands = run.counters.find("bands");
            if (bands != run.counters.end()) figures.bands = bands->second.value;
            const auto updateNs = run.counters.find("update_ns");
            const auto sinesNs = run.counters.find("sines_ns");
            if (updateNs != run.counters.end() && sinesNs != run.counters.end() && sinesNs->second.value > 0.0) {
                figures.pairs.push_back({updateNs->second.value, sinesNs->second.value});
            }
        }
    }

    // Negative when the benchmark did not run or failed.
    double time(const std::string& name) const { return find(name).real; }
    double cpuTime(const std::string& name) const { return find(name).cpu; }
    double bands(const std::string& name) const { return find(name).bands; }
    std::vector<PairedRun> pairs(const std::string& name) const { return find(name).pairs; }

private:
    struct Figures {
        double real = -1.0;
        double cpu = -1.0;
        double bands = -1.0;
        std::vector<PairedRun> pairs;
    };
    Figures find(const std::string& name) const {
        const auto found = figures_.find(name);
        return found == figures_.end() ? Figures{} : found->second;
    }

    std::map<std::string, Figures> figures_;
};

// Figures 1 and 3: Google Benchmark runs, in the real time per iteration and,
// for the frames, the CPU time of the whole process (llvmpipe draws on its own
// threads, so the calling thread's CPU time would miss most of a frame). On a
// busy host the wall time of a frame moves far more than its CPU time.
bool benchmarkSimulationAndFrames(const BuildRunner& build) {
    int sinCalls[2] = {};
    for (int k = 0; k < 2; ++k) {
        const RendererBench& r = build.renderers[k];
        const std::string name = r.name;
        // The sine baseline takes as many calls as the update's arithmetic
        // needs with a call for every sine value, on the arguments update()
        // passes; where update() needs fewer calls (values shared or known),
        // that is its gain.
        const std::vector<double> arguments = build.captureUpdateSines(r.waveType, kCaptureFrames, kCaptureStride);
        sinCalls[k] = static_cast<int>(arguments.size() / kCaptureFrames);
        benchmark::RegisterBenchmark(("update/" + name).c_str(), build.timeUpdate, r.waveType)
            ->Unit(benchmark::kNanosecond)
            ->UseRealTime()
            ->MinTime(kSimulationMinSeconds)
            ->Repetitions(kSimulationRepetitions);
        benchmark::RegisterBenchmark(("sines/" + name).c_str(), timeSinesOver, arguments, r.sinesPerUpdate)
            ->Unit(benchmark::kNanosecond)
            ->UseRealTime()
            ->MinTime(kSimulationMinSeconds)
            ->Repetitions(kSimulationRepetitions);
        benchmark::RegisterBenchmark(("paired/" + name).c_str(), build.timeUpdateInPairs, r.waveType, arguments,
                                     r.sinesPerUpdate)
            ->Unit(benchmark::kNanosecond)
            ->UseRealTime()
            ->MinTime(kPairedMinSeconds)
            ->Repetitions(kPairedRepetitions);
        benchmark::RegisterBenchmark(("synthetic_sines/" + name).c_str(), timeSyntheticSines, r.sinesPerUpdate)
            ->Unit(benchmark::kNanosecond)
            ->UseRealTime()
            ->MinTime(kSimulationMinSeconds)
            ->Repetitions(kSimulationRepetitions);
        benchmark::RegisterBenchmark(("theme_colors/" + name).c_str(), build.timeThemeColors, r.waveType)
            ->Unit(benchmark::kNanosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("frame/" + name).c_str(), build.timeFrame, r.waveType, kScreenWidth,
                                     kScreenHeight)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("frame/texture_copy", timeTextureCopyFrame, kScreenWidth, kScreenHeight, 1,
                                 [] { glFinish(); })
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();

    host::GlContext screen(kScreenWidth, kScreenHeight);
    if (!screen.ok()) {
        std::fprintf(stderr, "luwave-bench: no GLES2 context (is there an X display?)\n");
        return false;
    }
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    bool complete = true;
    const double copyMs = reporter.time("frame/texture_copy");
    const double copyCpuMs = reporter.cpuTime("frame/texture_copy");
    if (copyMs > 0.0) printFigure(std::string("texture_copy_frame_ms.") + build.library, copyMs, 2, "ms");
    if (copyCpuMs > 0.0) printFigure(std::string("texture_copy_frame_cpu_ms.") + build.library, copyCpuMs, 2, "ms");
    for (int k = 0; k < 2; ++k) {
        const RendererBench& r = build.renderers[k];
        const std::string name = r.name;
        const double updateNs = reporter.time("update/" + name);
        const double sinesNs = reporter.time("sines/" + name);
        const double syntheticNs = reporter.time("synthetic_sines/" + name);
        const double frameMs = reporter.time("frame/" + name);
        complete = complete && updateNs > 0.0 && sinesNs > 0.0 && frameMs > 0.0 && copyMs > 0.0;
        printFigure("sines_per_update." + name, r.sinesPerUpdate, 0, "calls");
        printFigure("sin_calls_per_update." + name, sinCalls[k], 0, "calls");
        if (updateNs > 0.0) printFigure("update_ns." + name, updateNs, 0, "ns");
        if (sinesNs > 0.0) printFigure("sin_baseline_ns." + name, sinesNs, 0, "ns");
        const std::vector<PairedRun> pairs = reporter.pairs("paired/" + name);
        complete = complete && !pairs.empty();
        if (!pairs.empty()) {
            printFigure("update_sin_ratio." + name, quietestRatio(pairs, kQuietPairedRuns), 2, "x");
            // The spread: the host's state moves the ratio more than most changes to update().
            printFigure("update_sin_ratio_median." + name, ratioAt(pairs, 0.5), 2, "x");
            printFigure("update_sin_ratio_lower_quartile." + name, ratioAt(pairs, 0.25), 2, "x");
            printFigure("update_sin_ratio_upper_quartile." + name, ratioAt(pairs, 0.75), 2, "x");
        }
        if (updateNs > 0.0 && sinesNs > 0.0) {
            printFigure("update_sin_ratio_fastest_runs." + name, updateNs / sinesNs, 2, "x");
        }
        if (syntheticNs > 0.0) printFigure("synthetic_sin_baseline_ns." + name, syntheticNs, 0, "ns");
        if (updateNs > 0.0 && syntheticNs > 0.0) {
            printFigure("update_synthetic_sin_ratio." + name, updateNs / syntheticNs, 2, "x");
        }
        const double themeNs = reporter.time("theme_colors/" + name);
        complete = complete && themeNs > 0.0;
        if (themeNs > 0.0) printFigure("theme_colors_us." + name, themeNs / 1000.0, 0, "us");
        const double frameCpuMs = reporter.cpuTime("frame/" + name);
        if (frameMs > 0.0) printFigure("frame_ms." + name, frameMs, 2, "ms");
        if (frameMs > 0.0 && copyMs > 0.0) printFigure("frame_copy_ratio." + name, frameMs / copyMs, 2, "x");
        if (frameCpuMs > 0.0) printFigure("frame_cpu_ms." + name, frameCpuMs, 2, "ms");
        if (frameCpuMs > 0.0 && copyCpuMs > 0.0) {
            printFigure("frame_copy_cpu_ratio." + name, frameCpuMs / copyCpuMs, 2, "x");
        }
    }
    return complete;
}

// Figure 4: frames on a window surface with the configuration the library
// chooses, swapped as the animation thread does, beside the floor of their
// passes (frame_floor.h) measured on the same kind of surface. Each figure is
// the fastest of a few runs of a fixed number of frames.
bool benchmarkWindowFrames(const BuildRunner& build) {
    benchmark::ClearRegisteredBenchmarks();
    const auto timed = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime()
            ->Iterations(kWindowFrames)
            ->Repetitions(kWindowRepetitions);
    };
    for (const RendererBench& r : build.renderers) {
        timed(benchmark::RegisterBenchmark((std::string("window_frame/") + r.name).c_str(), build.timeWindowFrame,
                                           r.waveType, r.lines, kScreenWidth, kScreenHeight));
    }
    timed(
        benchmark::RegisterBenchmark("window_frame/clear", build.timeWindowCopyFrame, 0, kScreenWidth, kScreenHeight));
    timed(benchmark::RegisterBenchmark("window_frame/texture_copy", build.timeWindowCopyFrame, 1, kScreenWidth,
                                       kScreenHeight));
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const std::string library = build.library;
    const double clearCpuMs = reporter.cpuTime("window_frame/clear");
    const double copyCpuMs = reporter.cpuTime("window_frame/texture_copy");
    bool complete = clearCpuMs > 0.0 && copyCpuMs > 0.0;
    if (clearCpuMs > 0.0) printFigure("window_clear_frame_cpu_ms." + library, clearCpuMs, 2, "ms");
    if (copyCpuMs > 0.0) printFigure("window_texture_copy_frame_cpu_ms." + library, copyCpuMs, 2, "ms");
    for (const RendererBench& r : build.renderers) {
        const std::string name = r.name;
        const double frameMs = reporter.time("window_frame/" + name);
        const double frameCpuMs = reporter.cpuTime("window_frame/" + name);
        const double bands = reporter.bands("window_frame/" + name);
        complete = complete && frameMs > 0.0 && frameCpuMs > 0.0 && bands >= 0.0;
        if (frameMs > 0.0) printFigure("window_frame_ms." + name, frameMs, 2, "ms");
        if (frameCpuMs > 0.0) printFigure("window_frame_cpu_ms." + name, frameCpuMs, 2, "ms");
        if (bands < 0.0 || clearCpuMs <= 0.0 || copyCpuMs <= 0.0) continue;
        const double screens = r.fullScreenQuads + bands;
        const double floorCpuMs = floorMs(clearCpuMs, copyCpuMs, screens);
        printFigure("window_floor_screens." + name, screens, 2, "screens");
        printFigure("window_floor_cpu_ms." + name, floorCpuMs, 2, "ms");
        if (frameCpuMs > 0.0) printFigure("window_frame_floor_ratio." + name, frameCpuMs / floorCpuMs, 2, "x");
    }
    return complete;
}

// The counter must see an allocation our own code makes, or every zero it
// reports would mean nothing.
bool allocationCounterWorks() {
    AllocationScope scope;
    int* viaNew = new int(7);
    benchmark::DoNotOptimize(viaNew);
    void* viaMalloc = std::malloc(24);
    benchmark::DoNotOptimize(viaMalloc);
    const long counted = scope.ours();
    delete viaNew;
    std::free(viaMalloc);
    return counted == 2;
}

// Figure 2.
bool countAllocations(const BuildRunner& build) {
    if (!allocationCounterWorks()) {
        std::fprintf(stderr, "luwave-bench: the allocation counter does not see our allocations\n");
        return false;
    }
    host::GlContext surface(kAllocationWidth, kAllocationHeight);
    if (!surface.ok()) {
        std::fprintf(stderr, "luwave-bench: no GLES2 context (is there an X display?)\n");
        return false;
    }
    for (const RendererBench& r : build.renderers) {
        const FrameAllocations counted =
            build.countFrameAllocations(r.waveType, kAllocationWidth, kAllocationHeight, kAllocationFrames);
        printFigure(std::string("allocations_per_frame.") + r.name,
                    static_cast<double>(counted.ours) / kAllocationFrames, 3, "allocs");
        printFigure(std::string("gl_driver_allocations_per_frame.") + r.name,
                    static_cast<double>(counted.driver) / kAllocationFrames, 3, "allocs");
    }
    return true;
}

// How far the mean frame period lies from 1/24 s, in percent.
double meanPeriodError(const PacingStats& stats) { return (stats.meanPeriodMs / kFramePeriodMs - 1.0) * 100.0; }

// Figure 5.
bool measurePacing(const BuildRunner& build, const Options& options) {
    bool complete = true;
    for (const RendererBench& r : build.renderers) {
        const std::string name = r.name;
        // First as if the thread had not asked for a fine timer slack, for
        // the figure it changes; then as it runs.
        const PacingStats before = summarizeSwaps(
            build.runAnimation(r.waveType, options.pacingWidth, options.pacingHeight, options.pacingSeconds, true)
                .swaps);
        const PacingRun run =
            build.runAnimation(r.waveType, options.pacingWidth, options.pacingHeight, options.pacingSeconds, false);
        const PacingStats stats = summarizeSwaps(run.swaps);
        std::printf("bench pacing_size.%s %dx%d px\n", r.name, options.pacingWidth, options.pacingHeight);
        printFigure("frames_drawn." + name, stats.frames, 0, "frames");
        printFigure("cpu_time_per_second." + name, run.cpuSeconds / run.wallSeconds * 1000.0, 0, "ms/s");
        if (stats.frames < 2) {
            std::fprintf(stderr, "luwave-bench: %s drew fewer than two frames\n", r.name);
            complete = false;
            continue;
        }
        printFigure("swap_ms_mean." + name, stats.meanSwapMs, 3, "ms");
        printFigure("frame_period_mean_ms." + name, stats.meanPeriodMs, 3, "ms");
        printFigure("frame_period_median_ms." + name, stats.medianPeriodMs, 3, "ms");
        printFigure("frame_period_p99_ms." + name, stats.p99PeriodMs, 3, "ms");
        printFigure("frame_period_max_ms." + name, stats.maxPeriodMs, 3, "ms");
        printFigure("frame_period_mean_error." + name, meanPeriodError(stats), 2, "%");
        if (before.frames >= 2) {
            printFigure("frame_period_mean_error_default_slack." + name, meanPeriodError(before), 2, "%");
        }
    }
    return complete;
}

// Figure 6: the display's cadence, on the host display clock at 60, 90 and
// 120 Hz, with the frame clock and with the earlier sleep after each frame
// (measured the same way); then power modes and stop. The first renderer of
// the build, at the pacing size.
bool measureCadence(const BuildRunner& build, const Options& options) {
    const RendererBench& r = build.renderers[0];
    for (const int hz : {60, 90, 120}) {
        const std::string rate = std::to_string(hz) + "hz";
        setenv("LUWAVE_DISPLAY_HZ", std::to_string(hz).c_str(), 1);  // read as the render thread starts
        const PacingRun clock =
            build.runAnimation(r.waveType, options.pacingWidth, options.pacingHeight, options.cadenceSeconds, false);
        const PacingRun sleep =
            build.runSleepPacing(r.waveType, options.pacingWidth, options.pacingHeight, options.cadenceSeconds);
        const PacingStats stats = summarizeSwaps(clock.swaps);
        if (stats.frames < 2 || sleep.swaps.size() < 2) {
            std::fprintf(stderr, "luwave-bench: the cadence runs at %d Hz drew fewer than two frames\n", hz);
            return false;
        }
        printFigure("cadence_off_ideal." + rate, cadenceOffIdeal(clock.swaps, hz), 3, "%");
        printFigure("cadence_off_ideal_sleep_pacing." + rate, cadenceOffIdeal(sleep.swaps, hz), 3, "%");
        printFigure("frame_period_mean_error_clock." + rate, meanPeriodError(stats), 3, "%");
        printFigure("frame_period_max_ms_clock." + rate, stats.maxPeriodMs, 3, "ms");
    }
    unsetenv("LUWAVE_DISPLAY_HZ");
    const ModeFigures modes = build.measureModes(r.waveType, options.pacingWidth, options.pacingHeight, 5.0);
    printFigure("stop_latency_median_ms", modes.stopLatencyMedianMs, 3, "ms");
    printFigure("still_wakeups_per_s", modes.stillWakeupsPerSecond, 2, "/s");
    printFigure("reduced_swaps_per_s", modes.reducedSwapsPerSecond, 2, "/s");
    return true;
}

}  // namespace

}  // namespace luwave::bench

int main(int argc, char** argv) {
    using namespace luwave::bench;
    Options options;
    std::string message;
    if (!parseOptions(argc, argv, options, message)) {
        std::fprintf(stderr, "luwave-bench: %s\n", message.c_str());
        return 2;
    }
    // Interleaved repetitions unless the caller says otherwise (a later flag wins).
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    if (argc > 1) {
        std::fprintf(stderr, "luwave-bench: unknown option %s\n", argv[1]);
        return 2;
    }
    try {
        const BuildRunner& build = benchedBuild();
        bool complete = benchmarkSimulationAndFrames(build);
        complete = benchmarkWindowFrames(build) && complete;
        complete = countAllocations(build) && complete;
        complete = measurePacing(build, options) && complete;
        if (options.cadenceSeconds > 0.0) complete = measureCadence(build, options) && complete;
        return complete ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "luwave-bench: %s\n", error.what());
        return 1;
    }
}

// The pieces of luwave-bench whose mistakes would pass unnoticed: wrong period
// statistics, a sine baseline on the wrong arguments, a ratio from the wrong
// run, a wrong frame floor or lenient options report figures nobody asked for. (The allocation
// counter has its own tests, allocation_counter_tests.cpp.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_options.h"
#include "bench/frame_floor.h"
#include "bench/pacing_stats.h"
#include "bench/paired_runs.h"
#include "bench/sine_capture.h"

namespace luwave::bench {
namespace {

// Swaps that returned at the given milliseconds, each call lasting `swapMs`.
std::vector<SwapTimes> swapsReturningAt(const std::vector<double>& returnedMs, const std::vector<double>& swapMs) {
    std::vector<SwapTimes> swaps;
    for (size_t i = 0; i < returnedMs.size(); ++i) {
        const auto returned = static_cast<uint64_t>(returnedMs[i] * 1e6);
        swaps.push_back({returned - static_cast<uint64_t>(swapMs[i] * 1e6), returned});
    }
    return swaps;
}

TEST(SummarizeSwaps, PeriodsRunFromReturnToReturn) {
    // Periods 40, 42, 42, 76 ms; sorted the same.
    const PacingStats stats = summarizeSwaps(swapsReturningAt({100, 140, 182, 224, 300}, {1, 2, 3, 4, 5}));
    EXPECT_EQ(stats.frames, 5);
    EXPECT_DOUBLE_EQ(stats.meanPeriodMs, 50.0);
    EXPECT_DOUBLE_EQ(stats.medianPeriodMs, 42.0);  // 2nd of 4
    EXPECT_DOUBLE_EQ(stats.p99PeriodMs, 76.0);     // rank ceil(3.96) = 4
    EXPECT_DOUBLE_EQ(stats.maxPeriodMs, 76.0);
    EXPECT_DOUBLE_EQ(stats.meanSwapMs, 3.0);
}

TEST(SummarizeSwaps, NinetyNinthPercentileIsTheNearestRank) {
    // Periods 100, 99, ..., 1 ms (out of order on purpose): rank 99 of 100 is 99 ms.
    std::vector<double> returned = {0.0};
    for (int period = 100; period >= 1; --period) returned.push_back(returned.back() + period);
    const PacingStats stats = summarizeSwaps(swapsReturningAt(returned, std::vector<double>(returned.size(), 0.0)));
    EXPECT_EQ(stats.frames, 101);
    EXPECT_DOUBLE_EQ(stats.meanPeriodMs, 50.5);
    EXPECT_DOUBLE_EQ(stats.medianPeriodMs, 50.0);
    EXPECT_DOUBLE_EQ(stats.p99PeriodMs, 99.0);
    EXPECT_DOUBLE_EQ(stats.maxPeriodMs, 100.0);
}

TEST(SummarizeSwaps, FewerThanTwoSwapsHaveNoPeriods) {
    const PacingStats none = summarizeSwaps({});
    EXPECT_EQ(none.frames, 0);
    EXPECT_EQ(none.meanSwapMs, 0.0);
    const PacingStats one = summarizeSwaps(swapsReturningAt({500}, {7}));
    EXPECT_EQ(one.frames, 1);
    EXPECT_DOUBLE_EQ(one.meanSwapMs, 7.0);
    EXPECT_EQ(one.meanPeriodMs, 0.0);
    EXPECT_EQ(one.p99PeriodMs, 0.0);
}

// Swaps called just after chosen refreshes (indices) of a display of `hz`, each shown at the next one.
std::vector<SwapTimes> swapsAfterRefreshes(const std::vector<uint64_t>& refreshes, uint64_t hz = 60) {
    std::vector<SwapTimes> swaps;
    for (const uint64_t r : refreshes)
        swaps.push_back({r * (1000000000 / hz) + 500000, r * (1000000000 / hz) + 900000});
    return swaps;
}

TEST(CadenceOffIdeal, CountsFramesThatNoIdealCadenceShows) {
    EXPECT_EQ(cadenceOffIdeal(swapsAfterRefreshes({0, 3, 5, 8, 10, 13}), 60), 0.0);       // 3,2,3,2,3
    EXPECT_EQ(cadenceOffIdeal(swapsAfterRefreshes({0, 2, 5, 7, 10, 12}), 60), 0.0);       // 2,3,2,3,2
    EXPECT_EQ(cadenceOffIdeal(swapsAfterRefreshes({0, 3, 6, 8, 11, 13}), 60), 20.0);      // a 3,3 run
    EXPECT_EQ(cadenceOffIdeal(swapsAfterRefreshes({0, 3, 5, 9, 11, 14}), 60), 40.0);      // a 4, in two sums
    EXPECT_EQ(cadenceOffIdeal(swapsAfterRefreshes({0, 5, 10, 14, 19}, 120), 120), 50.0);  // a 4, in two sums
}

TEST(PairedRuns, TheQuietRunsAreTheLeastTimeInAllNotTheLowestRatios) {
    // Ratios 1.1, 0.6 (a slow spell that hit the baseline hardest), 1.25, 1.0.
    const std::vector<PairedRun> runs = {{1650, 1500}, {2400, 4000}, {2500, 2000}, {1700, 1700}};
    EXPECT_DOUBLE_EQ(quietestRatio(runs, 1), 1.1);              // 3150 ns in all
    EXPECT_DOUBLE_EQ(quietestRatio(runs, 2), 3350.0 / 3200.0);  // and 3400: pooled, not averaged
    EXPECT_DOUBLE_EQ(quietestRatio(runs, 3), 5850.0 / 5200.0);  // and 4500; the 6400 one last
    EXPECT_DOUBLE_EQ(quietestRatio(runs, 9), 8250.0 / 9200.0);  // all four
    EXPECT_EQ(quietestRatio(runs, 0), -1.0);
    EXPECT_DOUBLE_EQ(ratioAt(runs, 0.0), 0.6);
    EXPECT_DOUBLE_EQ(ratioAt(runs, 0.5), 1.1);  // the upper middle one
    EXPECT_DOUBLE_EQ(ratioAt(runs, 0.75), 1.25);
    EXPECT_DOUBLE_EQ(ratioAt(runs, 1.0), 1.25);
    EXPECT_EQ(quietestRatio({}, 5), -1.0);
    EXPECT_EQ(ratioAt({}, 0.5), -1.0);
}

TEST(FrameFloor, BandsCountTheirAreaOnScreenInScreens) {
    // Vertex pairs (x, first), (x, second) in normalized device coordinates.
    // From the bottom edge to the middle across the width, in two steps: half a screen.
    const float lowerHalf[] = {-1, 0, -1, -1, 0, 0, 0, -1, 1, 0, 1, -1};
    EXPECT_DOUBLE_EQ(bandScreens(lowerHalf, 6), 0.5);
    // One unit tall but reaching past the top edge on the right: a trapezoid of
    // heights 1 and 0.5 on screen, either vertex of a pair on top.
    const float pastTheTop[] = {-1, 0, -1, 1, 1, 2, 1, 0.5f};
    EXPECT_DOUBLE_EQ(bandScreens(pastTheTop, 4), 0.375);
    EXPECT_DOUBLE_EQ(bandScreens(pastTheTop, 0), 0.0);
}

TEST(FrameFloor, EachScreenCostsWhatACopyAddsToAClear) {
    EXPECT_DOUBLE_EQ(floorMs(2.0, 5.0, 2.5), 9.5);
    EXPECT_DOUBLE_EQ(floorMs(2.0, 5.0, 0.0), 2.0);
}

// Through volatiles: the compiler must neither fold these sines nor drop one
// whose result is not used.
double sineOf(double x) {
    volatile double argument = x;
    volatile double result = std::sin(argument);
    return result;
}

TEST(SineCapture, NotesThisThreadsArgumentsWhileCapturingAndStillComputesSin) {
    EXPECT_DOUBLE_EQ(sineOf(0.5), 0.479425538604203);  // not captured: no capture yet
    std::vector<double> arguments = {9.0};             // a capture appends
    startCapturingSines(arguments);
    const double first = sineOf(-2.5);
    std::thread([] { sineOf(1.25); }).join();  // another thread's call is not ours
    sineOf(6.0);
    stopCapturingSines();
    sineOf(3.0);  // after the stop
    EXPECT_EQ(arguments, (std::vector<double>{9.0, -2.5, 6.0}));
    EXPECT_DOUBLE_EQ(first, -0.5984721441039564);
}

// parseOptions on a command line given without the program name.
bool parse(std::vector<std::string> args, Options& options, std::string& error,
           std::vector<std::string>* rest = nullptr) {
    args.insert(args.begin(), "luwave-bench");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    int argc = static_cast<int>(argv.size());
    const bool ok = parseOptions(argc, argv.data(), options, error);
    if (ok && rest != nullptr) rest->assign(argv.begin() + 1, argv.begin() + argc);
    return ok;
}

TEST(ParseOptions, KeepsBenchmarkFlagsAndTakesOurs) {
    Options options;
    std::string error;
    std::vector<std::string> rest;
    ASSERT_TRUE(parse({"--pacing-seconds", "2.5", "--benchmark_filter=update", "--pacing-size", "540x960"}, options,
                      error, &rest));
    EXPECT_EQ(options.pacingSeconds, 2.5);
    EXPECT_EQ(options.pacingWidth, 540);
    EXPECT_EQ(options.pacingHeight, 960);
    EXPECT_EQ(rest, std::vector<std::string>{"--benchmark_filter=update"});

    Options defaults;
    ASSERT_TRUE(parse({}, defaults, error));
    EXPECT_EQ(defaults.pacingSeconds, 10.0);
    EXPECT_EQ(defaults.pacingWidth, 1080);
    EXPECT_EQ(defaults.pacingHeight, 1920);
}

TEST(ParseOptions, RejectsBadInputNamingTheOption) {
    struct Bad {
        std::vector<std::string> args;
        const char* named;
    };
    const std::vector<Bad> cases = {
        {{"--pacing-seconds"}, "--pacing-seconds"},
        {{"--pacing-seconds", "0"}, "--pacing-seconds"},
        {{"--pacing-seconds", "-3"}, "--pacing-seconds"},
        {{"--pacing-seconds", "10s"}, "--pacing-seconds"},
        {{"--pacing-seconds", "601"}, "--pacing-seconds"},
        {{"--pacing-seconds", "nan"}, "--pacing-seconds"},
        {{"--pacing-seconds", ""}, "--pacing-seconds"},
        {{"--cadence-seconds", "0"}, "--cadence-seconds"},
        {{"--pacing-size"}, "--pacing-size"},
        {{"--pacing-size", "540"}, "--pacing-size"},
        {{"--pacing-size", "540x"}, "--pacing-size"},
        {{"--pacing-size", "0x960"}, "--pacing-size"},
        {{"--pacing-size", "540x-960"}, "--pacing-size"},
        {{"--pacing-size", "540x960x2"}, "--pacing-size"},
        {{"--pacing-size", "5000x960"}, "--pacing-size"},
        {{"--frames", "3"}, "--frames"},
        {{"--benchmark"}, "--benchmark"},
    };
    for (const Bad& bad : cases) {
        Options options;
        std::string error;
        EXPECT_FALSE(parse(bad.args, options, error)) << bad.args[0];
        EXPECT_NE(error.find(bad.named), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace luwave::bench

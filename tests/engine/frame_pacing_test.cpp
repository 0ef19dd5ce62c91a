// The sleep that follows a frame of given work, and the timer slack it runs with.
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "engine/frame_pacing.h"
#include "jni/timer_slack.h"
#include "tests/support/reference_kit.h"

namespace luwave {
namespace {

TEST(FramePacing, SleepsForTheRestOfTheFramePeriod) {
    struct Case {
        uint64_t workNanos;
        unsigned sleepMicros;
    };
    const Case cases[] = {
        {10'000'000, 31666},  // 41666.666... - 10000, truncated
        {50'000'000, 1000},   // over budget: still the minimum sleep
        {0, 41666},           // no work: the whole period (41666.668 as float, truncated)
        {41'000'000, 1000},   // 666 us left: clamped up to the minimum
        {40'000'000, 1666},  {UINT64_MAX, 1000},
    };
    for (const Case& c : cases) EXPECT_EQ(frameSleepMicros(c.workNanos), c.sleepMicros) << c.workNanos;
}

// Frames shown on synthetic refreshes at each common display rate, the
// measured refresh grid jittering by up to 0.4 ms and each frame's work (3 ms)
// starting at the refresh the last one was shown at: refreshes per frame.
std::vector<int64_t> refreshesPerFrame(int hz, int frames, int slowFrame = -1) {
    const int64_t period = 1000000000 / hz;
    FrameSchedule schedule;
    schedule.start(5 * period + 123, {0, period}, 24);
    std::vector<int64_t> gaps;
    int64_t shown = 5 * period;
    for (int k = 0; k < frames; ++k) {
        const int64_t jitter = (k * 7919 % 801 - 400) * 1000;  // -0.4 to 0.4 ms
        const int64_t work = k == slowFrame ? 60000000 : 3000000;
        const int64_t next = schedule.present(shown + work, {jitter, period});
        gaps.push_back((next - shown + period / 2) / period);
        shown = next;
    }
    return gaps;
}

TEST(FramePacing, FramesFollowTheCadenceOfEachDisplayRate) {
    using Gaps = std::vector<int64_t>;
    EXPECT_EQ(refreshesPerFrame(60, 8), (Gaps{1, 3, 2, 3, 2, 3, 2, 3}));
    EXPECT_EQ(refreshesPerFrame(120, 6), (Gaps{1, 5, 5, 5, 5, 5}));
    EXPECT_EQ(refreshesPerFrame(144, 6), (Gaps{1, 6, 6, 6, 6, 6}));
    EXPECT_EQ(refreshesPerFrame(90, 9), (Gaps{1, 4, 4, 4, 3, 4, 4, 4, 3}));
    const Gaps at50 = refreshesPerFrame(50, 25);
    EXPECT_EQ(std::count(at50.begin() + 1, at50.end(), 3), 2);  // one 3 in every 12 frames
    EXPECT_EQ(std::count(at50.begin() + 1, at50.end(), 2), 22);
}

// A frame whose work misses its refresh shows at the next one and the run
// starts again from there: no burst of short frames after it.
TEST(FramePacing, AMissedRefreshRestartsTheRunWithoutCatchingUp) {
    using Gaps = std::vector<int64_t>;
    EXPECT_EQ(refreshesPerFrame(60, 7, 3), (Gaps{1, 3, 2, 4, 3, 2, 3}));
}

TEST(FramePacing, TimeStepIsOneTwentyFourthAsAFloat) {
    EXPECT_EQ(kFrameTimeStep, 1.0f / 24.0f);
    EXPECT_EQ(kFrameTimeStep, testing::kFrameStep);
}

TEST(FramePacing, FineTimerSlackIsTheCallingThreadsAlone) {
    const int before = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    ASSERT_GT(before, 1);
    int asked = 0;
    std::thread([&] {
        requestFineTimerSlack();
        asked = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    }).join();
    EXPECT_EQ(asked, 1);  // nanoseconds
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), before);
}

}  // namespace
}  // namespace luwave

// The sleep that follows a frame of given work, and the timer slack it runs with.
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <thread>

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

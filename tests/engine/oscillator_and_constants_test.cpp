// Oscillator arithmetic and the float helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/float_math.h"
#include "engine/oscillator.h"
#include "tests/support/reference_kit.h"

namespace luwave {
namespace {

TEST(Oscillator, ValueWidensTheFloatArgumentAndRoundsOnce) {
    Oscillator o;
    o.set(1.05f, 0.05f, 0.0f, 0.9f, 0.3f);
    // phase - wavenumber * x is a float; the rest is double.
    const float argument = 0.3f - 0.9f * 7.0f;
    const double wide = double(1.05f) + double(0.05f) * std::sin(double(argument));
    EXPECT_EQ(o.value(7.0f), static_cast<float>(wide));
    // value(0) is just base + amplitude * sin(phase) for a finite wavenumber.
    EXPECT_EQ(o.value(0.0f), static_cast<float>(double(1.05f) + double(0.05f) * std::sin(double(0.3f))));
}

TEST(Oscillator, MatchesTheKitsOscillatorAcrossOrdinaryPhasesAndSteps) {
    testing::BitReport report;
    for (float phase = -6.25f; phase <= 6.25f; phase += 0.5f) {
        for (const float step : {-1.7f, -0.05f, 0.0f, testing::kFrameStep, 0.9f, 13.0f}) {
            Oscillator o;
            o.set(0.25f, 1.5f, 2.75f, 0.9f, phase);
            testing::RefOscillator reference{0.25f, 1.5f, 2.75f, 0.9f, phase};
            o.advance(step);
            reference.advance(step);
            const std::string at = "phase " + std::to_string(phase) + ", step " + std::to_string(step);
            report.oscillator(at, o, reference);
            const float values[2] = {o.value(3.0f), o.value(-0.5f)};
            const float expected[2] = {reference.value(3.0f), reference.value(-0.5f)};
            report.floats(at + ", value at 3 and -0.5", values, expected, 2);
        }
    }
    EXPECT_TRUE(report.result());
}

TEST(Oscillator, AdvanceWrapsByWholeTurnsIntoPlusMinusTwoPi) {
    struct Case {
        float start, step, speed, expected;
    };
    const Case cases[] = {
        {6.0f, 1.0f, 1.0f, 0.7168147f},     // reaches 7.0
        {-6.0f, -1.0f, 1.0f, -0.7168147f},  // reaches -7.0
        {-1.0f, 0.5f, 1.0f, -0.5f},         // negative phases inside the range stay negative
        {6.0f, 0.25f, 1.0f, 6.25f},         // just below 2*pi: untouched
    };
    for (const Case& c : cases) {
        Oscillator o;
        o.phase = c.start;
        o.speed = c.speed;
        o.advance(c.step);
        EXPECT_EQ(o.phase, c.expected) << "start " << c.start;
    }
}

TEST(Oscillator, LargePhasesComeBackWithinOneCallRoundingEachTurn) {
    Oscillator o;
    o.speed = 1.0f;
    o.advance(20.0f);
    // Three turns, each subtracted in double and rounded back to float.
    float expected = 20.0f;
    for (int turn = 0; turn < 3; ++turn) expected = static_cast<float>(double(expected) - testing::kTwoPi);
    EXPECT_EQ(o.phase, expected);
    EXPECT_LE(std::fabs(o.phase), 6.2831855f);
}

TEST(Oscillator, HugeOrInfinitePhasesAreBroughtBackIntoOneTurn) {
    const float inf = std::numeric_limits<float>::infinity();
    for (const float speed : {1e12f, -1e30f, 3e38f, inf, -inf}) {
        Oscillator o;
        o.speed = speed;
        o.advance(10.0f);  // returns, with the phase within one turn
        EXPECT_TRUE(std::isfinite(o.phase)) << speed;
        EXPECT_LE(std::fabs(o.phase), 6.2831855f) << speed;
        // Back at a normal speed the phase moves again.
        o.speed = 1.0f;
        const float before = o.phase;
        o.advance(0.5f);
        EXPECT_NE(o.phase, before) << speed;
    }
    Oscillator o;  // 1e12 - 2pi rounds back to 1e12: reduced by the exact remainder
    o.speed = 1e12f;
    o.advance(1.0f);
    EXPECT_EQ(o.phase, static_cast<float>(std::fmod(static_cast<double>(1e12f), testing::kTwoPi)));
}

TEST(FloatHelpers, ClampTestsTheLowerBoundFirstAndPassesNaN) {
    EXPECT_EQ(clampf(500.0f, 1000.0f, 41666.668f), 1000.0f);
    EXPECT_EQ(clampf(50000.0f, 1000.0f, 41666.668f), 41666.668f);
    EXPECT_EQ(clampf(2000.0f, 1000.0f, 41666.668f), 2000.0f);
    EXPECT_EQ(clampf(0.0f, 5.0f, 1.0f), 5.0f);  // low > high: below low gives low
    EXPECT_EQ(clampf(3.0f, 5.0f, 1.0f), 5.0f);
    EXPECT_EQ(minf(2.0f, 1.0f), 1.0f);
    EXPECT_EQ(maxf(1.0f, 2.0f), 2.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(clampf(nan, 0.0f, 1.0f)));
    EXPECT_TRUE(std::isnan(minf(nan, 1.0f)));
    EXPECT_TRUE(std::isnan(maxf(nan, 1.0f)));
}

}  // namespace
}  // namespace luwave

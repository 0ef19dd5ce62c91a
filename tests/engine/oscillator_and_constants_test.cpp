// Oscillator arithmetic, the constant tables and the shared ripple state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/float_math.h"
#include "engine/oscillator.h"
#include "renderers/original/wave_renderer_original.h"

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

TEST(Oscillator, AdvanceWrapsByWholeTurnsIntoPlusMinusTwoPi) {
    struct Case {
        float start, step, speed, expected;
    };
    const Case cases[] = {
        {6.0f, 1.0f, 1.0f, 0.7168147f},    // reaches 7.0
        {-6.0f, -1.0f, 1.0f, -0.7168147f}, // reaches -7.0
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
    for (int turn = 0; turn < 3; ++turn) expected = static_cast<float>(double(expected) - 6.283185307179586);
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
    EXPECT_EQ(o.phase, static_cast<float>(std::fmod(static_cast<double>(1e12f), 6.283185307179586)));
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

TEST(RendererConstruction, FillsTheQuadAndAngleTables) {
    WaveRendererOriginal renderer;
    EXPECT_EQ(renderer.cosTable[1], 1.0f);
    EXPECT_EQ(renderer.sinTable[1], 0.0f);
    EXPECT_EQ(renderer.cosTable[9], -4.371139e-08f);  // 90 degrees rounded to float radians first
    EXPECT_EQ(renderer.sinTable[9], 1.0f);
    EXPECT_EQ(renderer.cosTable[0], 0.98768836f);
    EXPECT_EQ(renderer.cosTable[2], 0.98768836f);
    EXPECT_EQ(renderer.sinTable[0], -0.15643448f);
    const float degrees[11] = {-9, 0, 9, 16, 25, 36, 49, 64, 80, 90, 100};
    for (int i = 0; i < 11; ++i) {
        const float radians = static_cast<float>(double(degrees[i]) * 3.141592653589793 / 180.0);
        EXPECT_EQ(renderer.cosTable[i], static_cast<float>(std::cos(double(radians)))) << i;
        EXPECT_EQ(renderer.sinTable[i], static_cast<float>(std::sin(double(radians)))) << i;
    }
    const float quad[8] = {-1, 1, 1, 1, -1, -1, 1, -1};
    const float tex[8] = {0, 1, 1, 1, 0, 0, 1, 0};
    EXPECT_EQ(std::memcmp(renderer.gl.quadPositions, quad, sizeof quad), 0);
    EXPECT_EQ(std::memcmp(renderer.gl.quadTexCoords, tex, sizeof tex), 0);
}

TEST(RendererConstruction, StartsWhiteCalmAndWithoutGlObjects) {
    WaveRendererOriginal renderer;
    for (float c : renderer.cornerColors) EXPECT_EQ(c, 1.0f);
    for (float c : renderer.mixColor) EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(renderer.rippleMode, 1);
    EXPECT_EQ(renderer.aspect, 1.0f);
    EXPECT_EQ(renderer.offset, 0.0f);
    EXPECT_EQ(renderer.gl.waveProgram.program, 0u);
    EXPECT_EQ(renderer.gl.backgroundProgram.program, 0u);
    EXPECT_EQ(renderer.gl.backgroundProgram.texture, 0u);
    EXPECT_EQ(renderer.gl.overlayProgram.program, 0u);
    EXPECT_EQ(renderer.gl.overlayProgram.texture, 0u);
    EXPECT_EQ(renderer.gl.framebuffer, 0u);
    const Oscillator* all[] = {&renderer.auxOscillator, &renderer.lineOscillators[0], &renderer.commonOscillator,
                               &renderer.timeOscillator, &renderer.waveOscillators[1], &renderer.wavenumberModulators[1]};
    for (const Oscillator* o : all) {
        EXPECT_EQ(o->base + o->amplitude + o->speed + o->wavenumber + o->phase, 0.0f);
    }
}

TEST(RendererConstruction, SetCornerColorsCopiesExactlySixteenAndFourFloats) {
    WaveRendererOriginal renderer;
    float colors[17];
    float mix[5];
    for (int i = 0; i < 17; ++i) colors[i] = 0.01f * float(i);
    for (int i = 0; i < 5; ++i) mix[i] = 0.5f + 0.1f * float(i);
    const int modeBefore = renderer.rippleMode;
    renderer.setCornerColors(colors, mix);
    EXPECT_EQ(std::memcmp(renderer.cornerColors, colors, 16 * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(renderer.mixColor, mix, 4 * sizeof(float)), 0);
    EXPECT_EQ(renderer.rippleMode, modeBefore);
    EXPECT_EQ(renderer.offset, 0.0f);
}

TEST(RendererSize, AspectFollowsOrientation) {
    WaveRendererOriginal renderer;
    renderer.setSize(480, 800);
    EXPECT_EQ(renderer.aspect, 0.75f);
    renderer.setSize(800, 480);
    EXPECT_EQ(renderer.aspect, 1.0f);
    renderer.setSize(600, 600);
    EXPECT_EQ(renderer.aspect, 1.0f);
}

}  // namespace
}  // namespace luwave

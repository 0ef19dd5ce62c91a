// The Original renderer's simulation without GL: the edge cases of its own
// update rules (the base rules are in tests/engine). Expected values are worked out here from the
// written rules (by hand where they are exact, or by a few lines of plain float
// code), never taken from the renderer's own output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "renderers/original/wave_renderer_original.h"
#include "tests/original/original_reference.h"
#include "tests/original/reference_match.h"
#include "tests/support/awkward_samples.h"
#include "tests/support/reference_kit.h"

namespace luwave::testing {
namespace {

bool sameBytes(const WaveLine& a, const WaveLine& b) { return std::memcmp(&a, &b, sizeof(WaveLine)) == 0; }

// --- Loaded: parameters, no size yet -----------------------------------------

class OriginalLoaded : public ::testing::Test {
protected:
    OriginalLoaded() { renderer.loadParameters(); }
    WaveRendererOriginal renderer;
};

TEST_F(OriginalLoaded, UpdatesWithoutAUsableSizeRunTheWholeSimulation) {
    ReferenceOriginal reference;
    reference.loadParameters();
    struct Size {
        int width, height;
    };
    // Never sized first, then each unusable size in turn.
    const Size sizes[] = {{0, 0}, {0, 800}, {480, 0}, {-480, 800}, {480, -800}};
    renderer.update(kFrameStep);
    reference.update(kFrameStep);
    for (const Size size : sizes) {
        renderer.setSize(size.width, size.height);
        reference.setSize(size.width, size.height);
        renderer.update(kFrameStep);
        reference.update(kFrameStep);
        EXPECT_TRUE(matchesReference(renderer, reference, false)) << size.width << "x" << size.height;
    }
}

TEST_F(OriginalLoaded, ReloadingResetsEverythingButTheShapeOscillators) {
    renderer.setSize(480, 800);
    renderer.setRippleIntensity(0.7f);
    renderer.generateRipple(0.9f, 0.9f);
    for (int frame = 0; frame < 30; ++frame) renderer.update(kFrameStep);
    const Oscillator shapes[2] = {renderer.waveOscillators[0], renderer.waveOscillators[1]};

    renderer.loadParameters();

    for (int l = 0; l < 2; ++l) {
        EXPECT_NE(shapes[l].phase, 0.0f);
        EXPECT_EQ(std::memcmp(&renderer.waveOscillators[l], &shapes[l], sizeof(Oscillator)), 0) << "shape " << l;
        for (const Oscillator* o :
             {&renderer.amplitudeModulators[l], &renderer.speedModulators[l], &renderer.wavenumberModulators[l]}) {
            EXPECT_EQ(o->phase, 0.0f) << "line " << l;
        }
    }
    EXPECT_EQ(renderer.auxOscillator.phase, 0.0f);
}

TEST_F(OriginalLoaded, OnlyLinesZeroAndOneAreEverWritten) {
    std::memset(&renderer.waveLines[2], 0x5A, sizeof(WaveLine) * 2);
    renderer.lineOscillators[2] = Oscillator{1, 2, 3, 4, 5};
    renderer.lineOscillators[3] = Oscillator{6, 7, 8, 9, 1};
    renderer.amplitudeTargets[2] = renderer.amplitudeRests[2] = renderer.speedTargets[2] = 42.0f;
    WaveLine untouched;
    std::memset(&untouched, 0x5A, sizeof untouched);

    renderer.setSize(480, 800);
    renderer.setRippleMode(0);
    for (int frame = 0; frame < 20; ++frame) {
        if (frame % 5 == 0) renderer.generateRipple(1.0f, 1.0f);
        renderer.update(kFrameStep);
    }
    renderer.setRippleIntensity(0.3f);
    renderer.update(kFrameStep);

    EXPECT_TRUE(sameBytes(renderer.waveLines[2], untouched));
    EXPECT_TRUE(sameBytes(renderer.waveLines[3], untouched));
    const Oscillator unusedLines[2] = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 1}};
    EXPECT_EQ(std::memcmp(&renderer.lineOscillators[2], unusedLines, sizeof unusedLines), 0);
    EXPECT_EQ(renderer.amplitudeTargets[2], 42.0f);
    EXPECT_EQ(renderer.amplitudeRests[2], 42.0f);
    EXPECT_EQ(renderer.speedTargets[2], 42.0f);
}

// The first curve point of each line is its first control point (t = 0, and
// its k = 0 drops the first accumulation term), so with only the shape term
// active its height shows the shape scale: 0.0625 * sum over c of (1 - c)(c d).
TEST(OriginalAspect, PortraitScalesTheShapeTermByOnePointFive) {
    const AngleTable tables = angleTable();
    struct Case {
        int width, height;
        float twoAspect;
    };
    for (const Case c : {Case{480, 800, 1.5f}, Case{800, 480, 2.0f}, Case{600, 600, 2.0f}}) {
        WaveRendererOriginal r;
        r.loadParameters();
        // Silence the line and common oscillators and the breathing.
        for (int l = 0; l < 2; ++l) {
            r.lineOscillators[l].amplitude = 0.0f;
            r.amplitudeTargets[l] = r.amplitudeRests[l] = 0.0f;
        }
        r.commonOscillator.amplitude = 0.0f;
        r.auxOscillator.amplitude = 0.0f;
        r.setSize(c.width, c.height);
        for (int frame = 0; frame < 5; ++frame) r.update(kFrameStep);

        // The shape oscillators' state as the update left it, evaluated here.
        auto copy = [](const Oscillator& o) {
            return RefOscillator{o.base, o.amplitude, o.speed, o.wavenumber, o.phase};
        };
        const RefOscillator w0 = copy(r.waveOscillators[0]);
        const RefOscillator w1 = copy(r.waveOscillators[1]);
        // d at point 0: u = 0 for line 0 (fade 1), u1 = 0.05 for line 1 (fade 0.95).
        const float shape0 = 0.0f * w1.value(0.0f) + w0.value(0.0f);
        const float shape1 = 0.05f * w1.value(0.05f) + w0.value(0.05f);
        const float d[2] = {c.twoAspect * shape0 * (1.0f - 0.0f), c.twoAspect * shape1 * (1.0f - 0.05f)};
        for (int l = 0; l < 2; ++l) {
            float y = 0.0f;
            for (const float cosine : tables.cosines)
                y = y + (0.0f * ((cosine * 90.0f + d[l]) - 90.0f) + (1.0f - cosine) * (cosine * d[l]));
            y = y * 0.0625f;
            EXPECT_EQ(r.waveLines[l].points[0].y, y) << c.width << "x" << c.height << ", line " << l;
        }
    }
}

// Without the shape term nothing depends on the aspect: portrait and landscape
// give the same heights (the x positions differ with the width, the y do not).
TEST(OriginalAspect, ThePortraitScaleLeavesLineCommonAndBreathingTermsAlone) {
    WaveRendererOriginal portrait, landscape;
    for (WaveRendererOriginal* r : {&portrait, &landscape}) {
        r->loadParameters();
        for (int l = 0; l < 2; ++l) r->amplitudeModulators[l].base = r->amplitudeModulators[l].amplitude = 0.0f;
    }
    portrait.setSize(480, 800);
    landscape.setSize(800, 480);
    for (int frame = 0; frame < 7; ++frame) {
        portrait.update(kFrameStep);
        landscape.update(kFrameStep);
    }
    for (int l = 0; l < 2; ++l) {
        bool anyHeight = false;
        for (int i = 0; i < 56; ++i) {
            EXPECT_EQ(portrait.waveLines[l].points[i].y, landscape.waveLines[l].points[i].y)
                << "line " << l << ", point " << i;
            anyHeight = anyHeight || portrait.waveLines[l].points[i].y != 0.0f;
        }
        EXPECT_TRUE(anyHeight) << "line " << l << " is flat: the test would prove nothing";
    }
}

// --- Running: loaded, sized (portrait), a few frames in ------------------------

void startRunning(WaveRendererOriginal& renderer) {
    renderer.loadParameters();
    renderer.setSize(480, 800);
    for (int frame = 0; frame < 12; ++frame) renderer.update(kFrameStep);
}

class OriginalRunning : public ::testing::Test {
protected:
    OriginalRunning() { startRunning(renderer); }
    WaveRendererOriginal renderer;
};

TEST_F(OriginalRunning, EachLineSpansTheScreenWithBandsHangingToTheBottom) {
    for (int frame = 0; frame < 3; ++frame) {
        renderer.update(kFrameStep);
        for (int l = 0; l < 2; ++l) {
            const WaveLine& line = renderer.waveLines[l];
            ASSERT_EQ(line.lineVertexCount, 56);
            ASSERT_EQ(line.stripVertexCount, 112);
            EXPECT_EQ(line.linePositions[0].x, -1.0f);
            EXPECT_EQ(line.linePositions[55].x, 1.0f);
            for (int i = 0; i < 56; ++i) {
                const Point top = line.stripPositions[2 * i];
                const Point bottom = line.stripPositions[2 * i + 1];
                EXPECT_EQ(top.x, line.linePositions[i].x) << i;
                EXPECT_EQ(top.y, line.linePositions[i].y) << i;
                EXPECT_EQ(bottom.x, top.x) << i;
                EXPECT_EQ(bottom.y, -1.0f) << i;
                EXPECT_EQ(line.stripTexCoords[2 * i + 1].y, 0.0f) << i;
                EXPECT_EQ(line.stripValues[2 * i + 1], 0.0f) << i;
                EXPECT_EQ(line.stripValues[2 * i], 0.33f) << i;
                EXPECT_EQ(line.lineValues[i], 0.28f) << i;
            }
        }
    }
}

TEST_F(OriginalRunning, AnOffsetRaisesEveryCurveVertexAndKeepsTheBottomEdge) {
    WaveRendererOriginal raised;
    startRunning(raised);
    raised.setOffset(0.25f);
    renderer.update(kFrameStep);
    raised.update(kFrameStep);
    const float H = 800.0f;
    for (int l = 0; l < 2; ++l) {
        const WaveLine& flatLine = renderer.waveLines[l];
        const WaveLine& raisedLine = raised.waveLines[l];
        ASSERT_EQ(std::memcmp(flatLine.points, raisedLine.points, 56 * sizeof(Point)), 0) << "line " << l;
        for (int i = 0; i < 56; ++i) {
            const float y = raisedLine.points[i].y;
            EXPECT_EQ(raisedLine.linePositions[i].y, y / H + 0.25f) << "line " << l << ", vertex " << i;
            EXPECT_EQ(raisedLine.stripPositions[2 * i].y, y / H + 0.25f) << "line " << l << ", vertex " << i;
            EXPECT_EQ(flatLine.linePositions[i].y, y / H + 0.0f) << "line " << l << ", vertex " << i;
            EXPECT_EQ(raisedLine.lineTexCoords[i].y, (y / H + 0.25f + 1.0f) * 0.5f) << "line " << l;
            EXPECT_EQ(raisedLine.linePositions[i].x, flatLine.linePositions[i].x) << "line " << l;
            EXPECT_EQ(raisedLine.stripPositions[2 * i + 1].y, -1.0f) << "line " << l << ", vertex " << i;
            EXPECT_EQ(raisedLine.stripTexCoords[2 * i + 1].y, 0.0f) << "line " << l << ", vertex " << i;
        }
    }
}

// Control heights for comparing the two ways of writing the curves. The
// eight-wide way samples each curve in four stretches and joins their bounds,
// so besides heights of every awkward kind there are curves whose every
// sample is a new minimum (the maximum never moves) or a new maximum, signed
// zeros that tie across stretches in both orders, heights past the bounds'
// start values, and NaNs that blank the start of the first stretch or all of
// the last. At most one of a line's heights is not finite: where two
// different NaNs meet in an addition, the result is whichever the compiler
// put first, which no two ways promise alike.
struct CurveCase {
    const char* name;
    float heights[2][16];
};

std::vector<CurveCase> curveCases() {
    std::vector<CurveCase> cases(7);
    CurveCase& awkward = cases[0];
    awkward.name = "awkward";
    fillAwkwardSamples(awkward.heights);
    const float unfinite[2] = {__builtin_nanf(""), -__builtin_inff()};
    for (int l = 0; l < 2; ++l) {
        for (float& h : awkward.heights[l]) {
            if (!std::isfinite(h) || std::fabs(h) > 1e38f) h = 0.1f;
        }
        awkward.heights[l][(5 * l + 3) % 16] = unfinite[l];
    }
    cases[1].name = "falling";
    cases[2].name = "rising";
    cases[3].name = "signed zeros";
    cases[4].name = "past the start values";
    cases[5].name = "NaN early in line 0, blanking line 1's last stretch";
    cases[6].name = "a wave";
    for (int j = 0; j < 16; ++j) {
        const float J = static_cast<float>(j);
        cases[1].heights[0][j] = 300.0f - J * 37.0f;
        cases[1].heights[1][j] = -J * J;
        cases[2].heights[0][j] = J * 37.0f - 300.0f;
        cases[2].heights[1][j] = J * J;
        cases[3].heights[0][j] = j < 8 ? 0.0f : -0.0f;
        cases[3].heights[1][j] = j < 8 ? -0.0f : 0.0f;
        cases[4].heights[0][j] = j % 5 == 0 ? 25000.0f : -25000.0f + J;
        cases[4].heights[1][j] = 9999.0f + J;
        cases[5].heights[0][j] = 50.0f - J;
        cases[5].heights[1][j] = J * 3.0f;
        cases[6].heights[0][j] = static_cast<float>(std::sin(J * 0.9)) * 40.0f;
        cases[6].heights[1][j] = static_cast<float>(std::cos(J * 1.7)) * 40.0f;
    }
    cases[5].heights[0][1] = __builtin_nanf("");
    cases[5].heights[1][13] = __builtin_nanf("");
    return cases;
}

TEST(OriginalVertices, BothWaysWriteTheSameBytes) {
    CurveColumns columns;
    columns.fit(1080);
    for (const CurveCase& curve : curveCases()) {
        SCOPED_TRACE(curve.name);
        for (const float offset : {0.0f, -0.3f}) {
            std::vector<WaveLine> four(2), eight(2);
            for (std::vector<WaveLine>* lines : {&four, &eight}) {
                std::memset(lines->data(), 0x5A, 2 * sizeof(WaveLine));
            }
            originalCurvesFourWide(curve.heights, columns, 1920.0f, offset, four.data());
            if (!originalCurvesEightWide(curve.heights, columns, 1920.0f, offset, eight.data())) {
                std::printf("[   NOTE   ] eight wide: not on this machine\n");
                return;
            }
            EXPECT_TRUE(sameBytes(four[0], eight[0]));
            EXPECT_TRUE(sameBytes(four[1], eight[1]));
            // And they wrote what the rule says (the four-wide way is checked
            // against whole frames elsewhere; a spot check here, in the second
            // line and the second segment of a pair).
            const float Y = eight[1].points[13].y / 1920.0f + offset;
            EXPECT_TRUE(sameBits(eight[1].linePositions[13].y, Y)) << describeBits(eight[1].linePositions[13].y);
            EXPECT_TRUE(sameBits(eight[1].stripPositions[26].y, Y)) << describeBits(eight[1].stripPositions[26].y);
            EXPECT_TRUE(sameBits(eight[1].lineTexCoords[13].y, (Y + 1.0f) * 0.5f));
            EXPECT_EQ(eight[1].points[13].x, columns.x[13]);
            EXPECT_EQ(eight[1].linePositions[13].x, columns.X[13]);
            EXPECT_EQ(eight[1].stripPositions[27].y, -1.0f);
            EXPECT_EQ(eight[1].lineVertexCount, kCurvePoints);
        }
    }
}

TEST(OriginalVertices, TheBoundsFollowTheSampleOrder) {
    // What the cases above mean for the bounds, from the four-wide way (each
    // line in one run); the test above holds the eight-wide way to its bytes.
    CurveColumns columns;
    columns.fit(1080);
    const std::vector<CurveCase> cases = curveCases();
    std::vector<WaveLine> lines(2);
    const auto sample = [&](int c) { originalCurvesFourWide(cases[c].heights, columns, 1920.0f, 0.0f, lines.data()); };
    sample(1);  // falling: every sample is a new minimum, and the maximum never moves
    EXPECT_EQ(lines[0].minY, lines[0].points[55].y);
    EXPECT_EQ(lines[0].maxY, -9999.0f);
    EXPECT_EQ(lines[1].maxY, -9999.0f);
    sample(2);  // rising: the first sample is the minimum
    EXPECT_EQ(lines[0].minY, -300.0f);
    EXPECT_EQ(lines[0].maxY, lines[0].points[55].y);
    sample(3);  // zeros: the first to arrive stays, whatever its sign
    EXPECT_TRUE(sameBits(lines[0].minY, 0.0f) && sameBits(lines[0].maxY, 0.0f));
    EXPECT_TRUE(sameBits(lines[1].minY, -0.0f) && sameBits(lines[1].maxY, -0.0f));
    sample(4);  // from 9999 up, no sample becomes the minimum
    EXPECT_EQ(lines[1].minY, 9999.0f);
    EXPECT_EQ(lines[1].maxY, lines[1].points[55].y);
    sample(5);  // NaN samples count for neither bound: line 1's last numbers are 40-43
    EXPECT_TRUE(std::isnan(lines[1].points[44].y));
    EXPECT_EQ(lines[1].minY, 0.0f);
    EXPECT_EQ(lines[1].maxY, lines[1].points[43].y);
}

}  // namespace
}  // namespace luwave::testing

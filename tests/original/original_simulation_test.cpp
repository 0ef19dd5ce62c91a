// The Original renderer's simulation without GL: the edge cases of its update,
// ripple and intensity rules. Expected values are worked out here from the
// written rules (by hand where they are exact, or by a few lines of plain float
// code), never taken from the renderer's own output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "renderers/original/wave_renderer_original.h"
#include "tests/original/original_reference.h"
#include "tests/original/reference_match.h"
#include "tests/support/awkward_samples.h"

namespace luwave::testing {
namespace {

constexpr float kStep = 0.041666668f;  // the animation thread's dt

bool sameBytes(const WaveLine& a, const WaveLine& b) { return std::memcmp(&a, &b, sizeof(WaveLine)) == 0; }

// --- Constructed: no parameters, no size ---------------------------------------

class OriginalConstructed : public ::testing::Test {
protected:
    WaveRendererOriginal renderer;
};

TEST_F(OriginalConstructed, UpdateBeforeAnythingIsLoadedLaysOutNothing) {
    for (int frame = 0; frame < 3; ++frame) renderer.update(kStep);
    for (const WaveLine& line : renderer.waveLines) {
        EXPECT_EQ(line.lineVertexCount, 0);
        EXPECT_EQ(line.stripVertexCount, 0);
    }
}

// --- Loaded: parameters, no size yet -----------------------------------------

class OriginalLoaded : public ::testing::Test {
protected:
    OriginalLoaded() { renderer.loadParameters(); }
    WaveRendererOriginal renderer;
};

TEST_F(OriginalLoaded, UpdatesWithoutAUsableSizeSkipTheGeometryButRunTheSimulation) {
    ReferenceOriginal reference;
    reference.loadParameters();
    struct Size {
        int width, height;
    };
    // Never sized first, then each unusable size in turn.
    const Size sizes[] = {{0, 0}, {0, 800}, {480, 0}, {-480, 800}, {480, -800}};
    renderer.update(kStep);
    reference.update(kStep);
    for (const Size size : sizes) {
        renderer.setSize(size.width, size.height);
        reference.setSize(size.width, size.height);
        renderer.update(kStep);
        reference.update(kStep);
        for (const WaveLine& line : renderer.waveLines) {
            EXPECT_EQ(line.lineVertexCount, 0) << size.width << "x" << size.height;
            EXPECT_EQ(line.stripVertexCount, 0) << size.width << "x" << size.height;
        }
        EXPECT_TRUE(matchesReference(renderer, reference, false)) << size.width << "x" << size.height;
    }
}

TEST_F(OriginalLoaded, SixHundredUpdatesRelaxTheTargetsTowardsTheRests) {
    for (int frame = 0; frame < 600; ++frame) renderer.update(kStep);

    // The two relaxations of every update, in their order: the line oscillator
    // moves 1/32 towards the old target, then the target 1/256 towards the rest.
    float targets[2] = {30.0f, 30.0f}, rests[2] = {5.0f, 11.0f}, amplitudes[2] = {30.0f, 30.0f};
    float speedTargets[2] = {3.0f, 2.0f}, speedRests[2] = {1.0f, 1.0f}, speeds[2] = {3.0f, 2.0f};
    for (int frame = 0; frame < 600; ++frame) {
        for (int l = 0; l < 2; ++l) {
            amplitudes[l] = amplitudes[l] + (targets[l] - amplitudes[l]) * 0.03125f;
            speeds[l] = speeds[l] + (speedTargets[l] - speeds[l]) * 0.03125f;
            targets[l] = targets[l] + (rests[l] - targets[l]) * 0.00390625f;
            speedTargets[l] = speedTargets[l] + (speedRests[l] - speedTargets[l]) * 0.00390625f;
        }
    }
    for (int l = 0; l < 2; ++l) {
        EXPECT_EQ(renderer.amplitudeTargets[l], targets[l]) << "line " << l;
        EXPECT_EQ(renderer.speedTargets[l], speedTargets[l]) << "line " << l;
        EXPECT_EQ(renderer.lineOscillators[l].amplitude, amplitudes[l]) << "line " << l;
        EXPECT_EQ(renderer.lineOscillators[l].speed, speeds[l]) << "line " << l;
        // The oscillators trail their falling targets.
        EXPECT_GT(renderer.lineOscillators[l].amplitude, renderer.amplitudeTargets[l]) << "line " << l;
    }
    // (255/256)^600 of the gap is left: about 7.4 and 12.8 to one decimal.
    EXPECT_EQ(std::lround(renderer.amplitudeTargets[0] * 10.0f), 74);
    EXPECT_EQ(std::lround(renderer.amplitudeTargets[1] * 10.0f), 128);
}

TEST_F(OriginalLoaded, RippleModes) {
    struct Impulse {
        float speed, amplitude;
    };
    struct Case {
        const char* what;
        int mode;
        float intensityFirst;  // 0: keep the loaded levels (targets 30, 30, 3, 2)
        std::vector<Impulse> impulses;
        float amplitude0, amplitude1, speed0, speed1;  // expected targets
    };
    // intensity 0.25 starts from targets 7.5, 7.5, 0.75, 0.5 (rests the same).
    const Case cases[] = {
        {"mode 0: two full ripples stay at 30, not 60", 0, 0.0f, {{1, 1}, {1, 1}}, 30, 30, 3, 2},
        {"mode 0: one ripple adds", 0, 0.25f, {{0.25f, 0.5f}}, 22.5f, 22.5f, 1.5f, 1.0f},
        {"mode 0: the second ripple clamps the amplitude", 0, 0.25f, {{0.25f, 0.5f}, {0.25f, 0.5f}},
         30, 30, 2.25f, 1.5f},
        {"mode 0: the third clamps the speeds at 3 and 2", 0, 0.25f,
         {{0.25f, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.0f}}, 30, 30, 3, 2},
        {"mode 0: negative impulses stop at 0", 0, 0.25f, {{-1, -1}}, 0, 0, 0, 0},
        {"mode 1: 0.5 sets 15 although the targets were higher", 1, 0.0f, {{0.5f, 0.5f}}, 15, 15, 1.5f, 1.0f},
        {"mode 1: 0.5 sets 15 from lower targets", 1, 0.25f, {{0.5f, 0.5f}}, 15, 15, 1.5f, 1.0f},
        {"mode 1: no clamping", 1, 0.0f, {{-1, -2}}, -60, -60, -3, -2},
        {"any mode but 0 replaces", -3, 0.0f, {{0.5f, 0.5f}}, 15, 15, 1.5f, 1.0f},
    };
    for (const Case& c : cases) {
        renderer.loadParameters();
        if (c.intensityFirst != 0.0f) renderer.setRippleIntensity(c.intensityFirst);
        const std::vector<float> restsBefore = {renderer.amplitudeRests[0], renderer.amplitudeRests[1],
                                                renderer.speedRests[0], renderer.speedRests[1]};
        renderer.setRippleMode(c.mode);
        for (const Impulse impulse : c.impulses) renderer.generateRipple(impulse.speed, impulse.amplitude);
        EXPECT_EQ(renderer.amplitudeTargets[0], c.amplitude0) << c.what;
        EXPECT_EQ(renderer.amplitudeTargets[1], c.amplitude1) << c.what;
        EXPECT_EQ(renderer.speedTargets[0], c.speed0) << c.what;
        EXPECT_EQ(renderer.speedTargets[1], c.speed1) << c.what;
        const std::vector<float> restsAfter = {renderer.amplitudeRests[0], renderer.amplitudeRests[1],
                                               renderer.speedRests[0], renderer.speedRests[1]};
        EXPECT_EQ(restsAfter, restsBefore) << c.what << ": a ripple must not touch the rests";
    }
}

TEST_F(OriginalLoaded, RippleIntensity) {
    struct Case {
        float intensity;
        float rests[4];    // amplitude 0, 1, speed 0, 1
        float targets[4];  // amplitude 0, 1, speed 0, 1
    };
    // Each case starts from rests 15, 15, 1.5, 1 (intensity 0.5) and targets
    // 7.5, 7.5, 0.75, 0.5 (a mode 1 ripple of 0.25).
    const Case cases[] = {
        {0.0f, {5, 11, 1, 1}, {7.5f, 7.5f, 0.75f, 0.5f}},   // defaults back, targets left to relax
        {-0.0f, {5, 11, 1, 1}, {7.5f, 7.5f, 0.75f, 0.5f}},  // -0 == 0
        {0.5f, {15, 15, 1.5f, 1.0f}, {15, 15, 1.5f, 1.0f}},
        {1.0f, {30, 30, 3, 2}, {30, 30, 3, 2}},
        {-0.5f, {-15, -15, -1.5f, -1.0f}, {-15, -15, -1.5f, -1.0f}},  // taken as given
    };
    for (const Case& c : cases) {
        renderer.loadParameters();
        renderer.setRippleIntensity(0.5f);
        renderer.setRippleMode(1);
        renderer.generateRipple(0.25f, 0.25f);
        renderer.setRippleIntensity(c.intensity);
        const float rests[4] = {renderer.amplitudeRests[0], renderer.amplitudeRests[1], renderer.speedRests[0],
                                renderer.speedRests[1]};
        const float targets[4] = {renderer.amplitudeTargets[0], renderer.amplitudeTargets[1],
                                  renderer.speedTargets[0], renderer.speedTargets[1]};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(rests[i], c.rests[i]) << "intensity " << c.intensity << ", rest " << i;
            EXPECT_EQ(targets[i], c.targets[i]) << "intensity " << c.intensity << ", target " << i;
        }
    }
}

TEST_F(OriginalLoaded, ReloadingResetsEverythingButTheShapeOscillators) {
    renderer.setSize(480, 800);
    renderer.setRippleIntensity(0.7f);
    renderer.generateRipple(0.9f, 0.9f);
    for (int frame = 0; frame < 30; ++frame) renderer.update(kStep);
    const Oscillator shapes[2] = {renderer.waveOscillators[0], renderer.waveOscillators[1]};

    renderer.loadParameters();

    for (int l = 0; l < 2; ++l) {
        EXPECT_NE(shapes[l].phase, 0.0f);
        EXPECT_EQ(flatten(renderer.waveOscillators[l]), flatten(shapes[l])) << "shape oscillator " << l;
        for (const Oscillator* o : {&renderer.lineOscillators[l], &renderer.amplitudeModulators[l],
                                    &renderer.speedModulators[l], &renderer.wavenumberModulators[l]}) {
            EXPECT_EQ(o->phase, 0.0f) << "line " << l;
        }
    }
    EXPECT_EQ(renderer.timeOscillator.phase, 0.0f);
    EXPECT_EQ(renderer.auxOscillator.phase, 0.0f);
    EXPECT_EQ(renderer.commonOscillator.phase, 0.0f);
    // The intensity set before is gone: the loaded levels are back.
    EXPECT_EQ(std::vector<float>({renderer.amplitudeTargets[0], renderer.amplitudeTargets[1],
                                  renderer.speedTargets[0], renderer.speedTargets[1]}),
              std::vector<float>({30, 30, 3, 2}));
    EXPECT_EQ(std::vector<float>({renderer.amplitudeRests[0], renderer.amplitudeRests[1], renderer.speedRests[0],
                                  renderer.speedRests[1]}),
              std::vector<float>({5, 11, 1, 1}));
}

TEST_F(OriginalLoaded, APhaseThatReachesSevenWrapsBackByOneTurn) {
    // A time oscillator of constant value 1 makes the step exactly dt; speed 0
    // leaves the phase where it is set, so the advance only wraps it.
    renderer.timeOscillator = Oscillator{1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    renderer.commonOscillator.speed = 0.0f;
    renderer.commonOscillator.phase = 7.0f;
    renderer.auxOscillator.speed = 0.0f;
    renderer.auxOscillator.phase = -7.0f;
    renderer.update(kStep);
    EXPECT_EQ(renderer.commonOscillator.phase, 0.7168147f);
    EXPECT_EQ(renderer.auxOscillator.phase, -0.7168147f);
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
        renderer.update(kStep);
    }
    renderer.setRippleIntensity(0.3f);
    renderer.update(kStep);

    EXPECT_TRUE(sameBytes(renderer.waveLines[2], untouched));
    EXPECT_TRUE(sameBytes(renderer.waveLines[3], untouched));
    EXPECT_EQ(flatten(renderer.lineOscillators[2]), std::vector<float>({1, 2, 3, 4, 5}));
    EXPECT_EQ(flatten(renderer.lineOscillators[3]), std::vector<float>({6, 7, 8, 9, 1}));
    EXPECT_EQ(renderer.amplitudeTargets[2], 42.0f);
    EXPECT_EQ(renderer.amplitudeRests[2], 42.0f);
    EXPECT_EQ(renderer.speedTargets[2], 42.0f);
}

// The first curve point of each line is its first control point (t = 0, and
// its k = 0 drops the first accumulation term), so with only the shape term
// active its height shows the shape scale: 0.0625 * sum over c of (1 - c)(c d).
TEST(OriginalAspect, PortraitScalesTheShapeTermByOnePointFive) {
    const ReferenceOriginal tables;  // its own cosine table, built from the angle list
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
        for (int frame = 0; frame < 5; ++frame) r.update(kStep);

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
            for (const float cosine : tables.cosTable) y = y + (0.0f * ((cosine * 90.0f + d[l]) - 90.0f) +
                                                                (1.0f - cosine) * (cosine * d[l]));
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
        portrait.update(kStep);
        landscape.update(kStep);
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
    for (int frame = 0; frame < 12; ++frame) renderer.update(kStep);
}

class OriginalRunning : public ::testing::Test {
protected:
    OriginalRunning() { startRunning(renderer); }
    WaveRendererOriginal renderer;
};

TEST_F(OriginalRunning, EachLineSpansTheScreenWithBandsHangingToTheBottom) {
    for (int frame = 0; frame < 3; ++frame) {
        renderer.update(kStep);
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
    renderer.update(kStep);
    raised.update(kStep);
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

TEST_F(OriginalRunning, LosingTheSizeKeepsTheLastGeometry) {
    const WaveLine before[2] = {renderer.waveLines[0], renderer.waveLines[1]};
    const float phaseBefore = renderer.commonOscillator.phase;
    renderer.setSize(0, 0);
    renderer.update(kStep);
    EXPECT_TRUE(sameBytes(renderer.waveLines[0], before[0]));
    EXPECT_TRUE(sameBytes(renderer.waveLines[1], before[1]));
    EXPECT_NE(renderer.commonOscillator.phase, phaseBefore);  // the simulation went on
}

TEST(OriginalVertices, BothWaysWriteTheSameBytes) {
    float sampleY[2][kCurvePoints];
    fillAwkwardSamples(sampleY);
    CurveColumns columns;
    columns.fit(1080);
    for (const float offset : {0.0f, -0.3f}) {
        std::vector<WaveLine> four(2), eight(2);
        for (std::vector<WaveLine>* lines : {&four, &eight}) std::memset(lines->data(), 0x5A, 2 * sizeof(WaveLine));
        originalVerticesFourWide(sampleY, columns, 1920.0f, offset, four.data());
        if (!originalVerticesEightWide(sampleY, columns, 1920.0f, offset, eight.data())) {
            std::printf("[   NOTE   ] eight wide: not on this machine\n");
            return;
        }
        EXPECT_TRUE(sameBytes(four[0], eight[0]));
        EXPECT_TRUE(sameBytes(four[1], eight[1]));
    }
}

}  // namespace
}  // namespace luwave::testing

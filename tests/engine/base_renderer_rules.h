// The rules every renderer takes from the base: construction defaults, size
// and aspect, the ripple modes and intensity, how the targets and the line
// oscillators relax, the phase wrap, updates without a size and the settling
// of overflowed ripple levels. A typed test over a library build's two
// renderers: each build instantiates it once (base_renderer_rules_test.cpp in
// tests/engine and tests/vela), since the builds cannot share an executable.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "engine/wave_renderer.h"
#include "tests/support/reference_kit.h"

namespace luwave::testing {

// Ripple levels in the order generateRipple writes them: amplitude 0, speed 0,
// amplitude 1, speed 1.
using Levels = std::array<float, 4>;

inline constexpr float kInf = std::numeric_limits<float>::infinity();

template <typename Renderer>
class BaseRenderer : public ::testing::Test {
protected:
    // Each renderer draws one wave line per wave oscillator.
    static constexpr int kLines = static_cast<int>(std::extent_v<decltype(Renderer::waveOscillators)>);

    BaseRenderer() { r->loadParameters(); }

    Levels targets() const {
        return {r->amplitudeTargets[0], r->speedTargets[0], r->amplitudeTargets[1], r->speedTargets[1]};
    }
    Levels rests() const { return {r->amplitudeRests[0], r->speedRests[0], r->amplitudeRests[1], r->speedRests[1]}; }
    Levels lineLevels() const {
        return {r->lineOscillators[0].amplitude, r->lineOscillators[0].speed, r->lineOscillators[1].amplitude,
                r->lineOscillators[1].speed};
    }
    void setTargets(const Levels& levels) {
        r->amplitudeTargets[0] = levels[0];
        r->speedTargets[0] = levels[1];
        r->amplitudeTargets[1] = levels[2];
        r->speedTargets[1] = levels[3];
    }

    // Every oscillator of the shared record and of the renderer's four per-line arrays.
    static std::vector<const Oscillator*> oscillators(const Renderer& renderer) {
        std::vector<const Oscillator*> all = {&renderer.timeOscillator, &renderer.auxOscillator,
                                              &renderer.commonOscillator};
        for (const Oscillator& o : renderer.lineOscillators) all.push_back(&o);
        for (int i = 0; i < kLines; ++i) {
            all.insert(all.end(), {&renderer.waveOscillators[i], &renderer.amplitudeModulators[i],
                                   &renderer.speedModulators[i], &renderer.wavenumberModulators[i]});
        }
        return all;
    }
    std::vector<float> phases() const {
        std::vector<float> all;
        for (const Oscillator* o : oscillators(*r)) all.push_back(o->phase);
        return all;
    }

    std::unique_ptr<Renderer> r = std::make_unique<Renderer>();
};

TYPED_TEST_SUITE_P(BaseRenderer);

TYPED_TEST_P(BaseRenderer, ConstructionSetsTheDefaultsEvenInDirtyMemory) {
    // Constructed over 0xFF bytes so that nothing passes by luck of zeroed memory.
    struct alignas(TypeParam) Storage {
        unsigned char bytes[sizeof(TypeParam)];
    };
    const auto storage = std::make_unique<Storage>();
    std::memset(storage->bytes, 0xFF, sizeof storage->bytes);
    TypeParam& r = *new (storage->bytes) TypeParam();
    for (const Oscillator* o : this->oscillators(r)) {
        EXPECT_EQ((std::array{o->base, o->amplitude, o->speed, o->wavenumber, o->phase}), (std::array<float, 5>{}));
    }
    for (const float c : r.cornerColors) EXPECT_EQ(c, 1.0f);
    for (const float c : r.mixColor) EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(r.rippleMode, 1);
    EXPECT_EQ(r.aspect, 1.0f);
    EXPECT_EQ(r.offset, 0.0f);
    const unsigned glNames[] = {r.gl.waveProgram.program,       r.gl.backgroundProgram.program,
                                r.gl.backgroundProgram.texture, r.gl.overlayProgram.program,
                                r.gl.overlayProgram.texture,    r.gl.framebuffer};
    for (const unsigned name : glNames) EXPECT_EQ(name, 0u);
    const float quad[8] = {-1, 1, 1, 1, -1, -1, 1, -1};
    const float quadTexCoords[8] = {0, 1, 1, 1, 0, 0, 1, 0};
    EXPECT_EQ(std::memcmp(r.gl.quadPositions, quad, sizeof quad), 0);
    EXPECT_EQ(std::memcmp(r.gl.quadTexCoords, quadTexCoords, sizeof quadTexCoords), 0);

    const AngleTable angles = angleTable();
    BitReport tables;
    tables.floats("cosTable", r.cosTable, angles.cosines, 11);
    tables.floats("sinTable", r.sinTable, angles.sines, 11);
    EXPECT_TRUE(tables.result());
    EXPECT_EQ(r.cosTable[1], 1.0f);
    EXPECT_EQ(r.sinTable[1], 0.0f);
    EXPECT_EQ(r.cosTable[9], -4.371139e-08f);  // 90 degrees rounded to float radians first
    EXPECT_EQ(r.sinTable[9], 1.0f);
    EXPECT_EQ(r.cosTable[0], 0.98768836f);
    EXPECT_EQ(r.cosTable[2], 0.98768836f);
    EXPECT_EQ(r.sinTable[0], -0.15643448f);
    r.~TypeParam();
}

TYPED_TEST_P(BaseRenderer, SetCornerColorsCopiesExactlySixteenAndFourFloats) {
    float colors[17];
    float mix[5];
    for (int i = 0; i < 17; ++i) colors[i] = 0.01f * float(i);
    for (int i = 0; i < 5; ++i) mix[i] = 0.5f + 0.1f * float(i);
    this->r->setCornerColors(colors, mix);
    EXPECT_EQ(std::memcmp(this->r->cornerColors, colors, 16 * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(this->r->mixColor, mix, 4 * sizeof(float)), 0);
    EXPECT_EQ(this->r->rippleMode, 1);
    EXPECT_EQ(this->r->offset, 0.0f);
}

TYPED_TEST_P(BaseRenderer, SetSizeRecordsTheSizeAndTakesThreeQuartersInPortrait) {
    const struct {
        int width, height;
        float aspect;
    } cases[] = {{480, 800, 0.75f}, {800, 480, 1.0f}, {600, 600, 1.0f},
                 {127, 128, 0.75f}, {-1, 0, 0.75f},   {0, 0, 1.0f}};
    for (const auto& c : cases) {
        this->r->setSize(c.width, c.height);
        EXPECT_EQ(this->r->width, c.width);
        EXPECT_EQ(this->r->height, c.height);
        EXPECT_EQ(this->r->aspect, c.aspect) << c.width << "x" << c.height;
    }
}

TYPED_TEST_P(BaseRenderer, RippleModeZeroAddsWithinLimitsAnyOtherModeReplaces) {
    struct Case {
        const char* what;
        int mode;
        Levels start;
        std::vector<std::array<float, 2>> impulses;  // speed, amplitude
        Levels want;
    };
    const Levels quarter = {7.5f, 0.75f, 7.5f, 0.5f};  // intensity 0.25
    const Levels some = {10, 1, 10, 0.5f};
    const Levels high = {30, 3, 30, 2};
    const Levels moderate = {12, 1.5f, 12, 1.25f};
    const Case cases[] = {
        {"mode 0: two full ripples stay at 30, not 60", 0, high, {{1, 1}, {1, 1}}, high},
        {"mode 0: one ripple adds", 0, quarter, {{0.25f, 0.5f}}, {22.5f, 1.5f, 22.5f, 1.0f}},
        {"mode 0: adds half", 0, some, {{0.5f, 0.5f}}, {25, 2.5f, 25, 1.5f}},
        {"mode 0: the second ripple clamps the amplitudes",
         0,
         quarter,
         {{0.25f, 0.5f}, {0.25f, 0.5f}},
         {30, 2.25f, 30, 1.5f}},
        {"mode 0: the third clamps the speeds at 3 and 2", 0, quarter, {{0.25f, 0.5f}, {0.25f, 0.5f}, {0.5f, 0}}, high},
        {"mode 0: saturates", 0, some, {{1, 1}, {1, 1}, {1, 1}}, high},
        {"mode 0: never below 0", 0, some, {{-1, -1}}, {0, 0, 0, 0}},
        {"mode 0: negative lowers", 0, high, {{-0.25f, -0.25f}}, {22.5f, 2.25f, 22.5f, 1.5f}},
        {"mode 0: out-of-range targets clamp back", 0, {40, 5, 40, 5}, {{0, 0}}, high},
        {"mode 0: +infinity", 0, some, {{kInf, kInf}}, high},
        {"mode 0: -infinity", 0, some, {{-kInf, -kInf}}, {0, 0, 0, 0}},
        {"mode 1: 0.5 sets 15 although the targets were higher", 1, high, {{0.5f, 0.5f}}, {15, 1.5f, 15, 1}},
        {"mode 1: 0.5 sets 15 from lower targets", 1, quarter, {{0.5f, 0.5f}}, {15, 1.5f, 15, 1}},
        {"mode 1: no clamping below", 1, moderate, {{-1, -2}}, {-60, -3, -60, -2}},
        {"mode 1: no clamping above", 1, moderate, {{2, 3}}, {90, 6, 90, 4}},
        {"mode 1: negative", 1, moderate, {{-1, -0.5f}}, {-15, -3, -15, -2}},
        {"mode 1: inexact", 1, moderate, {{0.1f, 0.7f}}, {0.7f * 30.0f, 0.1f * 3.0f, 0.7f * 30.0f, 0.1f + 0.1f}},
        {"mode 1: the last ripple counts", 1, moderate, {{1, 1}, {0.5f, 0.4f}}, {12, 1.5f, 12, 1}},
        {"any mode but 0 replaces", -3, high, {{0.5f, 0.5f}}, {15, 1.5f, 15, 1}},
    };
    for (const Case& c : cases) {
        this->setTargets(c.start);
        this->r->setRippleMode(c.mode);
        for (const auto& impulse : c.impulses) this->r->generateRipple(impulse[0], impulse[1]);
        EXPECT_EQ(this->targets(), c.want) << c.what;
        EXPECT_EQ(this->rests(), (Levels{5, 1, 11, 1})) << c.what << ": a ripple must not touch the rests";
    }
}

TYPED_TEST_P(BaseRenderer, RippleIntensitySetsRestsAndTargetsAndZeroRestoresTheCalmRests) {
    struct Case {
        float intensity;
        Levels rests, targets;
    };
    // Each case starts from rests 15, 1.5, 15, 1 (intensity 0.5) and targets
    // 7.5, 0.75, 7.5, 0.5 (a mode 1 ripple of 0.25).
    const Levels quarter = {7.5f, 0.75f, 7.5f, 0.5f};
    const Levels inexact = {0.3f * 30.0f, 0.3f * 3.0f, 0.3f * 30.0f, 0.3f + 0.3f};
    const Case cases[] = {
        {0.0f, {5, 1, 11, 1}, quarter},   // the calm rests back, the targets left to relax
        {-0.0f, {5, 1, 11, 1}, quarter},  // -0 == 0
        {0.5f, {15, 1.5f, 15, 1}, {15, 1.5f, 15, 1}},
        {1.0f, {30, 3, 30, 2}, {30, 3, 30, 2}},
        {2.0f, {60, 6, 60, 4}, {60, 6, 60, 4}},
        {-0.5f, {-15, -1.5f, -15, -1}, {-15, -1.5f, -15, -1}},  // taken as given
        {-1.0f, {-30, -3, -30, -2}, {-30, -3, -30, -2}},
        {0.3f, inexact, inexact},
    };
    TypeParam& r = *this->r;
    for (const Case& c : cases) {
        r.loadParameters();
        r.setRippleIntensity(0.5f);
        r.setRippleMode(1);
        r.generateRipple(0.25f, 0.25f);
        r.setRippleIntensity(c.intensity);
        EXPECT_EQ(this->rests(), c.rests) << "intensity " << c.intensity;
        EXPECT_EQ(this->targets(), c.targets) << "intensity " << c.intensity;
    }
    // Back to the calm rests gradually.
    for (const float zero : {0.0f, -0.0f}) {
        r.setRippleIntensity(0.5f);
        r.update(kFrameStep);
        EXPECT_EQ(this->targets(), (Levels{15, 1.5f, 15, 1}));  // at rest: nothing relaxes
        r.setRippleIntensity(zero);
        r.update(kFrameStep);
        // 15 - 10/256, 1.5 - 0.5/256, 15 - 4/256; speed 1 is at its rest already.
        EXPECT_EQ(this->targets(), (Levels{14.9609375f, 1.498046875f, 14.984375f, 1})) << zero;
    }
}

TYPED_TEST_P(BaseRenderer, TargetsSinkToTheRestsAndTheLineOscillatorsFollow) {
    TypeParam& r = *this->r;
    r.update(kFrameStep);
    // Frame 1 follows the loaded targets, which the oscillators hold already;
    // the targets move 1/256 of the way: 30 - 25/256, 3 - 2/256, 30 - 19/256, 2 - 1/256.
    EXPECT_EQ(this->lineLevels(), (Levels{30, 3, 30, 2}));
    EXPECT_EQ(this->targets(), (Levels{29.90234375f, 2.9921875f, 29.92578125f, 1.99609375f}));
    r.update(kFrameStep);
    // Now the oscillators move 1/32 of the way to those targets: 30 - 25/8192, 30 - 19/8192.
    EXPECT_EQ(r.lineOscillators[0].amplitude, 29.9969482421875f);
    EXPECT_EQ(r.lineOscillators[1].amplitude, 29.9976806640625f);

    // Then frame after frame: each oscillator 1/32 towards last frame's
    // target, then each target 1/256 towards its rest.
    const Levels start = {30, 3, 30, 2}, rest = {5, 1, 11, 1};
    Levels line = this->lineLevels(), target = this->targets();
    for (int frame = 3; frame <= 5000; ++frame) {
        for (int k = 0; k < 4; ++k) line[k] = line[k] + (target[k] - line[k]) * 0.03125f;
        for (int k = 0; k < 4; ++k) target[k] = target[k] + (rest[k] - target[k]) * 0.00390625f;
        r.update(kFrameStep);
        ASSERT_EQ(this->lineLevels(), line) << "frame " << frame;
        ASSERT_EQ(this->targets(), target) << "frame " << frame;
        for (int k = 0; k < 4; ++k) {
            ASSERT_GE(line[k], rest[k]) << "frame " << frame << ": never past the rest";
            // (255/256)^177 = 0.5002 and (255/256)^178 = 0.4983 of the gap are left.
            const float half = rest[k] + (start[k] - rest[k]) * 0.5f;
            if (frame == 177 || frame == 178) { EXPECT_EQ(target[k] > half, frame == 177) << k; }
        }
        if (frame == 600) {
            // About 7.4 and 12.8 to one decimal; the oscillators trail above.
            EXPECT_EQ(std::lround(target[0] * 10.0f), 74);
            EXPECT_EQ(std::lround(target[2] * 10.0f), 128);
            EXPECT_GT(line[0], target[0]);
            EXPECT_GT(line[2], target[2]);
        }
    }
    for (int k = 0; k < 4; ++k) EXPECT_LT(std::fabs(line[k] - rest[k]), 1e-3f) << k;
}

TYPED_TEST_P(BaseRenderer, ReloadingRestoresTheLoadedRippleLevelsAndRestartsTheSharedPhases) {
    TypeParam& r = *this->r;
    r.setSize(480, 800);
    r.setRippleIntensity(0.7f);
    r.generateRipple(0.9f, 0.9f);
    for (int frame = 0; frame < 30; ++frame) r.update(kFrameStep);
    r.loadParameters();
    EXPECT_EQ(this->targets(), (Levels{30, 3, 30, 2}));
    EXPECT_EQ(this->rests(), (Levels{5, 1, 11, 1}));
    EXPECT_EQ(this->lineLevels(), (Levels{30, 3, 30, 2}));
    for (const Oscillator* o : {&r.timeOscillator, &r.commonOscillator, &r.lineOscillators[0], &r.lineOscillators[1]}) {
        EXPECT_EQ(o->phase, 0.0f);
    }
}

TYPED_TEST_P(BaseRenderer, APhaseThatReachesSevenWrapsBackByOneTurn) {
    TypeParam& r = *this->r;
    // The time oscillator advances by the raw step: 6 + 1 reaches 7.0.
    r.timeOscillator.speed = 1.0f;
    r.timeOscillator.phase = 6.0f;
    r.update(1.0f);
    EXPECT_EQ(r.timeOscillator.phase, 0.7168147f);
    r.timeOscillator.phase = -6.0f;
    r.update(-1.0f);
    EXPECT_EQ(r.timeOscillator.phase, -0.7168147f);

    // The others advance by the stretched step. A time oscillator of constant
    // value 1 makes it exactly dt; speed 0 leaves the phase where it is set,
    // so the advance only wraps it.
    r.timeOscillator = Oscillator{1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    r.commonOscillator.speed = 0.0f;
    r.commonOscillator.phase = 7.0f;
    r.lineOscillators[0].speed = r.speedTargets[0] = r.speedRests[0] = 0.0f;
    r.lineOscillators[0].phase = -7.0f;
    r.update(kFrameStep);
    EXPECT_EQ(r.commonOscillator.phase, 0.7168147f);
    EXPECT_EQ(r.lineOscillators[0].phase, -0.7168147f);
}

TYPED_TEST_P(BaseRenderer, EveryPhaseStaysWithinTwoPiAlsoAfterHugeSteps) {
    TypeParam& r = *this->r;
    r.setSize(800, 480);
    const std::vector<const Oscillator*> oscillators = this->oscillators(r);
    const auto outside = [&] {
        for (const Oscillator* o : oscillators) {
            if (!(std::fabs(double(o->phase)) <= kTwoPi)) return true;
        }
        return false;
    };
    for (int frame = 1; frame <= 3000; ++frame) {
        if (frame % 480 == 0) r.generateRipple(1.0f, 1.0f);  // line speeds up again
        r.update(kFrameStep);
        ASSERT_FALSE(outside()) << "frame " << frame;
    }
    for (const float dt : {100.0f, -100.0f, 1000.0f, 7.5f}) {
        r.update(dt);
        EXPECT_FALSE(outside()) << "dt " << dt;
    }
}

TYPED_TEST_P(BaseRenderer, AZeroStepFreezesThePhasesButNotTheRippleStateAndRebuildsTheLines) {
    TypeParam& r = *this->r;
    r.setSize(1080, 1920);
    for (int frame = 0; frame < 3; ++frame) r.update(kFrameStep);
    const std::vector<float> phases = this->phases();
    const Levels line = this->lineLevels(), target = this->targets();
    // Poison what moves with the waves: NaN floats, counts of -1. (Vertex
    // values, and with some renderers the strip texture coordinates, do not
    // move; they are written with the layout.)
    for (int i = 0; i < TestFixture::kLines; ++i) {
        WaveLine& l = r.waveLines[i];
        const auto poison = [](auto& field) { std::memset(static_cast<void*>(&field), 0xFF, sizeof field); };
        for (float* bound : {&l.minX, &l.maxX, &l.minY, &l.maxY}) poison(*bound);
        for (int* count : {&l.lineVertexCount, &l.stripVertexCount}) poison(*count);
        poison(l.points);
        poison(l.stripPositions);
        poison(l.linePositions);
        poison(l.lineTexCoords);
    }

    r.update(0.0f);

    EXPECT_EQ(this->phases(), phases);
    // The ripple state still moved once.
    EXPECT_EQ(r.lineOscillators[0].amplitude, line[0] + (target[0] - line[0]) * 0.03125f);
    EXPECT_EQ(r.lineOscillators[1].speed, line[3] + (target[3] - line[3]) * 0.03125f);
    EXPECT_EQ(r.amplitudeTargets[0], target[0] + (5.0f - target[0]) * 0.00390625f);
    EXPECT_EQ(r.speedTargets[1], target[3] + (1.0f - target[3]) * 0.00390625f);
    EXPECT_NE(r.amplitudeTargets[0], target[0]);
    const auto finite = [](Point p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    for (int i = 0; i < TestFixture::kLines; ++i) {
        const WaveLine& l = r.waveLines[i];
        ASSERT_EQ(l.lineVertexCount, 56) << "line " << i;
        ASSERT_EQ(l.stripVertexCount, 112) << "line " << i;
        for (const float bound : {l.minX, l.maxX, l.minY, l.maxY}) EXPECT_TRUE(std::isfinite(bound)) << "line " << i;
        for (int v = 0; v < 112; ++v) {
            EXPECT_TRUE(finite(l.stripPositions[v]) && finite(l.stripTexCoords[v])) << "line " << i << ", strip " << v;
        }
        for (int v = 0; v < 56; ++v) {
            EXPECT_TRUE(finite(l.points[v]) && finite(l.linePositions[v]) && finite(l.lineTexCoords[v]))
                << "line " << i << ", vertex " << v;
        }
    }
}

TYPED_TEST_P(BaseRenderer, WithoutAUsableSizeTheLinesKeepTheirLastLayout) {
    // Constructed only: no parameters, no size, nothing laid out.
    const auto constructed = std::make_unique<TypeParam>();
    for (int frame = 0; frame < 3; ++frame) constructed->update(kFrameStep);
    for (const WaveLine& line : constructed->waveLines) EXPECT_EQ(line.lineVertexCount + line.stripVertexCount, 0);

    // Loaded but never sized, then each unusable size: the simulation runs on.
    TypeParam& r = *this->r;
    const std::array<int, 2> sizes[] = {{0, 0}, {0, 800}, {480, 0}, {-480, 800}, {480, -800}};
    for (const auto& size : sizes) {
        r.setSize(size[0], size[1]);
        const float phase = r.timeOscillator.phase;
        r.update(kFrameStep);
        EXPECT_NE(r.timeOscillator.phase, phase);
        for (const WaveLine& line : r.waveLines) {
            EXPECT_EQ(line.lineVertexCount + line.stripVertexCount, 0) << size[0] << "x" << size[1];
        }
    }

    // Sized and running, then the size is lost: the last layout stays.
    r.setSize(480, 800);
    for (int frame = 0; frame < 12; ++frame) r.update(kFrameStep);
    const std::vector<WaveLine> before(std::begin(r.waveLines), std::end(r.waveLines));
    const float phase = r.commonOscillator.phase;
    r.setSize(0, 0);
    r.update(kFrameStep);
    EXPECT_EQ(std::memcmp(before.data(), r.waveLines, sizeof r.waveLines), 0);
    EXPECT_NE(r.commonOscillator.phase, phase);
}

TYPED_TEST_P(BaseRenderer, OverflowedRippleLevelsSettleAndTheWavesComeBack) {
    TypeParam& r = *this->r;
    r.setSize(480, 800);
    const float huge = 3e38f;  // times 30 or 3, or doubled, it is infinite
    r.setRippleIntensity(huge);
    for (int frame = 0; frame < 3; ++frame) r.update(kFrameStep);
    // inf - inf would leave NaN for good. The targets go back to their
    // (infinite) rests instead, the oscillators, with no finite target, to 0.
    EXPECT_EQ(this->targets(), (Levels{kInf, kInf, kInf, kInf}));
    EXPECT_EQ(this->lineLevels(), (Levels{0, 0, 0, 0}));
    for (int i = 0; i < TestFixture::kLines; ++i) {
        for (const Point p : r.waveLines[i].points) ASSERT_TRUE(std::isfinite(p.y)) << "line " << i;
    }
    // Calm rests again: one frame settles targets and oscillators at them.
    r.setRippleIntensity(0.0f);
    r.update(kFrameStep);
    EXPECT_EQ(this->targets(), (Levels{5, 1, 11, 1}));
    EXPECT_EQ(this->lineLevels(), (Levels{5, 1, 11, 1}));
    // So does a ripple that overflows, either way.
    r.setRippleMode(1);
    for (const float impulse : {huge, -huge}) {
        r.generateRipple(impulse, impulse);
        r.update(kFrameStep);
        EXPECT_EQ(this->targets(), (Levels{5, 1, 11, 1})) << impulse;
        EXPECT_EQ(this->lineLevels(), (Levels{5, 1, 11, 1})) << impulse;
    }
}

REGISTER_TYPED_TEST_SUITE_P(
    BaseRenderer, ConstructionSetsTheDefaultsEvenInDirtyMemory, SetCornerColorsCopiesExactlySixteenAndFourFloats,
    SetSizeRecordsTheSizeAndTakesThreeQuartersInPortrait, RippleModeZeroAddsWithinLimitsAnyOtherModeReplaces,
    RippleIntensitySetsRestsAndTargetsAndZeroRestoresTheCalmRests, TargetsSinkToTheRestsAndTheLineOscillatorsFollow,
    ReloadingRestoresTheLoadedRippleLevelsAndRestartsTheSharedPhases, APhaseThatReachesSevenWrapsBackByOneTurn,
    EveryPhaseStaysWithinTwoPiAlsoAfterHugeSteps, AZeroStepFreezesThePhasesButNotTheRippleStateAndRebuildsTheLines,
    WithoutAUsableSizeTheLinesKeepTheirLastLayout, OverflowedRippleLevelsSettleAndTheWavesComeBack);

}  // namespace luwave::testing

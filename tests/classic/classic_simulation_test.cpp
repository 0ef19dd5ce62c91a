// The Classic simulation without GL: loadParameters/setSize stand in for
// initialize/resize. Expected numbers are derived here from the written steps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "renderers/classic/wave_renderer_classic.h"
#include "tests/classic/classic_model.h"

namespace luwave::testing {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Every oscillator the Classic simulation moves.
std::vector<const Oscillator*> movingOscillators(const WaveRendererClassic& r) {
    std::vector<const Oscillator*> all = {&r.lineOscillators[0], &r.lineOscillators[1], &r.commonOscillator,
                                          &r.timeOscillator};
    for (int L = 0; L < 4; ++L) {
        for (const Oscillator* o : {&r.waveOscillators[L], &r.amplitudeModulators[L], &r.speedModulators[L],
                                    &r.wavenumberModulators[L]}) {
            all.push_back(o);
        }
    }
    return all;
}

TEST(ClassicConstruction, ZeroesItsOscillatorsEvenInDirtyMemory) {
    // Construct over 0xFF bytes so that nothing passes by luck of zeroed memory.
    auto storage = std::make_unique<unsigned char[]>(sizeof(WaveRendererClassic));
    std::memset(storage.get(), 0xFF, sizeof(WaveRendererClassic));
    auto* r = new (storage.get()) WaveRendererClassic();
    for (const Oscillator* o : movingOscillators(*r)) {
        EXPECT_EQ(o->base, 0.0f);
        EXPECT_EQ(o->amplitude, 0.0f);
        EXPECT_EQ(o->speed, 0.0f);
        EXPECT_EQ(o->wavenumber, 0.0f);
        EXPECT_EQ(o->phase, 0.0f);
    }
    EXPECT_EQ(r->rippleMode, 1);
    EXPECT_EQ(r->aspect, 1.0f);
    EXPECT_EQ(r->offset, 0.0f);
    r->~WaveRendererClassic();
}

// Parameters loaded, portrait phone size: the state right after initialize + resize.
class ClassicSimulation : public ::testing::Test {
protected:
    void SetUp() override {
        r->loadParameters();
        r->setSize(1080, 1920);
    }
    void setTargets(float a0, float s0, float a1, float s1) {
        r->amplitudeTargets[0] = a0;
        r->speedTargets[0] = s0;
        r->amplitudeTargets[1] = a1;
        r->speedTargets[1] = s1;
    }
    void expectRipple(const float (&want)[4]) {
        EXPECT_EQ(r->amplitudeTargets[0], want[0]);
        EXPECT_EQ(r->speedTargets[0], want[1]);
        EXPECT_EQ(r->amplitudeTargets[1], want[2]);
        EXPECT_EQ(r->speedTargets[1], want[3]);
    }
    void expectRests(float a0, float s0, float a1, float s1) {
        EXPECT_EQ(r->amplitudeRests[0], a0);
        EXPECT_EQ(r->speedRests[0], s0);
        EXPECT_EQ(r->amplitudeRests[1], a1);
        EXPECT_EQ(r->speedRests[1], s1);
    }
    std::unique_ptr<WaveRendererClassic> r = std::make_unique<WaveRendererClassic>();
};

TEST_F(ClassicSimulation, ZeroStepFreezesPhasesButMovesTheRippleStateAndRebuildsArrays) {
    for (int i = 0; i < 3; ++i) r->update(kFrameStep);
    std::vector<float> phases;
    for (const Oscillator* o : movingOscillators(*r)) phases.push_back(o->phase);
    const Oscillator line0 = r->lineOscillators[0];
    const Oscillator line1 = r->lineOscillators[1];
    const float target0 = r->amplitudeTargets[0];
    const float speedTarget1 = r->speedTargets[1];
    // Poison what moves with the waves: NaN floats, counts of -1. (The
    // vertex values are constant and written with the layout, not per frame.)
    for (WaveLine& line : r->waveLines) {
        const auto poison = [](auto& field) { std::memset(static_cast<void*>(&field), 0xFF, sizeof field); };
        poison(line.minX);
        poison(line.maxX);
        poison(line.minY);
        poison(line.maxY);
        poison(line.points);
        poison(line.stripPositions);
        poison(line.stripTexCoords);
        poison(line.lineVertexCount);
        poison(line.stripVertexCount);
        poison(line.linePositions);
        poison(line.lineTexCoords);
    }

    r->update(0.0f);

    int i = 0;
    for (const Oscillator* o : movingOscillators(*r)) EXPECT_EQ(o->phase, phases[i++]) << "oscillator " << i - 1;
    // Steps 2 and 3 still ran once.
    EXPECT_EQ(r->lineOscillators[0].amplitude, line0.amplitude + (target0 - line0.amplitude) * 0.03125f);
    EXPECT_EQ(r->lineOscillators[1].speed, line1.speed + (speedTarget1 - line1.speed) * 0.03125f);
    EXPECT_EQ(r->amplitudeTargets[0], target0 + (5.0f - target0) * 0.00390625f);
    EXPECT_EQ(r->speedTargets[1], speedTarget1 + (1.0f - speedTarget1) * 0.00390625f);
    EXPECT_NE(r->amplitudeTargets[0], target0);
    for (const WaveLine& line : r->waveLines) {
        ASSERT_EQ(line.lineVertexCount, 56);
        ASSERT_EQ(line.stripVertexCount, 112);
        for (const float bound : {line.minX, line.maxX, line.minY, line.maxY}) EXPECT_TRUE(std::isfinite(bound));
        const auto finite = [](Point p) { return std::isfinite(p.x) && std::isfinite(p.y); };
        for (int v = 0; v < 112; ++v) {
            EXPECT_TRUE(finite(line.stripPositions[v]) && finite(line.stripTexCoords[v])) << "strip vertex " << v;
        }
        for (int v = 0; v < 56; ++v) {
            EXPECT_TRUE(finite(line.points[v]) && finite(line.linePositions[v]) && finite(line.lineTexCoords[v]))
                << "line vertex " << v;
        }
    }
}

TEST_F(ClassicSimulation, FreshStartCalmsFromThirtyTowardsFiveAndEleven) {
    r->update(kFrameStep);
    // Frame 1 follows the loaded targets (30, 3, 30, 2): the oscillators keep them.
    EXPECT_EQ(r->lineOscillators[0].amplitude, 30.0f);
    EXPECT_EQ(r->lineOscillators[0].speed, 3.0f);
    EXPECT_EQ(r->lineOscillators[1].amplitude, 30.0f);
    EXPECT_EQ(r->lineOscillators[1].speed, 2.0f);
    // The targets move 1/256 of the way: 30 - 25/256, 3 - 2/256, 30 - 19/256, 2 - 1/256.
    expectRipple({29.90234375f, 2.9921875f, 29.92578125f, 1.99609375f});

    r->update(kFrameStep);
    // Now the oscillators move 1/32 of the way to those targets: 30 - 25/8192, 30 - 19/8192.
    EXPECT_EQ(r->lineOscillators[0].amplitude, 29.9969482421875f);
    EXPECT_EQ(r->lineOscillators[1].amplitude, 29.9976806640625f);

    // The distance to the rest shrinks by 255/256 a frame: (255/256)^177 = 0.5002
    // and (255/256)^178 = 0.4983, so it halves between frames 177 and 178.
    float previous = r->lineOscillators[0].amplitude;
    for (int frame = 3; frame <= 177; ++frame) {
        r->update(kFrameStep);
        EXPECT_LT(r->lineOscillators[0].amplitude, previous) << "frame " << frame;
        previous = r->lineOscillators[0].amplitude;
    }
    EXPECT_GT(r->amplitudeTargets[0], 5.0f + 12.5f);
    EXPECT_GT(r->speedTargets[0], 1.0f + 1.0f);
    EXPECT_GT(r->amplitudeTargets[1], 11.0f + 9.5f);
    EXPECT_GT(r->speedTargets[1], 1.0f + 0.5f);
    r->update(kFrameStep);
    EXPECT_LT(r->amplitudeTargets[0], 5.0f + 12.5f);
    EXPECT_LT(r->speedTargets[0], 1.0f + 1.0f);
    EXPECT_LT(r->amplitudeTargets[1], 11.0f + 9.5f);
    EXPECT_LT(r->speedTargets[1], 1.0f + 0.5f);

    // Long afterwards everything sits at the rests, never having crossed them.
    for (int frame = 179; frame <= 5000; ++frame) {
        r->update(kFrameStep);
        ASSERT_GE(r->lineOscillators[0].amplitude, 5.0f);
        ASSERT_GE(r->lineOscillators[1].amplitude, 11.0f);
    }
    EXPECT_LT(std::fabs(r->lineOscillators[0].amplitude - 5.0f), 1e-3f);
    EXPECT_LT(std::fabs(r->lineOscillators[1].amplitude - 11.0f), 1e-3f);
    EXPECT_LT(std::fabs(r->lineOscillators[0].speed - 1.0f), 1e-3f);
    EXPECT_LT(std::fabs(r->lineOscillators[1].speed - 1.0f), 1e-3f);
}

TEST_F(ClassicSimulation, ModeZeroAccumulatesClampedToThirtyThreeAndTwo) {
    struct Case {
        const char* name;
        float start[4];  // amplitude 0, speed 0, amplitude 1, speed 1
        float speedImpulse, amplitudeImpulse;
        int repeats;
        float want[4];
    };
    const Case cases[] = {
        {"adds", {10, 1, 10, 0.5f}, 0.5f, 0.5f, 1, {25, 2.5f, 25, 1.5f}},
        {"saturates", {10, 1, 10, 0.5f}, 1, 1, 3, {30, 3, 30, 2}},
        {"never below 0", {10, 1, 10, 0.5f}, -1, -1, 1, {0, 0, 0, 0}},
        {"negative lowers", {30, 3, 30, 2}, -0.25f, -0.25f, 1, {22.5f, 2.25f, 22.5f, 1.5f}},
        {"out-of-range targets clamp back", {40, 5, 40, 5}, 0, 0, 1, {30, 3, 30, 2}},
        {"+infinity", {10, 1, 10, 0.5f}, kInf, kInf, 1, {30, 3, 30, 2}},
        {"-infinity", {10, 1, 10, 0.5f}, -kInf, -kInf, 1, {0, 0, 0, 0}},
    };
    r->setRippleMode(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setTargets(c.start[0], c.start[1], c.start[2], c.start[3]);
        for (int i = 0; i < c.repeats; ++i) r->generateRipple(c.speedImpulse, c.amplitudeImpulse);
        expectRipple(c.want);
        expectRests(5, 1, 11, 1);
    }
}

TEST_F(ClassicSimulation, ModeOneSetsTargetsDirectlyWithoutClamping) {
    struct Case {
        float speedImpulse, amplitudeImpulse;
        float want[4];
    };
    const Case cases[] = {
        {2.0f, 3.0f, {90, 6, 90, 4}},
        {-1.0f, -0.5f, {-15, -3, -15, -2}},
        {0.1f, 0.7f, {0.7f * 30.0f, 0.1f * 3.0f, 0.7f * 30.0f, 0.1f + 0.1f}},
    };
    ASSERT_EQ(r->rippleMode, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speedImpulse);
        setTargets(12, 1.5f, 12, 1.25f);  // the previous targets play no part
        r->generateRipple(c.speedImpulse, c.amplitudeImpulse);
        expectRipple(c.want);
        expectRests(5, 1, 11, 1);
    }
}

TEST_F(ClassicSimulation, RippleIntensitySetsRestsAndTargetsAtOnce) {
    struct Case {
        float intensity;
        float want[4];  // rests and targets alike
    };
    const Case cases[] = {
        {0.5f, {15, 1.5f, 15, 1}},
        {2.0f, {60, 6, 60, 4}},
        {-1.0f, {-30, -3, -30, -2}},
        {0.3f, {0.3f * 30.0f, 0.3f * 3.0f, 0.3f * 30.0f, 0.3f + 0.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intensity);
        r->setRippleIntensity(c.intensity);
        expectRipple(c.want);
        expectRests(c.want[0], c.want[1], c.want[2], c.want[3]);
    }
}

TEST_F(ClassicSimulation, ZeroIntensityRestoresTheDefaultRestsGradually) {
    for (const float zero : {0.0f, -0.0f}) {
        SCOPED_TRACE(zero);
        r->setRippleIntensity(0.5f);
        r->update(kFrameStep);
        expectRipple({15, 1.5f, 15, 1});  // at rest: nothing relaxes

        r->setRippleIntensity(zero);
        expectRests(5, 1, 11, 1);
        expectRipple({15, 1.5f, 15, 1});  // targets untouched
        r->update(kFrameStep);
        // 15 - 10/256, 1.5 - 0.5/256, 15 - 4/256; speed 1 is already at its rest.
        expectRipple({14.9609375f, 1.498046875f, 14.984375f, 1});
    }
}

TEST(ClassicGeometry, EveryLineHas56PointsSpanningMinusOneToOne) {
    const int sizes[][2] = {{1080, 1920}, {1920, 1080}, {1, 1}, {4096, 64}, {33, 700}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size[0] << "x" << size[1]);
        auto r = std::make_unique<WaveRendererClassic>();
        r->loadParameters();
        r->setSize(size[0], size[1]);
        for (int frame = 0; frame < 30; ++frame) r->update(kFrameStep);
        for (const WaveLine& line : r->waveLines) {
            ASSERT_EQ(line.lineVertexCount, 56);
            ASSERT_EQ(line.stripVertexCount, 112);
            EXPECT_EQ(line.points[0].x, 0.0f);
            EXPECT_EQ(line.minX, 0.0f);
            EXPECT_EQ(line.maxX, line.points[55].x);
            EXPECT_EQ(line.linePositions[0].x, -1.0f);
            EXPECT_EQ(line.linePositions[55].x, 1.0f);
            for (int i = 1; i < 56; ++i) {
                EXPECT_GT(line.points[i].x, line.points[i - 1].x) << "point " << i;
                EXPECT_GT(line.linePositions[i].x, line.linePositions[i - 1].x) << "vertex " << i;
            }
        }
    }
}

// Step 10 from the renderer's own points: where each vertex goes, per orientation.
TEST(ClassicGeometry, VerticesSitOnThePointsWithRibbonsOnTheFarSide) {
    struct Case {
        int width, height;
        float offset;
        float shift;  // offset in portrait, three times it in landscape
    };
    const Case cases[] = {
        {1080, 1920, 0.2f, 0.2f},
        {1920, 1080, 0.2f, 0.2f * 3.0f},
        {800, 800, -0.125f, -0.125f * 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        auto r = std::make_unique<WaveRendererClassic>();
        r->loadParameters();
        r->setSize(c.width, c.height);
        for (int frame = 0; frame < 5; ++frame) r->update(kFrameStep);
        const float h = float(c.height);

        // Without an offset each line sits at y / height.
        for (int L = 0; L < 4; ++L) {
            const WaveLine& line = r->waveLines[L];
            for (int i = 0; i < 56; ++i) EXPECT_EQ(line.linePositions[i].y, line.points[i].y / h);
        }

        r->setOffset(c.offset);
        r->update(0.0f);
        for (int L = 0; L < 4; ++L) {
            SCOPED_TRACE(L);
            const WaveLine& line = r->waveLines[L];
            const bool lower = L < 2;  // lines 0 and 1: moved up, ribbon below
            for (int i = 0; i < 56; ++i) {
                const Point p = line.points[i];
                const float u = (p.x - line.minX) / (line.maxX - line.minX);
                const float X = (u - 0.5f) + (u - 0.5f);
                const float y = p.y / h + c.shift * (lower ? 0.5f : -0.5f);
                const float T = (y + 1.0f) * 0.5f;
                const Point edge = {X, lower ? y - 0.2f : y + 0.2f};
                const Point edgeTex = {u, lower ? T - 0.1f : T + 0.1f};
                const Point at[] = {line.stripPositions[2 * i], line.stripTexCoords[2 * i],
                                    line.stripPositions[2 * i + 1], line.stripTexCoords[2 * i + 1],
                                    line.linePositions[i], line.lineTexCoords[i]};
                const Point want[] = {edge, edgeTex, {X, y}, {u, T}, {X, y}, {u, T}};
                for (int k = 0; k < 6; ++k) {
                    EXPECT_EQ(at[k].x, want[k].x) << "vertex " << i << " item " << k;
                    EXPECT_EQ(at[k].y, want[k].y) << "vertex " << i << " item " << k;
                }
                EXPECT_EQ(line.stripValues[2 * i], 0.0f);
                EXPECT_EQ(line.stripValues[2 * i + 1], 0.5f);
                EXPECT_EQ(line.lineValues[i], 0.3f);
                // The direction of the move, as the user sees it.
                EXPECT_EQ(line.linePositions[i].y > p.y / h, lower == (c.offset > 0.0f)) << "vertex " << i;
            }
        }
    }
}

TEST(ClassicGeometry, LargeStepsWrapEveryPhaseWithinOneCall) {
    for (const float dt : {100.0f, -100.0f, 1000.0f, 7.5f}) {
        SCOPED_TRACE(dt);
        auto r = std::make_unique<WaveRendererClassic>();
        auto model = std::make_unique<ClassicModel>();
        r->loadParameters();
        r->setSize(720, 1280);
        model->loadParameters();
        model->setSize(720, 1280);
        r->update(dt);
        model->update(dt);
        for (const Oscillator* o : movingOscillators(*r)) {
            EXPECT_LE(std::fabs(double(o->phase)), 6.283185307179586);
        }
        // The same turns taken off one at a time as the model does.
        EXPECT_EQ(r->lineOscillators[0].phase, model->line[0].phase);
        EXPECT_EQ(r->lineOscillators[1].phase, model->line[1].phase);
        EXPECT_EQ(r->commonOscillator.phase, model->common.phase);
        for (int L = 0; L < 4; ++L) {
            EXPECT_EQ(r->waveOscillators[L].phase, model->wave[L].phase);
            EXPECT_EQ(r->wavenumberModulators[L].phase, model->wavenumberMod[L].phase);
        }
    }
}

}  // namespace
}  // namespace luwave::testing

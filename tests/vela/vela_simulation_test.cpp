// Vela simulation: the loaded parameters, the vertex arrays, the offset, the
// ripple state that leaves the curves alone, and whole frames against a plain
// re-derivation of the update steps. The base renderer's rules are in
// base_renderer_rules_test.cpp.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "renderers/vela/wave_renderer_vela.h"
#include "tests/support/awkward_samples.h"
#include "tests/support/reference_kit.h"

namespace luwave::testing {
namespace {

// The per-line parameters. The speed modulator's base is left to its formula
// c * 0.02 + 0.1, which for c = 1 is one ulp away from the float 0.12.
struct LineRow {
    int c;
    float waveBase, wavePhase, ampBase, ampAmplitude, modPhase, speedAmplitude, alpha;
};
constexpr LineRow kLines[8] = {
    {0, 25.0f, 0.0f, 40.0f, 10.0f, 0.0f, 1.0f, 0.712345f},
    {1, 68.0f, 0.3926991f, -37.5f, 15.0f, 0.3926991f, -1.01f, 0.662345f},
    {2, 111.0f, 0.7853982f, 35.0f, 20.0f, 0.7853982f, 1.02f, 0.612345f},
    {3, 154.0f, 1.1780972f, -32.5f, 25.0f, 1.1780972f, -1.03f, 0.562345f},
    {1, -55.0f, 0.3926991f, 37.5f, 15.0f, 1.5707964f, 1.01f, 0.512345f},
    {2, -95.0f, 0.7853982f, -35.0f, 20.0f, 1.9634954f, -1.02f, 0.462345f},
    {3, -135.0f, 1.1780972f, 32.5f, 25.0f, 2.3561945f, 1.03f, 0.412345f},
    {4, -175.0f, 1.5707964f, -30.0f, 30.0f, 2.7488935f, -1.04f, 0.362345f},
};
// Evaluated in float, multiply then add, so that EXPECT_EQ compares against exactly what the
// formula rounds to. With c in 0..4 this gives bases from 0.1 up to about 0.18.
float speedModBase(int c) { return static_cast<float>(c) * 0.02f + 0.1f; }

// ---- A plain re-derivation of the update rules, independent of the renderer.

struct RefModel {
    // The same five values LoadsThePerLineParameters expects in the renderer's timeOscillator, in
    // the order base, amplitude, speed, wavenumber, phase.
    RefOscillator time{1.05f, 0.05f, 0.016666668f, 0.0f, 0.0f};
    // Index i plays the role of the renderer's waveOscillators, amplitudeModulators,
    // speedModulators and wavenumberModulators at i.
    RefOscillator wave[8], amp[8], speed[8], number[8];
    // Its cosines turn a line's 16 samples into control heights in layout().
    AngleTable angles = angleTable();

    // Sets every oscillator from kLines with the constants the parameter test expects from
    // loadParameters, so a fresh model starts where a freshly loaded renderer does. Wave
    // oscillators start with zero amplitude and speed and change only through driveWave.
    RefModel() {
        for (int i = 0; i < 8; ++i) {
            const LineRow& row = kLines[i];
            wave[i] = {row.waveBase, 0.0f, 0.0f, 0.0f, row.wavePhase};
            amp[i] = {row.ampBase, row.ampAmplitude, 0.65f, 0.0f, row.modPhase};
            speed[i] = {speedModBase(row.c), row.speedAmplitude, 0.4f, 0.0f, 0.0f};
            number[i] = {4.712389f, 0.0f, 0.5f, 0.0f, row.modPhase};
        }
    }

    // The time oscillator moves first, and its new value at position 0 scales dt into the step s
    // that all eight lines share. Reading the value before advancing would give a different step
    // on every frame.
    void advance(float dt) {
        time.advance(dt);
        const float s = dt * time.value(0.0f);
        for (int i = 0; i < 8; ++i) driveWave(wave[i], amp[i], speed[i], number[i], s);
    }

    void layout(int width, int height, float offset, RefLine out[8]) const {
        // Only a strictly taller screen counts as portrait, so the square 600x600 case is laid out
        // with 1.
        const float aspect = width < height ? 0.75f : 1.0f;
        for (int i = 0; i < 8; ++i) {
            float v[16], heights[16];
            for (int j = 0; j < 16; ++j) {
                // Samples at positions 0, 0.0625, ..., 0.9375.
                const float f = wave[i].value(float(j) * 0.0625f);
                // With f = 10 this gives 2 * 20 = 40 in landscape and 1.5 * 20 = 30 in portrait.
                v[j] = (aspect + aspect) * (f + f);
            }
            referenceControlHeights(angles.cosines, v, heights);
            RefLine& L = out[i];
            // Turns the 16 heights into the line's 56 curve points together with their horizontal
            // extent minX..maxX.
            L = referenceCurve(heights, width);

            const bool upper = i <= 3;
            float shift;
            // Portrait moves both groups by half the offset in opposite directions, and landscape
            // by one and a half times it. With offset 0.15, landscape gives about +0.225 for the
            // upper group and -0.225 for the lower.
            if (aspect < 1.0f)
                shift = offset * (upper ? -0.5f : 0.5f);
            else
                shift = upper ? (offset * 3.0f) * 0.5f : (offset * 3.0f) * -0.5f;
            // Each curve point yields two strip vertices and one line vertex, hence the 112 and 56
            // counts the vertex test requires.
            for (int k = 0; k < 56; ++k) {
                const float u = (L.points[k].x - L.minX) / (L.maxX - L.minX);
                // Maps u into -1..1 by adding u - 0.5 to itself: u = 0 gives -1 and u = 1 gives 1,
                // the end values the vertex test expects at points 0 and 55.
                const float X = (u - 0.5f) + (u - 0.5f);
                // For example, y = 240 at height 480 gives 0.5 before the group shift is added.
                const float Y = L.points[k].y / float(height) + shift;
                // The even vertex lies one unit past the curve, below it for upper lines and above
                // it for lower ones. The odd vertex lies on the curve.
                L.stripPositions[2 * k] = {X, upper ? Y - 1.0f : Y + 1.0f};
                L.stripPositions[2 * k + 1] = {X, Y};
                L.stripTexCoords[2 * k] = {u, 0.0f};
                L.stripTexCoords[2 * k + 1] = {u, 1.0f};
                L.stripValues[2 * k] = 0.0f;
                L.stripValues[2 * k + 1] = 0.5f;
                L.linePositions[k] = {X, Y};
                // Maps Y from -1..1 onto 0..1, so Y = 0 gives 0.5.
                L.lineTexCoords[k] = {u, (Y + 1.0f) * 0.5f};
                L.lineValues[k] = 0.2f;
            }
        }
    }
};

// Produces a renderer ready for update() with no GL context: parameters loaded, then size and
// offset set.
template <typename Renderer>
std::unique_ptr<Renderer> sizedRenderer(int width, int height, float offset = 0.0f) {
    auto r = std::make_unique<Renderer>();
    r->loadParameters();
    r->setSize(width, height);
    r->setOffset(offset);
    return r;
}

// Compares raw bytes, not floats: identical NaNs count as equal and -0 differs from +0.
bool sameGeometry(const WaveRenderer& a, const WaveRenderer& b) {
    return std::memcmp(a.waveLines, b.waveLines, sizeof a.waveLines) == 0;
}

// ---- Tests

TEST(VelaParameters, LoadsThePerLineParameters) {
    // loadParameters alone, with no size or GL, is enough to inspect every oscillator.
    WaveRendererVela r;
    r.loadParameters();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        const LineRow& row = kLines[i];
        const float p = row.modPhase;
        EXPECT_EQ(r.waveOscillators[i].base, row.waveBase);
        EXPECT_EQ(r.waveOscillators[i].phase, row.wavePhase);
        // Pairs each of the three modulators with its expected values, so the same five checks run
        // over all of them.
        const struct {
            const Oscillator& got;
            float base, amplitude, speed, phase;
        } modulators[] = {
            {r.amplitudeModulators[i], row.ampBase, row.ampAmplitude, 0.65f, p},
            {r.speedModulators[i], speedModBase(row.c), row.speedAmplitude, 0.4f, 0.0f},
            {r.wavenumberModulators[i], 4.712389f, 0.0f, 0.5f, p},
        };
        for (const auto& m : modulators) {
            EXPECT_EQ(m.got.base, m.base);
            EXPECT_EQ(m.got.amplitude, m.amplitude);
            EXPECT_EQ(m.got.speed, m.speed);
            EXPECT_EQ(m.got.wavenumber, 0.0f);
            EXPECT_EQ(m.got.phase, m.phase);
        }
        // Even lines swing around a positive amplitude offset, odd ones a negative.
        EXPECT_EQ(r.amplitudeModulators[i].base > 0.0f, i % 2 == 0);
        EXPECT_EQ(r.waveAlpha[i], row.alpha);
        // Vela's colour table is all ones; only the alphas differ from line to line.
        EXPECT_EQ(r.waveRed[i], 1.0f);
        EXPECT_EQ(r.waveGreen[i], 1.0f);
        EXPECT_EQ(r.waveBlue[i], 1.0f);
    }
    // These oscillators are shared by all lines and are compared bytewise, so each field must
    // match down to its bit pattern.
    const struct {
        const Oscillator& got;
        Oscillator want;
    } shared[] = {
        {r.timeOscillator, {1.05f, 0.05f, 0.016666668f, 0.0f, 0.0f}},
        {r.auxOscillator, {0.0f, 1.0f, 0.35f, 0.0f, 0.0f}},
        {r.lineOscillators[0], {0.0f, 30.0f, 3.0f, 0.6f, 0.0f}},
        {r.lineOscillators[1], {0.0f, 30.0f, 2.0f, 0.3f, 0.0f}},
        {r.commonOscillator, {0.0f, 5.0f, 0.3f, 0.6f, 0.0f}},
        {r.intensityOscillator, {0.75f, 0.15f, 1.0f, 0.0f, 0.0f}},
    };
    for (const auto& s : shared) { EXPECT_EQ(std::memcmp(&s.got, &s.want, sizeof(Oscillator)), 0); }
    // Rows give the first two entries of amplitudeTargets, amplitudeRests, speedTargets and
    // speedRests, in that order; later entries are not checked.
    const float targetsAndRests[4][2] = {{30, 30}, {5, 11}, {3, 2}, {1, 1}};
    const float* got[4] = {r.amplitudeTargets, r.amplitudeRests, r.speedTargets, r.speedRests};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(got[k][0], targetsAndRests[k][0]);
        EXPECT_EQ(got[k][1], targetsAndRests[k][1]);
    }
}

TEST(VelaParameters, VelaWpDiffersOnlyInItsColourTable) {
    WaveRendererVela vela;
    WaveRendererVelaWp wp;
    vela.loadParameters();
    wp.loadParameters();
    const float red[8] = {1, 1, 1, 1, 1, 1, 1, 3};
    const float green[8] = {0.5f, 0.5f, 1, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    const float blue[8] = {1.3f, 1.3f, 4, 1.3f, 1.3f, 1.3f, 1.3f, 1.3f};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(wp.waveRed[i], red[i]);
        EXPECT_EQ(wp.waveGreen[i], green[i]);
        EXPECT_EQ(wp.waveBlue[i], blue[i]);
        EXPECT_EQ(wp.waveAlpha[i], vela.waveAlpha[i]);
    }
    // Same simulation, frame for frame.
    vela.setSize(800, 480);
    wp.setSize(800, 480);
    for (int frame = 0; frame < 30; ++frame) {
        vela.update(kFrameStep);
        wp.update(kFrameStep);
    }
    EXPECT_TRUE(sameGeometry(vela, wp));
}

TEST(VelaUpdate, VertexArraysSpanTheScreenWithBandsAwayFromTheCurve) {
    // One landscape size and one portrait size, so both the aspect and the shift branches are
    // exercised.
    for (const auto& size : {std::pair{800, 480}, std::pair{480, 800}}) {
        auto r = sizedRenderer<WaveRendererVela>(size.first, size.second);
        for (int frame = 0; frame < 40; ++frame) r->update(kFrameStep);
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE("line " + std::to_string(i) + " at " + std::to_string(size.first));
            const WaveLine& line = r->waveLines[i];
            ASSERT_EQ(line.lineVertexCount, 56);
            ASSERT_EQ(line.stripVertexCount, 112);
            EXPECT_EQ(line.linePositions[0].x, -1.0f);
            EXPECT_EQ(line.linePositions[55].x, 1.0f);
            const float reach = i <= 3 ? -1.0f : 1.0f;  // upper bands hang down, lower ones rise
            for (int n = 0; n < 56; ++n) {
                const Point curve = line.linePositions[n];
                const Point far = line.stripPositions[2 * n];
                EXPECT_EQ(far.x, curve.x);
                // Exact equality holds because the far vertex is the curve's own Y moved by
                // exactly one unit.
                EXPECT_EQ(far.y, curve.y + reach);
                EXPECT_EQ(line.stripTexCoords[2 * n].y, 0.0f);
                EXPECT_EQ(line.stripValues[2 * n], 0.0f);
                EXPECT_EQ(line.stripPositions[2 * n + 1].x, curve.x);
                EXPECT_EQ(line.stripPositions[2 * n + 1].y, curve.y);
                EXPECT_EQ(line.stripTexCoords[2 * n + 1].y, 1.0f);
                EXPECT_EQ(line.stripValues[2 * n + 1], 0.5f);
                EXPECT_EQ(line.lineValues[n], 0.2f);
            }
        }
    }
}

TEST(VelaUpdate, OffsetMovesTheGroupsOppositeWays) {
    // (0.2 * 3) * 0.5 and 0.2 * 0.5 round to exactly 0.3f and 0.1f.
    const struct {
        int width, height;
        float upperShift, lowerShift;
    } cases[] = {
        {800, 480, 0.3f, -0.3f},  // landscape: apart
        {480, 800, -0.1f, 0.1f},  // portrait: together
    };
    for (const auto& c : cases) {
        // The still renderer's shift is 0, so its Y is the bare y / height; the moved renderer
        // adds one float shift to that same value, which makes the exact comparisons possible.
        auto still = sizedRenderer<WaveRendererVela>(c.width, c.height, 0.0f);
        auto moved = sizedRenderer<WaveRendererVela>(c.width, c.height, 0.2f);
        for (int frame = 0; frame < 5; ++frame) {
            still->update(kFrameStep);
            moved->update(kFrameStep);
        }
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE("line " + std::to_string(i) + " at " + std::to_string(c.width));
            const float shift = i <= 3 ? c.upperShift : c.lowerShift;
            const WaveLine& a = still->waveLines[i];
            const WaveLine& b = moved->waveLines[i];
            for (int n = 0; n < 56; ++n) {
                EXPECT_EQ(b.linePositions[n].x, a.linePositions[n].x);
                EXPECT_EQ(b.linePositions[n].y, a.linePositions[n].y + shift);
                EXPECT_EQ(b.stripPositions[2 * n + 1].y, a.stripPositions[2 * n + 1].y + shift);
            }
        }
    }
}

TEST(VelaUpdate, RipplesAndIntensityChangeStateButNoVertex) {
    auto calm = sizedRenderer<WaveRendererVela>(800, 480);
    auto rippled = sizedRenderer<WaveRendererVela>(800, 480);
    // Mode 1 and mode 0 ripples, an intensity and back to 0.
    for (int frame = 0; frame < 60; ++frame) {
        // Setters run before that frame's update. At frame 10 the mode changes first, so the
        // second ripple is made under mode 0.
        if (frame == 3) rippled->generateRipple(0.5f, 0.4f);
        if (frame == 10) rippled->setRippleMode(0);
        if (frame == 10) rippled->generateRipple(2.0f, 2.0f);
        if (frame == 20) rippled->setRippleIntensity(0.8f);
        if (frame == 40) rippled->setRippleIntensity(0.0f);
        calm->update(kFrameStep);
        rippled->update(kFrameStep);
        // Checked after every frame, so even a change that lasts only one frame fails the test.
        ASSERT_TRUE(sameGeometry(*calm, *rippled)) << "frame " << frame;
    }
    // The ripple state itself did move.
    EXPECT_NE(calm->lineOscillators[0].amplitude, rippled->lineOscillators[0].amplitude);
    EXPECT_NE(calm->lineOscillators[1].phase, rippled->lineOscillators[1].phase);
}

TEST(VelaUpdate, WholeFramesMatchTheWrittenSteps) {
    const struct {
        int width, height;
        float offset;
        float wavenumberSwing;  // the wavenumber modulators' amplitude, loaded as 0
        float speedPhaseStep;   // speed modulator i starts at phase i * step (loaded in step, all at 0)
    } cases[] = {{800, 480, 0.15f, 0.0f, 0.0f},
                 {480, 800, -0.2f, 0.0f, 0.0f},
                 {600, 600, 0.0f, 0.0f, 0.0f},
                 {800, 480, 0.0f, 0.3f, 0.0f},
                 {480, 800, 0.1f, 0.0f, 0.7f}};
    // Cumulative: the loop continues from the last frame reached, so the renderer runs 500 updates
    // in total before the rotation.
    const int checkedFrames[] = {1, 2, 3, 100, 500};
    for (const auto& c : cases) {
        auto r = sizedRenderer<WaveRendererVela>(c.width, c.height, c.offset);
        RefModel model;
        for (int i = 0; i < 8; ++i) {
            // Renderer and model receive the same changes, keeping the comparison bit for bit.
            r->wavenumberModulators[i].amplitude = c.wavenumberSwing;
            model.number[i].amplitude = c.wavenumberSwing;
            r->speedModulators[i].phase = static_cast<float>(i) * c.speedPhaseStep;
            model.speed[i].phase = static_cast<float>(i) * c.speedPhaseStep;
        }
        // Shared with the lambda so a failure reports the frame count reached.
        int frame = 0;
        const auto expectSameLines = [&](int width, int height) {
            RefLine want[8];
            model.layout(width, height, c.offset, want);
            // Collects bitwise mismatches for all eight lines before deciding pass or fail.
            BitReport report;
            for (int i = 0; i < 8; ++i) report.line("waveLines[" + std::to_string(i) + "]", r->waveLines[i], want[i]);
            EXPECT_TRUE(report.result()) << width << "x" << height << " frame " << frame;
        };
        for (const int until : checkedFrames) {
            for (; frame < until; ++frame) {
                r->update(kFrameStep);
                model.advance(kFrameStep);
            }
            expectSameLines(c.width, c.height);
        }
        // Turned on its side: the arrays laid out once per width (strip
        // texture coordinates, values) must follow the new width too.
        r->setSize(c.height, c.width);
        r->update(kFrameStep);
        model.advance(kFrameStep);
        ++frame;
        expectSameLines(c.height, c.width);
    }
}

TEST(VelaVertices, BothWaysWriteTheSameBytes) {
    // Control heights of every awkward kind, in both orientations' shifts. At
    // most one of a line's heights is not finite: where two different NaNs
    // meet in an addition, the result is whichever the compiler put first,
    // which no two ways promise alike.
    float heights[8][16];
    // Any non-finite or huge sample is replaced by 0.1 below before one value per line is planted.
    fillAwkwardSamples(heights);
    const float unfinite[8] = {__builtin_nanf(""), __builtin_inff(), -__builtin_inff(), 3e38f, -3e38f,
                               __builtin_nanf(""), __builtin_inff(), -__builtin_inff()};
    for (int i = 0; i < 8; ++i) {
        for (float& h : heights[i]) {
            if (!std::isfinite(h) || std::fabs(h) > 1e38f) h = 0.1f;
        }
        heights[i][(5 * i + 3) % 16] = unfinite[i];
    }
    CurveColumns columns;
    // The column tables are fitted to width 1080, and 1920 below is the height that divides y.
    columns.fit(1080);
    // These are the shifts a portrait offset of 0.2 and a landscape offset of 0.25 give: (0.25 *
    // 3) * 0.5 = 0.375.
    for (const VelaShifts shifts : {VelaShifts{-0.1f, 0.1f}, VelaShifts{0.375f, -0.375f}}) {
        std::vector<WaveLine> four(8), eight(8);
        // The same fill byte goes into both, so padding, or any byte neither way writes, compares
        // equal.
        for (std::vector<WaveLine>* lines : {&four, &eight}) std::memset(lines->data(), 0x5A, 8 * sizeof(WaveLine));
        velaCurvesFourWide(heights, columns, 1920.0f, shifts, four.data());
        // Returning here skips the second shift pair as well; the test passes with only the note.
        if (!velaCurvesEightWide(heights, columns, 1920.0f, shifts, eight.data())) {
            std::printf("[   NOTE   ] eight wide: not on this machine\n");
            return;
        }
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(std::memcmp(&four[i], &eight[i], sizeof(WaveLine)), 0) << "line " << i;
        }
        // And they wrote what the rule says (the four-wide way is checked
        // against whole frames elsewhere; a spot check here).
        const float Y = eight[5].points[13].y / 1920.0f + shifts.lower;
        EXPECT_TRUE(sameBits(eight[5].stripPositions[27].y, Y)) << describeBits(eight[5].stripPositions[27].y);
        EXPECT_TRUE(sameBits(eight[5].stripPositions[26].y, Y + 1.0f)) << describeBits(eight[5].stripPositions[26].y);
        // X and u come straight from the column tables, which are the same for every line.
        EXPECT_EQ(eight[5].linePositions[13].x, columns.X[13]);
        EXPECT_EQ(eight[5].lineTexCoords[13].x, columns.u[13]);
    }
}

}  // namespace
}  // namespace luwave::testing

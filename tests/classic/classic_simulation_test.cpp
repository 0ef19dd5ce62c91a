// The Classic simulation without GL: loadParameters/setSize stand in for
// initialize/resize. Expected numbers are derived here from the update rules;
// the rules of the base renderer are in tests/engine.
#include <gtest/gtest.h>

#include <memory>

#include "renderers/classic/wave_renderer_classic.h"
#include "tests/classic/classic_model.h"

namespace luwave::testing {
namespace {

// Each of the four lines must keep 56 points and a 112-vertex strip (two strip vertices per point)
// after 30 moving frames, at any size, down to 1x1 and very wide or narrow screens.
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
            // With minX at the first point and maxX at the last, the normalised position u runs
            // from exactly 0 to exactly 1, so the first and last line vertices land on -1 and 1.
            EXPECT_EQ(line.maxX, line.points[55].x);
            EXPECT_EQ(line.linePositions[0].x, -1.0f);
            EXPECT_EQ(line.linePositions[55].x, 1.0f);
            for (int i = 1; i < 56; ++i) {
                // Strictly increasing x keeps the divisor maxX - minX above zero.
                EXPECT_GT(line.points[i].x, line.points[i - 1].x) << "point " << i;
                EXPECT_GT(line.linePositions[i].x, line.linePositions[i - 1].x) << "vertex " << i;
            }
        }
    }
}

// The vertex rule applied to the renderer's own points: where each vertex goes, per orientation.
TEST(ClassicGeometry, VerticesSitOnThePointsWithRibbonsOnTheFarSide) {
    struct Case {
        int width, height;
        float offset;
        // Portrait 0.2 gives a shift of 0.2; landscape 0.2 gives 0.6.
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
            // The offset is still 0 from loading, so y is the point's height over the screen
            // height alone.
            for (int i = 0; i < 56; ++i) EXPECT_EQ(line.linePositions[i].y, line.points[i].y / h);
        }

        r->setOffset(c.offset);
        // A zero step rebuilds the vertices without moving any phase, so the points read before
        // the update are the ones the new offset is applied to.
        r->update(0.0f);
        for (int L = 0; L < 4; ++L) {
            SCOPED_TRACE(L);
            const WaveLine& line = r->waveLines[L];
            const bool lower = L < 2;  // lines 0 and 1: moved up, ribbon below
            for (int i = 0; i < 56; ++i) {
                const Point p = line.points[i];
                const float u = (p.x - line.minX) / (line.maxX - line.minX);
                // The comparisons below are exact, so X is computed with the same operations and
                // rounding expected of the renderer rather than as 2u - 1; u = 0 gives -1 and u =
                // 1 gives 1.
                const float X = (u - 0.5f) + (u - 0.5f);
                const float y = p.y / h + c.shift * (lower ? 0.5f : -0.5f);
                // Maps y from -1..1 onto 0..1, so y = 0 gives T = 0.5.
                const float T = (y + 1.0f) * 0.5f;
                // The ribbon edge lies 0.2 from the line in position and 0.1 in texture
                // coordinates, half as far, as the mapping into T halves every distance.
                const Point edge = {X, lower ? y - 0.2f : y + 0.2f};
                const Point edgeTex = {u, lower ? T - 0.1f : T + 0.1f};
                // Even strip vertices are the ribbon edge and odd ones the line itself, which must
                // equal the line vertex.
                const Point at[] = {line.stripPositions[2 * i],     line.stripTexCoords[2 * i],
                                    line.stripPositions[2 * i + 1], line.stripTexCoords[2 * i + 1],
                                    line.linePositions[i],          line.lineTexCoords[i]};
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
    // Negative, very large and fractional steps; each spans many turns in a single update.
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
        // The same turns taken off one at a time as the model does.
        EXPECT_EQ(r->lineOscillators[0].phase, model->line[0].phase);
        EXPECT_EQ(r->lineOscillators[1].phase, model->line[1].phase);
        EXPECT_EQ(r->commonOscillator.phase, model->common.phase);
        EXPECT_EQ(r->timeOscillator.phase, model->time.phase);
        for (int L = 0; L < 4; ++L) {
            EXPECT_EQ(r->waveOscillators[L].phase, model->wave[L].phase);
            EXPECT_EQ(r->wavenumberModulators[L].phase, model->wavenumberMod[L].phase);
        }
    }
}

}  // namespace
}  // namespace luwave::testing

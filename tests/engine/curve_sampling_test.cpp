// Control heights, the shared horizontal columns and the curve sampler against
// a plain scalar statement of their rules, bit for bit: ordinary waves and the
// inputs where a vectorised rewrite could drift (falling runs, signed zeros,
// NaNs, infinities, values past the +-9999 starting bounds, partial groups).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/curves.h"
#include "tests/support/reference_kit.h"

namespace luwave::testing {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// ---- Height rows that stress the bounds rule.

using Row = std::vector<float>;

// Builds 65 rows of 16 heights: six random, four shaped runs, four signed-zero rows, 48 rows with
// one planted special value, then an all-NaN row and two rows past the +-9999 bounds.
std::vector<Row> awkwardRows() {
    std::vector<Row> rows;
    // A fixed seed gives the same random rows on every run, so a failing row index can be
    // reproduced.
    std::mt19937 random(20261208);
    std::uniform_real_distribution<float> wave(-60.0f, 60.0f);
    for (int r = 0; r < 6; ++r) {
        Row row(16);
        for (float& h : row) h = wave(random);
        rows.push_back(row);
    }
    // The falling row comes seventh, at index 6, where the last test of this file reads it.
    Row falling(16), rising(16), valley(16), ridge(16);
    for (int j = 0; j < 16; ++j) {
        falling[j] = 50.0f - 7.0f * static_cast<float>(j);  // every sample a new minimum
        rising[j] = -50.0f + 7.0f * static_cast<float>(j);
        // Valley falls to 0 at j = 9 and rises again (36 at j = 0, 24 at j = 15); ridge peaks at 0
        // at j = 4 (-16 at j = 0, -44 at j = 15).
        valley[j] = std::fabs(static_cast<float>(j) - 9.0f) * 4.0f;
        ridge[j] = -std::fabs(static_cast<float>(j) - 4.0f) * 4.0f;
    }
    rows.insert(rows.end(), {falling, rising, valley, ridge});
    // All +0 and all -0 rows: the two compare equal but differ in bits, so only a bit comparison
    // tells them apart.
    rows.push_back(Row(16, 0.0f));
    rows.push_back(Row(16, -0.0f));
    // Each mixed row switches the sign of its zeros at j = 8, so which zero ends up as a bound
    // depends on how ties between equal values are resolved.
    Row negativeThenPositiveZero(16, -0.0f), positiveThenNegativeZero(16, 0.0f);
    for (int j = 8; j < 16; ++j) {
        negativeThenPositiveZero[j] = 0.0f;
        positiveThenNegativeZero[j] = -0.0f;
    }
    rows.insert(rows.end(), {negativeThenPositiveZero, positiveThenNegativeZero});
    // Each special value replaces the first, a middle and the last point of both the falling and
    // the rising run: 8 values times 3 positions times 2 runs give 48 rows.
    for (const float special : {kNaN, kInf, -kInf, 9999.0f, -9999.0f, 1e6f, -1e6f, 3e38f}) {
        for (const int at : {0, 7, 15}) {
            Row row = falling;
            row[at] = special;
            rows.push_back(row);
            row = rising;
            row[at] = special;
            rows.push_back(row);
        }
    }
    rows.push_back(Row(16, kNaN));
    rows.push_back(Row(16, 12000.0f));  // above the starting minimum everywhere
    rows.push_back(Row(16, -12000.0f));
    return rows;
}

TEST(ControlHeights, EveryWayMatchesTheScalarSumBitForBit) {
    using Way = bool (*)(const float[11], const float[][16], int, float[][16], const float*);
    // The two void implementations are wrapped in captureless lambdas that always report true, so
    // only the eight-wide one can decline by returning false.
    const struct {
        const char* name;
        Way run;
    } ways[] = {
        {"chosen",
         [](const float c[11], const float d[][16], int n, float h[][16], const float* w) {
             controlHeights(c, d, n, h, w);
             return true;
         }},
        {"four wide",
         [](const float c[11], const float d[][16], int n, float h[][16], const float* w) {
             controlHeightsFourWide(c, d, n, h, w);
             return true;
         }},
        {"eight wide", controlHeightsEightWide},
    };
    // Without weights, Original's j * 0.5, and weights that are not exact
    // multiples (each lane must take its own point's weight).
    const float halfJ[16] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f,
                             4.0f, 4.5f, 5.0f, 5.5f, 6.0f, 6.5f, 7.0f, 7.5f};
    float uneven[16];
    // Runs from -1.7 at j = 0 through -0.2 at j = 5 and 0.1 at j = 6, so the weights change sign
    // within the row.
    for (int j = 0; j < 16; ++j) uneven[j] = 0.3f * static_cast<float>(j) - 1.7f;
    const float* weights[] = {nullptr, halfJ, uneven};
    const AngleTable angles = angleTable();
    const float* cosines = angles.cosines;
    const std::vector<Row> rows = awkwardRows();
    std::vector<float> displacement(rows.size() * 16);
    for (size_t l = 0; l < rows.size(); ++l) std::copy(rows[l].begin(), rows[l].end(), &displacement[l * 16]);
    for (const auto& way : ways) {
        for (const float* weight : weights) {
            // Filled with 1.0 before each run, so an implementation that declines can be shown to
            // have written nothing.
            std::vector<float> heights(rows.size() * 16, 1.0f);
            if (!way.run(cosines, reinterpret_cast<const float(*)[16]>(displacement.data()),
                         static_cast<int>(rows.size()), reinterpret_cast<float(*)[16]>(heights.data()), weight)) {
                // Only a machine without the instructions may decline, and then
                // it must leave the output alone.
                EXPECT_EQ(heights, std::vector<float>(rows.size() * 16, 1.0f)) << way.name;
                std::printf("[   NOTE   ] %s: not on this machine\n", way.name);
                continue;
            }
            for (size_t l = 0; l < rows.size(); ++l) {
                float want[16];
                referenceControlHeights(cosines, rows[l].data(), want, weight);
                for (int j = 0; j < 16; ++j) {
                    // Compared with sameBits rather than ==, so NaN results and the sign of zero
                    // both count.
                    EXPECT_TRUE(sameBits(heights[l * 16 + j], want[j]))
                        << way.name << ", weights "
                        << (weight == nullptr ? "none"
                            : weight == halfJ ? "j / 2"
                                              : "uneven")
                        << ", row " << l << " point " << j << ": " << describeBits(heights[l * 16 + j]) << " vs "
                        << describeBits(want[j]);
                }
            }
        }
    }
}

TEST(CurveColumns, MatchTheXPassOfTheCurveRuleAndFollowTheWidth) {
    const Row flat(16, 0.0f);
    CurveColumns columns;
    // Refitting to an earlier width after another must not keep stale values.
    for (const int width : {1080, 720, 1080, 1, 3, 16777217, 2147483647, -640}) {
        columns.fit(width);
        ASSERT_EQ(columns.width, width);
        // A flat zero row is enough: only the horizontal pass is compared here, and it takes its x
        // values from the reference curve.
        const RefLine want = referenceCurve(flat.data(), width);
        EXPECT_TRUE(sameBits(columns.minX, want.minX)) << width << ": minX " << describeBits(columns.minX);
        EXPECT_TRUE(sameBits(columns.maxX, want.maxX)) << width << ": maxX " << describeBits(columns.maxX);
        for (int n = 0; n < kCurvePoints; ++n) {
            // u places each x between minX and maxX: x = minX gives 0, x = maxX gives 1.
            const float u = (want.points[n].x - want.minX) / (want.maxX - want.minX);
            // X maps u onto -1..1: u = 0 gives -1, u = 0.75 gives 0.5, u = 1 gives 1.
            const float X = (u - 0.5f) + (u - 0.5f);
            ASSERT_TRUE(sameBits(columns.x[n], want.points[n].x))
                << width << ": x[" << n << "] " << describeBits(columns.x[n]);
            ASSERT_TRUE(sameBits(columns.u[n], u)) << width << ": u[" << n << "] " << describeBits(columns.u[n]);
            ASSERT_TRUE(sameBits(columns.X[n], X)) << width << ": X[" << n << "] " << describeBits(columns.X[n]);
        }
    }
}

// Checks lines[0..count) against the model for rows[first..first + count).
void expectCurves(const std::vector<Row>& rows, size_t first, int count, int width) {
    CurveColumns columns;
    columns.fit(width);
    std::vector<float> heights(static_cast<size_t>(count) * 16);
    for (int l = 0; l < count; ++l) std::copy(rows[first + l].begin(), rows[first + l].end(), &heights[l * 16]);
    std::vector<WaveLine> lines(static_cast<size_t>(count));
    // Rounds the line count up to whole groups of four for sampleY: counts 1 to 4 give 4 rows, 5
    // to 8 give 8.
    const int rowsOfY = (count + 3) / 4 * 4;
    std::vector<float> sampleY(static_cast<size_t>(rowsOfY) * kCurvePoints);
    // One call samples every line of the group, filling both lines and the separate y block.
    sampleCurves(reinterpret_cast<const float(*)[16]>(heights.data()), count, columns, lines.data(),
                 reinterpret_cast<float(*)[kCurvePoints]>(sampleY.data()));
    for (int l = 0; l < count; ++l) {
        const RefLine want = referenceCurve(rows[first + l].data(), width);
        const WaveLine& got = lines[l];
        const std::string at = "row " + std::to_string(first + l) + " of a group of " + std::to_string(count) +
                               ", width " + std::to_string(width) + ": ";
        EXPECT_EQ(got.lineVertexCount, 56) << at;
        EXPECT_EQ(got.stripVertexCount, 112) << at;
        EXPECT_TRUE(sameBits(got.minX, want.minX)) << at << "minX " << describeBits(got.minX);
        EXPECT_TRUE(sameBits(got.maxX, want.maxX)) << at << "maxX " << describeBits(got.maxX);
        EXPECT_TRUE(sameBits(got.minY, want.minY))
            << at << "minY " << describeBits(got.minY) << " vs " << describeBits(want.minY);
        EXPECT_TRUE(sameBits(got.maxY, want.maxY))
            << at << "maxY " << describeBits(got.maxY) << " vs " << describeBits(want.maxY);
        for (int n = 0; n < kCurvePoints; ++n) {
            ASSERT_TRUE(sameBits(got.points[n].x, want.points[n].x)) << at << "x[" << n << "]";
            ASSERT_TRUE(sameBits(got.points[n].y, want.points[n].y))
                << at << "y[" << n << "] " << describeBits(got.points[n].y) << " vs " << describeBits(want.points[n].y);
            ASSERT_TRUE(sameBits(sampleY[l * kCurvePoints + n], want.points[n].y)) << at << "sampleY[" << n << "]";
        }
    }
}

TEST(SampleCurves, EveryLineMatchesTheScalarRuleBitForBit) {
    const std::vector<Row> rows = awkwardRows();
    for (const int width : {1080, 480, 1}) {
        // Groups of every size, so each row lands in several lanes and the
        // spare lanes of short groups are exercised.
        for (int count = 1; count <= 8; ++count) {
            // Groups tile the rows from the start, and rows past the last full group are skipped
            // for that size: with 65 rows and groups of 8, row 64 is never sampled at that size.
            for (size_t first = 0; first + count <= rows.size(); first += count)
                expectCurves(rows, first, count, width);
        }
    }
}

TEST(SampleCurves, ABoundsRuleThatTestsLowersAgainstTheMaximumWouldFail) {
    // Guards the test data: on a falling row every sample is a new minimum,
    // so the maximum keeps its starting value, unlike a plain maximum.
    const RefLine falling = referenceCurve(awkwardRows()[6].data(), 1080);
    EXPECT_EQ(falling.maxY, -9999.0f);
    // Yet its first sample lies above -9999, so a rule that compared that sample with the maximum
    // would have raised it.
    EXPECT_GT(falling.points[0].y, -9999.0f);
}

}  // namespace
}  // namespace luwave::testing

// Control heights, the shared horizontal columns and the curve sampler against
// a plain scalar statement of their rules, bit for bit: ordinary waves and the
// inputs where a vectorised rewrite could drift (falling runs, signed zeros,
// NaNs, infinities, values past the +-9999 starting bounds, partial groups).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/wave_renderer.h"

namespace luwave {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

std::string describe(float v) {
    char text[48];
    std::snprintf(text, sizeof text, "%.9g (0x%08x)", v, std::bit_cast<uint32_t>(v));
    return text;
}

// ---- The rules, one scalar statement at a time.

void modelControlHeights(const float cosines[11], const float d[16], float heights[16],
                         const float* weight = nullptr) {
    for (int j = 0; j < 16; ++j) {
        float y = 0.0f;
        for (int m = 0; m < 11; ++m) {
            const float c = cosines[m];
            const float k = weight == nullptr ? c : weight[j] * c;
            y = y + (((c * 90.0f + d[j]) - 90.0f) * k + (1.0f - c) * (c * d[j]));
        }
        heights[j] = y * 0.0625f;
    }
}

struct ModelCurve {
    float x[56], y[56];
    float minX, maxX, minY, maxY;
};

void widen(float v, float& low, float& high) {
    if (v < low) {
        low = v;
    } else if (v > high) {
        high = v;
    }
}

ModelCurve modelCurve(const float heights[16], float xstep) {
    float px[16], py[16];
    for (int j = 0; j < 16; ++j) {
        px[j] = static_cast<float>(j) * xstep;
        py[j] = heights[j];
    }
    ModelCurve curve{};
    curve.minX = 9999.0f;
    curve.maxX = -9999.0f;
    curve.minY = 9999.0f;
    curve.maxY = -9999.0f;
    int n = 0;
    float ax = px[0], ay = py[0];
    for (int s = 1; s <= 14; ++s) {
        const float mx = (px[s] + px[s + 1]) * 0.5f;
        const float my = (py[s] + py[s + 1]) * 0.5f;
        float t = 0.0f;
        for (int k = 0; k < 4; ++k) {
            const float a = 1.0f - t;
            const float x = (a * a * ax + px[s] * ((a + a) * t)) + mx * (t * t);
            const float y = (a * a * ay + py[s] * ((a + a) * t)) + my * (t * t);
            widen(x, curve.minX, curve.maxX);
            widen(y, curve.minY, curve.maxY);
            curve.x[n] = x;
            curve.y[n] = y;
            ++n;
            t = t + 0.3f;
        }
        ax = mx;
        ay = my;
    }
    return curve;
}

// ---- Height rows that stress the bounds rule.

using Row = std::vector<float>;

std::vector<Row> awkwardRows() {
    std::vector<Row> rows;
    std::mt19937 random(20261208);
    std::uniform_real_distribution<float> wave(-60.0f, 60.0f);
    for (int r = 0; r < 6; ++r) {
        Row row(16);
        for (float& h : row) h = wave(random);
        rows.push_back(row);
    }
    Row falling(16), rising(16), valley(16), ridge(16);
    for (int j = 0; j < 16; ++j) {
        falling[j] = 50.0f - 7.0f * static_cast<float>(j);  // every sample a new minimum
        rising[j] = -50.0f + 7.0f * static_cast<float>(j);
        valley[j] = std::fabs(static_cast<float>(j) - 9.0f) * 4.0f;
        ridge[j] = -std::fabs(static_cast<float>(j) - 4.0f) * 4.0f;
    }
    rows.insert(rows.end(), {falling, rising, valley, ridge});
    rows.push_back(Row(16, 0.0f));
    rows.push_back(Row(16, -0.0f));
    Row negativeThenPositiveZero(16, -0.0f), positiveThenNegativeZero(16, 0.0f);
    for (int j = 8; j < 16; ++j) {
        negativeThenPositiveZero[j] = 0.0f;
        positiveThenNegativeZero[j] = -0.0f;
    }
    rows.insert(rows.end(), {negativeThenPositiveZero, positiveThenNegativeZero});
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

float modelCosines(int m) {
    const float degrees[11] = {-9.0f, 0.0f, 9.0f, 16.0f, 25.0f, 36.0f, 49.0f, 64.0f, 80.0f, 90.0f, 100.0f};
    const float radians = static_cast<float>(static_cast<double>(degrees[m]) * 3.141592653589793 / 180.0);
    return static_cast<float>(std::cos(static_cast<double>(radians)));
}

TEST(ControlHeights, EveryWayMatchesTheScalarSumBitForBit) {
    using Way = bool (*)(const float[11], const float[][16], int, float[][16], const float*);
    const struct {
        const char* name;
        Way run;
    } ways[] = {
        {"chosen", [](const float c[11], const float d[][16], int n, float h[][16], const float* w) {
             controlHeights(c, d, n, h, w);
             return true;
         }},
        {"four wide", [](const float c[11], const float d[][16], int n, float h[][16], const float* w) {
             controlHeightsFourWide(c, d, n, h, w);
             return true;
         }},
        {"eight wide", controlHeightsEightWide},
    };
    // Without weights, Original's j * 0.5, and weights that are not exact
    // multiples (each lane must take its own point's weight).
    const float halfJ[16] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f, 5.5f, 6.0f, 6.5f, 7.0f, 7.5f};
    float uneven[16];
    for (int j = 0; j < 16; ++j) uneven[j] = 0.3f * static_cast<float>(j) - 1.7f;
    const float* weights[] = {nullptr, halfJ, uneven};
    float cosines[11];
    for (int m = 0; m < 11; ++m) cosines[m] = modelCosines(m);
    const std::vector<Row> rows = awkwardRows();
    std::vector<float> displacement(rows.size() * 16);
    for (size_t l = 0; l < rows.size(); ++l) std::copy(rows[l].begin(), rows[l].end(), &displacement[l * 16]);
    for (const auto& way : ways) {
        for (const float* weight : weights) {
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
                modelControlHeights(cosines, rows[l].data(), want, weight);
                for (int j = 0; j < 16; ++j) {
                    EXPECT_TRUE(sameBits(heights[l * 16 + j], want[j]))
                        << way.name << ", weights " << (weight == nullptr ? "none" : weight == halfJ ? "j / 2" : "uneven")
                        << ", row " << l << " point " << j << ": " << describe(heights[l * 16 + j]) << " vs "
                        << describe(want[j]);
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
        const ModelCurve want = modelCurve(flat.data(), static_cast<float>(width) * 0.0625f);
        EXPECT_TRUE(sameBits(columns.minX, want.minX)) << width << ": minX " << describe(columns.minX);
        EXPECT_TRUE(sameBits(columns.maxX, want.maxX)) << width << ": maxX " << describe(columns.maxX);
        for (int n = 0; n < kCurvePoints; ++n) {
            const float u = (want.x[n] - want.minX) / (want.maxX - want.minX);
            const float X = (u - 0.5f) + (u - 0.5f);
            ASSERT_TRUE(sameBits(columns.x[n], want.x[n])) << width << ": x[" << n << "] " << describe(columns.x[n]);
            ASSERT_TRUE(sameBits(columns.u[n], u)) << width << ": u[" << n << "] " << describe(columns.u[n]);
            ASSERT_TRUE(sameBits(columns.X[n], X)) << width << ": X[" << n << "] " << describe(columns.X[n]);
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
    const int rowsOfY = (count + 3) / 4 * 4;
    std::vector<float> sampleY(static_cast<size_t>(rowsOfY) * kCurvePoints);
    sampleCurves(reinterpret_cast<const float(*)[16]>(heights.data()), count, columns, lines.data(),
                 reinterpret_cast<float(*)[kCurvePoints]>(sampleY.data()));
    for (int l = 0; l < count; ++l) {
        const ModelCurve want = modelCurve(rows[first + l].data(), static_cast<float>(width) * 0.0625f);
        const WaveLine& got = lines[l];
        const std::string at = "row " + std::to_string(first + l) + " of a group of " + std::to_string(count) +
                               ", width " + std::to_string(width) + ": ";
        EXPECT_EQ(got.lineVertexCount, 56) << at;
        EXPECT_EQ(got.stripVertexCount, 112) << at;
        EXPECT_TRUE(sameBits(got.minX, want.minX)) << at << "minX " << describe(got.minX);
        EXPECT_TRUE(sameBits(got.maxX, want.maxX)) << at << "maxX " << describe(got.maxX);
        EXPECT_TRUE(sameBits(got.minY, want.minY)) << at << "minY " << describe(got.minY) << " vs " << describe(want.minY);
        EXPECT_TRUE(sameBits(got.maxY, want.maxY)) << at << "maxY " << describe(got.maxY) << " vs " << describe(want.maxY);
        for (int n = 0; n < kCurvePoints; ++n) {
            ASSERT_TRUE(sameBits(got.points[n].x, want.x[n])) << at << "x[" << n << "]";
            ASSERT_TRUE(sameBits(got.points[n].y, want.y[n]))
                << at << "y[" << n << "] " << describe(got.points[n].y) << " vs " << describe(want.y[n]);
            ASSERT_TRUE(sameBits(sampleY[l * kCurvePoints + n], want.y[n])) << at << "sampleY[" << n << "]";
        }
    }
}

TEST(SampleCurves, EveryLineMatchesTheScalarRuleBitForBit) {
    const std::vector<Row> rows = awkwardRows();
    for (const int width : {1080, 480, 1}) {
        // Groups of every size, so each row lands in several lanes and the
        // spare lanes of short groups are exercised.
        for (int count = 1; count <= 8; ++count) {
            for (size_t first = 0; first + count <= rows.size(); first += count) expectCurves(rows, first, count, width);
        }
    }
}

TEST(SampleCurves, ABoundsRuleThatTestsLowersAgainstTheMaximumWouldFail) {
    // Guards the test data: on a falling row every sample is a new minimum,
    // so the maximum keeps its starting value, unlike a plain maximum.
    const ModelCurve falling = modelCurve(awkwardRows()[6].data(), 67.5f);
    EXPECT_EQ(falling.maxY, -9999.0f);
    EXPECT_GT(falling.y[0], -9999.0f);
}

}  // namespace
}  // namespace luwave

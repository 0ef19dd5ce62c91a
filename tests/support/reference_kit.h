// The pieces every reference model of the simulation is built from: the time
// step, the oscillator, the angle tables, the curve rule and a bit-for-bit
// comparison. Written from the rules alone and sharing no code with engine/ or
// renderers/ (never include them here), so that a slip there shows up as a
// difference instead of being copied.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace luwave::testing {

// The step the animation thread passes to every update: 1/24 s as a float.
inline constexpr float kFrameStep = 0.041666668f;

inline constexpr double kTwoPi = 6.283185307179586;

struct RefOscillator {
    float base = 0.0f, amplitude = 0.0f, speed = 0.0f, wavenumber = 0.0f, phase = 0.0f;

    // base + amplitude * sin(phase - wavenumber * x): the argument in float,
    // the product and sum in double, rounded to float once.
    float value(float x) const {
        const float argument = phase - wavenumber * x;
        return static_cast<float>(double(base) + double(amplitude) * std::sin(double(argument)));
    }

    // phase += s * speed in float; then whole turns of 2pi taken off (or
    // added) in double, rounding back to float after each turn.
    void advance(float s) {
        phase = phase + s * speed;
        while (double(phase) > kTwoPi) phase = static_cast<float>(double(phase) - kTwoPi);
        while (double(phase) < -kTwoPi) phase = static_cast<float>(double(phase) + kTwoPi);
    }
};

// One frame of a wave line's shape oscillator: its three modulators advance,
// then it takes amplitude, speed and wavenumber from their value(0) and
// advances itself.
inline void driveWave(RefOscillator& wave, RefOscillator& amplitude, RefOscillator& speed, RefOscillator& wavenumber,
                      float step) {
    amplitude.advance(step);
    speed.advance(step);
    wavenumber.advance(step);
    wave.amplitude = amplitude.value(0.0f);
    wave.speed = speed.value(0.0f);
    wave.wavenumber = wavenumber.value(0.0f);
    wave.advance(step);
}

// Cosines and sines of the eleven angles -9, 0, 9, ... 100 degrees, each angle
// rounded to float radians before a double cos or sin.
struct AngleTable {
    float cosines[11];
    float sines[11];
};

inline AngleTable angleTable() {
    const float degrees[11] = {-9, 0, 9, 16, 25, 36, 49, 64, 80, 90, 100};
    AngleTable table;
    for (int i = 0; i < 11; ++i) {
        const float radians = static_cast<float>(double(degrees[i]) * 3.141592653589793 / 180.0);
        table.cosines[i] = static_cast<float>(std::cos(double(radians)));
        table.sines[i] = static_cast<float>(std::sin(double(radians)));
    }
    return table;
}

// Heights of 16 control points from their displacements d: from 0, add for
// each cosine c in table order ((c * 90 + d) - 90) * k + (1 - c) * (c * d),
// where k = c, or weight[j] * c with weights; then scale by 1/16.
inline void referenceControlHeights(const float cosines[11], const float d[16], float heights[16],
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

struct RefPoint {
    float x, y;
};

// One wave line as an update leaves it: the sampled curve, then the vertex
// arrays that each renderer's model fills its own way.
struct RefLine {
    float minX, maxX, minY, maxY;
    int lineVertexCount, stripVertexCount;
    RefPoint points[56];
    RefPoint stripPositions[112], stripTexCoords[112];
    float stripValues[112];
    RefPoint linePositions[56], lineTexCoords[56];
    float lineValues[56];
};

// The curve through control points (j * width / 16, heights[j]): 14 quadratic
// Bezier segments, segment s from the previous segment's end (point 0 for the
// first) through point s to the midpoint of points s and s + 1, sampled at
// t = 0, 0.3, 0.6, 0.9 (t adding 0.3 in float). Bounds start at +-9999; a
// sample below the minimum lowers it, otherwise one above the maximum raises it.
inline RefLine referenceCurve(const float heights[16], int width) {
    const float xstep = float(width) * 0.0625f;
    RefPoint P[16];
    for (int j = 0; j < 16; ++j) P[j] = {float(j) * xstep, heights[j]};
    RefLine line{};
    line.minX = line.minY = 9999.0f;
    line.maxX = line.maxY = -9999.0f;
    const auto widen = [](float v, float& low, float& high) {
        if (v < low) {
            low = v;
        } else if (v > high) {
            high = v;
        }
    };
    RefPoint A = P[0];
    for (int s = 1; s <= 14; ++s) {
        const RefPoint M = {(P[s].x + P[s + 1].x) * 0.5f, (P[s].y + P[s + 1].y) * 0.5f};
        float t = 0.0f;
        for (int k = 0; k < 4; ++k) {
            const float a = 1.0f - t;
            const float w0 = a * a, w1 = (a + a) * t, w2 = t * t;
            const RefPoint p = {(w0 * A.x + P[s].x * w1) + M.x * w2, (w0 * A.y + P[s].y * w1) + M.y * w2};
            widen(p.x, line.minX, line.maxX);
            widen(p.y, line.minY, line.maxY);
            line.points[line.lineVertexCount++] = p;
            line.stripVertexCount += 2;
            t = t + 0.3f;
        }
        A = M;
    }
    return line;
}

inline bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

inline std::string describeBits(float v) {
    char text[48];
    std::snprintf(text, sizeof text, "%.9g (0x%08x)", v, std::bit_cast<uint32_t>(v));
    return text;
}

// Compares floats by their bits, so -0 differs from 0 and a NaN matches only
// the same NaN. Each array that differs adds one line to the report: its name,
// the first differing index and both values with their bits.
class BitReport {
public:
    void floats(const std::string& name, const float* actual, const float* expected, int count) {
        for (int i = 0; i < count; ++i) {
            if (sameBits(actual[i], expected[i])) continue;
            report_ += name + "[" + std::to_string(i) + "]: actual " + describeBits(actual[i]) + ", expected " +
                       describeBits(expected[i]) + "\n";
            return;
        }
    }
    void ints(const std::string& name, int actual, int expected) {
        if (actual != expected)
            report_ += name + ": actual " + std::to_string(actual) + ", expected " + std::to_string(expected) + "\n";
    }
    // Anything with the five oscillator fields.
    template <typename A, typename B>
    void oscillator(const std::string& name, const A& actual, const B& expected) {
        const float a[5] = {actual.base, actual.amplitude, actual.speed, actual.wavenumber, actual.phase};
        const float e[5] = {expected.base, expected.amplitude, expected.speed, expected.wavenumber, expected.phase};
        floats(name + " {base, amplitude, speed, wavenumber, phase}", a, e, 5);
    }
    // Arrays of anything with x and y, compared as x0, y0, x1, y1, ...
    template <typename A, typename B>
    void points(const std::string& name, const A* actual, const B* expected, int count) {
        std::vector<float> a, e;
        for (int i = 0; i < count; ++i) {
            a.insert(a.end(), {actual[i].x, actual[i].y});
            e.insert(e.end(), {expected[i].x, expected[i].y});
        }
        floats(name + " (x, y pairs)", a.data(), e.data(), 2 * count);
    }
    // A wave line (anything with the fields of RefLine) against a model's.
    template <typename Line>
    void line(const std::string& name, const Line& actual, const RefLine& expected) {
        const float bounds[4] = {actual.minX, actual.maxX, actual.minY, actual.maxY};
        const float expectedBounds[4] = {expected.minX, expected.maxX, expected.minY, expected.maxY};
        floats(name + " bounds {minX, maxX, minY, maxY}", bounds, expectedBounds, 4);
        ints(name + ".lineVertexCount", actual.lineVertexCount, expected.lineVertexCount);
        ints(name + ".stripVertexCount", actual.stripVertexCount, expected.stripVertexCount);
        points(name + ".points", actual.points, expected.points, 56);
        points(name + ".stripPositions", actual.stripPositions, expected.stripPositions, 112);
        points(name + ".stripTexCoords", actual.stripTexCoords, expected.stripTexCoords, 112);
        floats(name + ".stripValues", actual.stripValues, expected.stripValues, 112);
        points(name + ".linePositions", actual.linePositions, expected.linePositions, 56);
        points(name + ".lineTexCoords", actual.lineTexCoords, expected.lineTexCoords, 56);
        floats(name + ".lineValues", actual.lineValues, expected.lineValues, 56);
    }

    ::testing::AssertionResult result() const {
        if (report_.empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << report_;
    }

private:
    std::string report_;
};

}  // namespace luwave::testing

#include "engine/curves.h"

#include <cstring>

#include "engine/float4.h"
#include "engine/vertex_writer.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

namespace {

// controlHeights with V, a GCC/Clang vector of any width that divides 16,
// holding that many points of a line. Every lane does the scalar formula's
// float arithmetic, so every width gives the same bits. Always inlined, so
// that in a function built for AVX2 it becomes AVX2 code.
template <typename V, bool kWeighted>
[[gnu::always_inline]] inline void sumHeights(const float cosTable[11], const float displacement[][16], int count,
                                              float heights[][16], const float* weight) {
    constexpr int kLanes = static_cast<int>(sizeof(V) / sizeof(float));
    constexpr int kVectors = 16 / kLanes;
    // Each angle's three constants once, in all lanes, and the weights.
    V c[11], c90[11], rest[11], w[kVectors];
    for (int m = 0; m < 11; ++m) {
        for (int lane = 0; lane < kLanes; ++lane) {
            c[m][lane] = cosTable[m];
            c90[m][lane] = cosTable[m] * 90.0f;
            rest[m][lane] = 1.0f - cosTable[m];
        }
    }
    if constexpr (kWeighted) {
        for (int v = 0; v < kVectors; ++v) std::memcpy(&w[v], &weight[kLanes * v], sizeof w[v]);
    }
    // A line's sums stay in registers across the angles.
    for (int l = 0; l < count; ++l) {
        V d[kVectors];
#pragma GCC unroll 4
        for (int v = 0; v < kVectors; ++v) std::memcpy(&d[v], &displacement[l][kLanes * v], sizeof d[v]);
        V y[kVectors] = {};
#pragma GCC unroll 11
        for (int m = 0; m < 11; ++m) {
#pragma GCC unroll 4
            for (int v = 0; v < kVectors; ++v) {
                V k = c[m];
                if constexpr (kWeighted) k = w[v] * c[m];
                y[v] = y[v] + (((c90[m] + d[v]) - 90.0f) * k + rest[m] * (c[m] * d[v]));
            }
        }
#pragma GCC unroll 4
        for (int v = 0; v < kVectors; ++v) {
            y[v] = y[v] * 0.0625f;
            std::memcpy(&heights[l][kLanes * v], &y[v], sizeof y[v]);
        }
    }
}

template <typename V>
[[gnu::always_inline]] inline void sumControlHeights(const float cosTable[11], const float displacement[][16],
                                                     int count, float heights[][16], const float* weight) {
    if (weight == nullptr) {
        sumHeights<V, false>(cosTable, displacement, count, heights, weight);
    } else {
        sumHeights<V, true>(cosTable, displacement, count, heights, weight);
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Twice the additions per instruction on machines with AVX2.

[[gnu::target("avx2")]] void sumControlHeightsAvx2(const float cosTable[11], const float displacement[][16], int count,
                                                   float heights[][16], const float* weight) {
    sumControlHeights<Float8>(cosTable, displacement, count, heights, weight);
}
#endif

}  // namespace

void controlHeightsFourWide(const float cosTable[11], const float displacement[][16], int count, float heights[][16],
                            const float* weight) {
    sumControlHeights<Float4>(cosTable, displacement, count, heights, weight);
}

// The parameters go unused where there is no eight-wide way (ARM).
bool controlHeightsEightWide([[maybe_unused]] const float cosTable[11], [[maybe_unused]] const float displacement[][16],
                             [[maybe_unused]] int count, [[maybe_unused]] float heights[][16],
                             [[maybe_unused]] const float* weight) {
#if defined(__x86_64__) || defined(__i386__)
    if (hasAvx2()) {
        sumControlHeightsAvx2(cosTable, displacement, count, heights, weight);
        return true;
    }
#endif
    return false;
}

void controlHeights(const float cosTable[11], const float displacement[][16], int count, float heights[][16],
                    const float* weight) {
    if (!controlHeightsEightWide(cosTable, displacement, count, heights, weight)) {
        controlHeightsFourWide(cosTable, displacement, count, heights, weight);
    }
}

namespace {

using Bounds = curve_sampling::Bounds<Float4>;
using SampleWeights = curve_sampling::SampleWeights<Float4>;

// One coordinate of the curves through 16 control values per lane, sampled in
// order and widening the bounds sample by sample. Each segment's samples go
// to emit(n, lanes): lanes[k] holds samples n..n+3 of lane k.
template <typename Emit>
Bounds sampleCoordinate(const Float4 c[16], const SampleWeights& w, Emit emit) {
    Bounds bounds;
    Float4 start = c[0];
    for (int s = 1; s <= 14; ++s) {
        Float4 end;
        curve_sampling::segmentEnd(c, s, end);
        Float4 samples[4];
        curve_sampling::sampleSegment(start, c[s], end, w, bounds, samples);
        transpose(samples[0], samples[1], samples[2], samples[3]);
        emit(4 * (s - 1), samples);
        start = end;
    }
    return bounds;
}

}  // namespace

bool CurveColumns::fit(int newWidth) {
    if (newWidth == width) return false;
    width = newWidth;
    // The x pass of the curve rule, in all four lanes alike.
    const float xstep = static_cast<float>(newWidth) * 0.0625f;
    Float4 controls[16];
    for (int j = 0; j < 16; ++j) controls[j] = splat(static_cast<float>(j) * xstep);
    const Bounds bounds =
        sampleCoordinate(controls, SampleWeights(), [this](int n, const Float4 lanes[4]) { store4(&x[n], lanes[0]); });
    minX = bounds.min[0];
    maxX = bounds.max[0];
    const float range = maxX - minX;
    for (int n = 0; n < kCurvePoints; ++n) {
        u[n] = (x[n] - minX) / range;
        X[n] = (u[n] - 0.5f) + (u[n] - 0.5f);
    }
    return true;
}

void sampleCurves(const float heights[][16], int count, const CurveColumns& columns, WaveLine lines[],
                  float sampleY[][kCurvePoints]) {
    sampleCurvesFourWide(heights, count, columns, lines, [&](int first, int lanes, int n, const Float4 samples[4]) {
        const Float4 x = load4(&columns.x[n]);
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            if (k == lanes) break;
            storePairs(&lines[first + k].points[n], x, samples[k]);
            store4(&sampleY[first + k][n], samples[k]);
        }
    });
}

}  // namespace LUWAVE_BUILD
}  // namespace luwave

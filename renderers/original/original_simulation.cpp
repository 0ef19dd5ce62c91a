#include <cmath>

#include "engine/float4.h"
#include "engine/vertex_writer.h"
#include "renderers/original/wave_renderer_original.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

WaveRendererOriginal::WaveRendererOriginal() = default;

void WaveRendererOriginal::loadParameters() {
    // One row per oscillator, aligned by hand.
    // clang-format off
    //                        base        amplitude    speed        wavenumber  phase
    timeOscillator.set(        1.05f,      0.05f,       0.016666668f, 0.0f,      0.0f);
    auxOscillator.set(         0.0f,       1.0f,        0.35f,        0.0f,      0.0f);
    lineOscillators[0].set(    0.0f,       30.0f,       3.0f,         0.9f,      0.0f);
    lineOscillators[1].set(    0.0f,       30.0f,       2.0f,         0.7f,      0.0f);
    commonOscillator.set(      0.0f,       5.0f,        0.3f,         0.6f,      0.0f);
    amplitudeModulators[0].set(60.0f,      10.0f,       0.016666668f, 0.0f,      0.0f);
    amplitudeModulators[1].set(60.0f,      10.0f,       0.024390243f, 0.0f,      0.0f);
    speedModulators[0].set(    0.18221237f, 0.07288495f, 0.03125f,    0.0f,      0.0f);
    speedModulators[1].set(    0.06283185f, 0.025132742f, 0.06666667f, 0.0f,     0.0f);
    wavenumberModulators[0].set(4.3982296f, 0.43982297f, 0.022222223f, 0.0f,     0.0f);
    wavenumberModulators[1].set(3.7070792f, 1.4828317f,  0.023809524f, 0.0f,     0.0f);
    // clang-format on
    // Only the base of the shape oscillators is loaded; their phases run on.
    waveOscillators[0].base = 0.0f;
    waveOscillators[1].base = 0.0f;
    loadRippleLevels();
}

namespace {

// The oscillators behind the displacements, in the order displace() takes them.
enum Sine { kShape1U, kShape0U, kShape1U1, kShape0U1, kLine0, kLine1, kCommon, kSines };

// The points, four at a time (below). They are constants, so the fades'
// selects fold away.
constexpr Float4 J[4] = {
    {0.0f, 1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f, 7.0f}, {8.0f, 9.0f, 10.0f, 11.0f}, {12.0f, 13.0f, 14.0f, 15.0f}};
constexpr Float4 u[4] = {J[0] * 0.0625f, J[1] * 0.0625f, J[2] * 0.0625f, J[3] * 0.0625f};
constexpr Float4 u1[4] = {u[0] + 0.05f, u[1] + 0.05f, u[2] + 0.05f, u[3] + 0.05f};

// The displacement of both lines at the 16 control points. Per point j:
// J = j, u = J * 0.0625, u1 = u + 0.05, g = u * 0.9 + 0.1,
// shape(v) = v * waveOscillators[1].value(v) + waveOscillators[0].value(v),
//   d0 = (twoAspect * shape(u) + g * lineOscillators[0].value(J)) + commonOscillator.value(J),
//   d1 = (twoAspect * shape(u1) + g * lineOscillators[1].value(J)) * breath,
// each faded towards the right edge. Four points at a time: the arguments of
// the 112 sines, the sines back to back, then the values and the sums.
[[gnu::always_inline]] inline void displace(const Oscillator* const oscillators[kSines], float twoAspect, float breath,
                                            float displacement[2][16]) {
    double sines[kSines][16];
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
        const Float4 at[kSines] = {u[q], u[q], u1[q], u1[q], J[q], J[q], J[q]};
#pragma GCC unroll 7
        for (int k = 0; k < kSines; ++k) storeArguments(*oscillators[k], at[k], &sines[k][4 * q]);
    }
    for (int k = 0; k < kSines; ++k) {
        for (int j = 0; j < 16; ++j) sines[k][j] = std::sin(sines[k][j]);
    }
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
        Float4 value[kSines];
#pragma GCC unroll 7
        for (int k = 0; k < kSines; ++k) value[k] = valuesOfSines(*oscillators[k], &sines[k][4 * q]);
        const Float4 g = u[q] * 0.9f + 0.1f;
        Float4 d0 = (twoAspect * (u[q] * value[kShape1U] + value[kShape0U]) + g * value[kLine0]) + value[kCommon];
        Float4 d1 = (twoAspect * (u1[q] * value[kShape1U1] + value[kShape0U1]) + g * value[kLine1]) * breath;
        // Fade towards the right edge: 0 past it, d * e within [0, 1].
        const Float4 e0 = 1.0f - u[q];
        d0 = e0 < 0.0f ? splat(0.0f) : e0 > 1.0f ? d0 : d0 * e0;
        const Float4 e1 = 1.0f - u1[q];
        d1 = e1 < 0.0f ? splat(0.0f) : e1 > 1.0f ? d1 : d1 * e1;
        store4(&displacement[0][4 * q], d0);
        store4(&displacement[1][4 * q], d1);
    }
}

}  // namespace

void WaveRendererOriginal::update(float dt) {
    timeOscillator.advance(dt);
    const float step = dt * timeOscillator.value(0.0f);
    commonOscillator.advance(step);
    auxOscillator.advance(step);

    for (int l = 0; l < 2; ++l) {
        Oscillator& line = lineOscillators[l];
        line.amplitude = line.amplitude + (amplitudeTargets[l] - line.amplitude) * 0.03125f;
        line.speed = line.speed + (speedTargets[l] - line.speed) * 0.03125f;
        line.advance(step);
        amplitudeTargets[l] = amplitudeTargets[l] + (amplitudeRests[l] - amplitudeTargets[l]) * 0.00390625f;
        speedTargets[l] = speedTargets[l] + (speedRests[l] - speedTargets[l]) * 0.00390625f;
        settleOverflow(l);
        amplitudeModulators[l].advance(step);
        speedModulators[l].advance(step);
        wavenumberModulators[l].advance(step);
        waveOscillators[l].amplitude = amplitudeModulators[l].value(0.0f);
        waveOscillators[l].speed = speedModulators[l].value(0.0f);
        waveOscillators[l].wavenumber = wavenumberModulators[l].value(0.0f);
        waveOscillators[l].advance(step);
    }

    // Without a size there is nothing to lay out (the layout divides by both).
    if (width <= 0 || height <= 0) return;

    const float twoAspect = aspect + aspect;
    const float breath = auxOscillator.value(0.0f) * 0.03f + 1.0f;

    const Oscillator* const oscillators[kSines] = {&waveOscillators[1], &waveOscillators[0], &waveOscillators[1],
                                                   &waveOscillators[0], &lineOscillators[0], &lineOscillators[1],
                                                   &commonOscillator};
    float displacement[2][16];
    callWidest<displace>(oscillators, twoAspect, breath, displacement);

    // Like the other renderers' control heights, but each angle's term is
    // weighted by k = (j * 0.5) * c.
    static constexpr float kHalfJ[16] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f,
                                         4.0f, 4.5f, 5.0f, 5.5f, 6.0f, 6.5f, 7.0f, 7.5f};
    float heights[2][16];
    controlHeights(cosTable, displacement, 2, heights, kHalfJ);
    if (columns.fit(width)) {
        // The vertex values never change; they are written with the layout.
        for (int l = 0; l < 2; ++l) storeValues(waveLines[l], 0.33f, 0.0f, 0.28f);
    }
    const float H = static_cast<float>(height);
    if (!originalCurvesEightWide(heights, columns, H, offset, waveLines)) {
        originalCurvesFourWide(heights, columns, H, offset, waveLines);
    }
}

void originalCurvesFourWide(const float heights[][16], const CurveColumns& columns, float H, float offset,
                            WaveLine lines[2]) {
    sampleCurvesFourWide(heights, 2, columns, lines, [&](int, int, int n, const Float4 y[4]) {
        // The horizontal half (x, X, and U = (X + 1) / 2 on the overlay) is
        // the same for both lines.
        const Float4 x = load4(&columns.x[n]);
        const Float4 X = load4(&columns.X[n]);
        const Float4 U = (X + 1.0f) * 0.5f;
#pragma GCC unroll 2
        for (int l = 0; l < 2; ++l) {
            WaveLine& line = lines[l];
            storePairs(&line.points[n], x, y[l]);
            const Float4 Y = y[l] / H + offset;
            const Float4 V = (Y + 1.0f) * 0.5f;
            storeBand(&line.stripPositions[2 * n], X, Y, splat(-1.0f));
            storeBand(&line.stripTexCoords[2 * n], U, V, splat(0.0f));
            storePairs(&line.linePositions[n], X, Y);
            storePairs(&line.lineTexCoords[n], U, V);
        }
    });
}

#if defined(__x86_64__) || defined(__i386__)
namespace {

// originalCurvesFourWide's writes eight samples of a line per vector
// (vertex_writer.h), 32-byte stores.
struct OriginalWriterAvx2 {
    const CurveColumns& columns;
    float H;
    float offset;
    WaveLine* lines;

    [[gnu::target("avx2"), gnu::always_inline]] void operator()(int, int, int n, const Float8 y[4]) const {
        const Float8 X = load8(&columns.X[n]);
        const Float8 U = (X + 1.0f) * 0.5f;
        const Float8 xpairs = pairsOrder(load8(&columns.x[n]));
        const Float8 Xpairs = pairsOrder(X);
        const Float8 Upairs = pairsOrder(U);
        const BandColumn Xband = bandColumn(X);
        const BandColumn Uband = bandColumn(U);
#pragma GCC unroll 2
        for (int l = 0; l < 2; ++l) {
            WaveLine& line = lines[l];
            storePairs8(&line.points[n], xpairs, y[l]);
            const Float8 Y = y[l] / H + offset;
            const Float8 V = (Y + 1.0f) * 0.5f;
            storePairs8(&line.linePositions[n], Xpairs, Y);
            storePairs8(&line.lineTexCoords[n], Upairs, V);
            storeBand8(&line.stripPositions[2 * n], Xband, bandOrderFromPairs(Y), Float8{} - 1.0f);
            storeBand8(&line.stripTexCoords[2 * n], Uband, bandOrderFromPairs(V), Float8{});
        }
    }
};

[[gnu::target("avx2")]] void originalCurvesAvx2(const float heights[][16], const CurveColumns& columns, float H,
                                                float offset, WaveLine lines[2]) {
    sampleTwoCurvesEightWide(heights, columns, lines, OriginalWriterAvx2{columns, H, offset, lines});
}

}  // namespace
#endif

// The parameters go unused where there is no eight-wide way (ARM).
bool originalCurvesEightWide([[maybe_unused]] const float heights[][16], [[maybe_unused]] const CurveColumns& columns,
                             [[maybe_unused]] float H, [[maybe_unused]] float offset,
                             [[maybe_unused]] WaveLine lines[2]) {
#if defined(__x86_64__) || defined(__i386__)
    if (hasAvx2()) {
        originalCurvesAvx2(heights, columns, H, offset, lines);
        return true;
    }
#endif
    return false;
}

}  // namespace LUWAVE_BUILD
}  // namespace luwave

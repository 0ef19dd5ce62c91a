#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/float4.h"
#include "engine/vertex_writer.h"
#include "renderers/vela/wave_renderer_vela.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

namespace {

// value(0) of one modulator of each line, in line order. The sine where it
// cannot matter is skipped (the wavenumber modulators, which never swing):
// with an amplitude of exactly 0 and a wavenumber of 0 the sine of the phase,
// finite as advance keeps it, adds a zero to the base, which leaves any base
// but -0 as it is. And the sine of an argument with the same bits as the
// previous line's is reused: the speed modulators all start at phase 0 and
// run at one speed, so their eight sines are one.
class ModulatorValues {
public:
    float valueAtZero(const Oscillator& oscillator) {
        if (oscillator.amplitude == 0.0f && oscillator.base != 0.0f && oscillator.wavenumber == 0.0f) {
            return oscillator.base;
        }
        const float argument = oscillator.argument(0.0f);
        if (!known_ || std::bit_cast<std::uint32_t>(argument) != std::bit_cast<std::uint32_t>(argument_)) {
            argument_ = argument;
            sine_ = std::sin(static_cast<double>(argument));
            known_ = true;
        }
        return oscillator.valueOfSine(sine_);
    }

private:
    bool known_ = false;
    float argument_ = 0.0f;
    double sine_ = 0.0;
};

// v[i][j] = twoAspect * (f + f) with f = waves[i].value(j * 0.0625):
// storeArguments and valuesOfSines four points at a time around the 128 sin
// calls, which run back to back.
[[gnu::always_inline]] inline void fillWaveValues(const Oscillator waves[8], float twoAspect, float v[8][16]) {
    static constexpr Float4 x[4] = {{0.0f, 0.0625f, 0.125f, 0.1875f},
                                    {0.25f, 0.3125f, 0.375f, 0.4375f},
                                    {0.5f, 0.5625f, 0.625f, 0.6875f},
                                    {0.75f, 0.8125f, 0.875f, 0.9375f}};
    double sines[8][16];
    for (int i = 0; i < 8; ++i) {
#pragma GCC unroll 4
        for (int q = 0; q < 4; ++q) storeArguments(waves[i], x[q], &sines[i][4 * q]);
    }
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 16; ++j) sines[i][j] = std::sin(sines[i][j]);
    }
    for (int i = 0; i < 8; ++i) {
#pragma GCC unroll 4
        for (int q = 0; q < 4; ++q) {
            const Float4 f = valuesOfSines(waves[i], &sines[i][4 * q]);
            store4(&v[i][4 * q], twoAspect * (f + f));
        }
    }
}

}  // namespace

WaveRendererVelaBase::WaveRendererVelaBase()
    : waveOscillators{}, amplitudeModulators{}, speedModulators{},
      wavenumberModulators{}, waveAlpha{}, waveRed{}, waveGreen{}, waveBlue{}, intensityOscillator{} {
    // RGBA per quad vertex: top-left, top-right, bottom-left, bottom-right.
    const float opaque[16] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                              1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    const float diagonalMask[16] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f,
                                    1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    std::memcpy(backgroundQuadColors, opaque, sizeof opaque);
    std::memcpy(foregroundQuadColors, diagonalMask, sizeof diagonalMask);
}

void WaveRendererVelaBase::loadParameters() {
    // One row per oscillator, aligned by hand.
    // clang-format off
    //                         base   amplitude  speed         wavenumber  phase
    timeOscillator.set(        1.05f, 0.05f,     0.016666668f, 0.0f,       0.0f);
    auxOscillator.set(         0.0f,  1.0f,      0.35f,        0.0f,       0.0f);
    lineOscillators[0].set(    0.0f,  30.0f,     3.0f,         0.6f,       0.0f);
    lineOscillators[1].set(    0.0f,  30.0f,     2.0f,         0.3f,       0.0f);
    commonOscillator.set(      0.0f,  5.0f,      0.3f,         0.6f,       0.0f);
    intensityOscillator.set(   0.75f, 0.15f,     1.0f,         0.0f,       0.0f);
    // clang-format on
    loadRippleLevels();

    for (int i = 0; i < 8; ++i) {
        const bool upper = i <= 3;
        const float s = i % 2 == 0 ? 1.0f : -1.0f;              // even lines swing around a positive offset
        const float c = static_cast<float>(upper ? i : i - 3);  // position within the group
        // i * pi/8 from the line index, not from c.
        const float p = static_cast<float>(static_cast<double>(static_cast<float>(i) * 0.125f) * 3.141592653589793);

        waveOscillators[i].base = upper ? c * 43.0f + 25.0f : (c * -40.0f) - 15.0f;
        waveOscillators[i].phase = c * 0.3926991f;
        amplitudeModulators[i].set(s * (40.0f - c * 2.5f), c * 5.0f + 10.0f, 0.65f, 0.0f, p);
        speedModulators[i].set(c * 0.02f + 0.1f, (c * 0.01f + 1.0f) * s, 0.4f, 0.0f, 0.0f);
        wavenumberModulators[i].set(4.712389f, 0.0f, 0.5f, 0.0f, p);

        waveAlpha[i] = static_cast<float>(i) * -0.05f + 0.712345f;
        waveRed[i] = 1.0f;
        waveGreen[i] = 1.0f;
        waveBlue[i] = 1.0f;
    }
}

void WaveRendererVelaBase::update(float dt) {
    // The time oscillator runs on the raw step and stretches every other one.
    timeOscillator.advance(dt);
    const float step = dt * timeOscillator.value(0.0f);
    intensityOscillator.advance(step);

    // Ripple state: kept moving like in the other renderers, but no curve
    // below reads it.
    chaseRippleTargets();
    lineOscillators[0].advance(step);
    lineOscillators[1].advance(step);
    commonOscillator.advance(step);
    auxOscillator.advance(step);

    ModulatorValues amplitudes, speeds, wavenumbers;
    for (int i = 0; i < 8; ++i) {
        amplitudeModulators[i].advance(step);
        speedModulators[i].advance(step);
        wavenumberModulators[i].advance(step);
        Oscillator& wave = waveOscillators[i];
        wave.amplitude = amplitudes.valueAtZero(amplitudeModulators[i]);
        wave.speed = speeds.valueAtZero(speedModulators[i]);  // swings through zero: waves drift both ways
        wave.wavenumber = wavenumbers.valueAtZero(wavenumberModulators[i]);
        wave.advance(step);
    }

    // Without a size there is nothing to lay out (the layout divides by both).
    if (width <= 0 || height <= 0) return;

    float v[8][16];
    const float twoAspect = aspect + aspect;
    callWidest<fillWaveValues>(waveOscillators, twoAspect, v);

    // Control heights summed over the eleven angles and scaled by 1/16, which
    // comes to about -4.008 + 0.4662 * v; the control points lie width / 16
    // pixels apart.
    float heights[8][16];
    controlHeights(cosTable, v, 8, heights);
    if (columns.fit(width)) {
        // What does not move with the waves is written once per width.
        for (int i = 0; i < 8; ++i) {
            for (int n = 0; n < kCurvePoints; n += 4) {
                storeBand(&waveLines[i].stripTexCoords[2 * n], load4(&columns.u[n]), splat(0.0f), splat(1.0f));
            }
            storeValues(waveLines[i], 0.0f, 0.5f, 0.2f);
        }
    }
    // The offset moves the groups apart in landscape and together in portrait.
    const bool portrait = aspect < 1.0f;
    const VelaShifts shifts{portrait ? offset * -0.5f : (offset * 3.0f) * 0.5f,
                            portrait ? offset * 0.5f : (offset * 3.0f) * -0.5f};
    const float H = static_cast<float>(height);
    if (!velaCurvesEightWide(heights, columns, H, shifts, waveLines)) {
        velaCurvesFourWide(heights, columns, H, shifts, waveLines);
    }
}

// The band reaches one unit (half the screen) away from the curve: downwards
// for the upper group (lines 0-3), upwards for the lower one. Its brightness
// fades from the curve to the far edge.
void velaCurvesFourWide(const float heights[][16], const CurveColumns& columns, float H, VelaShifts shifts,
                        WaveLine lines[8]) {
    sampleCurvesFourWide(heights, 8, columns, lines, [&](int first, int, int n, const Float4 y[4]) {
        // The horizontal half (x, X, u) is the same for every line.
        const Float4 x = load4(&columns.x[n]);
        const Float4 X = load4(&columns.X[n]);
        const Float4 u = load4(&columns.u[n]);
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            WaveLine& line = lines[first + k];
            const bool upper = first + k <= 3;
            storePairs(&line.points[n], x, y[k]);
            const Float4 Y = y[k] / H + (upper ? shifts.upper : shifts.lower);
            storeBand(&line.stripPositions[2 * n], X, Y + (upper ? -1.0f : 1.0f), Y);
            storePairs(&line.linePositions[n], X, Y);
            storePairs(&line.lineTexCoords[n], u, (Y + 1.0f) * 0.5f);
        }
    });
}

#if defined(__x86_64__) || defined(__i386__)
namespace {

// velaCurvesFourWide's writes eight samples of a line per vector
// (vertex_writer.h), 32-byte stores.
struct VelaWriterAvx2 {
    const CurveColumns& columns;
    float H;
    VelaShifts shifts;
    WaveLine* lines;

    [[gnu::target("avx2"), gnu::always_inline]] void operator()(int first, int, int n, const Float8 y[4]) const {
        const Float8 X = load8(&columns.X[n]);
        const Float8 xpairs = pairsOrder(load8(&columns.x[n]));
        const Float8 Xpairs = pairsOrder(X);
        const Float8 upairs = pairsOrder(load8(&columns.u[n]));
        const BandColumn Xband = bandColumn(X);
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            WaveLine& line = lines[first + k];
            const bool upper = first + k <= 3;
            storePairs8(&line.points[n], xpairs, y[k]);
            const Float8 Y = y[k] / H + (upper ? shifts.upper : shifts.lower);
            storePairs8(&line.linePositions[n], Xpairs, Y);
            storePairs8(&line.lineTexCoords[n], upairs, (Y + 1.0f) * 0.5f);
            const Float8 Yband = bandOrderFromPairs(Y);
            storeBand8(&line.stripPositions[2 * n], Xband, Yband + (upper ? -1.0f : 1.0f), Yband);
        }
    }
};

[[gnu::target("avx2")]] void velaCurvesAvx2(const float heights[][16], const CurveColumns& columns, float H,
                                            VelaShifts shifts, WaveLine lines[8]) {
    sampleCurvesEightWide(heights, columns, lines, VelaWriterAvx2{columns, H, shifts, lines});
}

}  // namespace
#endif

// The parameters go unused where there is no eight-wide way (ARM).
bool velaCurvesEightWide([[maybe_unused]] const float heights[][16], [[maybe_unused]] const CurveColumns& columns,
                         [[maybe_unused]] float H, [[maybe_unused]] VelaShifts shifts,
                         [[maybe_unused]] WaveLine lines[8]) {
#if defined(__x86_64__) || defined(__i386__)
    if (hasAvx2()) {
        velaCurvesAvx2(heights, columns, H, shifts, lines);
        return true;
    }
#endif
    return false;
}

}  // namespace LUWAVE_BUILD
}  // namespace luwave

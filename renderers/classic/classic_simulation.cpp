#include "engine/vertex_writer.h"
#include "renderers/classic/wave_renderer_classic.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

WaveRendererClassic::WaveRendererClassic() = default;

void WaveRendererClassic::loadParameters() {
    // One row per oscillator, aligned by hand.
    // clang-format off
    //                          base         amplitude    speed         wavenumber  phase
    lineOscillators[0].set(     0.0f,        30.0f,       3.0f,         0.6f,       0.0f);
    lineOscillators[1].set(     0.0f,        30.0f,       2.0f,         0.3f,       0.0f);
    commonOscillator.set(       0.0f,        5.0f,        0.3f,         0.6f,       0.0f);
    timeOscillator.set(         1.05f,       0.05f,       0.016666668f, 0.0f,       0.0f);
    amplitudeModulators[0].set( 60.0f,       10.0f,       0.016666668f, 0.0f,       0.0f);
    amplitudeModulators[1].set( 60.0f,       10.0f,       0.025f,       0.0f,       0.0f);
    amplitudeModulators[2].set( 60.0f,       10.0f,       0.02f,        0.0f,       0.0f);
    amplitudeModulators[3].set( 60.0f,       10.0f,       0.05f,        0.0f,       0.0f);
    speedModulators[0].set(     0.2513274f,  0.10053097f, 0.025f,       0.0f,       0.0f);
    speedModulators[1].set(     0.15707964f, 0.06283186f, 0.04f,        0.0f,       0.0f);
    speedModulators[2].set(     0.34557518f, 0.16336282f, 0.018181818f, 0.0f,       0.0f);
    speedModulators[3].set(     0.18849556f, 0.07539822f, 0.033333335f, 0.0f,       0.0f);
    wavenumberModulators[0].set(3.7699113f,  0.37699115f, 0.025f,       0.0f,       0.0f);
    wavenumberModulators[1].set(2.8274333f,  1.1309733f,  0.04f,        0.0f,       0.0f);
    wavenumberModulators[2].set(1.8849556f,  0.31415927f, 0.02f,        0.0f,       0.0f);
    wavenumberModulators[3].set(3.455752f,   0.87964594f, 0.028571429f, 0.0f,       0.0f);
    // clang-format on
    for (Oscillator& wave : waveOscillators) wave.set(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    loadRippleLevels();
}

void WaveRendererClassic::update(float dt) {
    timeOscillator.advance(dt);
    const float step = dt * timeOscillator.value(0.0f);

    chaseRippleTargets();
    lineOscillators[0].advance(step);
    lineOscillators[1].advance(step);
    commonOscillator.advance(step);
    for (int L = 0; L < 4; ++L) {
        amplitudeModulators[L].advance(step);
        speedModulators[L].advance(step);
        wavenumberModulators[L].advance(step);
        waveOscillators[L].amplitude = amplitudeModulators[L].value(0.0f);
        waveOscillators[L].speed = speedModulators[L].value(0.0f);
        waveOscillators[L].wavenumber = wavenumberModulators[L].value(0.0f);
        waveOscillators[L].advance(step);
    }

    // Without a size there is nothing to lay out (the layout divides by both).
    if (width <= 0 || height <= 0) return;

    float displacement[4][16];
    const float twoAspect = aspect + aspect;
    for (int j = 0; j < 16; ++j) {
        const float J = static_cast<float>(j);
        const float t = J * 0.0625f;
        // The line swells (one for the even lines, one for the odd) and the
        // common wave are the same at point j for every line they feed, so
        // each is evaluated once per point.
        const float swell[2] = {lineOscillators[0].value(J), lineOscillators[1].value(J)};
        const float common = commonOscillator.value(J);
        for (int L = 0; L < 4; ++L) {
            const float v = waveOscillators[L].value(t);
            float a = (t * v + v) * twoAspect;
            a = a + swell[L % 2] * (t * 0.9f + 0.1f);
            a = a + common;
            const float w = 1.0f - t;  // fades towards the right end
            displacement[L][j] = w < 0.0f ? 0.0f : (w > 1.0f ? a : a * w);
        }
    }
    float heights[4][16];
    controlHeights(cosTable, displacement, 4, heights);
    if (columns.fit(width)) {
        // The vertex values never change; they are written with the layout.
        for (int L = 0; L < 4; ++L) storeValues(waveLines[L], 0.0f, 0.5f, 0.3f);
    }
    float sampleY[4][kCurvePoints];
    sampleCurves(heights, 4, columns, waveLines, sampleY);

    // Lines 0 and 1 carry their ribbon 0.2 below and move up with the offset;
    // lines 2 and 3 carry it above and move down.
    const float shift = aspect < 1.0f ? offset : offset * 3.0f;
    const float h = static_cast<float>(height);
    // Four samples at a time across all lines: the horizontal half (X, u) is
    // the same for every line.
    for (int i = 0; i < kCurvePoints; i += 4) {
        const Float4 X = load4(&columns.X[i]);
        const Float4 u = load4(&columns.u[i]);
        for (int L = 0; L < 4; ++L) {
            WaveLine& line = waveLines[L];
            const bool below = L < 2;
            const Float4 c = load4(&sampleY[L][i]) / h + (below ? shift * 0.5f : shift * -0.5f);
            const Float4 T = (c + 1.0f) * 0.5f;
            const Float4 edge = below ? c - 0.2f : c + 0.2f;
            const Float4 edgeT = below ? T - 0.1f : T + 0.1f;
            storeBand(&line.stripPositions[2 * i], X, edge, c);
            storeBand(&line.stripTexCoords[2 * i], u, edgeT, T);
            storePairs(&line.linePositions[i], X, c);
            storePairs(&line.lineTexCoords[i], u, T);
        }
    }
}

}  // namespace LUWAVE_BUILD
}  // namespace luwave

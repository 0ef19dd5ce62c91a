/*
 * Simulates four wave lines on the CPU from a set of oscillators and modulators, ending in strip
 * and line vertices per line. loadParameters must run first, since it sets every oscillator,
 * modulator, target and rest; setSize should come before update, which divides by height and spans
 * the curve over width. generateRipple and setRippleIntensity change only targets and rests. Each
 * update eases the two line oscillators toward their targets, then relaxes the targets toward the
 * rests, advances everything by a time-scaled step and rebuilds the four 56-point curves and their
 * vertices.
 */
#include "tests/classic/classic_model.h"

namespace luwave::testing {

namespace {
// low is tested first, so if low exceeds high the result is low.
float clampBetween(float x, float low, float high) {
    if (x < low) return low;
    if (x > high) return high;
    return x;
}
}  // namespace

void ClassicModel::loadParameters() {
    // {base, amplitude, speed, wavenumber, phase}
    line[0] = {0, 30, 3, 0.6f, 0};
    line[1] = {0, 30, 2, 0.3f, 0};
    common = {0, 5, 0.3f, 0.6f, 0};
    time = {1.05f, 0.05f, 0.016666668f, 0, 0};
    amplitudeMod[0] = {60, 10, 0.016666668f, 0, 0};
    amplitudeMod[1] = {60, 10, 0.025f, 0, 0};
    amplitudeMod[2] = {60, 10, 0.02f, 0, 0};
    amplitudeMod[3] = {60, 10, 0.05f, 0, 0};
    speedMod[0] = {0.2513274f, 0.10053097f, 0.025f, 0, 0};
    speedMod[1] = {0.15707964f, 0.06283186f, 0.04f, 0, 0};
    speedMod[2] = {0.34557518f, 0.16336282f, 0.018181818f, 0, 0};
    speedMod[3] = {0.18849556f, 0.07539822f, 0.033333335f, 0, 0};
    wavenumberMod[0] = {3.7699113f, 0.37699115f, 0.025f, 0, 0};
    wavenumberMod[1] = {2.8274333f, 1.1309733f, 0.04f, 0, 0};
    wavenumberMod[2] = {1.8849556f, 0.31415927f, 0.02f, 0, 0};
    wavenumberMod[3] = {3.455752f, 0.87964594f, 0.028571429f, 0, 0};
    // The four shape oscillators start at zero; update drives them from their modulators.
    for (RefOscillator& w : wave) w = {0, 0, 0, 0, 0};
    // Targets start equal to the line amplitudes and speeds, so nothing eases until a ripple; the
    // lower rests then pull the targets down over time.
    amplitudeTarget[0] = 30;
    amplitudeTarget[1] = 30;
    amplitudeRest[0] = 5;
    amplitudeRest[1] = 11;
    speedTarget[0] = 3;
    speedTarget[1] = 2;
    speedRest[0] = 1;
    speedRest[1] = 1;
}

void ClassicModel::setSize(int w, int h) {
    width = w;
    height = h;
    // A square counts as landscape: 100x100 gives 1, while 127x128 gives 0.75.
    aspect = w >= h ? 1.0f : 0.75f;
}

void ClassicModel::generateRipple(float speedImpulse, float amplitudeImpulse) {
    // A nonzero mode sets the targets outright. Mode 0 adds the impulse and clamps: with target 30
    // and amplitudeImpulse 0.5 the result is 45, clamped to 30; with -0.5 it is 15.
    if (rippleMode != 0) {
        amplitudeTarget[0] = amplitudeImpulse * 30.0f;
        speedTarget[0] = speedImpulse * 3.0f;
        amplitudeTarget[1] = amplitudeImpulse * 30.0f;
        speedTarget[1] = speedImpulse + speedImpulse;
    } else {
        amplitudeTarget[0] = clampBetween(amplitudeImpulse * 30.0f + amplitudeTarget[0], 0.0f, 30.0f);
        speedTarget[0] = clampBetween(speedImpulse * 3.0f + speedTarget[0], 0.0f, 3.0f);
        amplitudeTarget[1] = clampBetween(amplitudeImpulse * 30.0f + amplitudeTarget[1], 0.0f, 30.0f);
        speedTarget[1] = clampBetween((speedImpulse + speedImpulse) + speedTarget[1], 0.0f, 2.0f);
    }
}

void ClassicModel::setRippleIntensity(float intensity) {
    if (intensity == 0.0f) {
        amplitudeRest[0] = 5;
        speedRest[0] = 1;
        amplitudeRest[1] = 11;
        speedRest[1] = 1;
        return;
    }
    amplitudeRest[0] = intensity * 30.0f;
    amplitudeRest[1] = intensity * 30.0f;
    amplitudeTarget[0] = intensity * 30.0f;
    amplitudeTarget[1] = intensity * 30.0f;
    speedRest[0] = intensity * 3.0f;
    speedTarget[0] = intensity * 3.0f;
    speedRest[1] = intensity + intensity;
    speedTarget[1] = intensity + intensity;
}

void ClassicModel::update(float dt) {
    // time step
    time.advance(dt);
    // Every oscillator below advances by this scaled step rather than by dt.
    const float step = dt * time.value(0.0f);

    // the oscillators follow the targets, then the targets relax to the rests
    for (int k = 0; k < 2; ++k) {
        // Closes 1/32 of the gap on each update, for example amplitude 0 with target 30 becomes
        // 0.9375; the targets relax only after this, at 1/256 per update.
        line[k].amplitude += (amplitudeTarget[k] - line[k].amplitude) * 0.03125f;
        line[k].speed += (speedTarget[k] - line[k].speed) * 0.03125f;
    }
    for (int k = 0; k < 2; ++k) {
        amplitudeTarget[k] += (amplitudeRest[k] - amplitudeTarget[k]) * 0.00390625f;
        speedTarget[k] += (speedRest[k] - speedTarget[k]) * 0.00390625f;
    }

    // line and common oscillators
    line[0].advance(step);
    line[1].advance(step);
    common.advance(step);

    // the shape of each line
    for (int L = 0; L < 4; ++L) driveWave(wave[L], amplitudeMod[L], speedMod[L], wavenumberMod[L], step);

    // displacements, control heights and the curve through (j * width / 16, height j)
    for (int L = 0; L < 4; ++L) {
        float d[16];
        for (int j = 0; j < 16; ++j) {
            // t runs from 0 to 0.9375 in sixteenths across the sixteen samples.
            const float t = float(j) * 0.0625f;
            const float v = wave[L].value(t);
            // Equals (1 + t) times v times twice the aspect.
            float a = (t * v + v) * (aspect + aspect);
            // Even lines follow line[0] and odd lines follow line[1], weighted from 0.1 at j 0 up
            // to about 0.94 at j 15.
            const float s = (L % 2 == 0 ? line[0] : line[1]).value(float(j));
            a = a + s * (t * 0.9f + 0.1f);
            a = a + common.value(float(j));
            // Tapers the displacement: full at j 0, a/16 at j 15.
            const float w = 1.0f - t;
            if (w < 0.0f) {
                d[j] = 0.0f;
            } else if (w > 1.0f) {
                d[j] = a;
            } else {
                d[j] = a * w;
            }
        }
        float heights[16];
        referenceControlHeights(angles.cosines, d, heights);
        lines[L] = referenceCurve(heights, width);
    }

    // vertices
    for (int L = 0; L < 4; ++L) {
        RefLine& out = lines[L];
        for (int i = 0; i < 56; ++i) {
            const float x = out.points[i].x;
            const float y = out.points[i].y;
            // u is the point's position across the curve's x range, and X maps it to [-1, 1].
            const float u = (x - out.minX) / (out.maxX - out.minX);
            const float X = (u - 0.5f) + (u - 0.5f);
            const float shift = aspect < 1.0f ? offset : offset * 3.0f;
            const float h = float(height);
            float c, edge, T, edgeT;
            if (L == 0 || L == 1) {
                // c is the clip-space height and T the matching texture coordinate; the far edge
                // lies 0.2 below in clip space, which is the same distance as 0.1 in texture
                // space.
                c = y / h + shift * 0.5f;
                T = (c + 1.0f) * 0.5f;
                edge = c - 0.2f;
                edgeT = T - 0.1f;
            } else {
                c = y / h + shift * (-0.5f);
                T = (c + 1.0f) * 0.5f;
                edge = c + 0.2f;
                edgeT = T + 0.1f;
            }
            // Each point gives two strip vertices (far edge with value 0, line with 0.5) and one
            // line vertex with 0.3, so a line has 112 strip vertices and 56 line vertices.
            out.stripPositions[2 * i] = {X, edge};
            out.stripTexCoords[2 * i] = {u, edgeT};
            out.stripValues[2 * i] = 0.0f;
            out.stripPositions[2 * i + 1] = {X, c};
            out.stripTexCoords[2 * i + 1] = {u, T};
            out.stripValues[2 * i + 1] = 0.5f;
            out.linePositions[i] = {X, c};
            out.lineTexCoords[i] = {u, T};
            out.lineValues[i] = 0.3f;
        }
    }
}

}  // namespace luwave::testing

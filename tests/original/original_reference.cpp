// Written from the text of the steps, in their order and grouping, and kept
// deliberately plain (no shared helpers, no loops folded together).
#include "tests/original/original_reference.h"

#include <cmath>

namespace luwave::testing {

namespace {
const double kTwoPi = 6.283185307179586;

void set(RefOscillator& o, float base, float amplitude, float speed, float wavenumber) {
    o.base = base;
    o.amplitude = amplitude;
    o.speed = speed;
    o.wavenumber = wavenumber;
    o.phase = 0.0f;
}
}  // namespace

float RefOscillator::value(float x) const {
    const float argument = phase - wavenumber * x;  // single precision
    const double result = (double)base + (double)amplitude * std::sin((double)argument);
    return (float)result;
}

void RefOscillator::advance(float s) {
    phase = phase + s * speed;
    double wide = (double)phase;
    while (wide > kTwoPi) {
        phase = (float)(wide - kTwoPi);
        wide = (double)phase;
    }
    while (wide < -kTwoPi) {
        phase = (float)(wide + kTwoPi);
        wide = (double)phase;
    }
}

ReferenceOriginal::ReferenceOriginal() {
    const float angles[11] = {-9.0f, 0.0f, 9.0f, 16.0f, 25.0f, 36.0f, 49.0f, 64.0f, 80.0f, 90.0f, 100.0f};
    for (int i = 0; i < 11; i++) {
        const float r = (float)((double)angles[i] * 3.141592653589793 / 180.0);
        cosTable[i] = (float)std::cos((double)r);
    }
}

void ReferenceOriginal::loadParameters() {
    set(timeOscillator, 1.05f, 0.05f, 0.016666668f, 0.0f);
    set(auxOscillator, 0.0f, 1.0f, 0.35f, 0.0f);
    set(lineOscillators[0], 0.0f, 30.0f, 3.0f, 0.9f);
    set(lineOscillators[1], 0.0f, 30.0f, 2.0f, 0.7f);
    set(commonOscillator, 0.0f, 5.0f, 0.3f, 0.6f);
    waveOscillators[0].base = 0.0f;  // nothing else of the shape oscillators
    waveOscillators[1].base = 0.0f;
    set(amplitudeModulators[0], 60.0f, 10.0f, 0.016666668f, 0.0f);
    set(amplitudeModulators[1], 60.0f, 10.0f, 0.024390243f, 0.0f);
    set(speedModulators[0], 0.18221237f, 0.07288495f, 0.03125f, 0.0f);
    set(speedModulators[1], 0.06283185f, 0.025132742f, 0.06666667f, 0.0f);
    set(wavenumberModulators[0], 4.3982296f, 0.43982297f, 0.022222223f, 0.0f);
    set(wavenumberModulators[1], 3.7070792f, 1.4828317f, 0.023809524f, 0.0f);
    amplitudeTargets[0] = 30.0f;
    amplitudeTargets[1] = 30.0f;
    amplitudeRests[0] = 5.0f;
    amplitudeRests[1] = 11.0f;
    speedTargets[0] = 3.0f;
    speedTargets[1] = 2.0f;
    speedRests[0] = 1.0f;
    speedRests[1] = 1.0f;
}

void ReferenceOriginal::setSize(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
    if (newWidth < newHeight) {
        aspect = 0.75f;
    } else {
        aspect = 1.0f;
    }
}

void ReferenceOriginal::generateRipple(float speedImpulse, float amplitudeImpulse) {
    if (rippleMode != 0) {
        amplitudeTargets[0] = amplitudeImpulse * 30.0f;
        speedTargets[0] = speedImpulse * 3.0f;
        amplitudeTargets[1] = amplitudeImpulse * 30.0f;
        speedTargets[1] = speedImpulse + speedImpulse;
        return;
    }
    // clampf: the lower bound is tested first.
    auto clamp = [](float x, float low, float high) {
        if (x < low) return low;
        if (x > high) return high;
        return x;
    };
    amplitudeTargets[0] = clamp(amplitudeImpulse * 30.0f + amplitudeTargets[0], 0.0f, 30.0f);
    speedTargets[0] = clamp(speedImpulse * 3.0f + speedTargets[0], 0.0f, 3.0f);
    amplitudeTargets[1] = clamp(amplitudeImpulse * 30.0f + amplitudeTargets[1], 0.0f, 30.0f);
    speedTargets[1] = clamp((speedImpulse + speedImpulse) + speedTargets[1], 0.0f, 2.0f);
}

void ReferenceOriginal::setRippleIntensity(float intensity) {
    if (intensity == 0.0f) {
        amplitudeRests[0] = 5.0f;
        amplitudeRests[1] = 11.0f;
        speedRests[0] = 1.0f;
        speedRests[1] = 1.0f;
        return;
    }
    amplitudeRests[0] = intensity * 30.0f;
    amplitudeRests[1] = intensity * 30.0f;
    amplitudeTargets[0] = intensity * 30.0f;
    amplitudeTargets[1] = intensity * 30.0f;
    speedRests[0] = intensity * 3.0f;
    speedTargets[0] = intensity * 3.0f;
    speedRests[1] = intensity + intensity;
    speedTargets[1] = intensity + intensity;
}

void ReferenceOriginal::update(float dt) {
    // 1. Time step.
    timeOscillator.advance(dt);
    const float step = dt * timeOscillator.value(0.0f);

    // 2.
    commonOscillator.advance(step);
    auxOscillator.advance(step);

    // 3.
    for (int l = 0; l < 2; l++) {
        const float a = lineOscillators[l].amplitude;
        lineOscillators[l].amplitude = a + (amplitudeTargets[l] - a) * 0.03125f;
        const float s = lineOscillators[l].speed;
        lineOscillators[l].speed = s + (speedTargets[l] - s) * 0.03125f;
        lineOscillators[l].advance(step);
        const float T = amplitudeTargets[l];
        amplitudeTargets[l] = T + (amplitudeRests[l] - T) * 0.00390625f;
        const float S = speedTargets[l];
        speedTargets[l] = S + (speedRests[l] - S) * 0.00390625f;
        amplitudeModulators[l].advance(step);
        speedModulators[l].advance(step);
        wavenumberModulators[l].advance(step);
        waveOscillators[l].amplitude = amplitudeModulators[l].value(0.0f);
        waveOscillators[l].speed = speedModulators[l].value(0.0f);
        waveOscillators[l].wavenumber = wavenumberModulators[l].value(0.0f);
        waveOscillators[l].advance(step);
    }

    // Geometry needs a size (it divides by the height and the x range).
    if (width <= 0 || height <= 0) return;

    // 4. Frame factors.
    const float twoAspect = aspect + aspect;
    const float breath = auxOscillator.value(0.0f) * 0.03f + 1.0f;

    // 5. Heights.
    for (int j = 0; j < 16; j++) {
        const float J = (float)j;
        const float u = J * 0.0625f;
        const float u1 = u + 0.05f;
        const float g = u * 0.9f + 0.1f;
        const float shapeU = u * waveOscillators[1].value(u) + waveOscillators[0].value(u);
        const float shapeU1 = u1 * waveOscillators[1].value(u1) + waveOscillators[0].value(u1);
        float d0 = (twoAspect * shapeU + g * lineOscillators[0].value(J)) + commonOscillator.value(J);
        float d1 = (twoAspect * shapeU1 + g * lineOscillators[1].value(J)) * breath;
        const float e0 = 1.0f - u;
        if (e0 < 0.0f) {
            d0 = 0.0f;
        } else if (e0 > 1.0f) {
            // left as it is
        } else {
            d0 = d0 * e0;
        }
        const float e1 = 1.0f - u1;
        if (e1 < 0.0f) {
            d1 = 0.0f;
        } else if (e1 > 1.0f) {
            // left as it is
        } else {
            d1 = d1 * e1;
        }
        heights[0][j] = d0;
        heights[1][j] = d1;
    }

    // 6. Control points.
    float P[2][16][2];
    const float xstep = (float)width * 0.0625f;
    for (int j = 0; j < 16; j++) {
        P[0][j][0] = (float)j * xstep;
        P[0][j][1] = 0.0f;
        P[1][j][0] = (float)j * xstep;
        P[1][j][1] = 0.0f;
    }

    // 7. Angle accumulation: table entry, then point, then line.
    for (int ci = 0; ci < 11; ci++) {
        const float c = cosTable[ci];
        for (int j = 0; j < 16; j++) {
            const float J = (float)j;
            const float k = (J * 0.5f) * c;
            for (int l = 0; l < 2; l++) {
                const float d = heights[l][j];
                P[l][j][1] = P[l][j][1] + (k * ((c * 90.0f + d) - 90.0f) + (1.0f - c) * (c * d));
            }
        }
    }

    // 8. Scale.
    for (int l = 0; l < 2; l++) {
        for (int j = 0; j < 16; j++) P[l][j][1] = P[l][j][1] * 0.0625f;
    }

    // 9. Curve sampling.
    for (int l = 0; l < 2; l++) {
        RefLine& line = lines[l];
        line.lineVertexCount = 0;
        line.stripVertexCount = 0;
        line.minX = 9999.0f;
        line.maxX = -9999.0f;
        line.minY = 9999.0f;
        line.maxY = -9999.0f;
        int n = 0;
        float M[2] = {0.0f, 0.0f};
        for (int s = 0; s <= 13; s++) {
            float A[2];
            if (s == 0) {
                A[0] = P[l][0][0];
                A[1] = P[l][0][1];
            } else {
                A[0] = M[0];
                A[1] = M[1];
            }
            const float Q[2] = {P[l][s + 1][0], P[l][s + 1][1]};
            M[0] = (P[l][s + 1][0] + P[l][s + 2][0]) * 0.5f;
            M[1] = (P[l][s + 1][1] + P[l][s + 2][1]) * 0.5f;
            float t = 0.0f;
            for (int sample = 0; sample < 4; sample++) {
                const float a = 1.0f - t;
                const float w0 = a * a;
                const float w1 = (a + a) * t;
                const float w2 = t * t;
                const float x = (w0 * A[0] + Q[0] * w1) + M[0] * w2;
                const float y = (w0 * A[1] + Q[1] * w1) + M[1] * w2;
                if (x < line.minX) {
                    line.minX = x;
                } else if (x > line.maxX) {
                    line.maxX = x;
                }
                if (y < line.minY) {
                    line.minY = y;
                } else if (y > line.maxY) {
                    line.maxY = y;
                }
                line.points[n][0] = x;
                line.points[n][1] = y;
                line.lineVertexCount = n + 1;
                line.stripVertexCount = 2 * (n + 1);
                n = n + 1;
                t = t + 0.3f;
            }
        }
    }

    // 10. Vertices.
    for (int l = 0; l < 2; l++) {
        RefLine& line = lines[l];
        if (line.lineVertexCount < 1) continue;
        const float range = line.maxX - line.minX;
        const float H = (float)height;
        for (int i = 0; i < 56; i++) {
            const float x = line.points[i][0];
            const float y = line.points[i][1];
            const float r = (x - line.minX) / range - 0.5f;
            const float X = r + r;
            const float Y = y / H + offset;
            const float U = (X + 1.0f) * 0.5f;
            const float V = (Y + 1.0f) * 0.5f;
            line.stripPositions[2 * i][0] = X;
            line.stripPositions[2 * i][1] = Y;
            line.stripPositions[2 * i + 1][0] = X;
            line.stripPositions[2 * i + 1][1] = -1.0f;
            line.stripTexCoords[2 * i][0] = U;
            line.stripTexCoords[2 * i][1] = V;
            line.stripTexCoords[2 * i + 1][0] = U;
            line.stripTexCoords[2 * i + 1][1] = 0.0f;
            line.stripValues[2 * i] = 0.33f;
            line.stripValues[2 * i + 1] = 0.0f;
            line.linePositions[i][0] = X;
            line.linePositions[i][1] = Y;
            line.lineTexCoords[i][0] = U;
            line.lineTexCoords[i][1] = V;
            line.lineValues[i] = 0.28f;
        }
    }
}

}  // namespace luwave::testing

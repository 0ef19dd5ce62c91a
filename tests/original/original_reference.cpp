// Written from the rules of the update, in their order and grouping, and kept
// deliberately plain: only the rules every renderer shares come from the kit.
#include "tests/original/original_reference.h"

namespace luwave::testing {

namespace {
void set(RefOscillator& o, float base, float amplitude, float speed, float wavenumber) {
    o = {base, amplitude, speed, wavenumber, 0.0f};
}
}  // namespace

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
    // The time step.
    timeOscillator.advance(dt);
    const float step = dt * timeOscillator.value(0.0f);

    // The common and aux oscillators.
    commonOscillator.advance(step);
    auxOscillator.advance(step);

    // Each line: ripple levels, its oscillator, its shape modulators.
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
        driveWave(waveOscillators[l], amplitudeModulators[l], speedModulators[l], wavenumberModulators[l], step);
    }

    // Geometry needs a size (it divides by the height and the x range).
    if (width <= 0 || height <= 0) return;

    // Frame factors.
    const float twoAspect = aspect + aspect;
    const float breath = auxOscillator.value(0.0f) * 0.03f + 1.0f;

    // Displacements, faded towards the right end.
    float displacement[2][16];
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
        displacement[0][j] = d0;
        displacement[1][j] = d1;
    }

    // Control points j * width / 16 with heights summed over the
    // angles, each term weighted by k = (j * 0.5) * c, then the curve. Summed
    // point by point rather than angle by angle across all points: each
    // point's sum sees its terms in the same order either way.
    const float halfJ[16] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f,
                             4.0f, 4.5f, 5.0f, 5.5f, 6.0f, 6.5f, 7.0f, 7.5f};
    for (int l = 0; l < 2; l++) {
        float controlY[16];
        referenceControlHeights(angles.cosines, displacement[l], controlY, halfJ);
        lines[l] = referenceCurve(controlY, width);
    }

    // Vertices.
    for (int l = 0; l < 2; l++) {
        RefLine& line = lines[l];
        const float range = line.maxX - line.minX;
        const float H = (float)height;
        for (int i = 0; i < 56; i++) {
            const float x = line.points[i].x;
            const float y = line.points[i].y;
            const float r = (x - line.minX) / range - 0.5f;
            const float X = r + r;
            const float Y = y / H + offset;
            const float U = (X + 1.0f) * 0.5f;
            const float V = (Y + 1.0f) * 0.5f;
            line.stripPositions[2 * i] = {X, Y};
            line.stripPositions[2 * i + 1] = {X, -1.0f};
            line.stripTexCoords[2 * i] = {U, V};
            line.stripTexCoords[2 * i + 1] = {U, 0.0f};
            line.stripValues[2 * i] = 0.33f;
            line.stripValues[2 * i + 1] = 0.0f;
            line.linePositions[i] = {X, Y};
            line.lineTexCoords[i] = {U, V};
            line.lineValues[i] = 0.28f;
        }
    }
}

}  // namespace luwave::testing

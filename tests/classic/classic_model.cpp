#include "tests/classic/classic_model.h"

#include <cmath>

namespace luwave::testing {

namespace {
constexpr double kFullTurn = 6.283185307179586;

float clampBetween(float x, float low, float high) {
    if (x < low) return low;
    if (x > high) return high;
    return x;
}
}  // namespace

float modelValue(const ModelOscillator& o, float x) {
    const float argument = o.phase - o.wavenumber * x;
    return static_cast<float>(double(o.base) + double(o.amplitude) * std::sin(double(argument)));
}

void modelAdvance(ModelOscillator& o, float s) {
    o.phase = o.phase + s * o.speed;
    while (double(o.phase) > kFullTurn) o.phase = static_cast<float>(double(o.phase) - kFullTurn);
    while (double(o.phase) < -kFullTurn) o.phase = static_cast<float>(double(o.phase) + kFullTurn);
}

ClassicModel::ClassicModel() {
    const float degrees[11] = {-9, 0, 9, 16, 25, 36, 49, 64, 80, 90, 100};
    for (int i = 0; i < 11; ++i) {
        const float radians = static_cast<float>(double(degrees[i]) * 3.141592653589793 / 180.0);
        cosTable[i] = static_cast<float>(std::cos(double(radians)));
    }
}

void ClassicModel::loadParameters() {
    // {base, amplitude, speed, wavenumber, phase}, digits as printed in the table.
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
    for (ModelOscillator& w : wave) w = {0, 0, 0, 0, 0};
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
    aspect = w >= h ? 1.0f : 0.75f;
}

void ClassicModel::generateRipple(float speedImpulse, float amplitudeImpulse) {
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
    // 1. time step
    modelAdvance(time, dt);
    const float step = dt * modelValue(time, 0.0f);

    // 2. oscillators follow the targets; 3. targets relax to the rests
    for (int k = 0; k < 2; ++k) {
        line[k].amplitude += (amplitudeTarget[k] - line[k].amplitude) * 0.03125f;
        line[k].speed += (speedTarget[k] - line[k].speed) * 0.03125f;
    }
    for (int k = 0; k < 2; ++k) {
        amplitudeTarget[k] += (amplitudeRest[k] - amplitudeTarget[k]) * 0.00390625f;
        speedTarget[k] += (speedRest[k] - speedTarget[k]) * 0.00390625f;
    }

    // 4.
    modelAdvance(line[0], step);
    modelAdvance(line[1], step);
    modelAdvance(common, step);

    // 5.
    for (int L = 0; L < 4; ++L) {
        modelAdvance(amplitudeMod[L], step);
        modelAdvance(speedMod[L], step);
        modelAdvance(wavenumberMod[L], step);
        wave[L].amplitude = modelValue(amplitudeMod[L], 0.0f);
        wave[L].speed = modelValue(speedMod[L], 0.0f);
        wave[L].wavenumber = modelValue(wavenumberMod[L], 0.0f);
        modelAdvance(wave[L], step);
    }

    // 6. control points
    ModelPoint control[4][16];
    const float spacing = float(width) * 0.0625f;
    for (int L = 0; L < 4; ++L) {
        for (int j = 0; j < 16; ++j) control[L][j] = {float(j) * spacing, 0.0f};
    }

    // 7. displacements and 8. heights, line by line
    for (int L = 0; L < 4; ++L) {
        float d[16];
        for (int j = 0; j < 16; ++j) {
            const float t = float(j) * 0.0625f;
            const float v = modelValue(wave[L], t);
            float a = (t * v + v) * (aspect + aspect);
            const float s = modelValue(L % 2 == 0 ? line[0] : line[1], float(j));
            a = a + s * (t * 0.9f + 0.1f);
            a = a + modelValue(common, float(j));
            const float w = 1.0f - t;
            if (w < 0.0f) {
                d[j] = 0.0f;
            } else if (w > 1.0f) {
                d[j] = a;
            } else {
                d[j] = a * w;
            }
        }
        for (int m = 0; m <= 10; ++m) {
            const float c = cosTable[m];
            for (int j = 0; j < 16; ++j) {
                control[L][j].y = control[L][j].y + (((c * 90.0f + d[j]) - 90.0f) * c + (1.0f - c) * (c * d[j]));
            }
        }
    }
    for (int L = 0; L < 4; ++L) {
        for (int j = 0; j < 16; ++j) control[L][j].y = control[L][j].y * 0.0625f;
    }

    // 9. curve; 10. vertices
    for (int L = 0; L < 4; ++L) {
        ModelLine& out = lines[L];
        const ModelPoint* P = control[L];
        out.lineVertexCount = 0;
        out.stripVertexCount = 0;
        out.minX = 9999.0f;
        out.maxX = -9999.0f;
        out.minY = 9999.0f;
        out.maxY = -9999.0f;
        ModelPoint A = P[0];
        for (int s = 1; s <= 14; ++s) {
            const ModelPoint Q = P[s];
            const ModelPoint M = {(P[s].x + P[s + 1].x) * 0.5f, (P[s].y + P[s + 1].y) * 0.5f};
            float u = 0.0f;
            for (int sample = 0; sample < 4; ++sample) {
                const float r = 1.0f - u;
                const float x = (r * r * A.x + Q.x * ((r + r) * u)) + M.x * (u * u);
                const float y = (r * r * A.y + Q.y * ((r + r) * u)) + M.y * (u * u);
                if (x < out.minX) {
                    out.minX = x;
                } else if (x > out.maxX) {
                    out.maxX = x;
                }
                if (y < out.minY) {
                    out.minY = y;
                } else if (y > out.maxY) {
                    out.maxY = y;
                }
                out.points[out.lineVertexCount] = {x, y};
                out.lineVertexCount += 1;
                out.stripVertexCount += 2;
                u = u + 0.3f;
            }
            A = M;
        }

        for (int i = 0; i < 56; ++i) {
            const float x = out.points[i].x;
            const float y = out.points[i].y;
            const float u = (x - out.minX) / (out.maxX - out.minX);
            const float X = (u - 0.5f) + (u - 0.5f);
            const float shift = aspect < 1.0f ? offset : offset * 3.0f;
            const float h = float(height);
            float c, edge, T, edgeT;
            if (L == 0 || L == 1) {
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

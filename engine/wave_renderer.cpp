#include "engine/wave_renderer.h"

#include <cmath>
#include <cstring>

#include "engine/float4.h"
#include "engine/float_math.h"
#include "engine/shader_program.h"
#include "engine/vertex_writer.h"

namespace luwave::inline LUWAVE_BUILD {

WaveRenderer::WaveRenderer()
    : cornerColors{}, mixColor{}, waveLines{}, amplitudeTargets{}, amplitudeRests{},
      speedTargets{}, speedRests{}, waveProgram{}, backgroundProgram{}, textureProgram{},
      overlayProgram{} {
    for (float& c : cornerColors) c = 1.0f;
    for (float& c : mixColor) c = 1.0f;
    initConstants();
}

void WaveRenderer::initConstants() {
    const float positions[8] = {-1.0f, 1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f, -1.0f};
    const float texCoords[8] = {0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    std::memcpy(quadPositions, positions, sizeof positions);
    std::memcpy(quadTexCoords, texCoords, sizeof texCoords);

    // Degrees; each angle is rounded to float radians before cos/sin, which is
    // why cos(90 degrees) comes out as -4.371139e-08.
    const float angles[11] = {-9.0f, 0.0f, 9.0f, 16.0f, 25.0f, 36.0f, 49.0f, 64.0f, 80.0f, 90.0f, 100.0f};
    for (int i = 0; i < 11; ++i) {
        const float radians = static_cast<float>(static_cast<double>(angles[i]) * 3.141592653589793 / 180.0);
        cosTable[i] = static_cast<float>(std::cos(static_cast<double>(radians)));
        sinTable[i] = static_cast<float>(std::sin(static_cast<double>(radians)));
    }
}

void WaveRenderer::setSize(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
    aspect = newWidth < newHeight ? 0.75f : 1.0f;
}

void WaveRenderer::setCornerColors(const float* colors, const float* newMixColor) {
    std::memcpy(cornerColors, colors, sizeof cornerColors);
    std::memcpy(mixColor, newMixColor, sizeof mixColor);
}

void WaveRenderer::clear() {
    glViewport(0, 0, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void WaveRenderer::loadRippleLevels() {
    amplitudeTargets[0] = 30.0f;
    amplitudeTargets[1] = 30.0f;
    amplitudeRests[0] = 5.0f;
    amplitudeRests[1] = 11.0f;
    speedTargets[0] = 3.0f;
    speedTargets[1] = 2.0f;
    speedRests[0] = 1.0f;
    speedRests[1] = 1.0f;
}

void WaveRenderer::generateRipple(float speedImpulse, float amplitudeImpulse) {
    if (rippleMode != 0) {
        amplitudeTargets[0] = amplitudeImpulse * 30.0f;
        speedTargets[0] = speedImpulse * 3.0f;
        amplitudeTargets[1] = amplitudeImpulse * 30.0f;
        speedTargets[1] = speedImpulse + speedImpulse;
        return;
    }
    amplitudeTargets[0] = clampf(amplitudeImpulse * 30.0f + amplitudeTargets[0], 0.0f, 30.0f);
    speedTargets[0] = clampf(speedImpulse * 3.0f + speedTargets[0], 0.0f, 3.0f);
    amplitudeTargets[1] = clampf(amplitudeImpulse * 30.0f + amplitudeTargets[1], 0.0f, 30.0f);
    speedTargets[1] = clampf((speedImpulse + speedImpulse) + speedTargets[1], 0.0f, 2.0f);
}

void WaveRenderer::setRippleIntensity(float intensity) {
    if (intensity == 0.0f) {
        amplitudeRests[0] = 5.0f;
        amplitudeRests[1] = 11.0f;
        speedRests[0] = 1.0f;
        speedRests[1] = 1.0f;
        return;
    }
    const float amplitude = intensity * 30.0f;
    amplitudeRests[0] = amplitudeRests[1] = amplitudeTargets[0] = amplitudeTargets[1] = amplitude;
    speedRests[0] = speedTargets[0] = intensity * 3.0f;
    speedRests[1] = speedTargets[1] = intensity + intensity;
}

void WaveRenderer::chaseRippleTargets() {
    for (int k = 0; k < 2; ++k) {
        Oscillator& line = lineOscillators[k];
        line.amplitude = line.amplitude + (amplitudeTargets[k] - line.amplitude) * 0.03125f;
        line.speed = line.speed + (speedTargets[k] - line.speed) * 0.03125f;
    }
    for (int k = 0; k < 2; ++k) {
        amplitudeTargets[k] = amplitudeTargets[k] + (amplitudeRests[k] - amplitudeTargets[k]) * 0.00390625f;
        speedTargets[k] = speedTargets[k] + (speedRests[k] - speedTargets[k]) * 0.00390625f;
        settleOverflow(k);
    }
}

void WaveRenderer::settleOverflow(int k) {
    if (!std::isfinite(amplitudeTargets[k])) amplitudeTargets[k] = amplitudeRests[k];
    if (!std::isfinite(speedTargets[k])) speedTargets[k] = speedRests[k];
    Oscillator& line = lineOscillators[k];
    if (!std::isfinite(line.amplitude)) line.amplitude = std::isfinite(amplitudeTargets[k]) ? amplitudeTargets[k] : 0.0f;
    if (!std::isfinite(line.speed)) line.speed = std::isfinite(speedTargets[k]) ? speedTargets[k] : 0.0f;
}

bool WaveRenderer::glReady() const {
    return backgroundProgram.program != 0 && overlayProgram.program != 0 && waveProgram.program != 0 &&
           textureProgram.program != 0 && framebuffer != 0;
}

void WaveRenderer::forgetGlObjects() {
    auto forget = [](auto& record) { record.program = record.vertexShader = record.fragmentShader = 0; };
    forget(backgroundProgram);
    forget(overlayProgram);
    forget(waveProgram);
    forget(textureProgram);
    backgroundProgram.texture = 0;
    overlayProgram.texture = 0;
    framebuffer = 0;
}

namespace {

void recreateRenderTarget(GLuint& texture, int width, int height) {
    glDeleteTextures(1, &texture);  // GL ignores the name 0
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

template <typename Record>
void deleteProgram(Record& record) {
    glDetachShader(record.program, record.vertexShader);
    glDeleteShader(record.vertexShader);
    glDetachShader(record.program, record.fragmentShader);
    glDeleteShader(record.fragmentShader);
    glDeleteProgram(record.program);
}

}  // namespace

void WaveRenderer::buildProgramsAndFramebuffer(const ShaderSources& sources) {
    BackgroundProgram& bg = backgroundProgram;
    bg.program = createProgram(sources.backgroundVertex, sources.backgroundFragment, bg.vertexShader,
                               bg.fragmentShader);
    if (bg.program != 0) {
        bg.aPosition = glGetAttribLocation(bg.program, "a_position");
        bg.uColors = glGetUniformLocation(bg.program, "u_colors");
    }
    OverlayProgram& ov = overlayProgram;
    ov.program = createProgram(sources.overlayVertex, sources.overlayFragment, ov.vertexShader, ov.fragmentShader);
    if (ov.program != 0) {
        ov.aPosition = glGetAttribLocation(ov.program, "a_position");
        ov.uColors = glGetUniformLocation(ov.program, "u_colors");
        ov.uMixColor = glGetUniformLocation(ov.program, "u_mixcolor");
    }
    WaveProgram& wave = waveProgram;
    wave.program = createProgram(sources.waveVertex, sources.waveFragment, wave.vertexShader, wave.fragmentShader);
    if (wave.program != 0) {
        wave.aPosition = glGetAttribLocation(wave.program, "a_position");
        wave.aValue = glGetAttribLocation(wave.program, "a_value");
        wave.aTexCoord = glGetAttribLocation(wave.program, "a_texCoord");
        wave.texOverlay = glGetUniformLocation(wave.program, "tex_overlay");
#if LUWAVE_VELA
        wave.uAlphaWave = glGetUniformLocation(wave.program, "u_alphaWave");
        wave.uColor = glGetUniformLocation(wave.program, "u_color");
#endif
    }
    TextureProgram& tex = textureProgram;
    tex.program = createProgram(sources.textureVertex, sources.textureFragment, tex.vertexShader,
                                tex.fragmentShader);
    if (tex.program != 0) {
        tex.aPosition = glGetAttribLocation(tex.program, "a_position");
        tex.aTexCoord = glGetAttribLocation(tex.program, "a_texCoord");
#if LUWAVE_VELA
        tex.aColor = glGetAttribLocation(tex.program, "a_color");
#endif
        tex.uTexture = glGetUniformLocation(tex.program, "u_texture");
#if LUWAVE_VELA
        tex.uIntensity = glGetUniformLocation(tex.program, "u_intensity");
#endif
    }
    glGenFramebuffers(1, &framebuffer);
}

void WaveRenderer::createRenderTargets() {
    recreateRenderTarget(overlayProgram.texture, width, height);
    recreateRenderTarget(backgroundProgram.texture, width, height);
    glViewport(0, 0, width, height);
}

void WaveRenderer::deleteGlObjects() {
    deleteProgram(backgroundProgram);
    deleteProgram(overlayProgram);
    deleteProgram(waveProgram);
    deleteProgram(textureProgram);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &overlayProgram.texture);
    glDeleteTextures(1, &backgroundProgram.texture);
    // textureProgram keeps its name, as the variants always did; it is rebuilt
    // by the next initialize before anything draws with it.
    backgroundProgram.program = 0;
    overlayProgram.texture = 0;
    backgroundProgram.texture = 0;
    overlayProgram.program = 0;
    waveProgram.program = 0;
    framebuffer = 0;
}

void WaveRenderer::paintBackground(const float* colors, GLbitfield clearMask) {
    const BackgroundProgram& bg = backgroundProgram;
    paintGradient(bg.program, bg.texture, bg.aPosition, bg.uColors, colors, -1, nullptr, clearMask);
}

void WaveRenderer::paintOverlay(const float* colors, GLbitfield clearMask) {
    const OverlayProgram& ov = overlayProgram;
    paintGradient(ov.program, ov.texture, ov.aPosition, ov.uColors, colors, ov.uMixColor, mixColor, clearMask);
}

void WaveRenderer::paintGradient(GLuint program, GLuint target, GLint aPosition, GLint uColors,
                                 const float* colors, GLint uMixColor, const float* mix,
                                 GLbitfield clearMask) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    glDisable(GL_DITHER);
    glDisable(GL_BLEND);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(clearMask);
    glUseProgram(program);
    glEnableVertexAttribArray(aPosition);
    if (mix != nullptr) glUniform4fv(uMixColor, 1, mix);
    glUniformMatrix4fv(uColors, 1, GL_FALSE, colors);
    glVertexAttribPointer(aPosition, 2, GL_FLOAT, GL_FALSE, 0, quadPositions);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The framebuffer object stays bound; render() binds the default one.
}

void WaveRenderer::resize(int newWidth, int newHeight) {
    setSize(newWidth, newHeight);
    createRenderTargets();
}

void WaveRenderer::terminate() { deleteGlObjects(); }

void WaveRenderer::beginFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(kMultisample);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
}

void WaveRenderer::copyBackground() {
    const TextureProgram& tex = textureProgram;
    glUseProgram(tex.program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, backgroundProgram.texture);
    glUniform1i(tex.uTexture, 0);
    glEnableVertexAttribArray(tex.aPosition);
    glEnableVertexAttribArray(tex.aTexCoord);
    glVertexAttribPointer(tex.aPosition, 2, GL_FLOAT, GL_FALSE, 0, quadPositions);
    glVertexAttribPointer(tex.aTexCoord, 2, GL_FLOAT, GL_FALSE, 0, quadTexCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void WaveRenderer::useWaveProgram() {
    glUseProgram(waveProgram.program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, overlayProgram.texture);
    glUniform1i(waveProgram.texOverlay, 0);
    glEnableVertexAttribArray(waveProgram.aPosition);
    glEnableVertexAttribArray(waveProgram.aTexCoord);
    glEnableVertexAttribArray(waveProgram.aValue);
}

void WaveRenderer::drawBand(const WaveLine& line) {
    glVertexAttribPointer(waveProgram.aPosition, 2, GL_FLOAT, GL_FALSE, 0, line.stripPositions);
    glVertexAttribPointer(waveProgram.aTexCoord, 2, GL_FLOAT, GL_FALSE, 0, line.stripTexCoords);
    glVertexAttribPointer(waveProgram.aValue, 1, GL_FLOAT, GL_FALSE, 0, line.stripValues);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, line.stripVertexCount);
}

void WaveRenderer::drawLine(const WaveLine& line) {
    glVertexAttribPointer(waveProgram.aPosition, 2, GL_FLOAT, GL_FALSE, 0, line.linePositions);
    glVertexAttribPointer(waveProgram.aTexCoord, 2, GL_FLOAT, GL_FALSE, 0, line.lineTexCoords);
    glVertexAttribPointer(waveProgram.aValue, 1, GL_FLOAT, GL_FALSE, 0, line.lineValues);
    glDrawArrays(GL_LINE_STRIP, 0, line.lineVertexCount);
}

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

[[gnu::target("avx2")]] void sumControlHeightsAvx2(const float cosTable[11], const float displacement[][16],
                                                   int count, float heights[][16], const float* weight) {
    sumControlHeights<Float8>(cosTable, displacement, count, heights, weight);
}
#endif

}  // namespace

void controlHeightsFourWide(const float cosTable[11], const float displacement[][16], int count,
                            float heights[][16], const float* weight) {
    sumControlHeights<Float4>(cosTable, displacement, count, heights, weight);
}

bool controlHeightsEightWide(const float cosTable[11], const float displacement[][16], int count,
                             float heights[][16], const float* weight) {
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

// Running bounds, one curve per lane: if a sample is below the minimum it
// becomes the minimum, otherwise if it is above the maximum it becomes the
// maximum. Written as selects that compile to min and max instructions, so
// neither bound waits on a compare-and-branch. The minimum never holds a NaN
// (a NaN sample fails every test), so "the new minimum is below the old" is
// the same test as "the sample is below the old minimum"; a sample that passes
// it enters the maximum as a NaN (all bits set), which fails the "above" test.
// Every input, signed zeros and NaNs included, gets the two-branch result.
struct Bounds {
    Float4 min = splat(9999.0f);
    Float4 max = splat(-9999.0f);

    void widen(Float4 sample) {
        const Float4 lowered = sample < min ? sample : min;
        const Float4 candidate = (Float4)((Int4)sample | (lowered < min));
        max = candidate > max ? candidate : max;
        min = lowered;
    }
};

// Quadratic Bezier weights of the four samples of every segment, each in all
// four lanes: t = 0, 0.3, 0.6, 0.90000004 (0.3 added in float), a = 1 - t.
struct SampleWeights {
    Float4 w0[4], w1[4], w2[4];

    SampleWeights() {
        float t = 0.0f;
        for (int sample = 0; sample < 4; ++sample) {
            const float a = 1.0f - t;
            w0[sample] = splat(a * a);
            w1[sample] = splat((a + a) * t);
            w2[sample] = splat(t * t);
            t = t + 0.3f;
        }
    }
};

// One coordinate of the curves through 16 control values per lane, sampled in
// order and widening the bounds sample by sample. Segment s = 1..14 runs from
// the previous segment's end (c[0] for the first) through c[s] to the midpoint
// of c[s] and c[s + 1]. Each segment's samples go to emit(n, lanes): lanes[k]
// holds samples n..n+3 of lane k.
template <typename Emit>
Bounds sampleCoordinate(const Float4 c[16], const SampleWeights& w, Emit emit) {
    Bounds bounds;
    Float4 start = c[0];
    for (int s = 1; s <= 14; ++s) {
        const Float4 end = (c[s] + c[s + 1]) * 0.5f;
        Float4 samples[4];
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            samples[k] = (w.w0[k] * start + c[s] * w.w1[k]) + end * w.w2[k];
            bounds.widen(samples[k]);
        }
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
    const SampleWeights weights;
    // Four lines at a time, line first + k in lane k; a short last group
    // repeats its last line in the spare lanes and stores nothing of them.
    for (int first = 0; first < count; first += 4) {
        const int lanes = count - first < 4 ? count - first : 4;
        Float4 controls[16];
        for (int j = 0; j < 16; j += 4) {
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k) controls[j + k] = load4(heights[first + (k < lanes ? k : lanes - 1)] + j);
            transpose(controls[j], controls[j + 1], controls[j + 2], controls[j + 3]);
        }
        const Bounds bounds = sampleCoordinate(controls, weights, [&](int n, const Float4 samples[4]) {
            const Float4 x = load4(&columns.x[n]);
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k) {
                if (k == lanes) break;
                storePairs(&lines[first + k].points[n], x, samples[k]);
                store4(&sampleY[first + k][n], samples[k]);
            }
        });
        for (int k = 0; k < lanes; ++k) {
            WaveLine& line = lines[first + k];
            line.lineVertexCount = kCurvePoints;
            line.stripVertexCount = 2 * kCurvePoints;
            line.minX = columns.minX;
            line.maxX = columns.maxX;
            line.minY = bounds.min[k];
            line.maxY = bounds.max[k];
        }
    }
}

}  // namespace luwave::inline LUWAVE_BUILD

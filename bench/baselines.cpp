/*
 * Implements the timing bodies that baselines.h declares: sine loops over captured or synthetic
 * arguments, update paired with its sine baseline, and a full-screen texture copy frame. The two
 * captured-argument bodies share sumSines, which reads the argument vector cyclically through a
 * cursor kept across iterations, so each iteration continues where the last one stopped.
 * timeTextureCopyFrame sets up its GL state once, runs the timed loop, and then deletes what it
 * created.
 */
#include "bench/baselines.h"

#include <GLES2/gl2.h>

#include <chrono>
#include <cmath>

#include "engine/shader_program.h"
#include "engine/shaders.h"

namespace luwave::bench {

namespace {

// `count` sines of `arguments` from `next` on, from the start again after the
// last; `next` moves past them.
double sumSines(const std::vector<double>& arguments, size_t& next, int count) {
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        sum += std::sin(arguments[next]);
        // Wraps to 0 after the last index: with 3 arguments and next at 2, the following sine
        // reads index 0. This needs a non-empty vector, which both callers check first.
        next = next + 1 == arguments.size() ? 0 : next + 1;
    }
    return sum;
}

}  // namespace

void timeSinesOver(benchmark::State& state, const std::vector<double>& arguments, int count) {
    // An empty vector would make sumSines index past its end, so the run is marked skipped
    // instead.
    if (arguments.empty()) {
        state.SkipWithError("no sine arguments were captured");
        return;
    }
    // The cursor outlives each iteration, so every captured argument is used before any of them
    // repeats.
    size_t next = 0;
    for (auto _ : state) benchmark::DoNotOptimize(sumSines(arguments, next, count));
}

void timeUpdateAgainstSines(benchmark::State& state, const std::function<void(int)>& updates,
                            const std::vector<double>& arguments, int count, int batch) {
    if (arguments.empty()) {
        state.SkipWithError("no sine arguments were captured");
        return;
    }
    using Clock = std::chrono::steady_clock;
    size_t next = 0;
    Clock::duration updateTime{};
    Clock::duration sineTime{};
    for (auto _ : state) {
        // Three clock reads split each iteration, so update time and sine time build up separately
        // while sharing the same moment of machine load.
        const Clock::time_point start = Clock::now();
        updates(batch);
        const Clock::time_point middle = Clock::now();
        for (int u = 0; u < batch; ++u) benchmark::DoNotOptimize(sumSines(arguments, next, count));
        const Clock::time_point end = Clock::now();
        updateTime += middle - start;
        sineTime += end - middle;
    }
    // A run of 1000 iterations with batch 8 gives 8000 updates, the divisor for both per-update
    // figures.
    const double calls = static_cast<double>(state.iterations()) * batch;
    const double updateNs = std::chrono::duration<double, std::nano>(updateTime).count();
    const double sineNs = std::chrono::duration<double, std::nano>(sineTime).count();
    // The ratio is set only when sine time is positive, which avoids a division by zero.
    if (sineNs > 0.0) state.counters["ratio"] = updateNs / sineNs;
    state.counters["update_ns"] = updateNs / calls;
    state.counters["sines_ns"] = sineNs / calls;
}

void timeSyntheticSines(benchmark::State& state, int count) {
    float phase = 0.0f;
    for (auto _ : state) {
        // The phase steps by 0.0625 each iteration; once it passes 2π it drops by 4π, so 6.3125
        // becomes about -6.2533 and the phase stays within [-2π, 2π].
        phase = phase + 0.0625f;
        if (phase > 6.2831855f) phase = phase - 12.566371f;
        double sum = 0.0;
        for (int i = 0; i < count; ++i) {
            // i & 15 cycles through 0..15, so the offsets repeat every 16 points.
            const float argument = phase - 0.6f * static_cast<float>(i & 15);
            sum += std::sin(static_cast<double>(argument));
        }
        benchmark::DoNotOptimize(sum);
    }
}

void timeTextureCopyFrame(benchmark::State& state, int width, int height, int copies,
                          const std::function<void()>& endFrame) {
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    const GLuint program = createProgram(gTextureVShaderStr, gTextureFShaderStr, vertexShader, fragmentShader);
    // Skipping here comes before any texture is made, so nothing is left to delete.
    if (program == 0) {
        state.SkipWithError("the texture program did not build");
        return;
    }
    // An RGB render target like the renderers' background texture.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A null data pointer allocates the RGB storage without uploading any pixels.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // The strip goes top-left, top-right, bottom-left, bottom-right, covering all of clip space;
    // the texture coordinates follow the same corners, so the texture fills the screen.
    const float positions[8] = {-1.0f, 1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f, -1.0f};
    const float texCoords[8] = {0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    const GLint aPosition = glGetAttribLocation(program, "a_position");
    const GLint aTexCoord = glGetAttribLocation(program, "a_texCoord");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    glEnableVertexAttribArray(aPosition);
    glEnableVertexAttribArray(aTexCoord);
    glVertexAttribPointer(aPosition, 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(aTexCoord, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    glEnable(GL_BLEND);
    // With these factors the blended result equals the source colour, so each copy overwrites the
    // last one while blending stays enabled.
    glBlendFunc(GL_ONE, GL_ZERO);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        for (int copy = 0; copy < copies; ++copy) glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        endFrame();
    }

    glDisableVertexAttribArray(aPosition);
    glDisableVertexAttribArray(aTexCoord);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
}

}  // namespace luwave::bench

/*
 * Implements the simulation state that every renderer variant shares: white default colours, trig
 * tables, the aspect from the size, and ripples that move line oscillators 0 and 1 through targets
 * and rests. The ripple and intensity calls write targets and rests; chaseRippleTargets eases the
 * oscillators toward the targets and the targets toward the rests. resize, clear and terminate
 * defer to gl.
 */
#include "engine/wave_renderer.h"

#include <cmath>
#include <cstring>

#include "engine/float_math.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

WaveRenderer::WaveRenderer()
    : cornerColors{}, mixColor{}, waveLines{}, amplitudeTargets{}, amplitudeRests{}, speedTargets{}, speedRests{} {
    for (float& c : cornerColors) c = 1.0f;
    for (float& c : mixColor) c = 1.0f;
    initConstants();
}

void WaveRenderer::initConstants() {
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
    // Only a portrait size, narrower than tall, gets 0.75: 720x1280 gives 0.75, while 1280x720 and
    // 1000x1000 give 1.0.
    aspect = newWidth < newHeight ? 0.75f : 1.0f;
}

void WaveRenderer::setCornerColors(const float* colors, const float* newMixColor) {
    // Copies a fixed 16 and 4 floats, so colors must hold all four RGBA corners and newMixColor
    // one RGBA colour.
    std::memcpy(cornerColors, colors, sizeof cornerColors);
    std::memcpy(mixColor, newMixColor, sizeof mixColor);
}

PictureRecipe WaveRenderer::recipeFromCorners(int lineCount) const {
    PictureRecipe recipe;
    std::memcpy(recipe.background, cornerColors, sizeof recipe.background);
    std::memcpy(recipe.overlay, cornerColors, sizeof recipe.overlay);
    std::memcpy(recipe.mixColor, mixColor, sizeof recipe.mixColor);
    recipe.lines = waveLines;
    recipe.lineCount = lineCount;
    return recipe;
}

void WaveRenderer::clear() { gl.clearScreen(width, height); }

void WaveRenderer::resize(int newWidth, int newHeight) {
    setSize(newWidth, newHeight);
    gl.createRenderTargets(width, height);
}

void WaveRenderer::terminate() { gl.deleteGlObjects(); }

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
        // Mode 1 replaces the targets without clamping: impulses of 0.5 give amplitude targets of
        // 15 and speed targets of 1.5 and 1.0.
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
    // Setting the targets too makes the oscillators chase the new level at once rather than after
    // the 1/256 relaxation; 0.5 gives amplitudes of 15 and speeds of 1.5 and 1.0.
    amplitudeRests[0] = amplitudeRests[1] = amplitudeTargets[0] = amplitudeTargets[1] = amplitude;
    speedRests[0] = speedTargets[0] = intensity * 3.0f;
    speedRests[1] = speedTargets[1] = intensity + intensity;
}

void WaveRenderer::chaseRippleTargets() {
    for (int k = 0; k < 2; ++k) {
        Oscillator& line = lineOscillators[k];
        // Eases 1/32 of the gap per call: amplitude 0 with target 30 becomes 0.9375, then
        // 1.845703125.
        line.amplitude = line.amplitude + (amplitudeTargets[k] - line.amplitude) * 0.03125f;
        line.speed = line.speed + (speedTargets[k] - line.speed) * 0.03125f;
    }
    for (int k = 0; k < 2; ++k) {
        // Targets relax 1/256 of the way to their rests: 30 towards 5 becomes 29.90234375.
        amplitudeTargets[k] = amplitudeTargets[k] + (amplitudeRests[k] - amplitudeTargets[k]) * 0.00390625f;
        speedTargets[k] = speedTargets[k] + (speedRests[k] - speedTargets[k]) * 0.00390625f;
        settleOverflow(k);
    }
}

void WaveRenderer::settleOverflow(int k) {
    // Targets are settled first so that an oscillator can fall back on its restored target; if the
    // rest itself is not finite, the oscillator gets 0.
    if (!std::isfinite(amplitudeTargets[k])) amplitudeTargets[k] = amplitudeRests[k];
    if (!std::isfinite(speedTargets[k])) speedTargets[k] = speedRests[k];
    Oscillator& line = lineOscillators[k];
    if (!std::isfinite(line.amplitude))
        line.amplitude = std::isfinite(amplitudeTargets[k]) ? amplitudeTargets[k] : 0.0f;
    if (!std::isfinite(line.speed)) line.speed = std::isfinite(speedTargets[k]) ? speedTargets[k] : 0.0f;
}

}  // namespace LUWAVE_BUILD
}  // namespace luwave

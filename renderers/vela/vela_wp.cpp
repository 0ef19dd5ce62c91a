#include <GLES2/gl2.h>

#include <cstring>

#include "renderers/vela/wave_renderer_vela.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

void WaveRendererVelaWp::loadParameters() {
    WaveRendererVelaBase::loadParameters();
    for (int i = 0; i < 8; ++i) {
        waveRed[i] = 1.0f;
        waveGreen[i] = 0.5f;
        waveBlue[i] = 1.3f;
    }
    waveRed[7] = 3.0f;
    waveRed[2] = 1.0f;
    waveGreen[2] = 1.0f;
    waveBlue[2] = 4.0f;
}

void WaveRendererVelaWp::render() {
    drawWaves();
    // Portrait (aspect 0.75) leaves the waves unmasked.
    if (aspect == 1.0f) drawForeground();
}

void WaveRendererVelaWp::backgroundCorners(float colors[16]) const {
    // Every corner is the top-left colour darkened: 0.8 at the top-left, then
    // 0.3 and 0.1 of that; the alpha of the top-left colour everywhere. k = 0
    // scales in place and the later corners read the scaled value.
    const float factors[4] = {0.8f, 0.3f, 0.3f, 0.1f};
    std::memcpy(colors, cornerColors, sizeof cornerColors);
    for (int k = 0; k < 4; ++k) {
        colors[4 * k + 0] = colors[0] * factors[k];
        colors[4 * k + 1] = colors[1] * factors[k];
        colors[4 * k + 2] = colors[2] * factors[k];
        colors[4 * k + 3] = colors[3];
    }
}

void WaveRendererVelaWp::overlayCorners(float colors[16]) const {
    // The delivered colours brightened by 1.2 (alpha kept). Brightened in a
    // copy: the stored colours stay as delivered, so every repaint from them
    // gives the same picture instead of creeping towards white.
    std::memcpy(colors, cornerColors, sizeof cornerColors);
    for (int k = 0; k < 4; ++k) {
        for (int channel = 0; channel < 3; ++channel) colors[4 * k + channel] *= 1.2f;
    }
}

void WaveRendererVelaWp::renderBackground() {
    float colors[16];
    backgroundCorners(colors);
    gl.paintBackground(colors, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void WaveRendererVelaWp::renderOverlay() {
    float brightened[16];
    overlayCorners(brightened);
    gl.paintOverlay(brightened, mixColor, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

PictureRecipe WaveRendererVelaWp::pictureRecipe() const {
    PictureRecipe recipe = velaRecipe(aspect == 1.0f);  // as render() decides the mask
    backgroundCorners(recipe.background);
    overlayCorners(recipe.overlay);
    return recipe;
}

}  // namespace LUWAVE_BUILD
}  // namespace luwave

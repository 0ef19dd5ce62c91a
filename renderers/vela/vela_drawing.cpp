#include <GLES2/gl2.h>

#include <cstring>

#include "engine/shaders.h"
#include "renderers/vela/wave_renderer_vela.h"

namespace luwave {

// Vela's own shader texts (the background differs from the shared one by its
// unused v_y).
const char* const gBackgroundVelaVShaderStr =
    "precision lowp float;\n"
    "uniform mat4 u_colors;\n"
    "attribute vec4 a_position;\n"
    "varying float v_x, v_y;\n"
    "varying mat4 v_colors;\n"
    "void main()\n"
    "{\n"
    "   gl_Position = a_position;\n"
    "   v_colors[0] = mix(u_colors[2], u_colors[0], (a_position.y + 1.0) / 2.0);\n"
    "   v_colors[1] = mix(u_colors[3], u_colors[1], (a_position.y + 1.0) / 2.0);\n"
    "   v_x = (a_position.x + 1.0) / 2.0;\n"
    "   v_y = (a_position.y + 1.0) / 2.0;\n"
    "}\n";

const char* const gBackgroundVelaFShaderStr =
    "precision lowp float;\n"
    "varying float v_x, v_y;\n"
    "varying mat4 v_colors;\n"
    "void main(void)\n"
    "{\n"
    "   vec4 color = mix(v_colors[0], v_colors[1], v_x);\n"
    "   gl_FragColor = color\n"
    ";}\n";

// Declares u_alphaWave and u_color but leaves them unused: the per-line colour
// table never reaches a pixel.
const char* const gWaveVelaFShaderStr =
    "precision lowp float;\n"
    "varying vec2 v_texCoord;\n"
    "varying float v_value;\n"
    "uniform float u_alphaWave;\n"
    "uniform vec4 u_color;\n"
    "uniform sampler2D tex_overlay;\n"
    "void main(void)\n"
    "{\n"
    "   gl_FragColor = texture2D(tex_overlay, v_texCoord);\n"
    "   gl_FragColor.a *= v_value;\n"
    "}\n";

const char* const gTextureVelaVShaderStr =
    "precision lowp float;\n"
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "attribute vec4 a_color;\n"
    "varying vec2 v_texCoord;\n"
    "varying vec4 v_color;\n"
    "void main()\n"
    "{\n"
    "   gl_Position = a_position;\n"
    "   v_texCoord = a_texCoord;\n"
    "   v_color = a_color;\n"
    "}\n";

// The texture is RGB, so its alpha is 1 and the vertex alpha decides: the mask
// is 1.5 times the interpolated alpha, capped at 1. No u_intensity here.
const char* const gTextureVelaFShaderStr =
    "precision lowp float;\n"
    "varying vec2 v_texCoord;\n"
    "varying vec4 v_color;\n"
    "uniform sampler2D u_texture;\n"
    "void main(void)\n"
    "{\n"
    "   vec4 color = v_color*texture2D(u_texture, v_texCoord);\n"
    "   color.a = min(color.a *1.5, 1.0);\n"
    "   gl_FragColor = color;\n"
    ";}\n";

}  // namespace luwave

namespace luwave {
inline namespace LUWAVE_BUILD {

namespace {
constexpr float kLineWidth = 4.0f;  // pixels
}  // namespace

void WaveRendererVelaBase::initialize() {
    loadParameters();
    // The overlay texts are the shared ones; the wave vertex text is the one the
    // Original renderer uses.
    gl.buildProgramsAndFramebuffer({gBackgroundVelaVShaderStr, gBackgroundVelaFShaderStr, gOverlayVShaderStr,
                                    gOverlayFShaderStr, gWaveOriginalVShaderStr, gWaveVelaFShaderStr,
                                    gTextureVelaVShaderStr, gTextureVelaFShaderStr});
}

void WaveRendererVelaBase::drawTexturedQuad(const float* vertexColors) {
    const TextureProgram& tex = gl.textureProgram;
    glUseProgram(tex.program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gl.backgroundProgram.texture);
    glUniform1i(tex.uTexture, 0);
    glUniform1f(tex.uIntensity, intensityOscillator.value(0.0f));
    glEnableVertexAttribArray(tex.aPosition);
    glEnableVertexAttribArray(tex.aTexCoord);
    glEnableVertexAttribArray(tex.aColor);
    glVertexAttribPointer(tex.aPosition, 2, GL_FLOAT, GL_FALSE, 0, gl.quadPositions);
    glVertexAttribPointer(tex.aTexCoord, 2, GL_FLOAT, GL_FALSE, 0, gl.quadTexCoords);
    glVertexAttribPointer(tex.aColor, 4, GL_FLOAT, GL_FALSE, 0, vertexColors);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void WaveRendererVelaBase::drawWaves() {
    gl.beginFrame();

    // Background copy replaces the cleared frame (vertex colours and texture
    // alpha are all 1).
    drawTexturedQuad(backgroundQuadColors);

    // Bands and lines add the overlay colour at their own position, weighted
    // by their value.
    glEnable(kMultisample);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // for the lines too
    gl.useWaveProgram();
    glLineWidth(1.0f);
    for (int i = 0; i < 8; ++i) {
        glUniform4f(gl.waveProgram.uColor, waveRed[i], waveGreen[i], waveBlue[i], waveAlpha[i]);
        gl.drawBand(waveLines[i]);
    }
    glLineWidth(kLineWidth);
    for (int i = 0; i < 8; ++i) {
        glUniform4f(gl.waveProgram.uColor, waveRed[i], waveGreen[i], waveBlue[i], waveAlpha[i]);
        gl.drawLine(waveLines[i]);
    }
}

void WaveRendererVelaBase::drawForeground() {
    // Alpha min(1.5 a, 1) with a from 1 at top-left and bottom-right to 0 at
    // the other two corners: the waves stay on the top-right to bottom-left
    // diagonal and are fully covered over the last third towards the others.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawTexturedQuad(foregroundQuadColors);
}

PictureRecipe WaveRendererVelaBase::velaRecipe(bool masked) const {
    PictureRecipe recipe = recipeFromCorners(8);
    recipe.bandPower = 1;  // the overlay weighted by its alpha v
    recipe.linePower = 1;
    recipe.lineWidth = kLineWidth;
    recipe.maskColors = masked ? foregroundQuadColors : nullptr;
    return recipe;
}

void WaveRendererVela::render() {
    drawWaves();
    drawForeground();
}

void WaveRendererVela::renderBackground() {
    gl.paintBackground(cornerColors, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void WaveRendererVela::overlayCorners(float colors[16]) const {
    // The corner colours doubled (alpha kept), so a grey of 0.25 sits at the
    // overlay function's midpoint.
    std::memcpy(colors, cornerColors, sizeof cornerColors);
    for (int k = 0; k < 4; ++k) {
        for (int channel = 0; channel < 3; ++channel) {
            float& value = colors[4 * k + channel];
            value = value + value;
        }
    }
}

void WaveRendererVela::renderOverlay() {
    float doubled[16];
    overlayCorners(doubled);
    gl.paintOverlay(doubled, mixColor, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

PictureRecipe WaveRendererVela::pictureRecipe() const {
    PictureRecipe recipe = velaRecipe(true);
    overlayCorners(recipe.overlay);
    return recipe;
}

}  // namespace LUWAVE_BUILD
}  // namespace luwave

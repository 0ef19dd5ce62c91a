#include <GLES2/gl2.h>

#include "engine/shaders.h"
#include "renderers/classic/wave_renderer_classic.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

namespace {
// Colour from the overlay texture, alpha from the squared vertex value: ribbons
// 0.25 at the line and 0 at the far edge, lines 0.09.
constexpr const char gWaveClassicFShaderStr[] =
    "precision lowp float;\n"
    "varying vec2 v_texCoord;\n"
    "varying float v_value;\n"
    "uniform sampler2D tex_overlay;\n"
    "void main(void)\n"
    "{\n"
    "   gl_FragColor = texture2D(tex_overlay, v_texCoord);\n"
    "   gl_FragColor.a = v_value * v_value;\n"
    "}\n";

constexpr float kLineWidth = 4.0f;  // pixels
}  // namespace

void WaveRendererClassic::initialize() {
    loadParameters();
    gl.buildProgramsAndFramebuffer({gBackgroundVShaderStr, gBackgroundFShaderStr, gOverlayVShaderStr,
                                    gOverlayFShaderStr, gWaveClassicVShaderStr, gWaveClassicFShaderStr,
                                    gTextureVShaderStr, gTextureFShaderStr});
}

void WaveRendererClassic::renderBackground() {
    gl.paintBackground(cornerColors, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void WaveRendererClassic::renderOverlay() {
    gl.paintOverlay(cornerColors, mixColor, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void WaveRendererClassic::render() {
    gl.beginFrame();
    gl.copyBackground();
    // Ribbons and lines add the overlay colour weighted by their alpha.
    glEnable(kMultisample);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    gl.useWaveProgram();
    glLineWidth(1.0f);
    for (int L = 0; L < 4; ++L) gl.drawBand(waveLines[L]);
    glLineWidth(kLineWidth);
    for (int L = 0; L < 4; ++L) gl.drawLine(waveLines[L]);
}

PictureRecipe WaveRendererClassic::pictureRecipe() const {
    PictureRecipe recipe = recipeFromCorners(4);
    recipe.bandPower = 2;  // the overlay weighted by its alpha v * v
    recipe.linePower = 2;
    recipe.lineWidth = kLineWidth;
    return recipe;
}

}  // namespace LUWAVE_BUILD
}  // namespace luwave

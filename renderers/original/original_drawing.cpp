#include <GLES2/gl2.h>

#include "engine/shaders.h"
#include "renderers/original/wave_renderer_original.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

namespace {
// The band or line colour is the overlay colour times the vertex value.
constexpr const char gWaveOriginalFShaderStr[] =
    "precision lowp float;\n"
    "varying vec2 v_texCoord;\n"
    "varying float v_value;\n"
    "uniform sampler2D tex_overlay;\n"
    "void main(void)\n"
    "{\n"
    "   gl_FragColor = v_value * texture2D(tex_overlay, v_texCoord);\n"
    "}\n";

constexpr float kLineWidth = 6.0f;  // pixels
}  // namespace

void WaveRendererOriginal::initialize() {
    loadParameters();
    gl.buildProgramsAndFramebuffer({gBackgroundVShaderStr, gBackgroundFShaderStr, gOverlayVShaderStr,
                                    gOverlayFShaderStr, gWaveOriginalVShaderStr, gWaveOriginalFShaderStr,
                                    gTextureVShaderStr, gTextureFShaderStr});
}

void WaveRendererOriginal::renderBackground() { gl.paintBackground(cornerColors, GL_COLOR_BUFFER_BIT); }

void WaveRendererOriginal::renderOverlay() { gl.paintOverlay(cornerColors, mixColor, GL_COLOR_BUFFER_BIT); }

void WaveRendererOriginal::render() {
    gl.beginFrame();
    gl.copyBackground();
    // Bands and lines only add light, coloured by the overlay at their position.
    glEnable(kMultisample);
    glBlendFunc(GL_ONE, GL_ONE);
    gl.useWaveProgram();
    glLineWidth(1.0f);
    for (int l = 0; l < 2; ++l) gl.drawBand(waveLines[l]);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glLineWidth(kLineWidth);
    for (int l = 0; l < 2; ++l) gl.drawLine(waveLines[l]);
}

PictureRecipe WaveRendererOriginal::pictureRecipe() const {
    PictureRecipe recipe = recipeFromCorners(2);
    recipe.bandPower = 1;  // v times the overlay, added as it is
    recipe.linePower = 2;  // the same, weighted once more by its alpha v
    recipe.lineWidth = kLineWidth;
    return recipe;
}

}  // namespace LUWAVE_BUILD
}  // namespace luwave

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
    glLineWidth(6.0f);
    for (int l = 0; l < 2; ++l) gl.drawLine(waveLines[l]);
}

}  // namespace LUWAVE_BUILD
}  // namespace luwave

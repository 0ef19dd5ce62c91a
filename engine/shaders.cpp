/*
 * GLSL ES 1.0 texts for the gradient, overlay, texture and wave programs. Several exported
 * pointers share one array, so programs built from them get identical text. Each gradient vertex
 * works out its column colours for its height, and each fragment mixes them across by v_x.
 */
#include "engine/shaders.h"

namespace luwave {

namespace {
// Lines joined with '\n', ending in one.
constexpr const char kGradientVertex[] =
    "precision lowp float;\n"
    "uniform mat4 u_colors;\n"
    "attribute vec4 a_position;\n"
    "varying float v_x;\n"
    "varying mat4 v_colors;\n"
    "void main()\n"
    "{\n"
    "   gl_Position = a_position;\n"
    "   v_colors[0] = mix(u_colors[2], u_colors[0], (a_position.y + 1.0) / 2.0);\n"
    "   v_colors[1] = mix(u_colors[3], u_colors[1], (a_position.y + 1.0) / 2.0);\n"
    "   v_x = (a_position.x + 1.0) / 2.0;\n"
    "}\n";
}  // namespace

// At a_position.y = 1 each mix gives its second argument (v_colors[0] = top-left, v_colors[1] =
// top-right); at y = -1 it gives bottom-left and bottom-right. v_x runs from 0 at x = -1 to 1 at x
// = 1.
const char* const gBackgroundVShaderStr = kGradientVertex;
const char* const gOverlayVShaderStr = kGradientVertex;

// v_x = 0.5 gives the average of the left and right column colours.
const char* const gBackgroundFShaderStr =
    "precision lowp float;\n"
    "varying float v_x;\n"
    "varying mat4 v_colors;\n"
    "void main(void)\n"
    "{\n"
    "   gl_FragColor = mix(v_colors[0], v_colors[1], v_x);\n"
    "}\n";

// e steps from 0 to 1 while l goes from 0.5 to 0.502. Example with u = 0.8: l = 0.25 gives e = 0
// and 0.8 * 0.25 / 0.5 = 0.4, while l = 0.75 gives e = 1 and 0.4 + 0.5 = 0.9. Alpha is forced to
// 1.
const char* const gOverlayFShaderStr =
    "precision lowp float;\n"
    "uniform vec4 u_mixcolor;\n"
    "varying float v_x;\n"
    "varying mat4 v_colors;\n"
    "float overlay(float u, float l)\n"
    "{\n"
    "   float e = clamp(500.0 * (l - 0.5), 0.0, 1.0);\n"
    "   return (1.0 - e) * ( u * l / 0.5 ) + ( (u * ((1.0 - l) / 0.5)) + (l - (1.0 - l)) ) * e;\n"
    "}\n"
    "void main(void)\n"
    "{\n"
    "   vec4 color = mix(v_colors[0], v_colors[1], v_x);\n"
    "   gl_FragColor = vec4(overlay(u_mixcolor.r, color.r), overlay(u_mixcolor.g, color.g), "
    "overlay(u_mixcolor.b, color.b), 1.0);\n"
    "}\n";

const char* const gTextureVShaderStr =
    "precision lowp float;\n"
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "varying vec2 v_texCoord;\n"
    "void main()\n"
    "{\n"
    "   gl_Position = a_position;\n"
    "   v_texCoord = a_texCoord;\n"
    "}\n";

const char* const gTextureFShaderStr =
    "precision lowp float;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main(void)\n"
    "{\n"
    "   gl_FragColor = texture2D(u_texture, v_texCoord);\n"
    "}\n";

namespace {
// a_value and a_texCoord are handed to the fragment stage unchanged, as v_value and v_texCoord.
constexpr const char kWaveVertex[] =
    "precision lowp float;\n"
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "attribute float a_value;\n"
    "varying vec2 v_texCoord;\n"
    "varying float v_value;\n"
    "void main()\n"
    "{\n"
    "   gl_Position = a_position;\n"
    "   v_value = a_value;\n"
    "   v_texCoord = a_texCoord;\n"
    "}\n";
}  // namespace

const char* const gWaveOriginalVShaderStr = kWaveVertex;
const char* const gWaveClassicVShaderStr = kWaveVertex;

}  // namespace luwave

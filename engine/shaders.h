// Shader texts shared by more than one renderer.
#pragma once

namespace luwave {

// Four-corner gradient; u_colors columns: top-left, top-right, bottom-left, bottom-right.
extern const char* const gBackgroundVShaderStr;
extern const char* const gBackgroundFShaderStr;
// Same vertex text as the background; the fragment shader blends u_mixcolor over the gradient.
extern const char* const gOverlayVShaderStr;
extern const char* const gOverlayFShaderStr;
// Plain textured full-screen quad.
extern const char* const gTextureVShaderStr;
extern const char* const gTextureFShaderStr;
// The Original, Classic and Vela renderers share one wave vertex text.
extern const char* const gWaveOriginalVShaderStr;
extern const char* const gWaveClassicVShaderStr;

}  // namespace luwave

// The GL objects every renderer owns (four programs, two render targets, one
// framebuffer) and the passes that draw with them. The renderers' drawing
// halves call these; nothing here is simulation.
//
// No GL header here, so that the simulation never sees one: names and
// locations are held as unsigned int and int, which is what OpenGL ES 2.0
// defines GLuint and GLint to be (gl_passes.cpp checks it).
#pragma once

#include "engine/curves.h"
#include "engine/flavor.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

using GlName = unsigned int;  // GLuint
using GlLocation = int;       // GLint

// Program records: names filled by createProgram, then the locations named after
// the shader variables (aPosition of a_position, ...). 0 means "none".
struct WaveProgram {
    GlName program, vertexShader, fragmentShader;
    GlLocation aPosition, aValue, aTexCoord, texOverlay;
#if LUWAVE_VELA
    GlLocation uAlphaWave, uColor;
#endif
};

struct BackgroundProgram {
    GlName program, vertexShader, fragmentShader;
    GlName texture;  // the background render target
    GlLocation aPosition, uColors;
};

struct TextureProgram {
    GlName program, vertexShader, fragmentShader;
    GlLocation aPosition, aTexCoord, uTexture;
#if LUWAVE_VELA
    GlLocation uIntensity, aColor;
#endif
};

struct OverlayProgram {
    GlName program, vertexShader, fragmentShader;
    GlName texture;  // the overlay render target
    GlLocation aPosition, uColors, uMixColor;
};

struct ShaderSources {
    const char* backgroundVertex;
    const char* backgroundFragment;
    const char* overlayVertex;
    const char* overlayFragment;
    const char* waveVertex;
    const char* waveFragment;
    const char* textureVertex;
    const char* textureFragment;
};

struct GlPasses {
    GlPasses();

    // True when all four programs and the framebuffer were built; a renderer
    // without them would draw a wrong picture, so it is not drawn.
    bool ready() const;
    // After a lost context: its GL names died with it, so they are set to 0
    // without a glDelete call.
    void forget();

    // Builds background, overlay, wave and texture programs in that order and
    // looks up each one's locations if it linked, then makes the framebuffer.
    // A failed program keeps name 0 and its old locations.
    void buildProgramsAndFramebuffer(const ShaderSources& sources);
    void createRenderTargets(int width, int height);  // both RGB textures, then viewport
    void deleteGlObjects();                           // programs, framebuffer, textures; names to 0

    void clearScreen(int width, int height);  // default framebuffer, full viewport, opaque black
    // render() pieces: the default framebuffer cleared, multisample and dither
    // off, blending GL_ONE, GL_ZERO; then the background texture copied over it.
    void beginFrame();
    void copyBackground();
    // The wave program with the overlay texture on unit 0 and its three arrays enabled.
    void useWaveProgram();
    void drawBand(const WaveLine& line);  // GL_TRIANGLE_STRIP of the strip arrays
    void drawLine(const WaveLine& line);  // GL_LINE_STRIP of the line arrays
    // The off-screen passes: the gradient of `colors` into the background
    // texture, or the overlay blend of `mixColor` over it into the overlay
    // texture. clearMask is a GLbitfield. The framebuffer object stays bound.
    void paintBackground(const float* colors, unsigned int clearMask);
    void paintOverlay(const float* colors, const float* mixColor, unsigned int clearMask);

    WaveProgram waveProgram;
    BackgroundProgram backgroundProgram;
    TextureProgram textureProgram;
    GlName framebuffer = 0;
    OverlayProgram overlayProgram;
    float quadPositions[8];  // the full-screen quad as a triangle strip
    float quadTexCoords[8];

private:
    void paintGradient(GlName program, GlName target, GlLocation aPosition, GlLocation uColors, const float* colors,
                       GlLocation uMixColor, const float* mix, unsigned int clearMask);
};

// Not defined by core OpenGL ES 2.0 (GL_MULTISAMPLE); kept for drivers that
// honour it. Mesa answers GL_INVALID_ENUM, which nobody reads.
inline constexpr unsigned int kMultisample = 0x809D;

}  // namespace LUWAVE_BUILD
}  // namespace luwave

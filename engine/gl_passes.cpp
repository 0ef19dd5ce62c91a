/*
 * Renders in GL passes over four shader programs and one framebuffer object.
 * buildProgramsAndFramebuffer links the programs and looks up their locations, and
 * createRenderTargets sizes the background and overlay textures. paintBackground and paintOverlay
 * then draw a gradient quad into those textures through the framebuffer object. A frame runs
 * beginFrame, then copyBackground to put the background texture on screen, then useWaveProgram
 * before any drawBand or drawLine, which only set attribute pointers and draw. deleteGlObjects
 * releases the GL objects, while forget only zeroes the recorded names.
 */
#include "engine/gl_passes.h"

#include <GLES2/gl2.h>

#include <cstring>
#include <type_traits>

#include "engine/shader_program.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

static_assert(std::is_same_v<GlName, GLuint> && std::is_same_v<GlLocation, GLint>,
              "gl_passes.h holds GL names and locations as GLuint and GLint");

GlPasses::GlPasses() : waveProgram{}, backgroundProgram{}, textureProgram{}, overlayProgram{} {
    // Corners in triangle-strip order (top-left, top-right, bottom-left, bottom-right) cover all
    // of clip space; the texture coordinates put t = 1 at the top, so a render target copied with
    // them lands in the orientation it was drawn in.
    const float positions[8] = {-1.0f, 1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f, -1.0f};
    const float texCoords[8] = {0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    std::memcpy(quadPositions, positions, sizeof positions);
    std::memcpy(quadTexCoords, texCoords, sizeof texCoords);
}

// Leaves the default framebuffer bound and cleared to opaque black, with the viewport covering the
// given size.
void GlPasses::clearScreen(int width, int height) {
    glViewport(0, 0, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// True only when all four programs linked and a framebuffer name was generated; the two render
// target textures are not checked.
bool GlPasses::ready() const {
    return backgroundProgram.program != 0 && overlayProgram.program != 0 && waveProgram.program != 0 &&
           textureProgram.program != 0 && framebuffer != 0;
}

void GlPasses::forget() {
    // Zeroes the recorded names without any GL call, so no later step deletes or draws with them;
    // attribute and uniform locations keep their values.
    auto forget = [](auto& record) { record.program = record.vertexShader = record.fragmentShader = 0; };
    forget(backgroundProgram);
    forget(overlayProgram);
    forget(waveProgram);
    forget(textureProgram);
    backgroundProgram.texture = 0;
    overlayProgram.texture = 0;
    framebuffer = 0;
}

namespace {

// Deleting the previous name before generating a new one keeps one texture per target, and its
// storage is allocated at width by height RGB bytes with undefined contents. Nearest filtering
// with clamped edges maps texels to pixels one to one when the target matches the viewport. The
// unpack alignment and this texture's binding stay set afterwards.
void recreateRenderTarget(GLuint& texture, int width, int height) {
    glDeleteTextures(1, &texture);  // GL ignores the name 0
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

template <typename Record>
void deleteProgram(Record& record) {
    glDetachShader(record.program, record.vertexShader);
    glDeleteShader(record.vertexShader);
    glDetachShader(record.program, record.fragmentShader);
    glDeleteShader(record.fragmentShader);
    glDeleteProgram(record.program);
}

}  // namespace

// A program that fails to build records 0 and its locations are left as they were, so ready()
// reports the failure; the Vela build also looks up its extra wave and texture locations.
void GlPasses::buildProgramsAndFramebuffer(const ShaderSources& sources) {
    BackgroundProgram& bg = backgroundProgram;
    bg.program =
        createProgram(sources.backgroundVertex, sources.backgroundFragment, bg.vertexShader, bg.fragmentShader);
    if (bg.program != 0) {
        bg.aPosition = glGetAttribLocation(bg.program, "a_position");
        bg.uColors = glGetUniformLocation(bg.program, "u_colors");
    }
    OverlayProgram& ov = overlayProgram;
    ov.program = createProgram(sources.overlayVertex, sources.overlayFragment, ov.vertexShader, ov.fragmentShader);
    if (ov.program != 0) {
        ov.aPosition = glGetAttribLocation(ov.program, "a_position");
        ov.uColors = glGetUniformLocation(ov.program, "u_colors");
        ov.uMixColor = glGetUniformLocation(ov.program, "u_mixcolor");
    }
    WaveProgram& wave = waveProgram;
    wave.program = createProgram(sources.waveVertex, sources.waveFragment, wave.vertexShader, wave.fragmentShader);
    if (wave.program != 0) {
        wave.aPosition = glGetAttribLocation(wave.program, "a_position");
        wave.aValue = glGetAttribLocation(wave.program, "a_value");
        wave.aTexCoord = glGetAttribLocation(wave.program, "a_texCoord");
        wave.texOverlay = glGetUniformLocation(wave.program, "tex_overlay");
#if LUWAVE_VELA
        wave.uAlphaWave = glGetUniformLocation(wave.program, "u_alphaWave");
        wave.uColor = glGetUniformLocation(wave.program, "u_color");
#endif
    }
    TextureProgram& tex = textureProgram;
    tex.program = createProgram(sources.textureVertex, sources.textureFragment, tex.vertexShader, tex.fragmentShader);
    if (tex.program != 0) {
        tex.aPosition = glGetAttribLocation(tex.program, "a_position");
        tex.aTexCoord = glGetAttribLocation(tex.program, "a_texCoord");
#if LUWAVE_VELA
        tex.aColor = glGetAttribLocation(tex.program, "a_color");
#endif
        tex.uTexture = glGetUniformLocation(tex.program, "u_texture");
#if LUWAVE_VELA
        tex.uIntensity = glGetUniformLocation(tex.program, "u_intensity");
#endif
    }
    // Generated whatever the programs' outcome; one framebuffer object serves both gradient
    // passes, each attaching its own texture before drawing.
    glGenFramebuffers(1, &framebuffer);
}

// The gradient passes set no viewport of their own, so the one set here at the target size holds
// for them.
void GlPasses::createRenderTargets(int width, int height) {
    recreateRenderTarget(overlayProgram.texture, width, height);
    recreateRenderTarget(backgroundProgram.texture, width, height);
    glViewport(0, 0, width, height);
}

void GlPasses::deleteGlObjects() {
    deleteProgram(backgroundProgram);
    deleteProgram(overlayProgram);
    deleteProgram(waveProgram);
    deleteProgram(textureProgram);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &overlayProgram.texture);
    glDeleteTextures(1, &backgroundProgram.texture);
    // textureProgram keeps its name, as the variants always did; it is rebuilt
    // by the next initialize before anything draws with it.
    backgroundProgram.program = 0;
    overlayProgram.texture = 0;
    backgroundProgram.texture = 0;
    overlayProgram.program = 0;
    waveProgram.program = 0;
    framebuffer = 0;
}

// colors points at 16 floats, uploaded as a column-major mat4; the -1 location and null mix skip
// the mix uniform, which only the overlay program has.
void GlPasses::paintBackground(const float* colors, unsigned int clearMask) {
    const BackgroundProgram& bg = backgroundProgram;
    paintGradient(bg.program, bg.texture, bg.aPosition, bg.uColors, colors, -1, nullptr, clearMask);
}

// mixColor points at four floats for u_mixcolor.
void GlPasses::paintOverlay(const float* colors, const float* mixColor, unsigned int clearMask) {
    const OverlayProgram& ov = overlayProgram;
    paintGradient(ov.program, ov.texture, ov.aPosition, ov.uColors, colors, ov.uMixColor, mixColor, clearMask);
}

void GlPasses::paintGradient(GlName program, GlName target, GlLocation aPosition, GlLocation uColors,
                             const float* colors, GlLocation uMixColor, const float* mix, unsigned int clearMask) {
    // Attaching the target to color attachment 0 makes the draw land in that texture; completeness
    // is not checked, and clearMask decides which buffers are cleared before the quad.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    // With dithering and blending off, the gradient's fragments replace the texture's contents
    // exactly.
    glDisable(GL_DITHER);
    glDisable(GL_BLEND);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(clearMask);
    glUseProgram(program);
    glEnableVertexAttribArray(aPosition);
    if (mix != nullptr) glUniform4fv(uMixColor, 1, mix);
    glUniformMatrix4fv(uColors, 1, GL_FALSE, colors);
    // A client-side array: GL reads quadPositions at glDrawArrays, so the member must stay in
    // place until the draw.
    glVertexAttribPointer(aPosition, 2, GL_FLOAT, GL_FALSE, 0, quadPositions);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The framebuffer object stays bound; render() binds the default one.
}

// Blending is enabled, but GL_ONE, GL_ZERO writes each source fragment unchanged until a later
// blend function replaces it.
void GlPasses::beginFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(kMultisample);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
}

// Draws the background texture over the whole viewport from texture unit 0; paintBackground must
// have filled it first, as recreateRenderTarget leaves its contents undefined.
void GlPasses::copyBackground() {
    const TextureProgram& tex = textureProgram;
    glUseProgram(tex.program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, backgroundProgram.texture);
    glUniform1i(tex.uTexture, 0);
    glEnableVertexAttribArray(tex.aPosition);
    glEnableVertexAttribArray(tex.aTexCoord);
    glVertexAttribPointer(tex.aPosition, 2, GL_FLOAT, GL_FALSE, 0, quadPositions);
    glVertexAttribPointer(tex.aTexCoord, 2, GL_FLOAT, GL_FALSE, 0, quadTexCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Binds the overlay texture to unit 0 for the wave shader and enables its three attributes once.
// drawBand and drawLine only point the attributes at a WaveLine's arrays and draw, so this must
// run before them, with no other program made current in between.
void GlPasses::useWaveProgram() {
    glUseProgram(waveProgram.program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, overlayProgram.texture);
    glUniform1i(waveProgram.texOverlay, 0);
    glEnableVertexAttribArray(waveProgram.aPosition);
    glEnableVertexAttribArray(waveProgram.aTexCoord);
    glEnableVertexAttribArray(waveProgram.aValue);
}

// Per vertex: two position floats, two texture coordinates and one value, read from the line's
// client-side strip arrays; stripVertexCount vertices form the triangle strip.
void GlPasses::drawBand(const WaveLine& line) {
    glVertexAttribPointer(waveProgram.aPosition, 2, GL_FLOAT, GL_FALSE, 0, line.stripPositions);
    glVertexAttribPointer(waveProgram.aTexCoord, 2, GL_FLOAT, GL_FALSE, 0, line.stripTexCoords);
    glVertexAttribPointer(waveProgram.aValue, 1, GL_FLOAT, GL_FALSE, 0, line.stripValues);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, line.stripVertexCount);
}

// The same three attributes come from the line's separate line arrays, drawn as a line strip of
// lineVertexCount vertices.
void GlPasses::drawLine(const WaveLine& line) {
    glVertexAttribPointer(waveProgram.aPosition, 2, GL_FLOAT, GL_FALSE, 0, line.linePositions);
    glVertexAttribPointer(waveProgram.aTexCoord, 2, GL_FLOAT, GL_FALSE, 0, line.lineTexCoords);
    glVertexAttribPointer(waveProgram.aValue, 1, GL_FLOAT, GL_FALSE, 0, line.lineValues);
    glDrawArrays(GL_LINE_STRIP, 0, line.lineVertexCount);
}

}  // namespace LUWAVE_BUILD
}  // namespace luwave

// The Classic renderer on a real Mesa GLES2 context: render targets, the two
// off-screen passes, the composed frame read back pixel by pixel, terminate.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "host/support/gl_context.h"
#include "renderers/classic/wave_renderer_classic.h"
#include "tests/support/reference_kit.h"

namespace luwave::testing {
namespace {

using host::channelDistance;
using host::GlContext;
using host::readPixel;
using host::readTexturePixel;
using host::Rgba;

Rgba grey(float level) {
    const int v = int(std::lround(level * 255.0f));
    return {v, v, v, 255};
}

// Four equal corner colours (RGBA, opaque).
void setUniformColor(WaveRenderer& r, float red, float green, float blue, const float (&mix)[4]) {
    float corners[16];
    for (int corner = 0; corner < 4; ++corner) {
        corners[4 * corner] = red;
        corners[4 * corner + 1] = green;
        corners[4 * corner + 2] = blue;
        corners[4 * corner + 3] = 1.0f;
    }
    r.setCornerColors(corners, mix);
}

// Initialised and resized on a current context: ready to draw.
class ClassicGl : public ::testing::Test {
protected:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 128;

    void SetUp() override {
        ASSERT_TRUE(context.ok()) << "no EGL/GLES2 context (is there an X display?)";
        renderer->initialize();
        renderer->resize(kWidth, kHeight);
    }
    void TearDown() override { renderer->terminate(); }

    // One frame as the animation loop draws it after a colour change.
    void drawFrame() {
        renderer->update(kFrameStep);
        renderer->renderBackground();
        renderer->renderOverlay();
        renderer->render();
    }

    GlContext context{kWidth, kHeight};
    std::unique_ptr<WaveRendererClassic> renderer = std::make_unique<WaveRendererClassic>();
};

TEST_F(ClassicGl, ResizeSetsAspectByOrientationAndTheViewport) {
    struct Case {
        int width, height;
        float aspect;
    };
    const Case cases[] = {{64, 128, 0.75f}, {128, 64, 1.0f}, {100, 100, 1.0f}, {127, 128, 0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        renderer->resize(c.width, c.height);
        EXPECT_EQ(renderer->aspect, c.aspect);
        EXPECT_EQ(renderer->width, c.width);
        EXPECT_EQ(renderer->height, c.height);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], c.width);
        EXPECT_EQ(viewport[3], c.height);
    }
}

TEST_F(ClassicGl, EveryResizeReplacesBothTextures) {
    std::vector<GLuint> replaced;
    for (int round = 0; round < 2; ++round) {
        replaced.push_back(renderer->gl.overlayProgram.texture);
        replaced.push_back(renderer->gl.backgroundProgram.texture);
        renderer->resize(kWidth, kHeight);  // same size: still new textures

        const GLuint current[] = {renderer->gl.overlayProgram.texture, renderer->gl.backgroundProgram.texture};
        EXPECT_NE(current[0], current[1]);
        for (const GLuint texture : current) {
            ASSERT_TRUE(glIsTexture(texture)) << "round " << round;
            glBindTexture(GL_TEXTURE_2D, texture);
            GLint value = 0;
            for (const GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) {
                glGetTexParameteriv(GL_TEXTURE_2D, filter, &value);
                EXPECT_EQ(value, GL_NEAREST);
            }
            for (const GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
                glGetTexParameteriv(GL_TEXTURE_2D, wrap, &value);
                EXPECT_EQ(value, GL_CLAMP_TO_EDGE);
            }
        }
        for (const GLuint old : replaced) {
            EXPECT_FALSE(glIsTexture(old)) << "texture " << old << " outlived round " << round;
        }
    }
}

TEST_F(ClassicGl, AllWhiteColoursGiveAWhiteFrame) {
    // The constructed colours are all 1.0.
    drawFrame();
    int notWhite = 0;
    for (const unsigned char channel : host::readImage(kWidth, kHeight).rgba) notWhite += channel != 255;
    EXPECT_EQ(notWhite, 0);
    for (const GLuint texture : {renderer->gl.backgroundProgram.texture, renderer->gl.overlayProgram.texture}) {
        EXPECT_EQ(readTexturePixel(texture, kWidth / 2, kHeight / 2), grey(1.0f));
    }
}

TEST_F(ClassicGl, BackgroundIsTheCornerGradient) {
    // Top-left red, top-right green, bottom-left blue, bottom-right white.
    const float corners[16] = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1};
    const float mix[4] = {1, 1, 1, 1};
    renderer->setCornerColors(corners, mix);
    renderer->renderBackground();
    const GLuint texture = renderer->gl.backgroundProgram.texture;
    // Pixel centres sit half a pixel inside the corners: within a step or two.
    const struct {
        int x, y;
        Rgba color;
    } samples[] = {{0, kHeight - 1, {255, 0, 0, 255}},
                   {kWidth - 1, kHeight - 1, {0, 255, 0, 255}},
                   {0, 0, {0, 0, 255, 255}},
                   {kWidth - 1, 0, {255, 255, 255, 255}}};
    for (const auto& s : samples) {
        EXPECT_LE(channelDistance(readTexturePixel(texture, s.x, s.y), s.color), 6) << s.x << "," << s.y;
    }
}

TEST_F(ClassicGl, OverlayBlendsTheMixColourOverTheGradient) {
    // Gradient level l per channel against mix (0.6, 0.2, 1.0): below 0.5 the
    // result is u*l/0.5, from 0.502 on u*(1-l)/0.5 + (l - (1-l)).
    const float mix[4] = {0.6f, 0.2f, 1.0f, 1.0f};
    const struct {
        float level;
        float want[3];
    } cases[] = {
        {0.25f, {0.3f, 0.1f, 0.5f}},
        {0.75f, {0.8f, 0.6f, 1.0f}},
        {1.0f, {1.0f, 1.0f, 1.0f}},
        {0.0f, {0.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        setUniformColor(*renderer, c.level, c.level, c.level, mix);
        renderer->renderOverlay();
        const Rgba want = {int(std::lround(c.want[0] * 255)), int(std::lround(c.want[1] * 255)),
                           int(std::lround(c.want[2] * 255)), 255};
        EXPECT_LE(channelDistance(readTexturePixel(renderer->gl.overlayProgram.texture, 40, 70), want), 4);
    }
}

// Flat waves over a grey background with a white overlay. Lines 0 and 1
// coincide (offset moves them up), as do lines 2 and 3 (moved down), so each
// pair adds twice: ribbons 2 * value^2 (0.5 at the line, 0 at the far edge) and
// line strips 2 * 0.09 within 2 px of the line (glLineWidth 4).
TEST_F(ClassicGl, FlatWavesShowRibbonAndLineAlphasInPixels) {
    constexpr float kBackground = 0.2f;
    const float white[4] = {1, 1, 1, 1};
    setUniformColor(*renderer, 1, 1, 1, white);  // overlay of white is white whatever the mix
    renderer->renderOverlay();
    setUniformColor(*renderer, kBackground, kBackground, kBackground, white);
    renderer->renderBackground();

    // No swell anywhere: every displacement is 0, every control height equal.
    for (int L = 0; L < 4; ++L) renderer->amplitudeModulators[L].base = renderer->amplitudeModulators[L].amplitude = 0;
    for (int k = 0; k < 2; ++k) {
        renderer->lineOscillators[k].amplitude = 0;
        renderer->amplitudeTargets[k] = renderer->amplitudeRests[k] = 0;
    }
    renderer->commonOscillator.amplitude = 0;
    renderer->setOffset(0.2f);  // square: landscape, lines move by 1.5 * offset
    renderer->update(kFrameStep);
    renderer->render();

    for (const WaveLine& line : renderer->waveLines) {
        ASSERT_EQ(line.stripVertexCount, 112);
        ASSERT_EQ(line.lineVertexCount, 56);
    }
    const float upper = renderer->waveLines[0].linePositions[28].y;  // lines 0 and 1
    const float lower = renderer->waveLines[2].linePositions[28].y;  // lines 2 and 3
    ASSERT_EQ(renderer->waveLines[1].linePositions[28].y, upper);
    ASSERT_EQ(renderer->waveLines[3].linePositions[28].y, lower);
    ASSERT_GT(upper - 0.2f, lower + 0.2f) << "ribbons must not overlap for this check";

    const float pixelsPerUnit = kHeight * 0.5f;
    const struct { float line, farEdge; } pairs[] = {{upper, upper - 0.2f}, {lower, lower + 0.2f}};
    int checkedRibbonRows = 0, checkedLineRows = 0;
    for (int row = 0; row < kHeight; ++row) {
        const float y = (row + 0.5f) / pixelsPerUnit - 1.0f;  // row centre
        float level = kBackground;
        bool ambiguous = false;
        for (const auto& p : pairs) {
            const float fromLine = (y - p.line) * pixelsPerUnit;  // pixels
            for (const float edge : {0.0f, -2.0f, 2.0f, (p.farEdge - p.line) * pixelsPerUnit}) {
                ambiguous = ambiguous || std::fabs(fromLine - edge) < 0.5f;
            }
            if ((y - p.farEdge) * (y - p.line) < 0.0f) {  // between the far edge and the line
                const float value = 0.5f * (y - p.farEdge) / (p.line - p.farEdge);
                level += 2.0f * value * value;
                checkedRibbonRows += !ambiguous;
            }
            if (std::fabs(fromLine) < 2.0f) {
                level += 2.0f * 0.09f;
                checkedLineRows += !ambiguous;
            }
        }
        if (ambiguous) continue;
        // Left edge, middle and right edge: every strip spans the full width.
        for (const int x : {1, kWidth / 2, kWidth - 2}) {
            EXPECT_LE(channelDistance(readPixel(x, row), grey(std::fmin(level, 1.0f))), 3 * 3)
                << "pixel " << x << "," << row << " (y " << y << ")";
        }
    }
    EXPECT_GE(checkedRibbonRows, 16);
    EXPECT_GE(checkedLineRows, 2);
}

TEST_F(ClassicGl, TerminateDeletesEverythingAndInitializeStartsAfresh) {
    drawFrame();
    for (int frame = 0; frame < 20; ++frame) renderer->update(kFrameStep);
    const GLuint programs[] = {renderer->gl.backgroundProgram.program, renderer->gl.overlayProgram.program,
                               renderer->gl.waveProgram.program, renderer->gl.textureProgram.program};
    const GLuint shaders[] = {
        renderer->gl.backgroundProgram.vertexShader, renderer->gl.backgroundProgram.fragmentShader,
        renderer->gl.overlayProgram.vertexShader,    renderer->gl.overlayProgram.fragmentShader,
        renderer->gl.waveProgram.vertexShader,       renderer->gl.waveProgram.fragmentShader,
        renderer->gl.textureProgram.vertexShader,    renderer->gl.textureProgram.fragmentShader};
    const GLuint textures[] = {renderer->gl.overlayProgram.texture, renderer->gl.backgroundProgram.texture};
    const GLuint framebuffer = renderer->gl.framebuffer;
    for (const GLuint program : programs) ASSERT_NE(program, 0u);

    renderer->terminate();
    glUseProgram(0);  // a program still in use would only be flagged for deletion
    for (const GLuint program : programs) EXPECT_FALSE(glIsProgram(program)) << program;
    for (const GLuint shader : shaders) EXPECT_FALSE(glIsShader(shader)) << shader;
    for (const GLuint texture : textures) EXPECT_FALSE(glIsTexture(texture)) << texture;
    EXPECT_FALSE(glIsFramebuffer(framebuffer));
    const GLuint zeroed[] = {renderer->gl.backgroundProgram.program, renderer->gl.overlayProgram.texture,
                             renderer->gl.backgroundProgram.texture, renderer->gl.overlayProgram.program,
                             renderer->gl.waveProgram.program,       renderer->gl.framebuffer};
    for (const GLuint name : zeroed) EXPECT_EQ(name, 0u);
    // Only those six are cleared; the texture program keeps its (deleted) name.
    EXPECT_EQ(renderer->gl.textureProgram.program, programs[3]);

    renderer->initialize();
    // The simulation restarts from the loaded parameters.
    EXPECT_EQ(renderer->lineOscillators[0].amplitude, 30.0f);
    EXPECT_EQ(renderer->lineOscillators[0].phase, 0.0f);
    EXPECT_EQ(renderer->amplitudeTargets[1], 30.0f);
    renderer->resize(kWidth, kHeight);
    const float black[4] = {0, 0, 0, 1};
    setUniformColor(*renderer, 0.4f, 0.4f, 0.4f, black);
    drawFrame();
    // Overlay of a 0.4 gradient with a black mix is black: the waves add nothing.
    EXPECT_EQ(readPixel(kWidth / 2, kHeight / 2), grey(0.4f));
    EXPECT_EQ(readPixel(3, kHeight - 3), grey(0.4f));
}

}  // namespace
}  // namespace luwave::testing

// Vela and VelaWp drawing on a real Mesa GLES2 context: uniforms read back from
// the programs, pixels read back from the textures and the frame.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/support/gl_context.h"
#include "renderers/vela/wave_renderer_vela.h"
#include "tests/support/reference_kit.h"

namespace luwave::testing {
namespace {

using host::GlContext;
using host::Image;
using host::readImage;
using host::readTexture;
using Matrix = std::array<float, 16>;

Matrix grey(float level, float alpha = 1.0f) {
    Matrix m;
    for (int k = 0; k < 4; ++k) {
        m[4 * k] = m[4 * k + 1] = m[4 * k + 2] = level;
        m[4 * k + 3] = alpha;
    }
    return m;
}

Matrix uniformMatrix(GLuint program, GLint location) {
    Matrix m{};
    glGetUniformfv(program, location, m.data());
    return m;
}

GLint boundFramebuffer() {
    GLint name = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
    return name;
}

// A context and an initialized, sized renderer that has run a second of frames.
template <typename Renderer>
struct Scene {
    GlContext context;
    std::unique_ptr<Renderer> renderer = std::make_unique<Renderer>();

    Scene(int width, int height, const Matrix& corners, const std::array<float, 4>& mix) : context(width, height) {
        renderer->initialize();
        renderer->resize(width, height);
        renderer->setCornerColors(corners.data(), mix.data());
        for (int frame = 0; frame < 24; ++frame) renderer->update(kFrameStep);
    }
    ~Scene() { renderer->terminate(); }

    Image repaintAndRender() {
        renderer->renderBackground();
        renderer->renderOverlay();
        return render();
    }
    Image render() {
        renderer->render();
        return readImage(renderer->width, renderer->height);
    }
    Image background() const {
        return readTexture(renderer->gl.backgroundProgram.texture, renderer->width, renderer->height);
    }
    Image overlay() const {
        return readTexture(renderer->gl.overlayProgram.texture, renderer->width, renderer->height);
    }

    // The frame drawn with the mask quad's vertex alphas replaced.
    Image renderWithMaskAlpha(float alpha) {
        float saved[16];
        std::copy(std::begin(renderer->foregroundQuadColors), std::end(renderer->foregroundQuadColors), saved);
        for (int k = 0; k < 4; ++k) renderer->foregroundQuadColors[4 * k + 3] = alpha;
        Image image = render();
        std::copy(saved, saved + 16, renderer->foregroundQuadColors);
        return image;
    }
};

// Largest amount by which the waves brighten the background among the pixels
// that `select` picks: shows that a check over those pixels can see the waves.
template <typename Select>
int largestWaveGain(const Image& withWaves, const Image& background, Select select) {
    int largest = 0;
    for (int y = 0; y < background.height; ++y) {
        for (int x = 0; x < background.width; ++x) {
            if (select(x, y)) largest = std::max(largest, withWaves.at(x, y, 0) - background.at(x, y, 0));
        }
    }
    return largest;
}

TEST(VelaDrawing, ForegroundMaskFollowsTheDiagonal) {
    // Square, so pixel (k, k) lies exactly on the top-right to bottom-left
    // diagonal. Grey 0.25 corners give a 0.25 background; mix 0.5 keeps the
    // added waves mostly below saturation.
    constexpr int size = 400;
    Scene<WaveRendererVela> scene(size, size, grey(0.25f), {0.5f, 0.5f, 0.5f, 1.0f});
    ASSERT_TRUE(scene.context.ok());
    const Image masked = scene.repaintAndRender();
    const Image unmasked = scene.renderWithMaskAlpha(0.0f);  // blends nothing over the waves
    const Image background = scene.background();

    // Mask alpha min(1.5 a, 1), a = |x - y| / 2 in device coordinates: 1 at
    // top-left and bottom-right, 0 on the other diagonal.
    auto maskAlpha = [](int px, int py) {
        const float x = (px + 0.5f) / (size / 2) - 1.0f;
        const float y = (py + 0.5f) / (size / 2) - 1.0f;
        return std::min(1.5f * std::fabs(x - y) * 0.5f, 1.0f);
    };
    int wrong = 0;
    std::string first;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const float alpha = maskAlpha(px, py);
            for (int c = 0; c < 3; ++c) {
                const float expected = alpha * background.at(px, py, c) + (1.0f - alpha) * unmasked.at(px, py, c);
                if (std::fabs(masked.at(px, py, c) - expected) > 2.0f && wrong++ == 0) {
                    first = std::to_string(px) + "," + std::to_string(py) + ": " +
                            std::to_string(masked.at(px, py, c)) + " vs " + std::to_string(expected);
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0) << first;

    auto onDiagonal = [](int x, int y) { return x == y; };
    // Mask alpha 0.75, e.g. (100, 300) halfway from the centre to the top-left.
    auto halfway = [](int x, int y) { return std::abs(x - y) == size / 2; };
    auto pastTwoThirds = [](int x, int y) { return std::abs(x - y) >= 2 * size / 3 + 1; };
    for (int k = 0; k < size; ++k) {
        EXPECT_LE(std::abs(masked.at(k, k, 0) - unmasked.at(k, k, 0)), 1) << "diagonal " << k;
    }
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            if (pastTwoThirds(px, py)) {
                ASSERT_LE(std::abs(masked.at(px, py, 0) - background.at(px, py, 0)), 1) << px << "," << py;
            }
        }
    }
    // The checks above saw waves in each of the three places.
    EXPECT_GE(largestWaveGain(unmasked, background, onDiagonal), 40);
    EXPECT_GE(largestWaveGain(unmasked, background, halfway), 40);
    EXPECT_GE(largestWaveGain(unmasked, background, pastTwoThirds), 40);
}

template <typename Renderer>
void expectColourTableChangesNoPixel() {
    Scene<Renderer> scene(200, 120, grey(0.25f), {1.0f, 0.8f, 0.6f, 1.0f});
    ASSERT_TRUE(scene.context.ok());
    const Image reference = scene.repaintAndRender();
    EXPECT_GE(largestWaveGain(reference, scene.background(), [](int, int) { return true; }), 40);
    // Vela's table, VelaWp's table, and values no colour could have.
    const float tables[3][4] = {{1.0f, 1.0f, 1.0f, 0.7f}, {3.0f, 0.5f, 1.3f, 0.4f}, {-2.0f, 0.0f, 9.0f, 0.0f}};
    for (const auto& table : tables) {
        for (int i = 0; i < 8; ++i) {
            scene.renderer->waveRed[i] = table[0];
            scene.renderer->waveGreen[i] = table[1];
            scene.renderer->waveBlue[i] = table[2];
            scene.renderer->waveAlpha[i] = table[3];
        }
        EXPECT_TRUE(scene.render() == reference) << "red " << table[0];
    }
}

TEST(VelaDrawing, ColourTableChangesNoPixel) { expectColourTableChangesNoPixel<WaveRendererVela>(); }
TEST(VelaWpDrawing, ColourTableChangesNoPixel) { expectColourTableChangesNoPixel<WaveRendererVelaWp>(); }

TEST(VelaDrawing, OffscreenPassesUploadStoredAndDoubledColours) {
    Scene<WaveRendererVela> scene(64, 48, grey(0.25f), {1.0f, 1.0f, 1.0f, 1.0f});
    ASSERT_TRUE(scene.context.ok());
    WaveRendererVela& r = *scene.renderer;

    r.renderBackground();
    EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(r.gl.framebuffer));
    EXPECT_EQ(uniformMatrix(r.gl.backgroundProgram.program, r.gl.backgroundProgram.uColors), grey(0.25f));
    r.renderOverlay();
    EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(r.gl.framebuffer));
    EXPECT_EQ(uniformMatrix(r.gl.overlayProgram.program, r.gl.overlayProgram.uColors), grey(0.5f));
    EXPECT_EQ(std::to_array(r.cornerColors), grey(0.25f));  // the stored colours stay

    // 0.25 grey in the background; the overlay of mix 1 over a doubled 0.25 is
    // 1.0 (it would be 0.5 over an undoubled one).
    EXPECT_NEAR(scene.background().at(32, 24, 0), 64, 1);
    EXPECT_EQ(scene.overlay().at(32, 24, 0), 255);

    r.render();
    EXPECT_EQ(boundFramebuffer(), 0);
}

TEST(VelaDrawing, TwoResizesLeaveOneTextureOfEachKind) {
    GlContext context(64, 64);
    ASSERT_TRUE(context.ok());
    auto r = std::make_unique<WaveRendererVela>();
    r->initialize();
    EXPECT_EQ(r->waveOscillators[7].base, -175.0f);  // the parameters come first
    r->resize(64, 48);
    r->resize(48, 64);
    EXPECT_EQ(r->aspect, 0.75f);
    std::vector<GLuint> live;
    for (GLuint name = 1; name < 256; ++name) {
        if (glIsTexture(name)) live.push_back(name);
    }
    ASSERT_EQ(live.size(), 2u);
    EXPECT_NE(r->gl.overlayProgram.texture, r->gl.backgroundProgram.texture);
    EXPECT_TRUE(glIsTexture(r->gl.overlayProgram.texture));
    EXPECT_TRUE(glIsTexture(r->gl.backgroundProgram.texture));
    r->terminate();
    EXPECT_EQ(r->gl.overlayProgram.texture, 0u);
    EXPECT_FALSE(glIsTexture(live[0]) || glIsTexture(live[1]));
}

// Corners of an image: top-left, top-right, bottom-left, bottom-right.
std::array<std::array<int, 2>, 4> cornerPixels(int width, int height) {
    return {{{0, height - 1}, {width - 1, height - 1}, {0, 0}, {width - 1, 0}}};
}

TEST(VelaWpDrawing, BackgroundFromTheTopLeftColourOverlayBrightenedWithoutDrift) {
    const Matrix topLeftRed = {1.0f, 0.0f, 0.0f, 0.5f, 0.2f, 0.9f, 0.6f, 1.0f,
                               0.7f, 0.3f, 0.1f, 1.0f, 0.4f, 0.4f, 0.8f, 0.25f};
    for (const Matrix& delivered : {grey(0.5f), topLeftRed}) {
        SCOPED_TRACE(delivered[1]);
        // Large enough that the corner pixels sit within 2 levels of the corner colours.
        Scene<WaveRendererVelaWp> scene(160, 120, delivered, {1.0f, 1.0f, 1.0f, 1.0f});
        ASSERT_TRUE(scene.context.ok());
        WaveRendererVelaWp& r = *scene.renderer;

        // Every corner is the top-left colour times 0.8, then 0.3 or 0.1 of
        // that, with the top-left alpha; the overlay gets the delivered colours
        // times 1.2 with their own alphas.
        Matrix background, overlay = delivered;
        const float factors[4] = {1.0f, 0.3f, 0.3f, 0.1f};
        for (int k = 0; k < 4; ++k) {
            for (int c = 0; c < 3; ++c) {
                background[4 * k + c] = k == 0 ? delivered[c] * 0.8f : (delivered[c] * 0.8f) * factors[k];
                overlay[4 * k + c] = delivered[4 * k + c] * 1.2f;
            }
            background[4 * k + 3] = delivered[3];
        }

        Image firstFrame;
        for (int repaint = 0; repaint < 3; ++repaint) {
            SCOPED_TRACE("repaint " + std::to_string(repaint));
            const Image frame = scene.repaintAndRender();
            EXPECT_EQ(uniformMatrix(r.gl.backgroundProgram.program, r.gl.backgroundProgram.uColors), background);
            EXPECT_EQ(uniformMatrix(r.gl.overlayProgram.program, r.gl.overlayProgram.uColors), overlay);
            EXPECT_EQ(std::to_array(r.cornerColors), delivered);
            const Image texture = scene.background();
            const auto corners = cornerPixels(160, 120);
            for (int k = 0; k < 4; ++k) {
                for (int c = 0; c < 3; ++c) {
                    EXPECT_NEAR(texture.at(corners[k][0], corners[k][1], c), background[4 * k + c] * 255.0f, 2.0f)
                        << "corner " << k << " channel " << c;
                }
            }
            if (repaint == 0) firstFrame = frame;
            EXPECT_TRUE(frame == firstFrame);
        }
    }
}

TEST(VelaWpDrawing, PortraitLeavesTheWavesUnmasked) {
    const Matrix corners = grey(0.25f);
    const std::array<float, 4> mix = {0.5f, 0.5f, 0.5f, 1.0f};
    auto topLeftThird = [](int x, int y) { return x < 160 && y > 533; };
    {
        // The probe: an opaque mask quad covers Vela's frame with the background.
        Scene<WaveRendererVela> vela(480, 800, corners, mix);
        ASSERT_TRUE(vela.context.ok());
        vela.repaintAndRender();
        EXPECT_TRUE(vela.renderWithMaskAlpha(1.0f) == vela.background());
    }
    Scene<WaveRendererVelaWp> wp(480, 800, corners, mix);
    ASSERT_TRUE(wp.context.ok());
    const Image frame = wp.repaintAndRender();
    GLint blendDestination = 0;
    glGetIntegerv(GL_BLEND_DST_RGB, &blendDestination);
    EXPECT_EQ(blendDestination, GL_ONE);  // the frame ended with the lines
    EXPECT_TRUE(wp.renderWithMaskAlpha(1.0f) == frame);
    EXPECT_GE(largestWaveGain(frame, wp.background(), topLeftThird), 40);
}

TEST(VelaWpDrawing, LandscapeFrameEqualsVelaGivenTheSameTextures) {
    GlContext context(800, 480);
    ASSERT_TRUE(context.ok());
    auto vela = std::make_unique<WaveRendererVela>();
    auto wp = std::make_unique<WaveRendererVelaWp>();
    const Matrix corners = {0.3f, 0.2f, 0.6f, 1.0f, 0.1f, 0.5f, 0.3f, 1.0f,
                            0.4f, 0.1f, 0.2f, 1.0f, 0.2f, 0.2f, 0.2f, 1.0f};
    const float mix[4] = {0.9f, 0.6f, 0.8f, 1.0f};
    for (WaveRenderer* r : {static_cast<WaveRenderer*>(vela.get()), static_cast<WaveRenderer*>(wp.get())}) {
        r->initialize();
        r->resize(800, 480);
        r->setCornerColors(corners.data(), mix);
        for (int frame = 0; frame < 24; ++frame) r->update(kFrameStep);
    }
    vela->renderBackground();
    vela->renderOverlay();
    vela->render();
    const Image velaFrame = readImage(800, 480);

    const GLuint ownTextures[2] = {wp->gl.backgroundProgram.texture, wp->gl.overlayProgram.texture};
    wp->gl.backgroundProgram.texture = vela->gl.backgroundProgram.texture;
    wp->gl.overlayProgram.texture = vela->gl.overlayProgram.texture;
    wp->render();
    const Image wpFrame = readImage(800, 480);
    wp->gl.backgroundProgram.texture = ownTextures[0];
    wp->gl.overlayProgram.texture = ownTextures[1];

    EXPECT_TRUE(wpFrame == velaFrame);
    const Image background = readTexture(vela->gl.backgroundProgram.texture, 800, 480);
    EXPECT_GE(largestWaveGain(velaFrame, background, [](int, int) { return true; }), 40);
    vela->terminate();
    wp->terminate();
}

}  // namespace
}  // namespace luwave::testing

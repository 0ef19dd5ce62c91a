// Surface and context lifecycle on a real X11 window through Mesa's EGL.
#include <array>

#include "renderers/classic/wave_renderer_classic.h"
#include "tests/bridge/bridge_fixture.h"

namespace luwave::testing {
namespace {

using Rgb = std::array<int, 3>;
// Colours as window.pixel reports them, one 0–255 value per channel; a fill with 0xff0000 reads
// back as kRed, and a clear to opaque black reads back as kBlack.
constexpr Rgb kRed = {255, 0, 0};
constexpr Rgb kBlack = {0, 0, 0};

TEST(EglConfigLists, WindowFormatChoosesTheList) {
    EXPECT_EQ(configAttribsForFormat(1), surfaceConfigAttribList_RGBA_8888);
    EXPECT_EQ(configAttribsForFormat(2), surfaceConfigAttribList_RGBX_8888);
    // Any format other than 1 and 2 falls back to the 565 list, including 4, zero, negatives and
    // the largest int: no value is rejected.
    for (const int other : {4, 0, 3, -1, 0x7fffffff}) {
        EXPECT_EQ(configAttribsForFormat(other), surfaceConfigAttribList_RGB_565) << other;
    }
    // These checks pin entries by index, so adding or reordering attribute pairs in a list means
    // updating the indices here.
    EXPECT_EQ(surfaceConfigAttribList_RGBA_8888[20], EGL_NONE);
    EXPECT_EQ(surfaceConfigAttribList_RGBA_8888[15], 1);  // EGL_BIND_TO_TEXTURE_RGBA
    EXPECT_EQ(surfaceConfigAttribList_RGB_565[5], 16);    // EGL_BUFFER_SIZE
    // Index 1 is the value of the context list's first attribute pair.
    EXPECT_EQ(surfaceContextAttribList[1], 2);
}

// Uses no fixture, so it brings EGL up itself; a second terminate on an already terminated display
// must leave it at EGL_NO_DISPLAY without failing.
TEST(EglDisplay, TerminateTwiceIsHarmless) {
    initializeEgl();
    ASSERT_NE(eglDisplay(), EGL_NO_DISPLAY);
    terminateEgl();
    EXPECT_EQ(eglDisplay(), EGL_NO_DISPLAY);
    terminateEgl();
    EXPECT_EQ(eglDisplay(), EGL_NO_DISPLAY);
}

using SurfaceLifecycle = BridgeFixture;

TEST_F(SurfaceLifecycle, EveryListFindsAConfigurationForAWindow) {
    for (const int format : {1, 2, 4}) {
        EGLConfig config = nullptr;
        EGLint count = 0;
        // Asks for at most one config, so count is 1 exactly when the list matches something on
        // this display.
        ASSERT_TRUE(eglChooseConfig(eglDisplay(), configAttribsForFormat(format), &config, 1, &count));
        EXPECT_EQ(count, 1) << "format " << format;
        attach(kWidth, kHeight, format);
        EXPECT_EQ(thread.condition(), Condition::kReady) << "format " << format;
        // Destroying between formats makes each attach a first surfaceChanged rather than a resize
        // of the previous one.
        thread.surfaceDestroyed();
    }
}

TEST_F(SurfaceLifecycle, FirstChangeCreatesInitialisesResizesWithoutClearing) {
    // Red goes in before any surface exists, so a clear or swap during the first surfaceChanged
    // would change this pixel.
    window.fill(0xff0000);
    ASSERT_TRUE(eventually([&] { return window.pixel(10, 10) == kRed; }));
    attach();
    ASSERT_EQ(thread.condition(), Condition::kReady);
    WaveRenderer& renderer = *wave.renderer;
    EXPECT_NE(renderer.gl.waveProgram.program, 0u);  // initialised
    EXPECT_NE(renderer.gl.framebuffer, 0u);
    EXPECT_EQ(renderer.width, kWidth);  // resized
    // 480 is less than 800, so the portrait aspect applies.
    EXPECT_EQ(renderer.aspect, 0.75f);
    EXPECT_EQ(wave.lastWidth, kWidth);
    EXPECT_EQ(wave.lastHeight, kHeight);
    // A frame is requested, but the thread was never started, so nothing draws it.
    EXPECT_EQ(wave.dirty.load(), 1);
    settle();
    EXPECT_EQ(window.pixel(10, 10), kRed);  // no clear, no swap
    // The calling thread is left as it was: nothing current.
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
}

TEST_F(SurfaceLifecycle, SameSizeResizesOnlyAndANewSizeClearsAndSwaps) {
    attach();
    const GLuint program = wave.renderer->gl.waveProgram.program;
    window.fill(0xff0000);
    ASSERT_TRUE(eventually([&] { return window.pixel(10, 10) == kRed; }));

    // Cleared first, so the 1 after the next attach shows that a same-size change requests a frame
    // again.
    wave.dirty.store(0);
    attach();
    EXPECT_EQ(wave.renderer->gl.waveProgram.program, program);  // not initialised again
    EXPECT_EQ(wave.dirty.load(), 1);
    settle();
    EXPECT_EQ(window.pixel(10, 10), kRed);  // no clear, no swap

    // Swapping the sides gives a new size; 800x480 is landscape, hence aspect 1.
    attach(kHeight, kWidth);
    EXPECT_EQ(wave.lastWidth, kHeight);
    EXPECT_EQ(wave.renderer->aspect, 1.0f);
    // Cleared to opaque black and swapped once; Mesa presents on its own X
    // connection, so the picture may reach the window a moment later.
    EXPECT_TRUE(eventually([&] { return window.pixel(10, 10) == kBlack; }));
}

TEST_F(SurfaceLifecycle, DestroyThenChangeMakesANewContextWithoutClearing) {
    attach();
    thread.surfaceDestroyed();
    EXPECT_EQ(thread.condition(), Condition::kNoSurface);
    // The last size is forgotten, which the second half of this test relies on.
    EXPECT_EQ(wave.lastWidth, 0);
    EXPECT_EQ(wave.renderer->gl.waveProgram.program, 0u);  // terminated

    attach(600, 600);
    ASSERT_EQ(thread.condition(), Condition::kReady);
    EXPECT_NE(wave.renderer->gl.waveProgram.program, 0u);  // initialised in the new context
    window.fill(0xff0000);
    ASSERT_TRUE(eventually([&] { return window.pixel(10, 10) == kRed; }));
    // Destroying again resets lastWidth to 0, so 800x480 is compared against no size at all rather
    // than against 600x600.
    thread.surfaceDestroyed();
    attach(kHeight, kWidth);
    settle();
    EXPECT_EQ(window.pixel(10, 10), kRed);  // a missing previous size does not clear
}

TEST_F(SurfaceLifecycle, DestroyIsSafeToRepeatAndWithoutASurface) {
    thread.surfaceDestroyed();
    attach();
    thread.surfaceDestroyed();
    thread.surfaceDestroyed();
    EXPECT_EQ(thread.condition(), Condition::kNoSurface);
    // Only shutDown leads to kDestroyed; surfaceDestroyed alone leaves kNoSurface.
    thread.shutDown();
    attach();  // a destroyed controller takes no surface
    EXPECT_EQ(thread.condition(), Condition::kDestroyed);
}

TEST_F(SurfaceLifecycle, ZeroOrNegativeSizesRecordAndCreateNothing) {
    // One zero or negative side is enough to refuse a size.
    const int sizes[][2] = {{0, 800}, {480, 0}, {-1, 800}, {480, -5}, {0, 0}};
    for (const auto& size : sizes) {
        attach(size[0], size[1]);
        EXPECT_EQ(thread.condition(), Condition::kNoSurface) << size[0] << "x" << size[1];
        EXPECT_EQ(wave.lastWidth, 0);
        // A refused size requests no frame.
        EXPECT_EQ(wave.dirty.load(), 0);
    }
    attach();
    // Only the recorded size is checked: on a live surface a 0x0 change does not overwrite it.
    attach(0, 0);
    EXPECT_EQ(wave.lastWidth, kWidth);  // a live surface keeps its last size
}

TEST_F(SurfaceLifecycle, SwitchingTypeOnALiveSurfaceInitialisesAndResizesTheNewRenderer) {
    attach();
    // Cleared so that the 1 checked below can only come from setWaveType.
    wave.dirty.store(0);
    thread.setWaveType(1);
    auto* classic = dynamic_cast<WaveRendererClassic*>(wave.renderer.get());
    ASSERT_NE(classic, nullptr);
    EXPECT_NE(classic->gl.waveProgram.program, 0u);
    EXPECT_EQ(classic->width, kWidth);
    EXPECT_EQ(classic->height, kHeight);
    // A background texture exists only after a resize, so this shows the new renderer was resized
    // on the live context.
    EXPECT_NE(classic->gl.backgroundProgram.texture, 0u);
    EXPECT_EQ(wave.dirty.load(), 1);
    EXPECT_EQ(thread.condition(), Condition::kReady);
}

TEST_F(SurfaceLifecycle, SwitchingTypeWithoutASurfaceOnlyReplacesTheRenderer) {
    // Only type 1 gives Classic; 0, 2 and -1 all give another renderer, so unknown types do not
    // fail.
    for (const int type : {1, 0, 2, -1}) {
        thread.setWaveType(type);
        const bool classic = dynamic_cast<WaveRendererClassic*>(wave.renderer.get()) != nullptr;
        EXPECT_EQ(classic, type == 1) << type;
        // Without a surface there is no context: the new renderer stays uninitialised and no frame
        // is requested.
        EXPECT_EQ(wave.renderer->gl.waveProgram.program, 0u);
        EXPECT_EQ(wave.dirty.load(), 0);
    }
}

}  // namespace
}  // namespace luwave::testing

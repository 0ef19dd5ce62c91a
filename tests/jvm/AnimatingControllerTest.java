package com.brackenfield.android.luwave;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Arrays;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.condition.EnabledIfSystemProperty;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * State: a controller animating on a live surface with uniform corner colours
 * CALM. The waves stay clear of the top-left corner, so that corner shows the
 * gradient, and they are the only thing brighter than CALM.
 */
class AnimatingControllerTest {
    private static final int WIDTH = 240;
    private static final int HEIGHT = 400;
    /** Background and overlay each attach their texture once per repaint. */
    private static final long ATTACHMENTS_PER_REPAINT = 2;
    /** Bands add a third of the overlay colour (2 x CALM here) at the curve: far more than this. */
    private static final int WAVE_LIGHT = 20;

    private static final float[] CORAL = {0.6f, 0.1f, 0.2f, 1.0f};
    private static final int[] CALM_RGB = LiveScene.rgb8(LiveScene.CALM);

    private LiveScene scene;
    private LuWaveJniWrapper wave;

    @BeforeAll
    static void loadLibraries() {
        TestEnvironment.load();
    }

    @BeforeEach
    void animate() {
        scene = new LiveScene(0, WIDTH, HEIGHT).animate();
        wave = scene.wave;
        Picture.await(scene.window, "the CALM gradient", picture -> picture.cornerDistance(CALM_RGB) <= 2);
    }

    @AfterEach
    void close() {
        scene.close();
    }

    /** Repaints (background plus overlay) during the next few frames. */
    private static long repaintsDuring(Runnable action) {
        long before = GlCalls.textureAttachments();
        action.run();
        Frames.await(4);
        long attachments = GlCalls.textureAttachments() - before;
        assertEquals(0, attachments % ATTACHMENTS_PER_REPAINT, "a repaint painted only one of its two textures");
        return attachments / ATTACHMENTS_PER_REPAINT;
    }

    /** Restarts the animation, which repaints from the colours the controller holds. */
    private void repaintFromStoredColours() {
        Frames.returns("nativeStopAnimation", () -> Natives.stopAnimation(wave));
        assertEquals(1, repaintsDuring(() -> Natives.startAnimation(wave)), "a start repaints once");
    }

    @Test
    void cornerColoursRepaintEvenWhenUnchanged() {
        assertEquals(0, repaintsDuring(() -> {}), "repainted without a reason");
        float[] same = LiveScene.corners(LiveScene.CALM);
        assertEquals(1, repaintsDuring(() -> Natives.setCornerColors(wave, same, LiveScene.WHITE)));
        assertEquals(1, repaintsDuring(() -> Natives.setCornerColors(wave, same, LiveScene.WHITE)));
    }

    @Test
    void newCornerColoursShowWhileAnimating() {
        Natives.setCornerColors(wave, LiveScene.corners(CORAL), LiveScene.WHITE);
        int[] coral = LiveScene.rgb8(CORAL);
        Picture.await(scene.window, "the new colour", picture -> picture.cornerDistance(coral) <= 2);
    }

    /** The native stops the thread for the resize and restarts it; the picture shrinks into the lower-left quarter. */
    @Test
    void surfaceChangedWhileAnimatingResizesAndGoesOn() {
        Frames.returns("nativeSurfaceChanged",
                () -> Natives.surfaceChanged(wave, scene.window.surface(1), 1, WIDTH / 2, HEIGHT / 2));
        Frames.await(4);  // restarted
        int[] black = {0, 0, 0};
        Picture picture = Picture.await(scene.window, "the smaller picture",
                p -> p.maxDistance(WIDTH - 8, 0, WIDTH, 8, black) <= 2);
        assertTrue(picture.maxDistance(0, HEIGHT / 2, 8, HEIGHT / 2 + 8, CALM_RGB) <= 2,
                "the lower-left quarter lost the gradient");
    }

    /** The display takes every surface and context with it: they are released first, and frames stop. */
    @Test
    void terminateEglWhileAnimatingReleasesTheSurfaceFirst() {
        long terminated = GlCalls.terminatedRenderers();
        try {
            Frames.returns("nativeTerminateEgl", Natives::terminateEgl);
            assertShutDown(terminated, "");
        } finally {
            Natives.initializeEgl();
        }
        // The controller lives on and attaches afresh.
        assertShowsCoralAfterAttaching("the picture after re-initialising EGL");
    }

    @Test
    void surfaceDestroyedStopsTheAnimationFirst() {
        long terminated = GlCalls.terminatedRenderers();
        Frames.returns("nativeSurfaceDestroyed", () -> Natives.surfaceDestroyed(wave));
        assertShutDown(terminated, "");
    }

    @Test
    void destroyStopsTheAnimationAndReleasesEgl() {
        long terminated = GlCalls.terminatedRenderers();
        Frames.returns("nativeDestroy", () -> Natives.destroy(wave));
        assertEquals(0, wave.mPointer);
        assertShutDown(terminated, "");
    }

    @Test
    @EnabledIfSystemProperty(named = "luwave.variant", matches = "lu")
    void createAgainShutsTheAnimatingControllerDown() {
        int first = wave.mPointer;
        long terminated = GlCalls.terminatedRenderers();
        Frames.returns("nativeCreate", () -> Natives.create(wave, 0));
        assertNotEquals(first, wave.mPointer);
        assertShutDown(terminated, "the old controller's ");

        // The new controller takes over the same window.
        assertShowsCoralAfterAttaching("the new controller's colours");
    }

    @Test
    @EnabledIfSystemProperty(named = "luwave.variant", matches = "vela")
    void createAgainLeavesTheAnimatingControllerAlone() {
        int first = wave.mPointer;
        Natives.create(wave, 0);
        assertEquals(first, wave.mPointer);
        assertEquals(1, GlCalls.liveSurfaces());
        Frames.await(3);
    }

    @Test
    void waveTypeSwitchShowsTheNewRendererAtOnce() {
        long terminated = GlCalls.terminatedRenderers();
        long repaints = repaintsDuring(() -> Frames.returns("nativeSetWaveType", () -> Natives.setWaveType(wave, 1)));
        assertEquals(terminated + 1, GlCalls.terminatedRenderers(), "the old renderer's GL objects were not deleted");
        assertEquals(1, repaints, "the new renderer must be painted once");
        assertEquals(1, GlCalls.liveSurfaces(), "the surface must stay");
        if (!TestEnvironment.VELA) {
            // The new renderer starts with white corner colours until the caller sets them again.
            int[] white = LiveScene.rgb8(LiveScene.WHITE);
            Picture.await(scene.window, "the new renderer's white gradient", picture -> picture.cornerDistance(white) <= 2);
        }
    }

    /** Fifty switches while animating: frames keep coming, and no renderer's GL objects are left over. */
    @Test
    void fiftyWaveTypeSwitchesKeepTheFramesComing() {
        long[] liveBefore = {GlCalls.liveObjects("texture"), GlCalls.liveObjects("program"), GlCalls.liveObjects("shader")};
        GlCalls.resetFramePeriods();
        for (int i = 0; i < 50; i++) {
            Natives.setWaveType(wave, i % 2 == 0 ? 1 : 0);
        }
        Natives.setWaveType(wave, 0);
        Frames.await(2);
        long[] periods = GlCalls.framePeriodHistogram();
        int longest = periods.length - 1;
        while (longest > 0 && periods[longest] == 0) {
            longest--;
        }
        System.out.printf("fifty wave type switches: longest gap between swaps %.1f ms%n", longest / 10.0);
        assertTrue(longest < 1250, "a gap of " + longest / 10.0 + " ms, over three frame periods");
        assertArrayEquals(liveBefore, new long[] {GlCalls.liveObjects("texture"), GlCalls.liveObjects("program"),
                GlCalls.liveObjects("shader")}, "live textures, programs, shaders");
    }

    /** Still: one frame, then no swap and no wakeup until a change asks for a frame; full again animates. */
    @Test
    void stillModeDrawsOnlyWhenAChangeAsksForIt() {
        Natives.setPowerMode(wave, LuWaveJniWrapper.POWER_STILL);
        Frames.settle();
        long swaps = GlCalls.swaps();
        long wakeups = StressTest.frameThreadWakeups();
        Frames.sleep(2_000);
        assertEquals(swaps, GlCalls.swaps(), "frames in still mode");
        assertEquals(wakeups, StressTest.frameThreadWakeups(), "wakeups in still mode");
        Natives.setCornerColors(wave, LiveScene.corners(CORAL), LiveScene.WHITE);
        int[] coral = LiveScene.rgb8(CORAL);
        Picture.await(scene.window, "the new colours, drawn once", picture -> picture.cornerDistance(coral) <= 2);
        assertEquals(swaps + 1, GlCalls.swaps(), "frames for one change");
        Natives.setPowerMode(wave, 7);  // not a mode: still stays
        Frames.settle();
        assertEquals(swaps + 1, GlCalls.swaps(), "frames after an unknown mode");
        Natives.setPowerMode(wave, LuWaveJniWrapper.POWER_FULL);
        Frames.await(3);
    }

    /** The animation stopped, the surface and context went, the renderer deleted its GL objects. */
    private void assertShutDown(long terminatedBefore, String whose) {
        assertEquals(0, GlCalls.liveSurfaces(), whose + "window surface was not destroyed");
        assertEquals(0, GlCalls.liveContexts(), whose + "context was not destroyed");
        assertEquals(terminatedBefore + 1, GlCalls.terminatedRenderers(), whose + "renderer's GL objects were not deleted");
        assertNoMoreFrames();
    }

    /** Attaches the controller to the window again in CORAL and waits until that shows. */
    private void assertShowsCoralAfterAttaching(String what) {
        scene.attach(CORAL);
        Natives.startAnimation(wave);
        int[] coral = LiveScene.rgb8(CORAL);
        Picture.await(scene.window, what, picture -> picture.cornerDistance(coral) <= 2);
    }

    private void assertNoMoreFrames() {
        long swaps = GlCalls.swaps();
        scene.window.fill(LiveScene.MARKER_RGB);
        Frames.settle();
        assertEquals(swaps, GlCalls.swaps(), "frames still swapped");
        assertEquals(0, Picture.of(scene.window).maxDistance(LiveScene.MARKER), "something still draws on the window");
    }
}

package com.brackenfield.android.luwave;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import android.view.Surface;
import com.brackenfield.android.luwave.host.X11Window;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.condition.EnabledIfSystemProperty;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.ValueSource;

/** State: a controller created with nativeCreate(0), no surface yet. */
class CreatedControllerTest {
    private static final int WIDTH = 240;
    private static final int HEIGHT = 400;

    private final LuWaveJniWrapper wave = new LuWaveJniWrapper();
    private X11Window window;
    private GlCalls.Holdings before;

    @BeforeAll
    static void loadLibraries() {
        TestEnvironment.load();
    }

    @BeforeEach
    void createController() {
        window = TestEnvironment.openWindow(0, WIDTH, HEIGHT);
        window.fill(LiveScene.MARKER_RGB);
        before = GlCalls.holdings();
        Natives.create(wave, 0);
    }

    @AfterEach
    void destroyController() {
        try {
            Frames.returns("nativeStopAnimation", () -> Natives.stopAnimation(wave));
            Natives.surfaceDestroyed(wave);
            Natives.destroy(wave);
            before.assertHeldNow("left behind");
        } finally {
            window.close();
        }
    }

    private void attach(Surface surface, int width, int height) {
        Natives.surfaceChanged(wave, surface, X11Window.FORMAT_RGBA_8888, width, height);
    }

    private long creations() {
        return GlCalls.count("eglCreateContext") + GlCalls.count("eglCreateWindowSurface")
                + GlCalls.count("eglCreateWindowSurfaceFailed");
    }

    @Test
    @EnabledIfSystemProperty(named = "luwave.variant", matches = "lu")
    void createAgainReplacesTheController() {
        int first = wave.mPointer;
        Natives.create(wave, 0);
        assertNotEquals(0, wave.mPointer);
        assertNotEquals(first, wave.mPointer, "libluwave_jni installs a new controller");

        // The old handle must find nothing: put it into another wrapper and use it.
        LuWaveJniWrapper forged = new LuWaveJniWrapper();
        forged.mPointer = first;
        long creations = creations();
        Natives.surfaceChanged(forged, window.surface(1), 1, WIDTH, HEIGHT);
        Natives.destroy(forged);
        assertEquals(creations, creations(), "the replaced controller still answered");
        assertEquals(first, forged.mPointer, "nativeDestroy found a controller behind the old handle");
    }

    @Test
    @EnabledIfSystemProperty(named = "luwave.variant", matches = "vela")
    void createAgainKeepsTheController() {
        int first = wave.mPointer;
        Natives.create(wave, 1);
        assertEquals(first, wave.mPointer, "libvelawave_jni keeps the first controller");

        attach(window.surface(1), WIDTH, HEIGHT);
        assertEquals(before.surfaces() + 1, GlCalls.liveSurfaces(), "the kept controller does not attach");
        Natives.startAnimation(wave);
        Frames.await(3);
    }

    @Test
    void destroyTwiceIsHarmless() {
        Natives.destroy(wave);
        assertEquals(0, wave.mPointer);
        Natives.destroy(wave);
        assertEquals(0, wave.mPointer);
    }

    @Test
    void handlesAreNotReusedAtOnce() {
        int first = wave.mPointer;
        Natives.destroy(wave);
        LuWaveJniWrapper other = new LuWaveJniWrapper();
        Natives.create(other, 0);
        Natives.create(wave, 0);
        try {
            assertNotEquals(0, first);
            assertNotEquals(first, other.mPointer);
            assertNotEquals(first, wave.mPointer);
            assertNotEquals(other.mPointer, wave.mPointer);
        } finally {
            Natives.destroy(other);
        }
    }

    @ParameterizedTest(name = "{0} x {1}")
    @CsvSource({"0, 400", "240, 0", "0, 0", "-1, 400", "240, -400", "-240, -400"})
    void aNonPositiveSizeCreatesNothing(int width, int height) {
        long creations = creations();
        attach(window.surface(1), width, height);
        assertEquals(creations, creations(), "EGL objects created for an empty surface");

        attach(window.surface(1), WIDTH, HEIGHT);
        assertEquals(before.surfaces() + 1, GlCalls.liveSurfaces(), "a later valid size must still attach");
    }

    @Test
    void aSurfaceWithoutWindowCreatesNothing() {
        long creations = creations();
        attach(new Surface(0, X11Window.FORMAT_RGBA_8888), WIDTH, HEIGHT);
        attach(null, WIDTH, HEIGHT);
        assertEquals(creations, creations());
    }

    /**
     * Formats 1, 2 and 4 choose the RGBA, RGBX and RGB 565 configuration lists
     * (anything else, like 7, the RGB 565 one). Each must give a window surface
     * on a default-visual X11 window and show the gradient.
     */
    @ParameterizedTest(name = "window format {0}")
    @ValueSource(ints = {1, 2, 4, 7})
    void everyWindowFormatGetsAWindowSurface(int format) {
        long failures = GlCalls.count("eglCreateWindowSurfaceFailed");
        Natives.surfaceChanged(wave, window.surface(format), format, WIDTH, HEIGHT);
        assertEquals(failures, GlCalls.count("eglCreateWindowSurfaceFailed"),
                () -> String.format("eglCreateWindowSurface failed with EGL error 0x%04x", GlCalls.lastWindowSurfaceError()));
        assertEquals(before.surfaces() + 1, GlCalls.liveSurfaces());
        assertEquals(before.contexts() + 1, GlCalls.liveContexts());

        Natives.setCornerColors(wave, LiveScene.corners(LiveScene.CALM), LiveScene.WHITE);
        Natives.startAnimation(wave);
        int[] calm = LiveScene.rgb8(LiveScene.CALM);
        Picture.await(window, "the corner colour " + Picture.hex(calm), picture -> picture.cornerDistance(calm) <= 2);
    }

    /** Draw-now: false without a surface; with one, the waves on screen before any start. */
    @Test
    void drawNowShowsTheWavesBeforeTheAnimationStarts() {
        assertFalse(Natives.drawNow(wave), "drawn without a surface");
        attach(window.surface(1), WIDTH, HEIGHT);
        Natives.setCornerColors(wave, LiveScene.corners(LiveScene.CALM), LiveScene.WHITE);
        long swaps = GlCalls.swaps();
        assertTrue(Natives.drawNow(wave));
        assertEquals(swaps + 1, GlCalls.swaps(), "swapped before it returned");
        int[] calm = LiveScene.rgb8(LiveScene.CALM);
        Picture.await(window, "the waves", p -> p.cornerDistance(calm) <= 2 && p.maxExcess(calm) >= 20);
    }

    @Test
    void surfaceDestroyedThenChangedStartsAfresh() {
        attach(window.surface(1), WIDTH, HEIGHT);
        Natives.surfaceDestroyed(wave);
        assertEquals(before.surfaces(), GlCalls.liveSurfaces());
        assertEquals(before.contexts(), GlCalls.liveContexts());
        Natives.surfaceDestroyed(wave);  // a second time: nothing left to release

        attach(window.surface(1), WIDTH, HEIGHT);
        Natives.setCornerColors(wave, LiveScene.corners(LiveScene.CALM), LiveScene.WHITE);
        Natives.startAnimation(wave);
        int[] calm = LiveScene.rgb8(LiveScene.CALM);
        Picture picture = Picture.await(window, "the gradient", p -> p.cornerDistance(calm) <= 2);
        assertTrue(picture.maxExcess(calm) >= 20, "no waves drawn by the re-initialised renderer");
    }
}

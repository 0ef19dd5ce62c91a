package com.brackenfield.android.luwave;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import android.view.Surface;
import com.brackenfield.android.luwave.host.X11Window;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.condition.EnabledIfSystemProperty;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;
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

    /**
     * The preview's colour presets and a bright one for the dark-text hint:
     * four corners (top-left, top-right, bottom-left, bottom-right) and the mix colour, RGB.
     */
    private static final float[][][] PRESETS = {
        {{0.02f, 0.10f, 0.25f}, {0.05f, 0.25f, 0.45f}, {0.00f, 0.30f, 0.40f}, {0.10f, 0.55f, 0.60f}, {0.45f, 0.60f, 0.65f}},
        {{0.18f, 0.08f, 0.35f}, {0.05f, 0.10f, 0.35f}, {0.60f, 0.20f, 0.40f}, {0.90f, 0.45f, 0.30f}, {0.65f, 0.55f, 0.60f}},
        {{0.25f, 0.02f, 0.02f}, {0.40f, 0.10f, 0.00f}, {0.70f, 0.25f, 0.05f}, {0.95f, 0.60f, 0.10f}, {0.65f, 0.55f, 0.35f}},
        {{0.02f, 0.15f, 0.08f}, {0.10f, 0.25f, 0.10f}, {0.15f, 0.40f, 0.15f}, {0.40f, 0.55f, 0.20f}, {0.50f, 0.65f, 0.45f}},
        {{0.10f, 0.10f, 0.12f}, {0.20f, 0.20f, 0.22f}, {0.30f, 0.30f, 0.32f}, {0.45f, 0.45f, 0.48f}, {0.60f, 0.60f, 0.60f}},
        {{0.95f, 0.93f, 0.90f}, {0.90f, 0.92f, 0.95f}, {0.93f, 0.95f, 0.90f}, {0.97f, 0.95f, 0.93f}, {0.30f, 0.30f, 0.35f}},
    };
    /** Largest difference, per channel in 8 bits, between a computed colour and the mean of the drawn frame. */
    private static final int COLOUR_TOLERANCE = 2;

    static Stream<Arguments> colourCases() {
        Stream.Builder<Arguments> cases = Stream.builder();
        for (int waveType = 0; waveType < 2; waveType++) {
            for (int preset = 0; preset < PRESETS.length; preset++) {
                cases.add(Arguments.of(waveType, preset, WIDTH, HEIGHT));
                cases.add(Arguments.of(waveType, preset, HEIGHT, WIDTH));  // landscape: VelaWp's mask
            }
        }
        return cases.build();
    }

    /**
     * The theme colours, worked out without GL, against what the window shows
     * after a draw-now: the mean of the whole frame and of its halves within
     * COLOUR_TOLERANCE, and the hints by the same rule on the read-back
     * pixels. Before the first frame they are already those of that frame.
     */
    @ParameterizedTest(name = "wave type {0}, preset {1}, {2} x {3}")
    @MethodSource("colourCases")
    void computedColoursAreThoseOfTheDrawnFrame(int waveType, int preset, int width, int height) {
        float[] corners = new float[16];
        for (int corner = 0; corner < 4; corner++) {
            System.arraycopy(PRESETS[preset][corner], 0, corners, 4 * corner, 3);
            corners[4 * corner + 3] = 1.0f;
        }
        float[] mix = {PRESETS[preset][4][0], PRESETS[preset][4][1], PRESETS[preset][4][2], 1.0f};
        X11Window target = width == WIDTH ? window : TestEnvironment.openWindow(1, width, height);
        try {
            target.fill(LiveScene.MARKER_RGB);
            Natives.setWaveType(wave, waveType);
            attach(target.surface(1), width, height);
            Natives.setCornerColors(wave, corners, mix);
            int[] beforeFirstFrame = Natives.computeColors(wave);
            assertTrue(Natives.drawNow(wave));
            int[] computed = Natives.computeColors(wave);
            assertArrayEquals(computed, beforeFirstFrame, "colours before the first frame");

            Picture picture = Picture.await(target, "the frame",
                    p -> p.maxDistance(0, 0, 1, 1, LiveScene.MARKER) > 0
                            && p.maxDistance(width - 1, height - 1, width, height, LiveScene.MARKER) > 0);
            int[][] regions = {{0, height}, {0, height / 2}, {height / 2, height}};
            for (int k = 0; k < 3; k++) {
                int[] mean = picture.mean(regions[k][0], regions[k][1]);
                int argb = computed[k];
                int[] got = {(argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF};
                for (int c = 0; c < 3; c++) {
                    assertTrue(Math.abs(got[c] - mean[c]) <= COLOUR_TOLERANCE, "colour " + k + ": computed "
                            + Picture.hex(got) + ", frame mean " + Picture.hex(mean));
                }
                assertEquals(0xFF, argb >>> 24, "opaque");
            }
            assertEquals(picture.colorHints(), computed[3], "hints (1 dark text, 2 dark theme)");
        } finally {
            Natives.surfaceDestroyed(wave);
            if (target != window) {
                target.close();
            }
        }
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

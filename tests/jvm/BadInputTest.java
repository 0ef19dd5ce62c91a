package com.brackenfield.android.luwave;

import static org.junit.jupiter.api.Assertions.assertDoesNotThrow;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import android.view.Surface;
import com.brackenfield.android.luwave.host.X11Window;
import java.util.Arrays;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * Bad input, one table per native, called directly (as a caller that skips
 * the wrapper's public methods would). Each row names the situation, the input
 * and what the caller sees. Then nothing else may have changed: the same
 * handle, EGL surfaces and contexts and GL objects; and with a display the
 * animation goes on with the same colours, waves and no extra repaint, while
 * without one nothing is drawn or created. A row whose call has an effect of
 * its own (a new renderer, a huge size, an offset off screen) is followed by
 * the call that puts the picture back, and then checked the same way.
 *
 * <p>Without a controller (before nativeCreate, after nativeDestroy, forged or
 * stale mPointer) every instance native does nothing: WithoutControllerTest.
 */
class BadInputTest {
    private static final int WIDTH = 240;
    private static final int HEIGHT = 400;
    private static final int HUGE = 100_000;
    private static final int WAVE_LIGHT = 20;
    private static final int[] CALM_RGB = LiveScene.rgb8(LiveScene.CALM);
    private static final float[] CORAL = {0.6f, 0.1f, 0.2f, 1.0f};

    /** Where the call lands. */
    enum Situation {
        /** A picture animating on a live surface, uniform CALM colours. */
        ANIMATING,
        /** The same picture after nativeTerminateEgl: as before nativeInitializeEgl, no display. */
        NO_DISPLAY
    }

    /** A picture in one situation; closing it restores the display. */
    static final class Fixture implements AutoCloseable {
        final Situation situation;
        final LiveScene scene;
        final LuWaveJniWrapper wave;

        Fixture(Situation situation) {
            this.situation = situation;
            scene = new LiveScene(0, WIDTH, HEIGHT).animate();
            wave = scene.wave;
            Picture.await(scene.window, "the CALM gradient", p -> p.cornerDistance(CALM_RGB) <= 2);
            if (situation == Situation.NO_DISPLAY) {
                Frames.returns("nativeTerminateEgl", Natives::terminateEgl);
                scene.window.fill(LiveScene.MARKER_RGB);
            }
        }

        Surface surface() {
            return scene.window.surface(X11Window.FORMAT_RGBA_8888);
        }

        /** Attaches, colours and starts the picture again at its own size. */
        void reattach() {
            scene.attach(LiveScene.CALM);
            Natives.startAnimation(wave);
        }

        @Override
        public void close() {
            try {
                if (situation == Situation.NO_DISPLAY) {
                    Natives.initializeEgl();
                }
            } finally {
                scene.close();
            }
        }
    }

    /**
     * One row of the contract. `restore` is null when the call must change
     * nothing at all; otherwise it undoes the call's own effect before the check.
     */
    record Row(Situation situation, String input, String callerSees, Consumer<Fixture> call,
            Class<? extends Throwable> thrown, Consumer<Fixture> restore) {
        @Override
        public String toString() {
            return situation + ": " + input + " -> " + callerSees;
        }
    }

    private static Row ignored(Situation situation, String input, Consumer<Fixture> call) {
        return new Row(situation, input, "nothing", call, null, null);
    }

    private static Row thrown(String input, Class<? extends Throwable> thrown, Consumer<Fixture> call) {
        return new Row(Situation.ANIMATING, input, thrown.getSimpleName() + ", nothing else", call, thrown, null);
    }

    private static Row effect(String input, String callerSees, Consumer<Fixture> call, Consumer<Fixture> restore) {
        return new Row(Situation.ANIMATING, input, callerSees, call, null, restore);
    }

    @BeforeAll
    static void loadLibraries() {
        TestEnvironment.load();
    }

    private static void check(Row row) {
        try (Fixture fixture = new Fixture(row.situation())) {
            LuWaveJniWrapper wave = fixture.wave;
            int handle = wave.mPointer;
            GlCalls.Holdings before = GlCalls.holdings();
            long attachments = GlCalls.textureAttachments();
            long swaps = GlCalls.swaps();

            if (row.thrown() != null) {
                assertThrows(row.thrown(), () -> row.call().accept(fixture));
            } else {
                assertDoesNotThrow(() -> row.call().accept(fixture));
            }
            if (row.restore() != null) {
                row.restore().accept(fixture);
            } else if (row.situation() == Situation.ANIMATING) {
                Frames.await(4);
                assertEquals(attachments, GlCalls.textureAttachments(), "repainted");
            }

            assertEquals(handle, wave.mPointer, "mPointer changed");
            before.assertHeldNow("changed");
            if (row.situation() == Situation.ANIMATING) {
                Frames.await(3);
                Picture.await(fixture.scene.window, "the CALM gradient with waves",
                        p -> p.cornerDistance(CALM_RGB) <= 2 && p.maxExcess(CALM_RGB) >= WAVE_LIGHT);
            } else {
                Frames.settle();
                assertEquals(swaps, GlCalls.swaps(), "frames swapped without a display");
                assertEquals(0, Picture.of(fixture.scene.window).maxDistance(LiveScene.MARKER), "drawn without a display");
            }
        }
    }

    // ---- nativeCreate: any type but 1 selects the first renderer ----

    static Stream<Row> createRows() {
        return Stream.of(
                effect("wave type -1 on a second wrapper", "a picture with the first renderer", f -> createAndShow(-1), f -> {}),
                effect("wave type 2 on a second wrapper", "a picture with the first renderer", f -> createAndShow(2), f -> {}),
                effect("wave type Integer.MAX_VALUE on a second wrapper", "a picture with the first renderer",
                        f -> createAndShow(Integer.MAX_VALUE), f -> {}),
                ignored(Situation.NO_DISPLAY, "wave type 0 on a second wrapper", f -> {
                    LuWaveJniWrapper other = new LuWaveJniWrapper();
                    Natives.create(other, 0);
                    assertNotEquals(0, other.mPointer, "a controller needs no display");
                    Natives.destroy(other);
                }));
    }

    /** Creates a second picture with `type` on the other window slot and checks that it draws waves. */
    private static void createAndShow(int type) {
        X11Window window = TestEnvironment.openWindow(1, WIDTH, HEIGHT);
        LuWaveJniWrapper other = new LuWaveJniWrapper();
        try {
            Natives.create(other, type);
            Natives.surfaceChanged(other, window.surface(1), 1, WIDTH, HEIGHT);
            Natives.setCornerColors(other, LiveScene.corners(LiveScene.CALM), LiveScene.WHITE);
            Natives.startAnimation(other);
            Picture.await(window, "the second picture's waves",
                    p -> p.cornerDistance(CALM_RGB) <= 2 && p.maxExcess(CALM_RGB) >= WAVE_LIGHT);
        } finally {
            Frames.returns("nativeDestroy", () -> Natives.destroy(other));
            window.close();
        }
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("createRows")
    void nativeCreate(Row row) {
        check(row);
    }

    // ---- nativeDestroy ----

    static Stream<Row> destroyRows() {
        return Stream.of(
                ignored(Situation.ANIMATING, "a forged mPointer (live handle + 1000)", f -> withHandle(f.wave, f.wave.mPointer + 1000)),
                ignored(Situation.ANIMATING, "a stale mPointer (a destroyed controller's)", f -> withHandle(f.wave, staleHandle())),
                ignored(Situation.ANIMATING, "mPointer Integer.MIN_VALUE", f -> withHandle(f.wave, Integer.MIN_VALUE)),
                ignored(Situation.ANIMATING, "the live mPointer copied into another wrapper (every lifecycle native on the copy)",
                        f -> {
                            LuWaveJniWrapper copy = new LuWaveJniWrapper();
                            copy.mPointer = f.wave.mPointer;
                            Natives.setWaveType(copy, 1);
                            Natives.stopAnimation(copy);
                            Natives.surfaceDestroyed(copy);
                            Natives.destroy(copy);
                            assertEquals(f.wave.mPointer, copy.mPointer, "a handle the copy does not own is left as it is");
                        }),
                ignored(Situation.NO_DISPLAY, "a forged mPointer", f -> withHandle(f.wave, f.wave.mPointer + 1000)));
    }

    /** Calls nativeDestroy with another handle in place, then puts the real one back. */
    private static void withHandle(LuWaveJniWrapper wave, int handle) {
        int real = wave.mPointer;
        wave.mPointer = handle;
        Natives.destroy(wave);
        assertEquals(handle, wave.mPointer, "a handle that finds nothing is left as it is");
        wave.mPointer = real;
    }

    private static int staleHandle() {
        LuWaveJniWrapper gone = new LuWaveJniWrapper();
        Natives.create(gone, 0);
        int handle = gone.mPointer;
        Natives.destroy(gone);
        return handle;
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("destroyRows")
    void nativeDestroy(Row row) {
        check(row);
    }

    // ---- nativeInitializeEgl, nativeTerminateEgl ----

    static Stream<Row> initializeEglRows() {
        return Stream.of(ignored(Situation.ANIMATING, "a second call", f -> Natives.initializeEgl()));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("initializeEglRows")
    void nativeInitializeEgl(Row row) {
        check(row);
    }

    static Stream<Row> terminateEglRows() {
        return Stream.of(
                effect("while a picture animates",
                        "the animation stops, its surface and context are released; a later surfaceChanged starts afresh",
                        f -> Frames.returns("nativeTerminateEgl", Natives::terminateEgl),
                        f -> {
                            assertEquals(0, GlCalls.liveSurfaces());
                            Natives.initializeEgl();
                            f.reattach();
                        }),
                ignored(Situation.NO_DISPLAY, "a second call", f -> Natives.terminateEgl()));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("terminateEglRows")
    void nativeTerminateEgl(Row row) {
        check(row);
    }

    // ---- nativeSurfaceCreated, nativeSurfaceChanged, nativeSurfaceDestroyed ----

    static Stream<Row> surfaceCreatedRows() {
        return Stream.of(
                ignored(Situation.ANIMATING, "null", f -> Natives.surfaceCreated(f.wave, null)),
                ignored(Situation.ANIMATING, "a surface without a window",
                        f -> Natives.surfaceCreated(f.wave, new Surface(0, 1))),
                ignored(Situation.NO_DISPLAY, "the picture's surface", f -> Natives.surfaceCreated(f.wave, f.surface())));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("surfaceCreatedRows")
    void nativeSurfaceCreated(Row row) {
        check(row);
    }

    static Stream<Row> surfaceChangedRows() {
        return Stream.of(
                ignored(Situation.ANIMATING, "null surface", f -> Natives.surfaceChanged(f.wave, null, 1, WIDTH, HEIGHT)),
                ignored(Situation.ANIMATING, "a surface without a window",
                        f -> Natives.surfaceChanged(f.wave, new Surface(0, 1), 1, WIDTH, HEIGHT)),
                ignored(Situation.ANIMATING, "size 0 x 0", f -> Natives.surfaceChanged(f.wave, f.surface(), 1, 0, 0)),
                ignored(Situation.ANIMATING, "size 0 x 400", f -> Natives.surfaceChanged(f.wave, f.surface(), 1, 0, HEIGHT)),
                ignored(Situation.ANIMATING, "size -1 x 400", f -> Natives.surfaceChanged(f.wave, f.surface(), 1, -1, HEIGHT)),
                ignored(Situation.ANIMATING, "size 240 x -400",
                        f -> Natives.surfaceChanged(f.wave, f.surface(), 1, WIDTH, -HEIGHT)),
                ignored(Situation.ANIMATING, "size Integer.MIN_VALUE x Integer.MIN_VALUE",
                        f -> Natives.surfaceChanged(f.wave, f.surface(), 1, Integer.MIN_VALUE, Integer.MIN_VALUE)),
                effect("format -1 or 999 (the window's own format is used)", "a resize to the same size (one repaint)",
                        f -> {
                            Natives.surfaceChanged(f.wave, f.surface(), -1, WIDTH, HEIGHT);
                            Natives.surfaceChanged(f.wave, f.surface(), 999, WIDTH, HEIGHT);
                        },
                        f -> {}),
                refusedSize(HUGE, HUGE),
                refusedSize(HUGE, HEIGHT),
                refusedSize(1 << 28, HEIGHT),
                refusedSize(WIDTH, Integer.MAX_VALUE),
                refusedSize(Integer.MAX_VALUE, Integer.MAX_VALUE),
                refusedSize(16385, 16),  // one over llvmpipe's texture limit
                refusedSize(16384, 16384),  // within the limits, over the pixel budget
                effect("size 1 x 1", "drawn at that size; a valid size brings the waves back",
                        f -> Frames.returns("nativeSurfaceChanged", () -> Natives.surfaceChanged(f.wave, f.surface(), 1, 1, 1)),
                        f -> Natives.surfaceChanged(f.wave, f.surface(), 1, WIDTH, HEIGHT)),
                ignored(Situation.NO_DISPLAY, "a valid surface and size",
                        f -> Natives.surfaceChanged(f.wave, f.surface(), 1, WIDTH, HEIGHT)),
                ignored(Situation.NO_DISPLAY, "size 100000 x 100000",
                        f -> Natives.surfaceChanged(f.wave, f.surface(), 1, HUGE, HUGE)));
    }

    /**
     * A size over the GPU's limits or its pixel budget: refused before anything
     * is allocated, with one log line; the call returns promptly and the
     * animation draws nothing until a valid size brings the waves back.
     */
    private static Row refusedSize(int width, int height) {
        return effect("size " + width + " x " + height, "refused with a log line, nothing drawn; a valid size brings the waves back",
                f -> {
                    String log = GlCalls.logOf(() -> Frames.returns("nativeSurfaceChanged",
                            () -> Natives.surfaceChanged(f.wave, f.surface(), 1, width, height)));
                    assertTrue(log.contains("surface size " + width + "x" + height + " refused"), log);
                    long swaps = GlCalls.swaps();
                    Frames.settle();
                    assertEquals(swaps, GlCalls.swaps(), "frames drawn at a refused size");
                },
                f -> Natives.surfaceChanged(f.wave, f.surface(), 1, WIDTH, HEIGHT));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("surfaceChangedRows")
    void nativeSurfaceChanged(Row row) {
        check(row);
    }

    static Stream<Row> surfaceDestroyedRows() {
        return Stream.of(
                effect("twice in a row while animating", "the animation stops and everything is released once",
                        f -> {
                            Frames.returns("nativeSurfaceDestroyed", () -> Natives.surfaceDestroyed(f.wave));
                            Natives.surfaceDestroyed(f.wave);
                            assertEquals(0, GlCalls.liveSurfaces());
                        },
                        Fixture::reattach),
                ignored(Situation.NO_DISPLAY, "after the display went", f -> Natives.surfaceDestroyed(f.wave)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("surfaceDestroyedRows")
    void nativeSurfaceDestroyed(Row row) {
        check(row);
    }

    // ---- nativeStartAnimation, nativeStopAnimation ----

    static Stream<Row> startAnimationRows() {
        return Stream.of(
                ignored(Situation.ANIMATING, "while running", f -> {
                    Natives.startAnimation(f.wave);
                    assertEquals(1, StressTest.frameThreads(), "a second animation thread");
                }),
                ignored(Situation.NO_DISPLAY, "no surface: the thread ends at once", f -> Natives.startAnimation(f.wave)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("startAnimationRows")
    void nativeStartAnimation(Row row) {
        check(row);
    }

    static Stream<Row> stopAnimationRows() {
        return Stream.of(
                effect("twice in a row", "stopped once; the second call does nothing",
                        f -> {
                            Frames.returns("nativeStopAnimation", () -> Natives.stopAnimation(f.wave));
                            Natives.stopAnimation(f.wave);
                            long swaps = GlCalls.swaps();
                            Frames.settle();
                            assertEquals(swaps, GlCalls.swaps(), "a frame after the stop returned");
                        },
                        f -> Natives.startAnimation(f.wave)),
                ignored(Situation.NO_DISPLAY, "no animation", f -> Natives.stopAnimation(f.wave)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("stopAnimationRows")
    void nativeStopAnimation(Row row) {
        check(row);
    }

    // ---- the setters ----

    static Stream<Row> generateRippleRows() {
        return Stream.of(
                ignored(Situation.ANIMATING, "speed NaN", f -> Natives.generateRipple(f.wave, Float.NaN, 1.0f)),
                ignored(Situation.ANIMATING, "amplitude NaN", f -> Natives.generateRipple(f.wave, 1.0f, Float.NaN)),
                ignored(Situation.ANIMATING, "speed +Inf",
                        f -> Natives.generateRipple(f.wave, Float.POSITIVE_INFINITY, 1.0f)),
                ignored(Situation.ANIMATING, "amplitude -Inf",
                        f -> Natives.generateRipple(f.wave, 1.0f, Float.NEGATIVE_INFINITY)),
                effect("speed and amplitude 20", "accepted: the waves race and swell; a normal ripple calms them in seconds",
                        f -> {
                            Natives.generateRipple(f.wave, 20.0f, 20.0f);
                            Frames.await(6);
                        },
                        f -> Natives.generateRipple(f.wave, 1.0f, 1.0f)),
                effect("speed and amplitude 1e30", "accepted: frames go on; the swell relaxes only over minutes",
                        f -> {
                            Natives.generateRipple(f.wave, 1e30f, 1e30f);
                            Frames.await(6);
                        },
                        BadInputTest::freshRenderer),
                effect("speed and amplitude 3e38 or -3e38", "accepted: frames go on; a normal ripple brings the waves back in seconds",
                        f -> {
                            Natives.generateRipple(f.wave, 3e38f, 3e38f);
                            Frames.await(6);
                            Natives.generateRipple(f.wave, -3e38f, -3e38f);
                            Frames.await(6);
                        },
                        f -> Natives.generateRipple(f.wave, 1.0f, 1.0f)),
                ignored(Situation.NO_DISPLAY, "speed NaN", f -> Natives.generateRipple(f.wave, Float.NaN, 1.0f)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("generateRippleRows")
    void nativeGenerateRipple(Row row) {
        check(row);
    }

    static Stream<Row> rippleModeRows() {
        return Stream.of(-1, 2, Integer.MAX_VALUE, Integer.MIN_VALUE).map(mode -> ignored(Situation.ANIMATING,
                "mode " + mode + " (treated as 1, the initial mode)", f -> Natives.setRippleMode(f.wave, mode)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("rippleModeRows")
    void nativeSetRippleMode(Row row) {
        check(row);
    }

    static Stream<Row> cornerColorRows() {
        float[] coral = LiveScene.corners(CORAL);
        float[] white = LiveScene.WHITE;
        return Stream.of(
                thrown("colors null", NullPointerException.class, f -> Natives.setCornerColors(f.wave, null, white)),
                thrown("mixColor null", NullPointerException.class, f -> Natives.setCornerColors(f.wave, coral, null)),
                thrown("both null", NullPointerException.class, f -> Natives.setCornerColors(f.wave, null, null)),
                thrown("15 colours", ArrayIndexOutOfBoundsException.class,
                        f -> Natives.setCornerColors(f.wave, Arrays.copyOf(coral, 15), white)),
                thrown("no colours", ArrayIndexOutOfBoundsException.class,
                        f -> Natives.setCornerColors(f.wave, new float[0], white)),
                thrown("3 mix components", ArrayIndexOutOfBoundsException.class,
                        f -> Natives.setCornerColors(f.wave, coral, Arrays.copyOf(white, 3))),
                ignored(Situation.ANIMATING, "a NaN colour", f -> Natives.setCornerColors(f.wave, withValue(coral, 5, Float.NaN), white)),
                ignored(Situation.ANIMATING, "a +Inf colour",
                        f -> Natives.setCornerColors(f.wave, withValue(coral, 15, Float.POSITIVE_INFINITY), white)),
                ignored(Situation.ANIMATING, "a -Inf colour",
                        f -> Natives.setCornerColors(f.wave, withValue(coral, 0, Float.NEGATIVE_INFINITY), white)),
                ignored(Situation.ANIMATING, "a NaN mix component",
                        f -> Natives.setCornerColors(f.wave, coral, withValue(white, 3, Float.NaN))),
                ignored(Situation.ANIMATING, "a +Inf mix component",
                        f -> Natives.setCornerColors(f.wave, coral, withValue(white, 0, Float.POSITIVE_INFINITY))),
                new Row(Situation.NO_DISPLAY, "colors null", "NullPointerException, nothing else",
                        f -> Natives.setCornerColors(f.wave, null, white), NullPointerException.class, null));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("cornerColorRows")
    void nativeSetCornerColors(Row row) {
        check(row);
    }

    static Stream<Row> waveTypeRows() {
        Stream<Row> live = Stream.of(-1, 2, Integer.MAX_VALUE, Integer.MIN_VALUE).map(type -> effect("type " + type,
                "the first renderer, fresh (white until colours are set), on the same surface",
                f -> Frames.returns("nativeSetWaveType", () -> Natives.setWaveType(f.wave, type)),
                f -> Natives.setCornerColors(f.wave, LiveScene.corners(LiveScene.CALM), LiveScene.WHITE)));
        return Stream.concat(live, Stream.of(ignored(Situation.NO_DISPLAY,
                "type -1 (set up at the next surfaceChanged)", f -> Natives.setWaveType(f.wave, -1))));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("waveTypeRows")
    void nativeSetWaveType(Row row) {
        check(row);
    }

    static Stream<Row> waveOffsetRows() {
        return Stream.of(
                ignored(Situation.ANIMATING, "NaN", f -> Natives.setWaveOffset(f.wave, Float.NaN)),
                ignored(Situation.ANIMATING, "+Inf", f -> Natives.setWaveOffset(f.wave, Float.POSITIVE_INFINITY)),
                ignored(Situation.ANIMATING, "-Inf", f -> Natives.setWaveOffset(f.wave, Float.NEGATIVE_INFINITY)),
                effect("1e30", "accepted: the curves leave the screen until the offset is set back",
                        f -> Natives.setWaveOffset(f.wave, 1e30f), f -> Natives.setWaveOffset(f.wave, 0.0f)),
                effect("-1e30", "as 1e30", f -> Natives.setWaveOffset(f.wave, -1e30f), f -> Natives.setWaveOffset(f.wave, 0.0f)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("waveOffsetRows")
    void nativeSetWaveOffset(Row row) {
        check(row);
    }

    static Stream<Row> rippleIntensityRows() {
        return Stream.of(
                ignored(Situation.ANIMATING, "NaN", f -> Natives.setRippleIntensity(f.wave, Float.NaN)),
                ignored(Situation.ANIMATING, "+Inf", f -> Natives.setRippleIntensity(f.wave, Float.POSITIVE_INFINITY)),
                ignored(Situation.ANIMATING, "-Inf", f -> Natives.setRippleIntensity(f.wave, Float.NEGATIVE_INFINITY)),
                effect("-1 or 20", "accepted as the calm level; 0 and a normal ripple calm the waves in seconds",
                        f -> {
                            Natives.setRippleIntensity(f.wave, -1.0f);
                            Frames.await(3);
                            Natives.setRippleIntensity(f.wave, 20.0f);
                            Frames.await(6);
                        },
                        f -> {
                            Natives.setRippleIntensity(f.wave, 0.0f);
                            Natives.generateRipple(f.wave, 1.0f, 1.0f);
                        }),
                effect("1e30", "accepted: frames go on; after 0 the waves relax only over minutes",
                        f -> {
                            Natives.setRippleIntensity(f.wave, 1e30f);
                            Frames.await(6);
                        },
                        BadInputTest::freshRenderer),
                effect("1.2e37, 3e38, -3e38, Float.MAX_VALUE", "accepted: frames go on; 0 and a normal ripple bring the waves back in seconds",
                        f -> {
                            for (float intensity : new float[] {1.2e37f, 3e38f, -3e38f, Float.MAX_VALUE}) {
                                Natives.setRippleIntensity(f.wave, intensity);
                                Frames.await(6);
                            }
                        },
                        f -> {
                            Natives.setRippleIntensity(f.wave, 0.0f);
                            Natives.generateRipple(f.wave, 1.0f, 1.0f);
                        }));
    }

    /** Puts back calm levels that would take minutes to relax: a fresh renderer in CALM colours. */
    private static void freshRenderer(Fixture f) {
        Frames.returns("nativeSetWaveType", () -> Natives.setWaveType(f.wave, 0));
        Natives.setCornerColors(f.wave, LiveScene.corners(LiveScene.CALM), LiveScene.WHITE);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("rippleIntensityRows")
    void nativeSetRippleIntensity(Row row) {
        check(row);
    }

    private static float[] withValue(float[] values, int index, float value) {
        float[] copy = values.clone();
        copy[index] = value;
        return copy;
    }
}

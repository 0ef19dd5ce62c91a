package com.brackenfield.android.luwave;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * Platform faults, injected into Mesa by the preloaded gl_calls layer. Each
 * must log its line, recover as stated (without a call from Java where the
 * animation thread can do it), and leave nothing behind after the end order
 * (LiveScene.close checks surfaces, contexts and GL objects).
 */
class FaultInjectionTest {
    private static final int SIZE = 96;
    private static final int[] CALM_RGB = LiveScene.rgb8(LiveScene.CALM);

    @BeforeAll
    static void loadLibraries() {
        TestEnvironment.load();
    }

    @AfterEach
    void disarm() {
        for (String call : new String[] {"eglCreateContext", "eglCreateWindowSurface", "eglMakeCurrent",
                "eglSwapBuffers", "glShaderSource", "glCreateProgram"}) {
            GlCalls.inject(call, 0, 0);
        }
    }

    private static void showsWaves(LiveScene scene) {
        Frames.await(3);
        Picture.await(scene.window, "the CALM gradient with waves",
                p -> p.cornerDistance(CALM_RGB) <= 2 && p.maxExcess(CALM_RGB) >= 20);
    }

    private static void assertLogged(String log, String line) {
        assertTrue(log.contains(line), "log lacks \"" + line + "\":\n" + log);
    }

    static Stream<Arguments> creationFaults() {
        return Stream.of(
                Arguments.of("eglCreateWindowSurface", GlCalls.EGL_BAD_ALLOC, "eglCreateWindowSurface failed: EGL_BAD_ALLOC"),
                Arguments.of("eglCreateWindowSurface", GlCalls.EGL_BAD_NATIVE_WINDOW,
                        "eglCreateWindowSurface failed: EGL_BAD_NATIVE_WINDOW"),
                Arguments.of("eglCreateContext", GlCalls.EGL_BAD_ALLOC, "eglCreateContext failed: EGL_BAD_ALLOC"),
                Arguments.of("glShaderSource", 0, "vertex shader failed to compile"),
                Arguments.of("glCreateProgram", 0, "glCreateProgram failed"));
    }

    /** A creation that fails inside surfaceChanged is tried again by the next start, with no new surfaceChanged. */
    @ParameterizedTest(name = "{0} {1}")
    @MethodSource("creationFaults")
    void aCreationThatFailedInSurfaceChangedIsRetriedAtStart(String call, int error, String line) {
        GlCalls.inject(call, error, 1);
        String log = GlCalls.logOf(() -> {
            try (LiveScene scene = new LiveScene(0, SIZE, SIZE)) {
                Natives.startAnimation(scene.wave);
                showsWaves(scene);
            }
        });
        assertLogged(log, line);
    }

    /** A swap failure that breaks the context or the surface for good: the thread makes a new one itself. */
    @ParameterizedTest(name = "{0} -> a new {1}")
    @CsvSource({"EGL_CONTEXT_LOST, eglCreateContext", "EGL_BAD_SURFACE, eglCreateWindowSurface"})
    void aBrokenContextOrSurfaceIsReplacedByTheAnimationThread(String error, String creation) {
        try (LiveScene scene = new LiveScene(0, SIZE, SIZE).animate()) {
            long created = GlCalls.count(creation);
            String log = GlCalls.logOf(() -> {
                GlCalls.inject("eglSwapBuffers",
                        error.equals("EGL_CONTEXT_LOST") ? GlCalls.EGL_CONTEXT_LOST : GlCalls.EGL_BAD_SURFACE, 1);
                showsWaves(scene);
            });
            assertEquals(created + 1, GlCalls.count(creation), creation);
            assertLogged(log, "eglSwapBuffers failed: " + error);
        }
    }

    @Test
    void briefSwapFailuresPassByThemselves() {
        try (LiveScene scene = new LiveScene(0, SIZE, SIZE).animate()) {
            GlCalls.Holdings before = GlCalls.holdings();
            String log = GlCalls.logOf(() -> {
                GlCalls.inject("eglSwapBuffers", GlCalls.EGL_BAD_ALLOC, 48);
                showsWaves(scene);
            });
            before.assertHeldNow("changed by brief failures");
            assertLogged(log, "eglSwapBuffers failed: EGL_BAD_ALLOC");
            assertTrue(log.lines().count() < 10, "a repeating fault is logged at most once a second:\n" + log);
        }
    }

    /** The surface cannot be renewed either: the thread waits without drawing until the next start. */
    @Test
    void aSurfaceThatCannotBeRenewedWaitsForTheNextStart() {
        try (LiveScene scene = new LiveScene(0, SIZE, SIZE).animate()) {
            String log = GlCalls.logOf(() -> {
                GlCalls.inject("eglCreateWindowSurface", GlCalls.EGL_BAD_ALLOC, 1);
                GlCalls.inject("eglSwapBuffers", GlCalls.EGL_BAD_NATIVE_WINDOW, 1);
                Frames.sleep(2000);  // 24 failed swaps, then the failed renewal
                long swaps = GlCalls.swaps();
                Frames.settle();
                assertEquals(swaps, GlCalls.swaps(), "the thread goes on swapping");
            });
            assertLogged(log, "eglCreateWindowSurface for a new surface failed: EGL_BAD_ALLOC");
            Natives.startAnimation(scene.wave);
            showsWaves(scene);
        }
    }

    @Test
    void makeCurrentFailingOnTheThreadEndsItUntilTheNextStart() {
        try (LiveScene scene = new LiveScene(0, SIZE, SIZE)) {
            long swaps = GlCalls.swaps();
            String log = GlCalls.logOf(() -> {
                GlCalls.inject("eglMakeCurrent", GlCalls.EGL_BAD_ACCESS, 1);
                Natives.startAnimation(scene.wave);
                Frames.settle();
            });
            assertEquals(swaps, GlCalls.swaps(), "frames without a current context");
            assertLogged(log, "eglMakeCurrent on the animation thread failed: EGL_BAD_ACCESS");
            Natives.startAnimation(scene.wave);
            showsWaves(scene);
        }
    }
}

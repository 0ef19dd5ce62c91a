package com.brackenfield.android.luwave;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.brackenfield.android.luwave.host.X11Window;
import com.sun.management.OperatingSystemMXBean;
import java.lang.management.ManagementFactory;
import java.util.Locale;
import java.util.Map;
import java.util.stream.Collectors;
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

    /**
     * A context or surface broken for good, wherever the fault shows: the
     * thread makes a new one itself, and the waves come back without a call
     * from Java (a stopped controller at its next start).
     */
    @ParameterizedTest(name = "{0} found by {2} -> a new {1}")
    @CsvSource({
        "EGL_CONTEXT_LOST, eglCreateContext, a swap while animating",
        "EGL_BAD_SURFACE, eglCreateWindowSurface, a swap while animating",
        "EGL_CONTEXT_LOST, eglCreateContext, makeCurrent at start while stopped",
        "EGL_CONTEXT_LOST, eglCreateContext, the clearing swap while animating",
        "EGL_CONTEXT_LOST, eglCreateContext, the clearing swap while stopped"})
    void aBrokenContextOrSurfaceIsReplacedByTheThread(String error, String creation, String foundBy) {
        boolean animating = foundBy.endsWith("while animating");
        try (LiveScene scene = new LiveScene(0, SIZE, SIZE)) {
            if (animating) {
                scene.animate();
            }
            long created = GlCalls.count(creation);
            int code = error.equals("EGL_CONTEXT_LOST") ? GlCalls.EGL_CONTEXT_LOST : GlCalls.EGL_BAD_SURFACE;
            String log = GlCalls.logOf(() -> {
                if (foundBy.startsWith("makeCurrent")) {
                    GlCalls.inject("eglMakeCurrent", code, 1);
                } else {
                    GlCalls.inject("eglSwapBuffers", code, 1);
                }
                if (foundBy.startsWith("the clearing swap")) {
                    Natives.surfaceChanged(scene.wave, scene.window.surface(X11Window.FORMAT_RGBA_8888),
                            X11Window.FORMAT_RGBA_8888, SIZE - 8, SIZE);
                }
                if (!animating) {
                    Natives.startAnimation(scene.wave);
                }
                showsWaves(scene);
            });
            assertEquals(created + 1, GlCalls.count(creation), creation);
            assertLogged(log, (foundBy.startsWith("makeCurrent") ? "eglMakeCurrent at start" : "eglSwapBuffers")
                    + " failed: " + error);
        }
    }

    /**
     * A context lost at every swap: renewals back off to one a second, and so
     * do the log lines. Counted, not timed: what each renewal costs (shader
     * builds in llvmpipe) is printed for the record only.
     */
    @Test
    void aContextLostAtEverySwapBacksOffToOneRenewalASecond() {
        try (LiveScene scene = new LiveScene(0, SIZE, SIZE).animate()) {
            OperatingSystemMXBean os = (OperatingSystemMXBean) ManagementFactory.getOperatingSystemMXBean();
            long[] cpuNanos = new long[1];
            long[] renewals = new long[1];
            String log = GlCalls.logOf(() -> {
                GlCalls.inject("eglSwapBuffers", GlCalls.EGL_CONTEXT_LOST, Integer.MAX_VALUE);
                Frames.sleep(2_000);  // the back-off reaches its second
                long cpuStart = os.getProcessCpuTime();
                long contexts = GlCalls.count("eglCreateContext");
                Frames.sleep(10_000);
                renewals[0] = GlCalls.count("eglCreateContext") - contexts;
                cpuNanos[0] = os.getProcessCpuTime() - cpuStart;
                GlCalls.inject("eglSwapBuffers", 0, 0);
            });
            Map<String, Long> perKind = log.lines().collect(
                    Collectors.groupingBy(line -> line.replaceAll("[(][0-9]+ in a row[)]", ""), Collectors.counting()));
            System.out.printf(Locale.ROOT, "context lost at every swap: %d renewals and %.3f cores in 10 s,"
                    + " log lines per kind in 12 s %s%n", renewals[0], cpuNanos[0] / 10e9, perKind);
            // Without the back-off every frame would renew: 240 in 10 s.
            assertTrue(renewals[0] >= 5 && renewals[0] <= 12, renewals[0] + " renewals in 10 s");
            perKind.forEach((line, count) -> assertTrue(count <= 14, count + " times in 12 s: " + line));
            showsWaves(scene);  // and it comes back once the context stays
        }
    }

    /**
     * An engine recreated quickly: the dropped controller still holds the
     * window, so the new one's surface fails with EGL_BAD_ALLOC until the
     * cleaner has released it; then the waves show, with no further call.
     */
    @Test
    void aWindowHeldByADroppedControllerIsTakenOnceReleased() {
        X11Window window = TestEnvironment.openWindow(0, SIZE, SIZE);
        try (LuWaveJniWrapper next = new LuWaveJniWrapper()) {
            long failed = GlCalls.count("eglCreateWindowSurfaceFailed");
            LuWaveJniWrapper[] dropped = {new LuWaveJniWrapper()};
            dropped[0].create(0);
            LiveScene.attachThroughWrapper(dropped[0], window);
            dropped[0].startAnimation();
            Frames.await(3);
            dropped[0] = null;
            long created = GlCalls.count("eglCreateWindowSurface");
            next.create(0);
            LiveScene.attachThroughWrapper(next, window);
            next.startAnimation();
            assertTrue(GlCalls.count("eglCreateWindowSurfaceFailed") > failed, "the window was free already");
            assertEquals(GlCalls.EGL_BAD_ALLOC, GlCalls.lastWindowSurfaceError());
            // Only the dropped controller's release lets the new one make its surface.
            long collecting = System.nanoTime();
            while (GlCalls.count("eglCreateWindowSurface") == created) {
                assertTrue(System.nanoTime() - collecting < Frames.PATIENCE_MILLIS * 1_000_000L, "never took the window");
                System.gc();
                Frames.sleep(20);
            }
            window.fill(LiveScene.MARKER_RGB);  // what shows from now on is the new controller's
            Picture.await(window, "the new controller's waves", p -> p.cornerDistance(CALM_RGB) <= 2 && p.maxExcess(CALM_RGB) >= 20);
        } finally {
            window.close();
        }
    }

    /**
     * A caller with a GL context of its own (an app's GL view) keeps it
     * current, with all its objects, through every lifecycle native, a wave
     * type switch on a lost context and the end order included.
     */
    @Test
    void theCallersOwnContextSurvivesEveryNative() {
        assertTrue(GlCalls.makeOwnContext(), "no context of the test's own");
        try {
            try (LiveScene scene = new LiveScene(0, SIZE, SIZE)) {
                assertTrue(GlCalls.ownContextIntact(), "after nativeCreate and nativeSurfaceChanged");
                scene.animate();
                Natives.setWaveType(scene.wave, 1);
                assertTrue(GlCalls.ownContextIntact(), "after nativeSetWaveType");
                GlCalls.inject("eglSwapBuffers", GlCalls.EGL_CONTEXT_LOST, 1);
                Frames.await(1);
                Natives.setWaveType(scene.wave, 0);
                assertTrue(GlCalls.ownContextIntact(), "after nativeSetWaveType with the context lost");
                Natives.stopAnimation(scene.wave);
                Natives.surfaceChanged(scene.wave, scene.window.surface(X11Window.FORMAT_RGBA_8888),
                        X11Window.FORMAT_RGBA_8888, SIZE - 8, SIZE - 8);
                assertTrue(GlCalls.ownContextIntact(), "after nativeSurfaceChanged with a new size");
            }
            assertTrue(GlCalls.ownContextIntact(), "after the end order");
        } finally {
            GlCalls.dropOwnContext();
        }
    }

    /** The surface cannot be renewed at first either: the thread tries again by itself. */
    @Test
    void aSurfaceThatCannotBeRenewedIsTriedAgain() {
        try (LiveScene scene = new LiveScene(0, SIZE, SIZE).animate()) {
            String log = GlCalls.logOf(() -> {
                GlCalls.inject("eglCreateWindowSurface", GlCalls.EGL_BAD_ALLOC, 1);
                GlCalls.inject("eglSwapBuffers", GlCalls.EGL_BAD_NATIVE_WINDOW, 1);
                Frames.sleep(1500);  // 24 failed swaps, then the failed renewal
                showsWaves(scene);
            });
            assertLogged(log, "eglCreateWindowSurface failed: EGL_BAD_ALLOC");
        }
    }

    @Test
    void makeCurrentFailingAtStartIsTriedAgain() {
        try (LiveScene scene = new LiveScene(0, SIZE, SIZE)) {
            String log = GlCalls.logOf(() -> {
                GlCalls.inject("eglMakeCurrent", GlCalls.EGL_BAD_ACCESS, 1);
                Natives.startAnimation(scene.wave);
                showsWaves(scene);
            });
            assertLogged(log, "eglMakeCurrent at start failed: EGL_BAD_ACCESS");
        }
    }
}

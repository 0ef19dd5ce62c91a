package com.brackenfield.android.luwave;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.brackenfield.android.luwave.host.X11Window;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.condition.EnabledIfSystemProperty;

/**
 * State: a picture animating on a live surface, driven only through the
 * wrapper's public methods, which keep the call order for the caller: the
 * surface calls and the type switch may come while the animation runs.
 */
class WrapperOrderTest {
    private static final int WIDTH = 240;
    private static final int HEIGHT = 400;
    private static final float[] CALM = LiveScene.CALM;
    private static final int[] CALM_RGB = LiveScene.rgb8(CALM);

    private final LuWaveJniWrapper wave = new LuWaveJniWrapper();
    private X11Window window;
    private GlCalls.Holdings before;

    @BeforeAll
    static void loadLibraries() {
        TestEnvironment.load();
    }

    @BeforeEach
    void animate() {
        window = TestEnvironment.openWindow(0, WIDTH, HEIGHT);
        window.fill(LiveScene.MARKER_RGB);
        before = GlCalls.holdings();
        wave.create(0);
        LiveScene.attachThroughWrapper(wave, window);
        wave.startAnimation();
        Picture.await(window, "the CALM gradient", picture -> picture.cornerDistance(CALM_RGB) <= 2);
    }

    @AfterEach
    void close() {
        try {
            Frames.returns("destroy", wave::destroy);  // straight from animating: the wrapper stops first
            assertEquals(0, wave.mPointer);
            before.assertHeldNow("left behind");
        } finally {
            window.close();
        }
    }

    /**
     * A second picture on the other window slot, dropped while it animates
     * without destroy(): after garbage collection its thread, surface, context
     * and GL objects are gone. close() ends a picture the same way at once.
     */
    @Test
    void aDroppedOrClosedWrapperReleasesItsPicture() {
        X11Window second = TestEnvironment.openWindow(1, WIDTH, HEIGHT);
        try {
            GlCalls.Holdings alone = GlCalls.holdings();
            try (LuWaveJniWrapper closed = new LuWaveJniWrapper()) {
                closed.create(0);
                LiveScene.attachThroughWrapper(closed, second);
                closed.startAnimation();
                Frames.await(3);
            }
            alone.assertHeldNow("left behind by close()");

            animateUnreachable(second);
            long deadline = System.currentTimeMillis() + Frames.PATIENCE_MILLIS;
            while (!alone.equals(GlCalls.holdings()) && System.currentTimeMillis() < deadline) {
                System.gc();
                Frames.sleep(50);
            }
            alone.assertHeldNow("left behind by a wrapper dropped while animating");
        } finally {
            second.close();
        }
    }

    /** Starts a picture whose wrapper nothing refers to once this returns. */
    private static void animateUnreachable(X11Window window) {
        LuWaveJniWrapper dropped = new LuWaveJniWrapper();
        dropped.create(0);
        LiveScene.attachThroughWrapper(dropped, window);
        dropped.startAnimation();
        Frames.await(3);
    }

    @Test
    void surfaceChangedWhileAnimatingResizesAndKeepsAnimating() {
        Frames.returns("surfaceChanged",
                () -> wave.surfaceChanged(window.surface(1), 1, WIDTH / 2, HEIGHT / 2));
        Frames.await(4);
        int[] black = {0, 0, 0};
        Picture.await(window, "the picture in the lower-left quarter",
                p -> p.maxDistance(WIDTH - 8, 0, WIDTH, 8, black) <= 2
                        && p.maxDistance(0, HEIGHT / 2, 8, HEIGHT / 2 + 8, CALM_RGB) <= 2);
    }

    @Test
    void waveTypeSwitchWhileAnimatingKeepsAnimating() {
        long terminated = GlCalls.terminatedRenderers();
        Frames.returns("setWaveType", () -> wave.setWaveType(1));
        assertEquals(terminated + 1, GlCalls.terminatedRenderers(), "the old renderer's GL objects were not deleted");
        Frames.await(4);
        if (!TestEnvironment.VELA) {  // VelaWp derives its background from the colours instead
            wave.setCornerColors(LiveScene.corners(CALM), LiveScene.WHITE);
            Picture.await(window, "the new renderer's gradient", p -> p.cornerDistance(CALM_RGB) <= 2);
        }
    }

    @Test
    void surfaceDestroyedLeavesTheAnimationStopped() {
        Frames.returns("surfaceDestroyed", wave::surfaceDestroyed);
        assertEquals(before.surfaces(), GlCalls.liveSurfaces());
        // A new surface does not restart it: the caller starts it when the picture is visible again.
        wave.surfaceChanged(window.surface(1), 1, WIDTH, HEIGHT);
        long swaps = GlCalls.swaps();
        Frames.settle();
        assertEquals(swaps, GlCalls.swaps(), "the animation restarted by itself");

        wave.startAnimation();
        Frames.await(3);
    }

    @Test
    void stoppedStaysStoppedThroughSurfaceChangesAndSwitches() {
        Frames.returns("stopAnimation", wave::stopAnimation);
        long swaps = GlCalls.swaps();
        wave.surfaceChanged(window.surface(1), 1, WIDTH, HEIGHT);
        wave.setWaveType(1);
        Frames.settle();
        assertEquals(swaps, GlCalls.swaps(), "a stopped animation was restarted");
    }

    @Test
    @EnabledIfSystemProperty(named = "luwave.variant", matches = "lu")
    void createAgainGivesAStoppedPicture() {
        int first = wave.mPointer;
        Frames.returns("create", () -> wave.create(0));
        assertNotEquals(first, wave.mPointer);
        // The replacement attaches to the window, and is not started behind the caller's back.
        wave.surfaceChanged(window.surface(1), 1, WIDTH, HEIGHT);
        long swaps = GlCalls.swaps();
        Frames.settle();
        assertEquals(swaps, GlCalls.swaps(), "the new picture started by itself");
        wave.startAnimation();
        Frames.await(3);
    }

    /** Lifecycle calls from two threads at once: each is serialised, and nothing hangs or leaks. */
    @Test
    void lifecycleCallsFromTwoThreadsDoNotInterfere() throws InterruptedException {
        Thread toggler = new Thread(() -> {
            for (int i = 0; i < 40; i++) {
                wave.stopAnimation();
                wave.startAnimation();
            }
        });
        toggler.start();
        for (int i = 0; i < 20; i++) {
            int size = i % 2 == 0 ? WIDTH / 2 : WIDTH;
            wave.surfaceChanged(window.surface(1), 1, size, size * HEIGHT / WIDTH);
        }
        toggler.join(Frames.PATIENCE_MILLIS);
        assertTrue(!toggler.isAlive(), "start/stop hangs");
        assertEquals(before.surfaces() + 1, GlCalls.liveSurfaces());
        Frames.await(3);  // the last start holds
    }
}

package com.brackenfield.android.luwave;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import android.view.Surface;
import com.brackenfield.android.luwave.host.X11Window;
import java.awt.Canvas;
import java.awt.EventQueue;
import java.awt.Frame;
import java.lang.reflect.InvocationTargetException;
import java.util.Arrays;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** The host window layer the other tests stand on: X11 windows, read-back, and a canvas through JAWT. */
class HostWindowTest {

    @BeforeAll
    static void loadLibraries() {
        TestEnvironment.load();
    }

    private static int[] filled(int count, int rgb) {
        int[] pixels = new int[count];
        Arrays.fill(pixels, 0xFF000000 | rgb);
        return pixels;
    }

    @Test
    void pixelsReadBackAsFilledAfterResizeToo() {
        X11Window window = TestEnvironment.openWindow(1, 40, 30);
        try {
            window.fill(0x336699);
            assertArrayEquals(filled(40 * 30, 0x336699), window.readPixels());

            window.resize(60, 20);
            window.fill(0x00FF80);
            assertEquals(60, window.width());
            assertArrayEquals(filled(60 * 20, 0x00FF80), window.readPixels());
        } finally {
            window.close();
        }
        window.close();  // a second close does nothing
        assertThrows(IllegalStateException.class, window::windowId);
    }

    static Stream<Arguments> rectanglesOffTheScreen() {
        int[] screen = X11Window.screenSize();
        return Stream.of(
                Arguments.of(-1, 0, 10, 10), Arguments.of(0, -1, 10, 10),
                Arguments.of(0, 0, 0, 10), Arguments.of(0, 0, 10, -10),
                Arguments.of(screen[0] - 5, 0, 10, 10), Arguments.of(0, screen[1] - 5, 10, 10));
    }

    @ParameterizedTest(name = "{2} x {3} at {0},{1}")
    @MethodSource("rectanglesOffTheScreen")
    void windowsOutsideTheScreenAreRefused(int x, int y, int width, int height) {
        assertThrows(IllegalArgumentException.class, () -> new X11Window(x, y, width, height).close());
    }

    /** An AWT canvas, as a preview window uses it: the library draws frames on the window behind it. */
    @Test
    void theWavesDrawOnACanvasWindow() throws InterruptedException, InvocationTargetException {
        Frame[] frame = new Frame[1];
        Canvas canvas = new Canvas();
        EventQueue.invokeAndWait(() -> {
            frame[0] = new Frame("luwave canvas");
            frame[0].setUndecorated(true);
            canvas.setSize(120, 160);
            frame[0].add(canvas);
            frame[0].pack();
            frame[0].setLocation(TestEnvironment.SLOT_SPACING, 0);
            frame[0].setVisible(true);
        });
        LuWaveJniWrapper wave = new LuWaveJniWrapper();
        try {
            long window = X11Window.canvasWindow(canvas);
            assertNotEquals(0, window);

            long failures = GlCalls.count("eglCreateWindowSurfaceFailed");
            Natives.create(wave, 0);
            Natives.surfaceChanged(wave, new Surface(window, X11Window.FORMAT_RGBA_8888), X11Window.FORMAT_RGBA_8888,
                    canvas.getWidth(), canvas.getHeight());
            assertEquals(failures, GlCalls.count("eglCreateWindowSurfaceFailed"),
                    () -> String.format("EGL error 0x%04x", GlCalls.lastWindowSurfaceError()));
            assertEquals(1, GlCalls.liveSurfaces());
            Natives.startAnimation(wave);
            Frames.await(3);
        } finally {
            Frames.returns("nativeStopAnimation", () -> Natives.stopAnimation(wave));
            Natives.surfaceDestroyed(wave);
            Natives.destroy(wave);
            EventQueue.invokeAndWait(frame[0]::dispose);
        }
    }
}

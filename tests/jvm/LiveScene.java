package com.brackenfield.android.luwave;

import com.brackenfield.android.luwave.host.X11Window;

/**
 * A wave controller attached to a real X11 window, with uniform corner colours
 * so that any light the waves add stands out: the state of "a live surface".
 * Closing it follows the documented end order and checks that every EGL
 * surface and context, and every GL object, of the scene was released.
 */
final class LiveScene implements AutoCloseable {
    /** Uniform corner colour: dark enough that bands and lines visibly add light. */
    static final float[] CALM = {0.2f, 0.3f, 0.4f, 1.0f};
    static final float[] WHITE = {1.0f, 1.0f, 1.0f, 1.0f};
    /** The window's own colour before the library draws anything. */
    static final int MARKER_RGB = 0xFF00FF;
    static final int[] MARKER = {0xFF, 0x00, 0xFF};

    final X11Window window;
    final LuWaveJniWrapper wave = new LuWaveJniWrapper();
    private final GlCalls.Holdings before = GlCalls.holdings();

    /** Creates the controller (wave type 0) on a marker-filled window and attaches it with window format 1. */
    LiveScene(int slot, int width, int height) {
        window = TestEnvironment.openWindow(slot, width, height);
        window.fill(MARKER_RGB);
        Natives.create(wave, 0);
        attach(CALM);
    }

    /** Attaches the controller to the window at its full size, with `rgba` in all four corners. */
    void attach(float[] rgba) {
        Natives.surfaceChanged(wave, window.surface(X11Window.FORMAT_RGBA_8888), X11Window.FORMAT_RGBA_8888,
                window.width(), window.height());
        Natives.setCornerColors(wave, corners(rgba), WHITE);
    }

    /** Starts the animation and waits until its first frames are on screen. */
    LiveScene animate() {
        Natives.startAnimation(wave);
        Frames.await(3);
        return this;
    }

    /**
     * Attaches `wave` to `window` at the window's size in CALM through the
     * wrapper's public methods, as an app would.
     */
    static void attachThroughWrapper(LuWaveJniWrapper wave, X11Window window) {
        wave.surfaceChanged(window.surface(X11Window.FORMAT_RGBA_8888), X11Window.FORMAT_RGBA_8888,
                window.width(), window.height());
        wave.setCornerColors(corners(CALM), WHITE);
    }

    /** Sixteen floats: the same RGBA colour in all four corners. */
    static float[] corners(float[] rgba) {
        float[] colours = new float[16];
        for (int corner = 0; corner < 4; corner++) {
            System.arraycopy(rgba, 0, colours, corner * 4, 4);
        }
        return colours;
    }

    static int[] rgb8(float[] rgba) {
        return Picture.rgb8(rgba[0], rgba[1], rgba[2]);
    }

    @Override
    public void close() {
        try {
            Frames.returns("nativeStopAnimation", () -> Natives.stopAnimation(wave));
            Natives.surfaceDestroyed(wave);
            Natives.destroy(wave);
            before.assertHeldNow("left behind");
        } finally {
            window.close();
        }
    }
}

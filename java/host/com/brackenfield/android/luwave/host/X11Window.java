package com.brackenfield.android.luwave.host;

import android.view.Surface;
import java.awt.Canvas;

/**
 * A plain X11 window on the host, to hand to the wave libraries as a
 * {@link Surface}, and a way to read back what was drawn on it.
 *
 * <p>Each window has its own display connection, is created without window
 * manager decoration at a fixed position, and is mapped and synced before the
 * constructor returns, so EGL (which talks to the X server on a connection of
 * its own) finds it ready. Windows must lie inside the screen and should not
 * overlap: reading pixels back returns what is visible on screen.
 *
 * <p>Needs the native library {@code libluwave_host} ({@link #load(String)}).
 * Not thread-safe: use one window from one thread at a time.
 */
public final class X11Window implements AutoCloseable {

    /** Android window formats as {@link Surface} carries them. */
    public static final int FORMAT_RGBA_8888 = 1;
    public static final int FORMAT_RGBX_8888 = 2;
    public static final int FORMAT_RGB_565 = 4;

    private long record;  // native window record; 0 once closed
    private int width;
    private int height;

    public static void load(String absolutePath) {
        System.load(absolutePath);
    }

    /** Screen size of the default display as {width, height}, or null without a display. */
    public static int[] screenSize() {
        return nativeScreenSize();
    }

    /**
     * Opens a window at (x, y) on the default screen, filled with black.
     *
     * @throws IllegalArgumentException if the window would not lie inside the screen
     * @throws IllegalStateException if there is no X display
     */
    public X11Window(int x, int y, int width, int height) {
        int[] screen = nativeScreenSize();
        if (screen == null) {
            throw new IllegalStateException("no X display (is DISPLAY set?)");
        }
        checkInside(x, y, width, height, screen);
        record = nativeOpen(x, y, width, height);
        if (record == 0) {
            throw new IllegalStateException("could not open an X11 window");
        }
        this.width = width;
        this.height = height;
    }

    /** The X11 window id, as EGL takes it for a native window. */
    public long windowId() {
        return nativeWindowId(live());
    }

    /** A host Surface for this window with the given Android window format. */
    public Surface surface(int format) {
        return new Surface(windowId(), format);
    }

    public int width() {
        return width;
    }

    public int height() {
        return height;
    }

    /** Resizes the window (keeping its position, which must leave it inside the screen). */
    public void resize(int newWidth, int newHeight) {
        int[] position = nativePosition(live());
        checkInside(position[0], position[1], newWidth, newHeight, nativeScreenSize());
        nativeResize(record, newWidth, newHeight);
        width = newWidth;
        height = newHeight;
    }

    /** Paints the whole window in one colour (0xRRGGBB), for example as a marker that later drawing replaces. */
    public void fill(int rgb) {
        nativeFill(live(), rgb);
    }

    /**
     * What the screen shows inside the window: width × height pixels, row by
     * row from the top, each 0xFFRRGGBB.
     */
    public int[] readPixels() {
        return nativeReadPixels(live());
    }

    @Override
    public void close() {
        if (record != 0) {
            nativeClose(record);
            record = 0;
        }
    }

    /**
     * The X11 window behind a displayed AWT canvas (for a preview window), read
     * through JAWT with the canvas's drawing surface locked. Read it again after
     * the canvas is resized or re-shown: the window can change.
     *
     * @throws IllegalStateException if the canvas is not displayed or JAWT is unavailable
     */
    public static long canvasWindow(Canvas canvas) {
        // JAWT lives in the JDK's own library directory, outside java.library.path.
        System.load(System.getProperty("java.home") + "/lib/libjawt.so");
        long window = nativeCanvasWindow(canvas);
        if (window == 0) {
            throw new IllegalStateException("no X11 window behind the canvas (not displayed, or a headless JDK)");
        }
        return window;
    }

    /**
     * From now on, a broken connection to the X server (it ended, or closed
     * the display) prints {@code message} and ends the program through
     * System.exit(1), shutdown hooks included, where Xlib would exit at once
     * and say little or nothing. Call it after AWT has opened its display in a
     * program with windows: AWT sets a handler of its own then.
     */
    public static void exitOnLostConnection(String message) {
        nativeExitOnLostConnection(message);
    }

    private long live() {
        if (record == 0) {
            throw new IllegalStateException("window closed");
        }
        return record;
    }

    private static void checkInside(int x, int y, int w, int h, int[] screen) {
        if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > screen[0] || y + h > screen[1]) {
            throw new IllegalArgumentException("window " + w + "x" + h + " at " + x + "," + y
                    + " does not fit the " + screen[0] + "x" + screen[1] + " screen");
        }
    }

    private static native int[] nativeScreenSize();

    private static native long nativeOpen(int x, int y, int width, int height);

    private static native long nativeWindowId(long record);

    private static native int[] nativePosition(long record);

    private static native void nativeResize(long record, int width, int height);

    private static native void nativeFill(long record, int rgb);

    private static native int[] nativeReadPixels(long record);

    private static native void nativeClose(long record);

    private static native long nativeCanvasWindow(Canvas canvas);

    private static native void nativeExitOnLostConnection(String message);
}

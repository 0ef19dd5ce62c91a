package com.brackenfield.android.luwave.preview;

/**
 * The frames the wave libraries swap onto the preview's windows, seen from
 * inside their swap call (frame_tap.cpp): counted and timed for the status line, and
 * while capturing, handed over one by one with the animation thread waiting,
 * so that a recording holds every frame the animation drew, once.
 *
 * <p>Load it before the wave libraries; windows are X11 window ids.
 */
final class FrameTap {
    private FrameTap() {}

    static void load(BuildLayout layout) {
        System.load(layout.frameTapLibrary().toString());
    }

    /** Starts counting the frames swapped onto a window. */
    static native void watch(long window);

    /** Stops watching a window; a frame waiting to be taken goes on to the screen. */
    static native void unwatch(long window);

    /** While on, each frame waits in its swap until {@link #take} and {@link #release}. */
    static native void capture(long window, boolean on);

    /**
     * Copies the frame waiting on a window (0xAARRGGBB, rows from the top) into
     * {@code pixels}, which must hold exactly its width x height; false if no
     * frame came within {@code timeoutMillis} or its size differs.
     */
    static native boolean take(long window, int[] pixels, int timeoutMillis);

    /** Copies the next frame swapped onto a window for {@link #take}, without holding the animation. */
    static native void snap(long window);

    /** Lets the frame taken last go on to the screen and the animation to the next frame. */
    static native void release(long window);

    /** Frames swapped onto a watched window so far. */
    static native long swaps(long window);

    /**
     * Nanoseconds spent on those frames: the drawing thread's CPU time between
     * swaps, plus each swap (where llvmpipe finishes the drawing).
     */
    static native long drawNanos(long window);

    /** Whether the X11 window still exists (another client may destroy it). */
    static native boolean windowExists(long window);
}

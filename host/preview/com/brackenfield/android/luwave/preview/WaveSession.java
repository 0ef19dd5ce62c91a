package com.brackenfield.android.luwave.preview;

import android.view.Surface;

/**
 * One wave picture driven the way an Android live-wallpaper engine drives the
 * wrapper: create; surfaceChanged, settings, start; at the end
 * surfaceDestroyed, destroy. The wrapper stops and restarts the animation
 * around surface and wave-type changes itself.
 *
 * <p>Calls go to the wrapper class of the session's library (see
 * {@link WrapperClass}), whose display is open. Use a session from one thread.
 */
final class WaveSession implements AutoCloseable {
    /** Android's PixelFormat.RGBA_8888, what a wallpaper surface usually has. */
    static final int FORMAT_RGBA_8888 = 1;

    private final WrapperClass wrapper;
    private final Object wave;
    private final Look look;
    private boolean attached;
    private boolean closed;

    WaveSession(WrapperClass wrapper, Look look) {
        this.wrapper = wrapper;
        this.wave = wrapper.newWrapper();
        this.look = look;
        call("create", look.waveType);
    }

    Library library() {
        return wrapper.library;
    }

    Look look() {
        return look;
    }

    /**
     * Puts the picture on a surface of the given size; again with a new size,
     * resizes it. A surface other than the one shown before must come after
     * {@link #detach}: the library keeps drawing on the first surface it got.
     * A running animation goes on; {@link #start} starts one.
     */
    void attach(Surface surface, int width, int height) {
        boolean fresh = !attached;
        call("surfaceChanged", surface, FORMAT_RGBA_8888, width, height);
        attached = true;
        if (fresh) {
            // A new GL context re-initialises the renderer, which resets
            // ripple state and calm levels: hand every setting over again.
            applyLook();
        }
    }

    /** Starts the animation; does nothing while it runs. */
    void start() {
        call("startAnimation");
    }

    /** Stops drawing and releases the surface, as when Android destroys it. */
    void detach() {
        if (attached) {
            call("surfaceDestroyed");
            attached = false;
        }
    }

    /** Stops the animation; returns once the last frame is finished (it stays on screen). */
    void stop() {
        call("stopAnimation");
    }

    /** Replaces the renderer; the new one starts with defaults, so the settings go in again. */
    void setWaveType(int waveType) {
        look.waveType = waveType;
        // Stopped across the switch, so that no frame shows the new renderer's white defaults.
        call("stopAnimation");
        call("setWaveType", waveType);
        applyLook();
        if (attached) {
            call("startAnimation");
        }
    }

    /** 0 full, 1 reduced, 2 still: the wrapper's power modes. */
    void setPowerMode(int mode) {
        look.powerMode = mode;
        call("setPowerMode", mode);
    }

    /**
     * Holds the picture (still power mode: it stays on screen, nothing is
     * drawn and the waves do not move) or lets it go on in the look's mode.
     */
    void hold(boolean held) {
        call("setPowerMode", held ? 2 : look.powerMode);
    }

    /**
     * One frame with the waves one step on, while held: in still mode a
     * setter asks for one new frame, so the offset goes in again unchanged.
     */
    void step() {
        call("setWaveOffset", look.offset);
    }

    /** Draws the current state once, animating or not; false without a surface. */
    boolean drawNow() {
        return (Boolean) wrapper.call(wave, "drawNow");
    }

    /** Hands the look's colours over; they repaint with the next frame. */
    void applyColours() {
        call("setCornerColors", look.corners, look.mix);
    }

    void setOffset(float offset) {
        look.offset = offset;
        call("setWaveOffset", offset);
    }

    void setRippleMode(int mode) {
        look.rippleMode = mode;
        call("setRippleMode", mode);
    }

    void ripple(float speedImpulse, float amplitudeImpulse) {
        call("generateRipple", speedImpulse, amplitudeImpulse);
    }

    /** Stops, releases the surface and frees the native picture; a second call does nothing. */
    @Override
    public void close() {
        if (closed) {
            return;
        }
        closed = true;
        detach();
        call("destroy");
    }

    private void applyLook() {
        applyColours();
        call("setWaveOffset", look.offset);
        call("setRippleMode", look.rippleMode);
        call("setRippleIntensity", look.intensity);
        call("setPowerMode", look.powerMode);
    }

    private void call(String method, Object... arguments) {
        wrapper.call(wave, method, arguments);
    }
}

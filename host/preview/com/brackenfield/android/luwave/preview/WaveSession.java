package com.brackenfield.android.luwave.preview;

import android.view.Surface;
import com.brackenfield.android.luwave.LuWaveJniWrapper;

/**
 * One wave picture driven the way an Android live-wallpaper engine drives the
 * wrapper: create; surfaceChanged, settings, start; at the end
 * surfaceDestroyed, destroy. The wrapper stops and restarts the animation
 * around surface and wave-type changes itself.
 *
 * <p>The library must be loaded and {@link LuWaveJniWrapper#initializeEgl()}
 * called first. Use a session from one thread.
 */
final class WaveSession implements AutoCloseable {
    /** Android's PixelFormat.RGBA_8888, what a wallpaper surface usually has. */
    static final int FORMAT_RGBA_8888 = 1;

    private final LuWaveJniWrapper wave = new LuWaveJniWrapper();
    private final Look look;
    private boolean attached;
    private boolean closed;

    WaveSession(Look look) {
        this.look = look;
        wave.create(look.waveType);
    }

    /**
     * Shows the picture on a surface of the given size and animates it; again
     * with a new size, resizes it. A surface other than the one shown before
     * must come after {@link #detach}: the library keeps drawing on the first
     * surface it got.
     */
    void attach(Surface surface, int width, int height) {
        boolean fresh = !attached;
        wave.surfaceChanged(surface, FORMAT_RGBA_8888, width, height);
        attached = true;
        if (fresh) {
            // A new GL context re-initialises the renderer, which resets
            // ripple state and calm levels: hand every setting over again.
            applyLook();
        }
        wave.startAnimation();  // does nothing while it runs
    }

    /** Stops drawing and releases the surface, as when Android destroys it. */
    void detach() {
        if (attached) {
            wave.surfaceDestroyed();
            attached = false;
        }
    }

    /** Stops the animation; returns once the last frame is finished (it stays on screen). */
    void stop() {
        wave.stopAnimation();
    }

    /** Replaces the renderer; the new one starts with defaults, so the settings go in again. */
    void setWaveType(int waveType) {
        look.waveType = waveType;
        // Stopped across the switch, so that no frame shows the new renderer's white defaults.
        wave.stopAnimation();
        wave.setWaveType(waveType);
        applyLook();
        if (attached) {
            wave.startAnimation();
        }
    }

    /** Hands the look's colours over; they repaint with the next frame. */
    void applyColours() {
        wave.setCornerColors(look.corners, look.mix);
    }

    void setOffset(float offset) {
        look.offset = offset;
        wave.setWaveOffset(offset);
    }

    void setRippleMode(int mode) {
        look.rippleMode = mode;
        wave.setRippleMode(mode);
    }

    void ripple(float speedImpulse, float amplitudeImpulse) {
        wave.generateRipple(speedImpulse, amplitudeImpulse);
    }

    /** Stops, releases the surface and frees the native picture; a second call does nothing. */
    @Override
    public void close() {
        if (closed) {
            return;
        }
        closed = true;
        detach();
        wave.destroy();
    }

    private void applyLook() {
        applyColours();
        wave.setWaveOffset(look.offset);
        wave.setRippleMode(look.rippleMode);
        wave.setRippleIntensity(look.intensity);
    }
}

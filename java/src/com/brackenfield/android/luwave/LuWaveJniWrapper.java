package com.brackenfield.android.luwave;

import android.view.Surface;
import java.lang.ref.Cleaner;

/**
 * The Java side of one animated wave picture: luminous wave lines over a
 * four-corner colour gradient, drawn with OpenGL ES 2.0 on a {@link Surface}
 * at 24 frames per second by a native render thread.
 *
 * <p>Two native libraries implement this class; a class loader loads exactly
 * one of them, because both register their methods on this class:
 * {@code libluwave_jni} (renderers Original and Classic) or
 * {@code libvelawave_jni} (renderers Vela and VelaWp). Loading the second
 * one for the same class fails with an {@link UnsatisfiedLinkError} that
 * names both, and the first keeps working; to use both in one process, load
 * this class a second time through a class loader of its own. On Android load
 * a library with {@code System.loadLibrary("luwave_jni")}; elsewhere use
 * {@link #load(String)}.
 *
 * <h2>Call order</h2>
 * The native side works correctly with this order:
 * <ol>
 *   <li>{@link #initializeEgl()} once per process, before any surface call.</li>
 *   <li>{@link #create(int)} once per object.</li>
 *   <li>{@link #surfaceChanged(Surface, int, int, int)} whenever the surface is
 *       created or changes size; {@link #startAnimation()} and
 *       {@link #stopAnimation()} as the picture becomes visible or hidden.</li>
 *   <li>The setters ({@link #setCornerColors(float[], float[])},
 *       {@link #setWaveOffset(float)}, {@link #setRippleMode(int)},
 *       {@link #setRippleIntensity(float)}, {@link #generateRipple(float, float)})
 *       at any time, from any thread, animating or not.</li>
 *   <li>At the end: {@link #stopAnimation()}, {@link #surfaceDestroyed()},
 *       {@link #destroy()}; {@link #terminateEgl()} when the process needs no
 *       more pictures.</li>
 * </ol>
 * Each object's controller has a render thread of its own, from the first
 * {@code surfaceChanged} to {@code surfaceDestroyed}: it alone holds the GL
 * context and makes every GL call, so no method here touches the calling
 * thread's own GL context. The lifecycle methods hand their work to that
 * thread and return when it is done; {@code setWaveType} and
 * {@code surfaceChanged} change the picture between two frames without
 * stopping the animation. Lifecycle methods of one object are serialised, so
 * they may come from any thread.
 *
 * <p>Every instance method does nothing before {@link #create(int)} and after
 * {@link #destroy()}. An object that becomes unreachable without
 * {@link #destroy()} is destroyed after garbage collection; {@link #close()}
 * (try-with-resources) ends it at a time of the caller's choosing.
 *
 * <p>Failures of the platform (EGL, GL) are logged, at most one line a second
 * for each kind, and recovered from by the render thread itself: a lost GL
 * context, a dead window surface, or a surface or context that could not be
 * created (a window still held by a dropped object, say) is made again, after
 * a wait that doubles up to a second while it keeps failing. Shader programs
 * that did not build are tried again at the next {@link #surfaceChanged},
 * {@link #startAnimation()} or {@link #setWaveType(int)}.
 *
 * <h2>Values</h2>
 * Non-finite floats (NaN, positive or negative infinity) are ignored: a setter
 * that receives one changes nothing. A {@code null} colour array throws
 * {@link NullPointerException} and a colour array that is too short throws
 * {@link ArrayIndexOutOfBoundsException}; in both cases nothing changes.
 */
public final class LuWaveJniWrapper implements AutoCloseable {

    /** Wave type of the first renderer: Original, or Vela in {@code libvelawave_jni}. */
    public static final int WAVE_TYPE_FIRST = 0;
    /** Wave type of the second renderer: Classic, or VelaWp in {@code libvelawave_jni}. */
    public static final int WAVE_TYPE_SECOND = 1;

    /** Power mode: 24 frames a second (the initial mode). */
    public static final int POWER_FULL = 0;
    /** Power mode: 12 frames a second, each two steps of the waves, which keep their speed. */
    public static final int POWER_REDUCED = 1;
    /** Power mode: the current picture once, then a frame only when a change asks for one. */
    public static final int POWER_STILL = 2;

    /** Hint bit of {@link Colors#colorHints}: dark text reads well over the picture ({@code WallpaperColors.HINT_SUPPORTS_DARK_TEXT}). */
    public static final int HINT_SUPPORTS_DARK_TEXT = 1;
    /** Hint bit of {@link Colors#colorHints}: the picture suits a dark theme ({@code WallpaperColors.HINT_SUPPORTS_DARK_THEME}). */
    public static final int HINT_SUPPORTS_DARK_THEME = 2;

    /** Ripple mode in which impulses add to the current swell, within fixed bounds. */
    public static final int RIPPLE_MODE_ACCUMULATE = 0;
    /** Ripple mode in which impulses replace the current swell (the initial mode). */
    public static final int RIPPLE_MODE_SET = 1;

    /**
     * Handle of this object's native controller in the library's registry of
     * live controllers; 0 = none. Only the native side writes it. It is a
     * handle, not an address: an unknown or stale value finds no controller.
     */
    int mPointer;

    /** Destroys the native controllers of objects dropped without {@link #destroy()}. */
    private static final Cleaner CLEANER = Cleaner.create();

    /** This object's registration with {@link #CLEANER}, for the current handle; null before create. */
    private Cleaner.Cleanable cleanable;

    /**
     * The native library that registered this class's natives; set by its
     * JNI_OnLoad, so that a second library refuses this class.
     */
    private static String nativeLibrary;

    /** Serialises the lifecycle methods. */
    private final Object lifecycle = new Object();

    /**
     * Loads one of the two native libraries (hosts without {@code loadLibrary} paths).
     *
     * @param absolutePath path of {@code libluwave_jni.so} or {@code libvelawave_jni.so}
     */
    public static void load(String absolutePath) {
        System.load(absolutePath);
    }

    /** Opens the process-wide EGL display. Call once, before the first {@link #surfaceChanged}. */
    public static void initializeEgl() {
        nativeInitializeEgl();
    }

    /**
     * Closes the EGL display; a second call does nothing. Surfaces and GL
     * contexts cannot outlive the display, so every controller that still has one
     * stops its animation and releases them first, as in
     * {@link #surfaceDestroyed()}; after {@link #initializeEgl()} its next
     * {@link #surfaceChanged} starts afresh.
     */
    public static void terminateEgl() {
        nativeTerminateEgl();
    }

    /**
     * Creates this object's native controller with its renderer. Nothing is drawn
     * before {@link #surfaceChanged}. In {@code libluwave_jni} a second call
     * shuts the existing controller down and replaces it; in
     * {@code libvelawave_jni} a second call keeps the existing one.
     *
     * @param waveType {@link #WAVE_TYPE_SECOND} (1) for the library's second
     *     renderer, any other value for the first
     */
    public void create(int waveType) {
        synchronized (lifecycle) {
            int before = mPointer;
            nativeCreate(waveType);
            if (mPointer != before) {
                if (cleanable != null) {
                    cleanable.clean();  // the old handle is gone: its action finds nothing
                }
                cleanable = CLEANER.register(this, new Release(mPointer));
            }
        }
    }

    /**
     * Stops the animation, releases the surface and GL context and frees the
     * native controller. A second call does nothing.
     */
    public void destroy() {
        synchronized (lifecycle) {
            stopAnimation();
            nativeDestroy();
            if (cleanable != null) {
                cleanable.clean();  // nothing left to release
                cleanable = null;
            }
        }
    }

    /** Ends the controller as the documented end order does: stop, {@link #surfaceDestroyed()}, {@link #destroy()}. */
    @Override
    public void close() {
        synchronized (lifecycle) {
            stopAnimation();
            surfaceDestroyed();
            destroy();
        }
    }

    /**
     * The cleaning action: destroys the native controller of a handle whose
     * object was collected. It holds the handle only, never the object; the
     * native side accepts it from a stand-in object because the handle's owner
     * is gone.
     */
    private static final class Release implements Runnable {
        private final int handle;

        Release(int handle) {
            this.handle = handle;
        }

        @Override
        public void run() {
            LuWaveJniWrapper standIn = new LuWaveJniWrapper();
            standIn.mPointer = handle;
            standIn.nativeDestroy();
        }
    }

    /**
     * Does nothing: all surface work happens in {@link #surfaceChanged}.
     *
     * @param surface the new surface (not used)
     */
    public void surfaceCreated(Surface surface) {
        nativeSurfaceCreated(surface);
    }

    /**
     * Attaches the controller to {@code surface} (the first call, or the first
     * after {@link #surfaceDestroyed()}) and sizes it. Later calls resize only
     * and keep drawing on the first surface. A changed size clears the screen to
     * black until the next frame. A size of zero or less, or a surface without a
     * window, is ignored; a size over the GPU's limits is refused (logged, and
     * nothing is drawn until a size that fits). Returns when the change is
     * made; a running animation goes on.
     *
     * @param surface the surface to draw on
     * @param format the surface's window format ({@code PixelFormat.RGBA_8888}
     *     = 1, {@code RGBX_8888} = 2, {@code RGB_565} = 4); the native side reads
     *     the format from the window itself
     * @param width surface width in pixels
     * @param height surface height in pixels
     */
    public void surfaceChanged(Surface surface, int format, int width, int height) {
        synchronized (lifecycle) {
            nativeSurfaceChanged(surface, format, width, height);
        }
    }

    /** Stops the animation, releases the GL objects, surface and context. A later {@link #surfaceChanged} starts afresh. */
    public void surfaceDestroyed() {
        synchronized (lifecycle) {
            stopAnimation();
            nativeSurfaceDestroyed();
        }
    }

    /**
     * Starts the animation (24 frames per second) and returns at once; does
     * nothing while it runs, or when there is no surface yet. What could not
     * be created or built is tried again first.
     */
    public void startAnimation() {
        synchronized (lifecycle) {
            nativeStartAnimation();
        }
    }

    /** Stops the animation; returns once the frame in progress is finished, and no frame follows. */
    public void stopAnimation() {
        synchronized (lifecycle) {
            nativeStopAnimation();
        }
    }

    /**
     * Sets how often the animation may draw, to spare the battery without a
     * picture that looks frozen. Takes effect at the next frame, from any
     * thread; kept across surfaces.
     * <ul>
     *   <li>{@link #POWER_FULL}: 24 frames a second, on the display's beat;
     *       the default, for a visible wallpaper on a normal power budget.</li>
     *   <li>{@link #POWER_REDUCED}: 12 frames a second, each two steps of the
     *       waves (frame k is exactly frame 2k of full), so the waves keep their
     *       speed at half the work; for battery saver.</li>
     *   <li>{@link #POWER_STILL}: the current picture drawn once, then no
     *       frames and no wakeups until the mode changes or a colour, offset,
     *       wave type or ripple call asks for one new frame; for an always-on
     *       display, or a wallpaper hidden but not destroyed.</li>
     * </ul>
     * Any other value changes nothing.
     *
     * @param mode {@link #POWER_FULL}, {@link #POWER_REDUCED} or {@link #POWER_STILL}
     */
    public void setPowerMode(int mode) {
        nativeSetPowerMode(mode);
    }

    /**
     * Draws one frame of the current state and returns once it is on the
     * surface, animating or not, without moving the waves on (only if no
     * frame was ever drawn is it the animation's first). For
     * {@code WallpaperService.Engine.onSurfaceRedrawNeeded}, which expects the
     * surface drawn before it returns.
     *
     * @return true when the frame is on the surface; false at once without a
     *     surface (before {@link #surfaceChanged}) or one that cannot draw
     */
    public boolean drawNow() {
        synchronized (lifecycle) {
            return nativeDrawNow();
        }
    }

    /**
     * The picture's colours for the system's theming
     * ({@code WallpaperService.Engine.onComputeColors}), for the current
     * colours, wave type and surface size. They are worked out from the
     * renderer's own arithmetic (gradient, overlay, the light the waves add,
     * the mask), not read back from the screen, in about 0.3 ms on a desktop core:
     * call it again after {@link #setCornerColors} or {@link #setWaveType} and
     * tell the system with {@code notifyColorsChanged()}. Before the first
     * frame they are those of the first frame; before the first
     * {@link #surfaceChanged}, of a 1080 x 1920 portrait surface. From any thread.
     *
     * @return the colours, or null before {@link #create(int)} and after {@link #destroy()}
     */
    public Colors computeColors() {
        int[] values = nativeComputeColors();
        return values == null ? null : new Colors(values[0], values[1], values[2], values[3]);
    }

    /**
     * Three representative colours of the picture and hints about it, in the
     * form {@code android.app.WallpaperColors} takes them. The colours are
     * opaque ARGB ({@code 0xFFRRGGBB}): the mean of the whole picture, of its
     * top half (behind the status bar and clock) and of its bottom half. The
     * hints follow {@code WallpaperColors.fromBitmap}: dark text when the mean
     * relative luminance is above 0.75 with less than 5% of the picture below
     * 0.45; dark theme when the mean is below 0.25.
     */
    public static final class Colors {
        /** Mean colour of the whole picture, ARGB. */
        public final int primary;
        /** Mean colour of the top half, ARGB. */
        public final int secondary;
        /** Mean colour of the bottom half, ARGB. */
        public final int tertiary;
        /** {@link #HINT_SUPPORTS_DARK_TEXT} and {@link #HINT_SUPPORTS_DARK_THEME} bits. */
        public final int colorHints;

        Colors(int primary, int secondary, int tertiary, int colorHints) {
            this.primary = primary;
            this.secondary = secondary;
            this.tertiary = tertiary;
            this.colorHints = colorHints;
        }

        @Override
        public String toString() {
            return String.format("Colors[#%08x #%08x #%08x hints %d]", primary, secondary, tertiary, colorHints);
        }
    }

    /**
     * Makes the waves swell; they calm down again over a few seconds. In
     * {@link #RIPPLE_MODE_SET} an impulse of 1 gives the swell the picture starts
     * with, 0.5 half of it; in {@link #RIPPLE_MODE_ACCUMULATE} impulses add up,
     * bounded by that same full swell and by calm water. The Vela renderers keep
     * the swell but do not show it. Ignored if either value is not finite.
     *
     * @param speedImpulse how much faster the waves travel
     * @param amplitudeImpulse how much higher the waves rise
     */
    public void generateRipple(float speedImpulse, float amplitudeImpulse) {
        nativeGenerateRipple(speedImpulse, amplitudeImpulse);
    }

    /** @param mode {@link #RIPPLE_MODE_SET} (1, initial; also any other non-zero value) or {@link #RIPPLE_MODE_ACCUMULATE} (0) */
    public void setRippleMode(int mode) {
        nativeSetRippleMode(mode);
    }

    /**
     * Sets the gradient and the wave colour and repaints them with the next
     * frame, even when the values are unchanged. Components are 0 to 1.
     *
     * @param colors 16 floats: four RGBA colours for the top-left, top-right,
     *     bottom-left and bottom-right corners; extra elements are ignored
     * @param mixColor 4 floats, RGBA, blended over the gradient to colour the
     *     waves; extra elements are ignored
     * @throws NullPointerException if either array is null (nothing changes)
     * @throws ArrayIndexOutOfBoundsException if {@code colors} has fewer than 16
     *     or {@code mixColor} fewer than 4 elements (nothing changes)
     */
    public void setCornerColors(float[] colors, float[] mixColor) {
        nativeSetCornerColors(colors, mixColor);
    }

    /**
     * Replaces the renderer. On a live surface the new one shows from the
     * next frame, without stopping the animation. The new renderer starts
     * with white corner and mix colours and calm-level defaults: set colours,
     * offset, ripple mode and intensity again afterwards.
     *
     * @param waveType {@link #WAVE_TYPE_SECOND} (1) for the library's second
     *     renderer, any other value for the first
     */
    public void setWaveType(int waveType) {
        synchronized (lifecycle) {
            nativeSetWaveType(waveType);
        }
    }

    /**
     * Moves the wave curves vertically. Ignored if not finite.
     *
     * @param offset shift in normalized device units (the screen is 2 high),
     *     positive upwards; 0 = centred (initial)
     */
    public void setWaveOffset(float offset) {
        nativeSetWaveOffset(offset);
    }

    /**
     * Sets how agitated the waves are when no ripple is under way. Ignored if
     * not finite.
     *
     * @param intensity 0 = the renderer's default calm levels; any other value
     *     sets the calm level at once, 1 being as agitated as the picture starts
     */
    public void setRippleIntensity(float intensity) {
        nativeSetRippleIntensity(intensity);
    }

    // The fifteen natives, registered by the library's JNI_OnLoad, then three
    // for a wallpaper engine. Names, signatures and static/instance kinds are
    // fixed by the native side. They are private: the public methods above
    // keep the call order.
    private native void nativeCreate(int waveType);

    private native void nativeDestroy();

    private static native void nativeInitializeEgl();

    private static native void nativeTerminateEgl();

    private native void nativeSurfaceCreated(Surface surface);

    private native void nativeSurfaceDestroyed();

    private native void nativeSurfaceChanged(Surface surface, int format, int width, int height);

    private native void nativeStartAnimation();

    private native void nativeStopAnimation();

    private native void nativeGenerateRipple(float speedImpulse, float amplitudeImpulse);

    private native void nativeSetRippleMode(int mode);

    private native void nativeSetCornerColors(float[] colors, float[] mixColor);

    private native void nativeSetWaveType(int waveType);

    private native void nativeSetWaveOffset(float offset);

    private native void nativeSetRippleIntensity(float intensity);

    private native void nativeSetPowerMode(int mode);

    private native boolean nativeDrawNow();

    private native int[] nativeComputeColors();
}

package com.brackenfield.android.luwave;

import android.view.Surface;
import java.lang.invoke.MethodHandle;
import java.lang.invoke.MethodHandles;
import java.lang.invoke.MethodType;

/**
 * Calls the wrapper's private natives directly, bypassing the call order its
 * public methods keep: what a caller of the JNI functions themselves would do.
 * Exceptions thrown by a native reach the caller unwrapped.
 */
final class Natives {
    private static final MethodHandles.Lookup WRAPPER = lookup();

    private static final MethodHandle CREATE = instance("nativeCreate", int.class);
    private static final MethodHandle DESTROY = instance("nativeDestroy");
    private static final MethodHandle INITIALIZE_EGL = type("nativeInitializeEgl");
    private static final MethodHandle TERMINATE_EGL = type("nativeTerminateEgl");
    private static final MethodHandle SURFACE_CREATED = instance("nativeSurfaceCreated", Surface.class);
    private static final MethodHandle SURFACE_DESTROYED = instance("nativeSurfaceDestroyed");
    private static final MethodHandle SURFACE_CHANGED =
            instance("nativeSurfaceChanged", Surface.class, int.class, int.class, int.class);
    private static final MethodHandle START_ANIMATION = instance("nativeStartAnimation");
    private static final MethodHandle STOP_ANIMATION = instance("nativeStopAnimation");
    private static final MethodHandle GENERATE_RIPPLE = instance("nativeGenerateRipple", float.class, float.class);
    private static final MethodHandle SET_RIPPLE_MODE = instance("nativeSetRippleMode", int.class);
    private static final MethodHandle SET_CORNER_COLORS =
            instance("nativeSetCornerColors", float[].class, float[].class);
    private static final MethodHandle SET_WAVE_TYPE = instance("nativeSetWaveType", int.class);
    private static final MethodHandle SET_WAVE_OFFSET = instance("nativeSetWaveOffset", float.class);
    private static final MethodHandle SET_RIPPLE_INTENSITY = instance("nativeSetRippleIntensity", float.class);
    private static final MethodHandle SET_POWER_MODE = instance("nativeSetPowerMode", int.class);
    private static final MethodHandle DRAW_NOW = find("nativeDrawNow", MethodType.methodType(boolean.class));
    private static final MethodHandle COMPUTE_COLORS = find("nativeComputeColors", MethodType.methodType(int[].class));

    private Natives() {}

    static void create(LuWaveJniWrapper wave, int waveType) {
        run(() -> {
            CREATE.invokeExact(wave, waveType);  // braces: as a statement the call returns void, as invokeExact requires
        });
    }

    static void destroy(LuWaveJniWrapper wave) {
        run(() -> {
            DESTROY.invokeExact(wave);
        });
    }

    static void initializeEgl() {
        run(() -> {
            INITIALIZE_EGL.invokeExact();
        });
    }

    static void terminateEgl() {
        run(() -> {
            TERMINATE_EGL.invokeExact();
        });
    }

    static void surfaceCreated(LuWaveJniWrapper wave, Surface surface) {
        run(() -> {
            SURFACE_CREATED.invokeExact(wave, surface);
        });
    }

    static void surfaceDestroyed(LuWaveJniWrapper wave) {
        run(() -> {
            SURFACE_DESTROYED.invokeExact(wave);
        });
    }

    static void surfaceChanged(LuWaveJniWrapper wave, Surface surface, int format, int width, int height) {
        run(() -> {
            SURFACE_CHANGED.invokeExact(wave, surface, format, width, height);
        });
    }

    static void startAnimation(LuWaveJniWrapper wave) {
        run(() -> {
            START_ANIMATION.invokeExact(wave);
        });
    }

    static void stopAnimation(LuWaveJniWrapper wave) {
        run(() -> {
            STOP_ANIMATION.invokeExact(wave);
        });
    }

    static void generateRipple(LuWaveJniWrapper wave, float speedImpulse, float amplitudeImpulse) {
        run(() -> {
            GENERATE_RIPPLE.invokeExact(wave, speedImpulse, amplitudeImpulse);
        });
    }

    static void setRippleMode(LuWaveJniWrapper wave, int mode) {
        run(() -> {
            SET_RIPPLE_MODE.invokeExact(wave, mode);
        });
    }

    static void setCornerColors(LuWaveJniWrapper wave, float[] colors, float[] mixColor) {
        run(() -> {
            SET_CORNER_COLORS.invokeExact(wave, colors, mixColor);
        });
    }

    static void setWaveType(LuWaveJniWrapper wave, int waveType) {
        run(() -> {
            SET_WAVE_TYPE.invokeExact(wave, waveType);
        });
    }

    static void setWaveOffset(LuWaveJniWrapper wave, float offset) {
        run(() -> {
            SET_WAVE_OFFSET.invokeExact(wave, offset);
        });
    }

    static void setRippleIntensity(LuWaveJniWrapper wave, float intensity) {
        run(() -> {
            SET_RIPPLE_INTENSITY.invokeExact(wave, intensity);
        });
    }

    static void setPowerMode(LuWaveJniWrapper wave, int mode) {
        run(() -> {
            SET_POWER_MODE.invokeExact(wave, mode);
        });
    }

    static boolean drawNow(LuWaveJniWrapper wave) {
        boolean[] drawn = new boolean[1];
        run(() -> {
            drawn[0] = (boolean) DRAW_NOW.invokeExact(wave);
        });
        return drawn[0];
    }

    /** Primary, secondary, tertiary ARGB and the hint bits; null without a controller. */
    static int[] computeColors(LuWaveJniWrapper wave) {
        int[][] result = new int[1][];
        run(() -> {
            result[0] = (int[]) COMPUTE_COLORS.invokeExact(wave);
        });
        return result[0];
    }

    private interface Call {
        void invoke() throws Throwable;
    }

    private static void run(Call call) {
        try {
            call.invoke();
        } catch (RuntimeException | Error e) {
            throw e;
        } catch (Throwable e) {
            throw new AssertionError(e);  // natives declare no checked exceptions
        }
    }

    private static MethodHandles.Lookup lookup() {
        try {
            return MethodHandles.privateLookupIn(LuWaveJniWrapper.class, MethodHandles.lookup());
        } catch (IllegalAccessException e) {
            throw new AssertionError(e);
        }
    }

    private static MethodHandle instance(String name, Class<?>... parameters) {
        return find(name, MethodType.methodType(void.class, parameters));
    }

    private static MethodHandle find(String name, MethodType type) {
        try {
            return WRAPPER.findVirtual(LuWaveJniWrapper.class, name, type);
        } catch (ReflectiveOperationException e) {
            throw new AssertionError(e);
        }
    }

    private static MethodHandle type(String name) {
        try {
            return WRAPPER.findStatic(LuWaveJniWrapper.class, name, MethodType.methodType(void.class));
        } catch (ReflectiveOperationException e) {
            throw new AssertionError(e);
        }
    }
}

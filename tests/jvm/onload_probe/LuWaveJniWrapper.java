package com.brackenfield.android.luwave;

import android.view.Surface;

/**
 * A wrong wrapper for the load probe: the fifteen natives are all there, so
 * registration succeeds, but mPointer is a long. JNI_OnLoad must refuse it.
 */
final class LuWaveJniWrapper {
    long mPointer;

    native void nativeCreate(int waveType);

    native void nativeDestroy();

    static native void nativeInitializeEgl();

    static native void nativeTerminateEgl();

    native void nativeSurfaceCreated(Surface surface);

    native void nativeSurfaceDestroyed();

    native void nativeSurfaceChanged(Surface surface, int format, int width, int height);

    native void nativeStartAnimation();

    native void nativeStopAnimation();

    native void nativeGenerateRipple(float speedImpulse, float amplitudeImpulse);

    native void nativeSetRippleMode(int mode);

    native void nativeSetCornerColors(float[] colors, float[] mixColor);

    native void nativeSetWaveType(int waveType);

    native void nativeSetWaveOffset(float offset);

    native void nativeSetRippleIntensity(float intensity);
}

package com.brackenfield.android.luwave;

import com.brackenfield.android.luwave.host.X11Window;

/**
 * What every JVM test needs once per JVM: the wave library under test loaded
 * through the real wrapper class, the EGL display, the host window library
 * and the call counter. CTest passes the paths as system properties; each
 * library gets a JVM of its own, because both register on the same class.
 */
final class TestEnvironment {
    /** True when the library under test is libvelawave_jni, false for libluwave_jni. */
    static final boolean VELA = "vela".equals(property("luwave.variant"));

    /** Horizontal distance between window slots: two 480-wide windows never overlap. */
    static final int SLOT_SPACING = 640;

    private static boolean loaded;

    private TestEnvironment() {}

    static synchronized void load() {
        if (loaded) {
            return;
        }
        GlCalls.load(property("luwave.glCallsLibrary"));
        X11Window.load(property("luwave.hostLibrary"));
        LuWaveJniWrapper.load(property("luwave.library"));
        awaitXServer();
        Natives.initializeEgl();
        loaded = true;
    }

    /**
     * Waits until the X server takes connections. With several xvfb-run on one
     * machine, the test can start while its display is not yet served, and an
     * EGL display that fails to connect stays uninitialised for the whole run.
     */
    private static void awaitXServer() {
        long deadline = System.currentTimeMillis() + Frames.PATIENCE_MILLIS;
        while (X11Window.screenSize() == null) {
            if (System.currentTimeMillis() > deadline) {
                throw new IllegalStateException("no X display (run under xvfb-run)");
            }
            Frames.sleep(50);
        }
    }

    static String property(String name) {
        String value = System.getProperty(name);
        if (value == null) {
            throw new IllegalStateException("system property " + name + " is not set; run the JVM tests through CTest");
        }
        return value;
    }

    /**
     * Opens a window in one of two slots side by side at the top of the screen.
     * Pixels are read from the screen, so windows that exist at the same time
     * must use different slots.
     */
    static X11Window openWindow(int slot, int width, int height) {
        return new X11Window(slot * SLOT_SPACING, 0, width, height);
    }
}

package com.brackenfield.android.luwave.preview;

import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * Ends on Ctrl-C, SIGTERM and System.exit with the pictures released first:
 * the animation stopped, surface and context gone and EGL terminated while
 * the X display still exists (the JVM then exits with 130 or 143 itself).
 * The JVM runs shutdown hooks while the other threads still run, so the hook
 * hands the release to whoever owns the pictures and waits for it.
 */
final class CleanEnd {
    /** How long a release may take: one frame at the largest size, and margin. */
    private static final long PATIENCE_MILLIS = 3000;
    private static volatile boolean underway;

    private CleanEnd() {}

    /** Whether the JVM is ending (a System.exit now would wait for ever). */
    static boolean underway() {
        return underway;
    }

    /** Runs {@code release} as the JVM ends; it must be safe to run twice and from any thread. */
    static void onEnd(Runnable release) {
        Runtime.getRuntime().addShutdownHook(new Thread(() -> {
            underway = true;
            release.run();
        }, "clean-end"));
    }

    /**
     * For work on {@code worker} that releases its pictures itself: as the JVM
     * ends, interrupts it and waits until it calls {@link Released#done}.
     */
    static Released interrupting(Thread worker) {
        Released released = new Released();
        onEnd(() -> {
            if (released.latch.getCount() > 0) {
                worker.interrupt();
                try {
                    released.latch.await(PATIENCE_MILLIS, TimeUnit.MILLISECONDS);
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                }
            }
        });
        return released;
    }

    /** Said by the worker once everything is released. */
    static final class Released {
        private final CountDownLatch latch = new CountDownLatch(1);

        void done() {
            latch.countDown();
        }
    }
}

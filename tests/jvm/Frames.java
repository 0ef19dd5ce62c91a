package com.brackenfield.android.luwave;

import static org.junit.jupiter.api.Assertions.fail;

/**
 * Waiting on the animation thread without timing it: tests wait for a number
 * of frames to be swapped (counted by GlCalls), with a deadline that only
 * turns a hang into a failure.
 */
final class Frames {
    /** Deadline for anything that should happen within a few frames. */
    static final long PATIENCE_MILLIS = 20_000;
    /** Six frame periods: time for an animation that should not run to show itself. */
    private static final long SETTLE_MILLIS = 250;

    private Frames() {}

    /** Waits until `count` more frames have been swapped. */
    static void await(int count) {
        long target = GlCalls.swaps() + count;
        long deadline = System.currentTimeMillis() + PATIENCE_MILLIS;
        while (GlCalls.swaps() < target) {
            if (System.currentTimeMillis() > deadline) {
                fail("no frame arrived: is the animation thread running (or hung)?");
            }
            sleep(5);
        }
    }

    /** Gives a thread that ought to be stopped the time to draw a few frames if it were not. */
    static void settle() {
        sleep(SETTLE_MILLIS);
    }

    /**
     * Runs a native that waits for the animation thread (stop, surface
     * destroyed, destroy, ...). A thread stuck in its frame would make it wait
     * forever; this fails instead and leaves the call behind.
     */
    static void returns(String what, Runnable call) {
        Thread caller = new Thread(call, what);
        caller.setDaemon(true);
        caller.start();
        try {
            caller.join(PATIENCE_MILLIS);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        if (caller.isAlive()) {
            fail(what + " did not return: the animation thread is stuck");
        }
    }

    static void sleep(long millis) {
        try {
            Thread.sleep(millis);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            throw new AssertionError(e);
        }
    }
}

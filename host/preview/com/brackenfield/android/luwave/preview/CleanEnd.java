package com.brackenfield.android.luwave.preview;

import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * Ends on Ctrl-C, SIGTERM, SIGHUP and System.exit with the pictures released
 * first: the animation stopped, surface and context gone and EGL terminated
 * while the X display still exists (the JVM then exits with 130, 143 or 129
 * itself). The JVM runs shutdown hooks while the other threads still run, so
 * the hook hands the release to whoever owns the pictures and waits for it.
 *
 * <p>Started by host/preview/run with a private X server, the preview also
 * ends when the script is killed outright, and then stops that server itself.
 */
final class CleanEnd {
    /** How long a release may take: one frame at the largest size, and margin. */
    private static final long PATIENCE_MILLIS = 3000;
    /** How often the launcher is looked for: a killed one leaves its X server behind until then. */
    private static final long LAUNCHER_POLL_MILLIS = 250;
    private static final int SIGTERM_STATUS = 143;
    private static final List<Runnable> releases = new CopyOnWriteArrayList<>();
    private static volatile boolean underway;
    private static volatile ProcessHandle orphanedServer;

    static {
        Runtime.getRuntime().addShutdownHook(new Thread(CleanEnd::end, "clean-end"));
    }

    private CleanEnd() {}

    /** Whether the JVM is ending (a System.exit now would wait for ever). */
    static boolean underway() {
        return underway;
    }

    /** Runs {@code release} as the JVM ends; it must be safe to run twice and from any thread. */
    static void onEnd(Runnable release) {
        releases.add(release);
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

    /**
     * The launcher (our parent) passes the process id of the X server it
     * started for us. Should the launcher be killed, nobody would end that
     * server: we then end as on SIGTERM, and stop the server once the pictures
     * are released.
     */
    static void watchLauncher(String serverPid) {
        ProcessHandle launcher = ProcessHandle.current().parent().orElse(null);
        ProcessHandle server;
        try {
            server = ProcessHandle.of(Long.parseLong(serverPid)).orElse(null);
        } catch (NumberFormatException e) {
            return;  // not a process id: nothing of ours to stop
        }
        Thread watch = new Thread(() -> {
            try {
                while (launcher != null && launcher.isAlive()) {
                    Thread.sleep(LAUNCHER_POLL_MILLIS);
                }
            } catch (InterruptedException e) {
                return;
            }
            System.err.println("preview: the launcher is gone; stopping");
            orphanedServer = server;
            System.exit(SIGTERM_STATUS);
        }, "launcher-watch");
        watch.setDaemon(true);
        watch.start();
    }

    private static void end() {
        underway = true;
        releases.forEach(Runnable::run);
        ProcessHandle server = orphanedServer;
        if (server != null) {
            server.destroy();  // the handle knows the server's start time: never another process with its id
        }
    }

    /** Said by the worker once everything is released. */
    static final class Released {
        private final CountDownLatch latch = new CountDownLatch(1);

        void done() {
            latch.countDown();
        }
    }
}

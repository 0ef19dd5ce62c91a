package com.brackenfield.android.luwave.preview;

import com.brackenfield.android.luwave.host.X11Window;
import java.io.IOException;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;

/**
 * A run without a screen of our own: each picture animates on a plain X11
 * window (on the Xvfb display that scripts/preview starts), driven by the
 * library's own animation thread, and every frame it draws is recorded: the
 * frame tap holds the thread in its swap until the frame is taken, so none is
 * skipped or taken twice, and ripples go in between two frames exactly. The
 * library steps its waves by 1/24 s a frame, so the recording plays at their
 * speed, however slowly this machine draws.
 */
final class HeadlessRun {
    /** The first frame waits for shader set-up; a large Vela frame takes about 0.1 s. */
    private static final long FRAME_PATIENCE_NANOS = 10_000_000_000L;
    /** How often a wait for a frame looks whether the run was interrupted. */
    private static final int POLL_MILLIS = 100;
    /** Runs at least this long report their progress, every two seconds of waves. */
    private static final int PROGRESS_FROM_FRAMES = 5 * Options.FRAMES_PER_SECOND;
    private static final int PROGRESS_EVERY_FRAMES = 2 * Options.FRAMES_PER_SECOND;

    private final Options options;
    private final Scene scene;
    private final List<Options.Ripple> ripples;
    private int nextRipple;

    private HeadlessRun(Options options, Scene scene) {
        this.options = options;
        this.scene = scene;
        ripples = new ArrayList<>(options.ripples);
        ripples.sort(Comparator.comparingDouble(Options.Ripple::atSeconds));
    }

    /** Renders and writes the files; on Ctrl-C or SIGTERM it stops, releases everything and writes nothing. */
    static void run(Options options, BuildLayout layout) throws IOException, InterruptedException {
        CleanEnd.Released released = CleanEnd.interrupting(Thread.currentThread());
        try {
            X11Window.load(layout.hostLibrary().toString());
            FrameTap.load(layout);  // before the wave libraries, which bind their swaps to it
            try (Recording recording = new Recording(options, layout);
                    Scene scene = new Scene(options, layout)) {
                System.out.printf("preview: %s, %dx%d, %s (%.2f s)%s, %s colours%n", scene.title(),
                        scene.width, scene.height, Recording.count(options.frames, "frame"),
                        (double) options.frames / Options.FRAMES_PER_SECOND,
                        options.loop ? " looped" : "", options.look.colourName());
                new HeadlessRun(options, scene).record(recording);
                recording.finish();
            }
        } catch (OutOfMemoryError e) {
            // One line like every other failure; the heap is the JVM's default unless -Xmx says otherwise.
            throw new IOException("out of memory (Java heap of " + (Runtime.getRuntime().maxMemory() >> 20)
                    + " MB): try a smaller --size or --record-size", e);
        } finally {
            released.done();
        }
    }

    private void record(Recording recording) throws IOException, InterruptedException {
        List<X11Window> windows = new ArrayList<>();
        List<WaveSession> sessions = new ArrayList<>();
        try {
            for (Scene.Pane pane : scene.panes) {
                X11Window window = new X11Window(pane.x(), pane.y(), pane.width(), pane.height());
                windows.add(window);
                FrameTap.watch(window.windowId());
                FrameTap.capture(window.windowId(), true);
                WaveSession session = scene.session(pane);
                sessions.add(session);
                session.attach(window.surface(WaveSession.FORMAT_RGBA_8888), pane.width(), pane.height());
            }
            // A loop's fade is drawn first: ripples keep their time in the run.
            int lead = recording.lead();
            int toDraw = recording.framesToDraw();
            sendRipples(sessions, -lead);
            sessions.forEach(WaveSession::start);

            int[] frame = new int[scene.width * scene.height];
            List<int[]> paneFrames = new ArrayList<>();
            scene.panes.forEach(pane -> paneFrames.add(new int[pane.width() * pane.height()]));
            long start = System.nanoTime();
            for (int index = 0; index < toDraw; index++) {
                for (int i = 0; i < windows.size(); i++) {
                    takeFrame(windows.get(i).windowId(), paneFrames.get(i));
                }
                scene.compose(paneFrames, frame);  // gaps and labels of the grid
                recording.add(frame);
                boolean lastFrame = index + 1 == toDraw;
                sendRipples(sessions, index + 1 - lead);
                for (X11Window window : windows) {
                    if (lastFrame) {
                        FrameTap.capture(window.windowId(), false);  // the animation may go on until stopped
                    }
                    FrameTap.release(window.windowId());
                }
                if (toDraw >= PROGRESS_FROM_FRAMES && (index + 1) % PROGRESS_EVERY_FRAMES == 0) {
                    System.err.printf("preview: %d/%d frames%n", index + 1, toDraw);
                }
            }
            sessions.forEach(WaveSession::stop);
            double seconds = (System.nanoTime() - start) / 1e9;
            System.out.printf("preview: recorded %s in %.1f s (%.1f a second drawn; every one kept%s)%n",
                    Recording.count(toDraw, "frame"), seconds, toDraw / seconds,
                    lead > 0 ? ", " + lead + " of them to fade the end into the start" : "");
        } finally {
            // A frame waiting in its swap must go on, or stopping would wait for it for ever.
            for (X11Window window : windows) {
                FrameTap.unwatch(window.windowId());
            }
            sessions.forEach(WaveSession::close);
            windows.forEach(X11Window::close);
        }
    }

    /** The next frame drawn on a window, into {@code pixels}; waits for it, watching for an interruption. */
    private static void takeFrame(long window, int[] pixels) throws InterruptedException {
        long deadline = System.nanoTime() + FRAME_PATIENCE_NANOS;
        while (!FrameTap.take(window, pixels, POLL_MILLIS)) {
            if (Thread.interrupted()) {
                throw new InterruptedException();
            }
            if (System.nanoTime() > deadline) {
                throw new IllegalStateException("no frame arrived: the library drew nothing"
                        + " (EGL_LOG_LEVEL=debug shows what EGL says)");
            }
        }
        if (Thread.interrupted()) {
            throw new InterruptedException();
        }
    }

    /** Sends every ripple due by frame {@code index} of the run (0: before its first frame) to every picture. */
    private void sendRipples(List<WaveSession> sessions, int index) {
        while (nextRipple < ripples.size() && ripples.get(nextRipple).atSeconds() * Options.FRAMES_PER_SECOND <= index) {
            Options.Ripple ripple = ripples.get(nextRipple++);
            for (WaveSession session : sessions) {
                session.ripple(ripple.speedImpulse(), ripple.amplitudeImpulse());
            }
        }
    }
}

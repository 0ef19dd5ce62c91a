package com.brackenfield.android.luwave.preview;

import com.brackenfield.android.luwave.LuWaveJniWrapper;
import com.brackenfield.android.luwave.host.X11Window;
import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import javax.imageio.ImageIO;

/**
 * A run without a screen of our own: the waves animate on a plain X11 window
 * (on the Xvfb display that scripts/preview starts) for a number of frame
 * periods while the library's own thread draws; the window is captured once
 * a period for the GIF, and after the stop for the PNG.
 */
final class HeadlessRun {
    private static final double NANOS_PER_FRAME = 1e9 / Options.FRAMES_PER_SECOND;
    /** Runs at least this long report their progress, every two seconds. */
    private static final int PROGRESS_FROM_FRAMES = 5 * Options.FRAMES_PER_SECOND;
    private static final int PROGRESS_EVERY_FRAMES = 2 * Options.FRAMES_PER_SECOND;

    /** The window's colour until the library's first frame arrives (0xRRGGBB). */
    private static final int MARKER_RGB = 0xFF00FF;
    private static final long FIRST_FRAME_PATIENCE_NANOS = 5_000_000_000L;

    private final Options options;
    private final int width;
    private final int height;

    private HeadlessRun(Options options) {
        this.options = options;
        this.width = options.width;
        this.height = options.height;
    }

    static void run(Options options, BuildLayout layout) throws IOException, InterruptedException {
        X11Window.load(layout.hostLibrary().toString());
        Path png = options.png;
        Path gif = options.gif;
        if (png == null && gif == null) {
            Files.createDirectories(layout.defaultOutputDir());
            png = layout.defaultOutputDir().resolve("preview.png");
            gif = layout.defaultOutputDir().resolve("preview.gif");
        }
        LuWaveJniWrapper.load(layout.waveLibrary(options.library).toString());
        LuWaveJniWrapper.initializeEgl();
        try {
            new HeadlessRun(options).render(png, gif);
        } finally {
            LuWaveJniWrapper.terminateEgl();
        }
    }

    private void render(Path png, Path gif) throws IOException, InterruptedException {
        System.out.printf("preview: %s %s, %dx%d, %d frames (%.2f s), %s colours%n", options.library.optionName(),
                options.library.typeName(options.look.waveType), width, height, options.frames,
                (double) options.frames / Options.FRAMES_PER_SECOND, options.look.colourName());
        // Closed in reverse order: the session lets go of the window before the window goes.
        try (X11Window window = new X11Window(0, 0, width, height);
                PendingFile pngFile = png == null ? null : new PendingFile(png);
                GifRecorder recorder = gif == null ? null : new GifRecorder(gif, width, height);
                WaveSession session = new WaveSession(options.look)) {
            window.fill(MARKER_RGB);
            session.attach(window.surface(WaveSession.FORMAT_RGBA_8888), width, height);
            if (!awaitFirstFrame(window)) {
                throw new IllegalStateException("no frame arrived: the library drew nothing"
                        + " (EGL_LOG_LEVEL=debug shows what EGL says)");
            }
            animate(session, window, recorder);
            session.stop();
            int[] last = settledPixels(window);
            if (allEqual(last, last[0])) {
                System.err.println("preview: warning: the last frame is one flat colour (did the library draw?)");
            }
            if (pngFile != null) {
                BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
                image.setRGB(0, 0, width, height, last, 0, width);
                if (!ImageIO.write(image, "png", pngFile.temporary.toFile())) {
                    throw new IOException("no PNG writer in this JDK");
                }
                pngFile.commit();
                System.out.printf("preview: wrote %s (%dx%d, the last frame)%n", shown(png), width, height);
            }
            if (recorder != null) {
                if (recorder.backlog() > Options.FRAMES_PER_SECOND) {
                    System.err.printf("preview: encoding the GIF, %d frames to go%n", recorder.backlog());
                }
                recorder.finish();
                System.out.printf("preview: wrote %s (%dx%d, %d frames at 24 per second)%n", shown(gif),
                        recorder.width, recorder.height, recorder.frameCount());
            }
        }
    }

    /** Lets the library animate for the run's frame periods, sending the timed ripples and capturing GIF frames. */
    private void animate(WaveSession session, X11Window window, GifRecorder recorder) throws InterruptedException {
        List<Options.Ripple> ripples = new ArrayList<>(options.ripples);
        ripples.sort(Comparator.comparingDouble(Options.Ripple::atSeconds));
        int nextRipple = 0;
        boolean reportProgress = options.frames >= PROGRESS_FROM_FRAMES;
        long start = System.nanoTime();
        for (int frame = 0; frame < options.frames; frame++) {
            double now = (double) frame / Options.FRAMES_PER_SECOND;
            while (nextRipple < ripples.size() && ripples.get(nextRipple).atSeconds() <= now) {
                Options.Ripple ripple = ripples.get(nextRipple++);
                session.ripple(ripple.speedImpulse(), ripple.amplitudeImpulse());
            }
            sleepUntil(start + Math.round((frame + 1) * NANOS_PER_FRAME));
            if (recorder != null) {
                recorder.add(window.readPixels());
            }
            if (reportProgress && (frame + 1) % PROGRESS_EVERY_FRAMES == 0) {
                System.err.printf("preview: %d/%d frames%n", frame + 1, options.frames);
            }
        }
        double lateSeconds = (System.nanoTime() - start) / 1e9 - (double) options.frames / Options.FRAMES_PER_SECOND;
        if (recorder != null && lateSeconds > 0.5) {
            System.err.printf("preview: capturing fell %.1f s behind: the GIF plays faster than the waves moved"
                    + " (a smaller --size helps)%n", lateSeconds);
        }
    }

    private static void sleepUntil(long deadline) throws InterruptedException {
        long left = deadline - System.nanoTime();
        if (left > 0) {
            Thread.sleep(left / 1_000_000, (int) (left % 1_000_000));
        }
    }

    /**
     * The window's pixels once the last frame has arrived: Mesa presents on an
     * X connection of its own, so the final swap may land a moment after the
     * animation stopped. Reads until two reads agree.
     */
    private static int[] settledPixels(X11Window window) throws InterruptedException {
        int[] pixels = window.readPixels();
        for (int attempt = 0; attempt < 50; attempt++) {
            Thread.sleep(20);
            int[] again = window.readPixels();
            if (Arrays.equals(pixels, again)) {
                return again;
            }
            pixels = again;
        }
        return pixels;
    }

    /**
     * Waits until the library's first frame has replaced the marker colour,
     * so that the run (and the GIF) starts with a picture rather than with the
     * time the first frame takes (shader set-up). False if none came: the
     * library reports nothing, so this is how a broken EGL set-up shows.
     */
    private static boolean awaitFirstFrame(X11Window window) throws InterruptedException {
        long deadline = System.nanoTime() + FIRST_FRAME_PATIENCE_NANOS;
        while (allEqual(window.readPixels(), 0xFF000000 | MARKER_RGB)) {
            if (System.nanoTime() > deadline) {
                return false;
            }
            Thread.sleep(5);
        }
        return true;
    }

    private static boolean allEqual(int[] pixels, int value) {
        for (int pixel : pixels) {
            if (pixel != value) {
                return false;
            }
        }
        return true;
    }

    /** The path as the user would type it from here. */
    private static Path shown(Path file) {
        Path here = Path.of("").toAbsolutePath();
        return file.startsWith(here) ? here.relativize(file) : file;
    }
}

package com.brackenfield.android.luwave.preview;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import javax.imageio.ImageIO;

/**
 * Frames of the window's panes, taken from the frame tap as they were
 * swapped and composed as the grid (gaps, labels): a screenshot, or a
 * recording of every frame. They make no wrapper call, so they run on
 * threads of their own.
 */
final class WindowFrames {
    /** How long a screenshot waits for its frame. */
    private static final int SNAP_PATIENCE_MILLIS = 2000;

    private WindowFrames() {}

    /** The size of the whole frame: to the far corner of the last pane. */
    static int width(List<Scene.Pane> panes) {
        Scene.Pane last = panes.get(panes.size() - 1);
        return last.x() + last.width();
    }

    static int height(List<Scene.Pane> panes) {
        Scene.Pane last = panes.get(panes.size() - 1);
        return last.y() + last.height();
    }

    /**
     * The next frame of each pane's window (snapped beforehand), composed as
     * the grid and written to {@code file} as PNG.
     */
    static Path screenshot(List<Scene.Pane> panes, List<Long> windows, Path file) throws IOException {
        List<int[]> pixels = new ArrayList<>();
        for (int i = 0; i < panes.size(); i++) {
            int[] pane = new int[panes.get(i).width() * panes.get(i).height()];
            if (!FrameTap.take(windows.get(i), pane, SNAP_PATIENCE_MILLIS)) {
                throw new IllegalStateException("no frame came (the window changed size?)");
            }
            FrameTap.release(windows.get(i));
            pixels.add(pane);
        }
        int width = width(panes);
        int height = height(panes);
        int[] whole = new int[width * height];
        Scene.compose(panes, pixels, whole, width);
        BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
        image.setRGB(0, 0, width, height, whole, 0, width);
        if (!ImageIO.write(image, "png", file.toFile())) {
            throw new IOException("no PNG writer in this JDK");
        }
        return file;
    }

    /**
     * Every frame of the panes into an MP4 while it runs: the frame tap holds
     * each render thread in its swap until the frame is taken, as a headless
     * run does, so the file plays at the waves' speed however slowly they draw.
     */
    static final class Recorder {
        final Encoder encoder;
        private final List<Long> windows;
        private final Thread taker;
        private volatile boolean stopping;
        private volatile IOException failure;

        Recorder(List<Scene.Pane> panes, List<Long> windows, Path file) throws IOException {
            this.windows = windows;
            int width = width(panes);
            int height = height(panes);
            encoder = new Encoder(file, width, height, Math.max(width, height), Options.Quality.MEDIUM);
            windows.forEach(window -> FrameTap.capture(window, true));
            taker = new Thread(() -> take(panes, width, height), "window-recording");
            taker.setDaemon(true);
            taker.start();
        }

        private void take(List<Scene.Pane> panes, int width, int height) {
            List<int[]> pixels = new ArrayList<>();
            panes.forEach(pane -> pixels.add(new int[pane.width() * pane.height()]));
            int[] whole = new int[width * height];
            try {
                while (!stopping) {
                    boolean all = true;
                    for (int i = 0; i < panes.size() && all && !stopping; i++) {
                        while (!stopping && !FrameTap.take(windows.get(i), pixels.get(i), 100)) {
                            // paused, or still mode: wait for the next frame
                        }
                        all = !stopping;
                    }
                    if (!all) {
                        break;
                    }
                    Scene.compose(panes, pixels, whole, width);
                    encoder.add(whole);
                    windows.forEach(FrameTap::release);
                }
            } catch (IOException e) {
                failure = e;  // said when the recording stops; the pictures go on meanwhile
                windows.forEach(window -> FrameTap.capture(window, false));
            }
        }

        /** Stops taking frames, lets them go on, and puts the file in place; says what became of it. */
        String finish() {
            stopping = true;
            windows.forEach(window -> FrameTap.capture(window, false));
            try {
                taker.join();
                if (failure != null) {
                    throw failure;
                }
                encoder.finish();
                return "wrote " + PendingFile.shown(encoder.target()) + " (" + encoder.frameCount() + " frames at 24 a second)";
            } catch (IOException e) {
                return "recording failed: " + e.getMessage();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                return "recording dropped";
            } finally {
                try {
                    encoder.close();
                } catch (IOException e) {
                    // the file is in place or gone either way
                }
            }
        }
    }

    /** The first FOLDER/NAME-NNN.EXT that does not exist yet; makes the folder. */
    static Path numbered(Path folder, String name, String extension) throws IOException {
        Files.createDirectories(folder);
        for (int n = 1;; n++) {
            Path file = folder.resolve(String.format("%s-%03d%s", name, n, extension));
            if (!Files.exists(file)) {
                return file;
            }
        }
    }
}

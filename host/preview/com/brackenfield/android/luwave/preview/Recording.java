package com.brackenfield.android.luwave.preview;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import javax.imageio.ImageIO;

/**
 * The files of a headless run: the last frame as PNG, every frame as GIF
 * and video. Each is written under a temporary name and appears only when
 * {@link #finish} succeeds; {@link #close} drops whatever did not.
 */
final class Recording implements AutoCloseable {
    private final int width;
    private final int height;
    private final PendingFile png;
    private final List<Encoder> encoders = new ArrayList<>();
    private int[] last;

    Recording(Options options, BuildLayout layout) throws IOException {
        width = options.size.width();
        height = options.size.height();
        Path pngPath = options.png;
        Path gifPath = options.gif;
        if (pngPath == null && gifPath == null && options.video == null) {
            Files.createDirectories(layout.defaultOutputDir());
            pngPath = layout.defaultOutputDir().resolve("preview.png");
            gifPath = Encoder.installed() ? layout.defaultOutputDir().resolve("preview.gif") : null;
            if (gifPath == null) {
                System.err.println("preview: no GIF: ffmpeg is not installed (scripts/install-deps installs it)");
            }
        }
        try {
            png = pngPath == null ? null : new PendingFile(pngPath);
            if (gifPath != null) {
                encoders.add(new Encoder(gifPath, width, height, options.recordSide(true), options.quality));
            }
            if (options.video != null) {
                encoders.add(new Encoder(options.video, width, height, options.recordSide(false), options.quality));
            }
        } catch (IOException | RuntimeException e) {
            close();
            throw e;
        }
    }

    /** One frame of the run: 0xAARRGGBB pixels of the whole picture, rows from the top. */
    void add(int[] frame) throws IOException {
        for (Encoder encoder : encoders) {
            encoder.add(frame);
        }
        last = frame.clone();
    }

    /** Writes the PNG, lets the encoders finish, and puts every file in place. */
    void finish() throws IOException, InterruptedException {
        if (png != null) {
            BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
            image.setRGB(0, 0, width, height, last, 0, width);
            try {
                if (!ImageIO.write(image, "png", png.temporary.toFile())) {
                    throw new IOException("no PNG writer in this JDK");
                }
            } catch (IOException e) {
                Throwable cause = e;  // ImageIO wraps the system's reason ("No space left on device")
                while (cause.getCause() != null) {
                    cause = cause.getCause();
                }
                throw new IOException("writing " + png.target + ": " + cause.getMessage(), e);
            }
            png.commit();
            System.out.printf("preview: wrote %s (%dx%d, the last frame)%n", shown(png.target), width, height);
        }
        for (Encoder encoder : encoders) {
            encoder.finish();
            System.out.printf("preview: wrote %s (%dx%d, %d frames at 24 per second)%n", shown(encoder.target()),
                    encoder.width, encoder.height, encoder.frameCount());
        }
    }

    @Override
    public void close() throws IOException {
        for (Encoder encoder : encoders) {
            encoder.close();
        }
        if (png != null) {
            png.close();
        }
    }

    /** The path as the user would type it from here. */
    private static Path shown(Path file) {
        Path here = Path.of("").toAbsolutePath();
        return file.startsWith(here) ? here.relativize(file) : file;
    }
}

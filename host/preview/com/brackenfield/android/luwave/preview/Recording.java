package com.brackenfield.android.luwave.preview;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.IntBuffer;
import java.nio.channels.FileChannel;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.util.ArrayList;
import java.util.List;
import javax.imageio.ImageIO;

/**
 * The files of a headless run: the last frame as PNG, every frame as GIF,
 * video and a folder of PNGs. Each is written under a temporary name and
 * appears only when {@link #finish} succeeds; {@link #close} drops whatever
 * did not.
 *
 * <p>With --loop the run ends where it started. The waves never repeat
 * exactly, so the library draws one second more than the run (the fade), and
 * that last second cross-fades into the first second drawn, which is then
 * left out: the run's last frame is the fade's first frame drawn, and its
 * first frame is the one drawn next. The fade's frames wait in a scratch
 * file beside the outputs, not in memory, since they are the picture's size.
 */
final class Recording implements AutoCloseable {
    private final int width;
    private final int height;
    private final int frames;
    /** Frames drawn before the run proper: the fade of a loop, or none. */
    private final int fade;
    private PendingFile png;
    private PendingFile folder;
    private final List<Encoder> encoders = new ArrayList<>();
    /** The last frame, kept for the PNG (else null). */
    private final int[] last;
    /** The PNGs' picture, if any are written. */
    private final BufferedImage image;
    private FileChannel fadeFrames;
    private Path fadePath;
    private ByteBuffer fadeBytes;
    private int drawn;

    Recording(Options options, BuildLayout layout) throws IOException {
        width = options.size.width();
        height = options.size.height();
        frames = options.frames;
        fade = options.loop ? Math.min(Options.FRAMES_PER_SECOND, frames) : 0;
        Path pngPath = options.png;
        Path gifPath = options.gif;
        if (pngPath == null && gifPath == null && options.video == null && options.framesDir == null) {
            Files.createDirectories(layout.defaultOutputDir());
            pngPath = layout.defaultOutputDir().resolve("preview.png");
            gifPath = Encoder.installed() ? layout.defaultOutputDir().resolve("preview.gif") : null;
            if (gifPath == null) {
                System.err.println("preview: no GIF: ffmpeg is not installed (scripts/install-deps installs it)");
            }
        }
        try {
            png = pngPath == null ? null : new PendingFile(pngPath);
            folder = options.framesDir == null ? null : new PendingFile(options.framesDir, true);
            if (gifPath != null) {
                encoders.add(new Encoder(gifPath, width, height, options.recordSide(true), options.quality));
            }
            if (options.video != null) {
                encoders.add(new Encoder(options.video, width, height, options.recordSide(false), options.quality));
            }
            if (fade > 0) {
                Path beside = png != null ? png.target : folder != null ? folder.target : encoders.get(0).target();
                fadePath = Files.createTempFile(beside.getParent(), ".preview-loop-", ".part");
                fadePath.toFile().deleteOnExit();
                fadeFrames = FileChannel.open(fadePath, StandardOpenOption.READ, StandardOpenOption.WRITE);
                fadeBytes = ByteBuffer.allocate(width * height * 4).order(ByteOrder.LITTLE_ENDIAN);
            }
        } catch (IOException | RuntimeException e) {
            close();
            throw e;
        }
        // Only what is written: at 4096x4096 each of these is 64 MB.
        last = png == null ? null : new int[width * height];
        image = png == null && folder == null ? null : new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
    }

    /** How many frames the library must draw: the run's, and the fade's of a loop. */
    int framesToDraw() {
        return frames + fade;
    }

    /** Frames drawn before the run's first: ripples go that much later, to keep their time in the run. */
    int lead() {
        return fade;
    }

    /** The next frame drawn: 0xAARRGGBB pixels of the whole picture, rows from the top. */
    void add(int[] frame) throws IOException {
        int index = drawn++;
        if (index < fade) {
            fadeBytes.clear();
            fadeBytes.asIntBuffer().put(frame);
            for (long at = (long) index * fadeBytes.capacity(); fadeBytes.hasRemaining();) {
                at += fadeFrames.write(fadeBytes, at);
            }
            return;
        }
        if (index >= frames) {
            crossFade(frame, index - frames);
        }
        for (Encoder encoder : encoders) {
            encoder.add(frame);
        }
        if (last != null) {
            System.arraycopy(frame, 0, last, 0, last.length);
        }
        if (folder != null) {
            writePng(frame, folder.temporary.resolve(String.format("frame-%05d.png", index - fade + 1)),
                    folder.target);
        }
    }

    /** Writes the PNG, lets the encoders finish, and puts every file in place. */
    void finish() throws IOException, InterruptedException {
        if (png != null) {
            writePng(last, png.temporary, png.target);
            png.commit();
            System.out.printf("preview: wrote %s (%dx%d, the last frame)%n", PendingFile.shown(png.target), width, height);
        }
        if (folder != null) {
            folder.commit();
            System.out.printf("preview: wrote %s/ (%dx%d, %s, frame-00001.png onward)%n", PendingFile.shown(folder.target), width,
                    height, count(frames, "frame"));
        }
        for (Encoder encoder : encoders) {
            encoder.finish();
            System.out.printf("preview: wrote %s (%dx%d, %s at 24 per second)%n", PendingFile.shown(encoder.target()),
                    encoder.width, encoder.height, count(encoder.frameCount(), "frame"));
        }
    }

    @Override
    public void close() throws IOException {
        for (Encoder encoder : encoders) {
            encoder.close();
        }
        for (PendingFile file : new PendingFile[] {png, folder}) {
            if (file != null) {
                file.close();
            }
        }
        if (fadeFrames != null) {
            fadeFrames.close();
        }
        if (fadePath != null) {
            Files.deleteIfExists(fadePath);
        }
    }

    /** "1 frame", "2 frames". */
    static String count(long number, String thing) {
        return number + " " + thing + (number == 1 ? "" : "s");
    }

    /**
     * Mixes fade frame {@code step} into {@code frame}: the further into the
     * fade, the more of the frame drawn first, all of it in the last.
     */
    private void crossFade(int[] frame, int step) throws IOException {
        fadeBytes.clear();
        for (long at = (long) step * fadeBytes.capacity(); fadeBytes.hasRemaining();) {
            at += fadeFrames.read(fadeBytes, at);
        }
        IntBuffer first = fadeBytes.flip().asIntBuffer();
        int weight = 256 * (step + 1) / fade;
        for (int i = 0; i < frame.length; i++) {
            int a = frame[i];
            int b = first.get(i);
            int mixed = 0xFF000000;
            for (int shift = 0; shift < 24; shift += 8) {
                int from = (a >> shift) & 0xFF;
                int to = (b >> shift) & 0xFF;
                mixed |= (from + ((to - from) * weight + 128 >> 8)) << shift;
            }
            frame[i] = mixed;
        }
    }

    /** A frame as a PNG, written to {@code file} ({@code target} names it in errors). */
    private void writePng(int[] frame, Path file, Path target) throws IOException {
        image.setRGB(0, 0, width, height, frame, 0, width);
        try {
            if (!ImageIO.write(image, "png", file.toFile())) {
                throw new IOException("no PNG writer in this JDK");
            }
        } catch (IOException e) {
            Throwable cause = e;  // ImageIO wraps the system's reason ("No space left on device")
            while (cause.getCause() != null) {
                cause = cause.getCause();
            }
            throw new IOException("writing " + target + ": " + cause.getMessage(), e);
        }
    }
}

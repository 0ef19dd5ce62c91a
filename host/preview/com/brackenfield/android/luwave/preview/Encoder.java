package com.brackenfield.android.luwave.preview;

import java.io.BufferedOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;

/**
 * A GIF or video written by ffmpeg from frames piped to it raw, 24 a second.
 * The file appears under its name only when {@link #finish} succeeds.
 *
 * <p>GIF: one palette for the whole run made from what changes between frames,
 * ordered dithering (no banding in the gradients, and calm between frames),
 * and each frame stores only the rectangle that changed. ffmpeg's GIF muxer
 * keeps time in whole centiseconds and rounds each frame's start, so the
 * delays run 4, 4, 5, 4, 4, 4 and average 1/24 s exactly.
 */
final class Encoder implements AutoCloseable {
    private final PendingFile file;
    private final Process ffmpeg;
    private final OutputStream frames;
    private final ByteBuffer bytes;
    private final StringBuilder complaints = new StringBuilder();
    private final Thread complaintReader;
    final int width;
    final int height;
    private int added;

    /** Whether ffmpeg is on the PATH. */
    static boolean installed() {
        for (String folder : System.getenv().getOrDefault("PATH", "").split(File.pathSeparator)) {
            if (!folder.isEmpty() && new File(folder, "ffmpeg").canExecute()) {
                return true;
            }
        }
        return false;
    }

    /**
     * Starts ffmpeg for frames of {@code sourceWidth} x {@code sourceHeight},
     * scaled to at most {@code side} pixels on the longer side.
     */
    Encoder(Path target, int sourceWidth, int sourceHeight, int side, Options.Quality quality) throws IOException {
        String name = target.getFileName().toString().toLowerCase(Locale.ROOT);
        boolean gif = name.endsWith(".gif");
        double scale = Math.min(1.0, (double) side / Math.max(sourceWidth, sourceHeight));
        // Video encoders need even sides (4:2:0 colour); GIFs take any.
        int step = gif ? 1 : 2;
        width = Math.max(step, (int) Math.round(sourceWidth * scale / step) * step);
        height = Math.max(step, (int) Math.round(sourceHeight * scale / step) * step);
        bytes = ByteBuffer.allocate(sourceWidth * sourceHeight * 4).order(ByteOrder.LITTLE_ENDIAN);
        file = new PendingFile(target);

        // In a session of its own: Ctrl-C reaches only the preview, which then stops
        // ffmpeg and drops the file; ffmpeg itself would end the file as if complete.
        List<String> command = new ArrayList<>(List.of("setsid", "ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error",
                "-y", "-f", "rawvideo", "-pix_fmt", "bgra",  // Java's 0xAARRGGBB ints, little-endian
                "-video_size", sourceWidth + "x" + sourceHeight, "-framerate", Integer.toString(Options.FRAMES_PER_SECOND),
                "-i", "-"));
        String scaled = "scale=" + width + ":" + height + ":flags=lanczos";
        int level = quality.ordinal();  // 0 low, 1 medium, 2 high
        if (gif) {
            int colours = new int[] {64, 128, 256}[level];
            command.addAll(List.of("-vf", scaled + ",split[a][b];[a]palettegen=stats_mode=diff:max_colors=" + colours
                    + "[p];[b][p]paletteuse=dither=bayer:bayer_scale=" + (3 - level) + ":diff_mode=rectangle",
                    "-loop", "0", "-f", "gif"));
        } else if (name.endsWith(".webm")) {
            command.addAll(List.of("-vf", scaled, "-c:v", "libvpx-vp9", "-b:v", "0",
                    "-crf", Integer.toString(new int[] {42, 34, 26}[level]), "-deadline", "good", "-cpu-used", "4",
                    "-row-mt", "1", "-pix_fmt", "yuv420p", "-f", "webm"));
        } else {
            command.addAll(List.of("-vf", scaled, "-c:v", "libx264", "-preset", "fast",
                    "-crf", Integer.toString(new int[] {30, 23, 17}[level]), "-pix_fmt", "yuv420p",
                    "-movflags", "+faststart", "-f", "mp4"));
        }
        command.add(file.temporary.toString());
        ffmpeg = new ProcessBuilder(command).redirectOutput(ProcessBuilder.Redirect.DISCARD).start();
        frames = new BufferedOutputStream(ffmpeg.getOutputStream(), 1 << 20);
        complaintReader = new Thread(() -> collect(ffmpeg.getErrorStream()), "ffmpeg-messages");
        complaintReader.setDaemon(true);
        complaintReader.start();
    }

    /** Adds one frame of the source size: 0xAARRGGBB pixels, rows from the top. */
    void add(int[] pixels) throws IOException {
        bytes.clear();
        bytes.asIntBuffer().put(pixels);
        try {
            frames.write(bytes.array(), 0, pixels.length * 4);
        } catch (IOException e) {
            throw failure();  // ffmpeg ended early: its own words say why
        }
        added++;
    }

    Path target() {
        return file.target;
    }

    int frameCount() {
        return added;
    }

    /** Lets ffmpeg finish and puts the file in place. */
    void finish() throws IOException, InterruptedException {
        try {
            frames.close();
        } catch (IOException e) {
            throw failure();
        }
        // ffmpeg 5.1 may end with status 0 after "No space left on device" on
        // writing the trailer; at -loglevel error, anything it says is an error.
        if (ffmpeg.waitFor() != 0 || !said().isEmpty()) {
            throw failure();
        }
        file.commit();
    }

    /** Stops ffmpeg and removes the unfinished file (after {@link #finish}: nothing to do). */
    @Override
    public void close() throws IOException {
        ffmpeg.destroy();
        try {
            ffmpeg.waitFor();
            complaintReader.join(1000);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        file.close();
    }

    private IOException failure() {
        try {
            ffmpeg.waitFor();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        String said = said();
        // The first line names the cause ("Error writing trailer of FILE: No space left on device").
        String first = said.isEmpty() ? "ffmpeg ended with status " + ffmpeg.exitValue() : said.lines().findFirst()
                .orElseThrow().replace(file.temporary.toString(), file.target.toString());
        return new IOException("writing " + file.target + ": " + first);
    }

    private String said() {
        try {
            complaintReader.join(1000);  // ffmpeg has ended: its last words are on the way
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        synchronized (complaints) {
            return complaints.toString().strip();
        }
    }

    private void collect(InputStream errors) {
        byte[] buffer = new byte[4096];
        try (errors) {
            for (int read; (read = errors.read(buffer)) > 0;) {
                synchronized (complaints) {
                    complaints.append(new String(buffer, 0, read, StandardCharsets.UTF_8));
                    if (complaints.length() > 8192) {
                        complaints.delete(0, complaints.length() - 4096);
                    }
                }
            }
        } catch (IOException e) {
            // ffmpeg is gone; what it said so far is what we have
        }
    }
}

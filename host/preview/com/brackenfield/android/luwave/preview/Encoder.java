package com.brackenfield.android.luwave.preview;

import java.io.BufferedOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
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
 * delays run 4, 4, 5, 4, 4, 4 and average 1/24 s exactly. The palette is
 * known only after the last frame, so a GIF takes two passes: the first
 * makes the palette and keeps the scaled frames as PNGs in one NUT file
 * beside the GIF, the second dithers them. Memory stays that of a few frames
 * however long the run (holding the frames in ffmpeg took 3.7 MB a frame at
 * 720x1280); the disk holds the PNGs until the GIF is done. (FFV1 packs a
 * little tighter but its encoder needs 50 frames' worth of memory.)
 *
 * <p>Videos are 4:2:0 with BT.709 colours in limited range, and say so in
 * their colour tags (primaries BT.709, transfer sRGB, which the frames are
 * in), so players do not guess.
 */
final class Encoder implements AutoCloseable {
    private final PendingFile file;
    private final OutputStream frames;
    private final ByteBuffer bytes;
    /** GIF only: the first pass's outputs, deleted when done; else null. */
    private final Path palette;
    private final Path lossless;
    private final String paletteUse;
    private Ffmpeg ffmpeg;
    /** Frames go to ffmpeg in pieces of this many pixels: a 4096x4096 frame is 64 MB, and needs no copy whole. */
    private static final int CHUNK_PIXELS = 1 << 18;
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
        bytes = ByteBuffer.allocate(Math.min(sourceWidth * sourceHeight, CHUNK_PIXELS) * 4)
                .order(ByteOrder.LITTLE_ENDIAN);
        file = new PendingFile(target);

        List<String> command = new ArrayList<>(List.of("-f", "rawvideo", "-pix_fmt", "bgra",  // Java's 0xAARRGGBB, LE
                "-video_size", sourceWidth + "x" + sourceHeight, "-framerate", Integer.toString(Options.FRAMES_PER_SECOND),
                "-i", "-"));
        String scaled = "scale=" + width + ":" + height + ":flags=lanczos";
        int level = quality.ordinal();  // 0 low, 1 medium, 2 high
        if (gif) {
            palette = scratch(".palette.png");
            lossless = scratch(".frames.nut");
            paletteUse = "paletteuse=dither=bayer:bayer_scale=" + (3 - level) + ":diff_mode=rectangle";
            command.addAll(List.of("-filter_complex", "[0:v]" + scaled + ",split[a][b];[a]palettegen=stats_mode=diff"
                    + ":max_colors=" + new int[] {64, 128, 256}[level] + "[p]",
                    "-map", "[p]", "-update", "1", "-f", "image2", palette.toString(),
                    "-map", "[b]", "-c:v", "png", "-pix_fmt", "rgb24", "-f", "nut", lossless.toString()));
        } else {
            palette = null;
            lossless = null;
            paletteUse = null;
            // swscale's default matrix is BT.601: name the one used, and tag the stream with it.
            command.addAll(List.of("-vf", scaled + ":out_color_matrix=bt709:out_range=tv,format=yuv420p",
                    "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "iec61966-2-1",
                    "-color_range", "tv"));
            if (name.endsWith(".webm")) {
                command.addAll(List.of("-c:v", "libvpx-vp9", "-b:v", "0",
                        "-crf", Integer.toString(new int[] {42, 34, 26}[level]), "-deadline", "good", "-cpu-used", "4",
                        "-row-mt", "1", "-f", "webm"));
            } else {
                command.addAll(List.of("-c:v", "libx264", "-preset", "fast",
                        "-crf", Integer.toString(new int[] {30, 23, 17}[level]), "-movflags", "+faststart",
                        "-f", "mp4"));
            }
            command.add(file.temporary.toString());
        }
        try {
            ffmpeg = new Ffmpeg(command, true);
        } catch (IOException e) {
            close();
            throw e;
        }
        frames = new BufferedOutputStream(ffmpeg.process.getOutputStream(), bytes.capacity());
    }

    /** Adds one frame of the source size: 0xAARRGGBB pixels, rows from the top. */
    void add(int[] pixels) throws IOException {
        try {
            for (int from = 0; from < pixels.length; from += CHUNK_PIXELS) {
                int count = Math.min(CHUNK_PIXELS, pixels.length - from);
                bytes.clear();
                bytes.asIntBuffer().put(pixels, from, count);
                frames.write(bytes.array(), 0, count * 4);
            }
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

    /** Lets ffmpeg finish (for a GIF, both passes) and puts the file in place. */
    void finish() throws IOException, InterruptedException {
        try {
            frames.close();
        } catch (IOException e) {
            throw failure();
        }
        ffmpeg.await();
        if (ffmpeg.failed()) {
            throw failure();
        }
        if (palette != null) {
            ffmpeg = new Ffmpeg(List.of("-i", lossless.toString(), "-i", palette.toString(), "-lavfi",
                    "[0:v][1:v]" + paletteUse, "-loop", "0", "-f", "gif", file.temporary.toString()), false);
            ffmpeg.await();
            if (ffmpeg.failed()) {
                throw failure();
            }
            Files.deleteIfExists(lossless);  // before the commit: a full disk gets its space back at once
        }
        file.commit();
    }

    /** Stops ffmpeg and removes the unfinished file and the GIF's first pass (after {@link #finish}: no file). */
    @Override
    public void close() throws IOException {
        if (ffmpeg != null) {
            ffmpeg.stop();
        }
        for (Path scratch : new Path[] {palette, lossless}) {
            if (scratch != null) {
                Files.deleteIfExists(scratch);
            }
        }
        file.close();
    }

    /** A file beside the pending one, gone when the preview ends, whatever happens. */
    private Path scratch(String suffix) {
        Path scratch = file.temporary.resolveSibling(file.temporary.getFileName() + suffix);
        scratch.toFile().deleteOnExit();
        return scratch;
    }

    /** One line that names the cause: ffmpeg's first complaint, or how it ended. */
    private IOException failure() {
        ffmpeg.stop();
        String said = ffmpeg.said();
        String first;
        if (!said.isEmpty()) {
            // "Error writing trailer of FILE: No space left on device", with the names the user knows.
            first = said.lines().findFirst().orElseThrow().replace(file.temporary.toString(), file.target.toString());
            if (lossless != null) {
                first = first.replace(lossless.toString(), "its temporary frames " + lossless.getFileName());
            }
        } else if (ffmpeg.process.exitValue() == 128 + 9) {
            first = "ffmpeg was killed (SIGKILL, status 137): most likely out of memory";
        } else {
            first = "ffmpeg ended with status " + ffmpeg.process.exitValue();
        }
        return new IOException("writing " + file.target + ": " + first);
    }

    /** One ffmpeg run, its complaints collected as it goes. */
    private static final class Ffmpeg {
        final Process process;
        private final StringBuilder complaints = new StringBuilder();
        private final Thread complaintReader;

        Ffmpeg(List<String> arguments, boolean piped) throws IOException {
            // In a session of its own: Ctrl-C reaches only the preview, which then stops
            // ffmpeg and drops the file; ffmpeg itself would end the file as if complete.
            List<String> command = new ArrayList<>(List.of("setsid", "ffmpeg", "-nostdin", "-hide_banner",
                    "-loglevel", "error", "-y"));
            command.addAll(arguments);
            process = new ProcessBuilder(command).redirectOutput(ProcessBuilder.Redirect.DISCARD).start();
            if (!piped) {
                process.getOutputStream().close();
            }
            complaintReader = new Thread(this::collect, "ffmpeg-messages");
            complaintReader.setDaemon(true);
            complaintReader.start();
        }

        void await() throws InterruptedException {
            process.waitFor();
        }

        /**
         * Whether it failed. ffmpeg 5.1 may end with status 0 after "No space left
         * on device" on writing the trailer; at -loglevel error, anything it says is an error.
         */
        boolean failed() {
            return process.exitValue() != 0 || !said().isEmpty();
        }

        void stop() {
            process.destroy();
            try {
                process.waitFor();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }

        String said() {
            try {
                complaintReader.join(1000);  // ffmpeg has ended: its last words are on the way
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
            synchronized (complaints) {
                return complaints.toString().strip();
            }
        }

        private void collect() {
            byte[] buffer = new byte[4096];
            try (InputStream errors = process.getErrorStream()) {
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
}

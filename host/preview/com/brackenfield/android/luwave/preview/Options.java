package com.brackenfield.android.luwave.preview;

import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Set;
import java.util.regex.Pattern;

/**
 * The preview's command line. {@link #parse} checks everything before the
 * preview opens a window or writes a file, so a bad option costs nothing.
 */
final class Options {
    static final int FRAMES_PER_SECOND = 24;
    static final int DEFAULT_FRAMES = 3 * FRAMES_PER_SECOND;
    static final int MAX_FRAMES = 3600 * FRAMES_PER_SECOND;
    static final int MIN_SIDE = 16;
    static final int MAX_SIDE = 4096;
    static final int MAX_IMPULSE = 2;
    static final int MAX_INTENSITY = 2;

    /** A ripple sent {@code atSeconds} into a headless run. */
    record Ripple(double atSeconds, float speedImpulse, float amplitudeImpulse) {}

    static final String HELP = String.join("\n",
            "usage: scripts/preview [options]",
            "Shows the waves of the real libraries through the real wrapper class in a JVM.",
            "With a display: a resizable window at 24 frames per second. Click: a ripple",
            "(stronger towards the top). Drag up or down: move the waves. Keys: 0 and 1",
            "wave type, c next colours, m ripple mode, h help, q or Escape quit.",
            "Without a display, with --headless, or with any of the run options below:",
            "renders under Xvfb and writes the last frame as PNG (and a GIF if asked).",
            "",
            "  --library luwave|velawave  library (default luwave)",
            "  --type 0|1                 wave type: " + Library.LUWAVE.typeList() + ";",
            "                             " + Library.VELAWAVE.typeList() + " (default 0)",
            "  --size WxH                 picture size in pixels, " + MIN_SIDE + " to " + MAX_SIDE
                    + " a side (default 480x800)",
            "  --colors NAME|16 floats    corner colours: a preset (" + Palette.names() + ";",
            "                             default ocean) or top-left, top-right, bottom-left,",
            "                             bottom-right as R,G,B,A each, comma-separated, 0 to 1",
            "  --mix R,G,B,A              colour the waves are tinted with, 0 to 1 (default: the preset's)",
            "  --offset V                 move the waves up (positive) or down, -1 to 1 (default 0)",
            "  --ripple-mode 0|1          0: ripples add up; 1: a ripple sets the swell (default 1)",
            "  --intensity V              calm-level agitation, 0 to " + MAX_INTENSITY
                    + "; 0 = the renderer's own (default 0)",
            "run options (headless):",
            "  --headless                 render under Xvfb even when a display is available",
            "  --frames N | --seconds S   length of the run (default " + DEFAULT_FRAMES + " frames = 3 s)",
            "  --ripple-at T[:S:A]        a ripple T seconds into the run, with speed and amplitude",
            "                             impulses S and A, 0 to " + MAX_IMPULSE + " (default 1:1); repeatable",
            "  --png FILE                 write the last frame as PNG",
            "  --gif FILE                 write the run as an animated GIF at 24 frames per second",
            "                             (at most " + GifRecorder.MAX_SIDE + " pixels a side)",
            "                             with neither: both, as build/preview/preview.png and .gif",
            "  --dry-run                  check the options, print the mode and size, and exit",
            "  -h, --help                 this text",
            "Exit status: 0 done, 1 failed, 2 bad option.");

    private static final Set<String> FLAGS = Set.of("-h", "--help", "--dry-run", "--headless");
    private static final Set<String> VALUED = Set.of("--library", "--type", "--size", "--colors", "--mix", "--offset",
            "--ripple-mode", "--intensity", "--frames", "--seconds", "--ripple-at", "--png", "--gif");

    private static final Pattern DECIMAL = Pattern.compile("[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?");
    private static final Pattern WHOLE = Pattern.compile("\\d{1,9}");

    boolean help;
    boolean dryRun;
    /** Asked for with --headless or implied by a run option. */
    boolean headless;
    Library library = Library.LUWAVE;
    int width = 480;
    int height = 800;
    final Look look = new Look();
    int frames = DEFAULT_FRAMES;
    final List<Ripple> ripples = new ArrayList<>();
    Path png;
    Path gif;

    private Options() {}

    /** One line for --dry-run, which scripts/preview reads: "window WxH" or "headless WxH". */
    String plan() {
        return (headless ? "headless " : "window ") + width + "x" + height;
    }

    static Options parse(String... args) throws BadOption {
        Options options = new Options();
        String lengthOption = null;
        for (int i = 0; i < args.length; i++) {
            String name = args[i];
            String value = null;
            int equals = name.indexOf('=');
            if (name.startsWith("--") && equals > 0) {
                value = name.substring(equals + 1);
                name = name.substring(0, equals);
            }
            boolean takesValue = VALUED.contains(name);
            if (!takesValue && !FLAGS.contains(name)) {
                throw new BadOption(name, "unknown option (see --help)");
            }
            if (!takesValue && value != null) {
                throw new BadOption(name, "takes no value");
            }
            if (takesValue && value == null) {
                if (i + 1 >= args.length) {
                    throw new BadOption(name, "needs a value");
                }
                value = args[++i];
            }
            switch (name) {
                case "-h", "--help" -> options.help = true;
                case "--dry-run" -> options.dryRun = true;
                case "--headless" -> options.headless = true;
                case "--library" -> {
                    options.library = Library.named(value);
                    if (options.library == null) {
                        throw new BadOption(name, "'" + value + "' is not luwave or velawave");
                    }
                }
                case "--type" -> options.look.waveType = zeroOrOne(name, value);
                case "--size" -> options.parseSize(name, value);
                case "--colors" -> options.parseColours(name, value);
                case "--mix" -> options.look.mix = floats(name, value, 4, 0.0f, 1.0f);
                case "--offset" -> options.look.offset = decimal(name, value, -1.0f, 1.0f);
                case "--ripple-mode" -> options.look.rippleMode = zeroOrOne(name, value);
                case "--intensity" -> options.look.intensity = decimal(name, value, 0.0f, MAX_INTENSITY);
                case "--frames", "--seconds" -> {
                    if (lengthOption != null && !lengthOption.equals(name)) {
                        throw new BadOption(name, "give either --frames or --seconds, not both");
                    }
                    lengthOption = name;
                    options.frames = name.equals("--frames") ? frameCount(name, value) : framesOfSeconds(name, value);
                    options.headless = true;
                }
                case "--ripple-at" -> {
                    options.ripples.add(ripple(name, value));
                    options.headless = true;
                }
                case "--png" -> {
                    options.png = outputFile(name, value);
                    options.headless = true;
                }
                case "--gif" -> {
                    options.gif = outputFile(name, value);
                    options.headless = true;
                }
                default -> throw new AssertionError(name);  // FLAGS and VALUED list every option
            }
        }
        options.checkTogether();
        return options;
    }

    /** Checks between options, once all are read (their order on the line does not matter). */
    private void checkTogether() throws BadOption {
        double seconds = (double) frames / FRAMES_PER_SECOND;
        for (Ripple ripple : ripples) {
            if (ripple.atSeconds() >= seconds) {
                throw new BadOption("--ripple-at", ripple.atSeconds() + " s is not before the end of the run ("
                        + seconds + " s)");
            }
        }
        if (png != null && png.equals(gif)) {
            throw new BadOption("--gif", "same file as --png");
        }
    }

    private void parseSize(String name, String value) throws BadOption {
        String[] sides = value.split("x", -1);
        if (sides.length != 2 || !WHOLE.matcher(sides[0]).matches() || !WHOLE.matcher(sides[1]).matches()) {
            throw new BadOption(name, "'" + value + "' is not WxH (for example 480x800)");
        }
        width = Integer.parseInt(sides[0]);
        height = Integer.parseInt(sides[1]);
        if (width < MIN_SIDE || width > MAX_SIDE || height < MIN_SIDE || height > MAX_SIDE) {
            throw new BadOption(name, value + " is outside " + MIN_SIDE + " to " + MAX_SIDE + " a side");
        }
    }

    private void parseColours(String name, String value) throws BadOption {
        Palette preset = Palette.named(value);
        if (preset != null) {
            look.usePalette(preset);
            return;
        }
        if (!value.contains(",")) {
            throw new BadOption(name, "'" + value + "' is no preset (" + Palette.names() + ") and no 16 numbers");
        }
        look.corners = floats(name, value, 16, 0.0f, 1.0f);
        look.palette = null;
    }

    private static int zeroOrOne(String name, String value) throws BadOption {
        if (!value.equals("0") && !value.equals("1")) {
            throw new BadOption(name, "'" + value + "' is not 0 or 1");
        }
        return Integer.parseInt(value);
    }

    private static int frameCount(String name, String value) throws BadOption {
        if (!WHOLE.matcher(value).matches()) {
            throw new BadOption(name, "'" + value + "' is not a whole number");
        }
        int count = Integer.parseInt(value);
        if (count < 1 || count > MAX_FRAMES) {
            throw new BadOption(name, count + " is outside 1 to " + MAX_FRAMES);
        }
        return count;
    }

    private static int framesOfSeconds(String name, String value) throws BadOption {
        float seconds = decimal(name, value, 0.0f, (float) MAX_FRAMES / FRAMES_PER_SECOND);
        int count = Math.round(seconds * FRAMES_PER_SECOND);
        if (count < 1) {
            throw new BadOption(name, value + " s is shorter than one frame");
        }
        return count;
    }

    /** T, or T:S:A (seconds, speed impulse, amplitude impulse). */
    private static Ripple ripple(String name, String value) throws BadOption {
        String[] parts = value.split(":", -1);
        if (parts.length != 1 && parts.length != 3) {
            throw new BadOption(name, "'" + value + "' is not SECONDS or SECONDS:SPEED:AMPLITUDE");
        }
        float at = decimal(name, parts[0], 0.0f, (float) MAX_FRAMES / FRAMES_PER_SECOND);
        if (parts.length == 1) {
            return new Ripple(at, 1.0f, 1.0f);
        }
        return new Ripple(at, decimal(name, parts[1], 0.0f, MAX_IMPULSE), decimal(name, parts[2], 0.0f, MAX_IMPULSE));
    }

    private static Path outputFile(String name, String value) throws BadOption {
        if (value.isEmpty()) {
            throw new BadOption(name, "needs a file name");
        }
        Path file;
        try {
            file = Path.of(value).toAbsolutePath().normalize();
        } catch (InvalidPathException e) {
            throw new BadOption(name, "'" + value + "' is not a file name");
        }
        Path directory = file.getParent();
        if (directory == null || !Files.isDirectory(directory)) {
            throw new BadOption(name, "folder " + directory + " does not exist");
        }
        if (Files.isDirectory(file)) {
            throw new BadOption(name, value + " is a folder");
        }
        return file;
    }

    /** {@code count} comma-separated decimals, each within [min, max]. */
    private static float[] floats(String name, String value, int count, float min, float max) throws BadOption {
        String[] parts = value.split(",", -1);
        if (parts.length != count) {
            throw new BadOption(name, "expected " + count + " comma-separated numbers, got " + parts.length);
        }
        float[] result = new float[count];
        for (int i = 0; i < count; i++) {
            result[i] = decimal(name, parts[i].trim(), min, max);
        }
        return result;
    }

    /** A plain decimal number (no NaN, infinity, hex or type suffix) within [min, max]. */
    private static float decimal(String name, String value, float min, float max) throws BadOption {
        if (!DECIMAL.matcher(value).matches()) {
            throw new BadOption(name, "'" + value + "' is not a number");
        }
        float number = Float.parseFloat(value);
        if (!(number >= min && number <= max)) {
            throw new BadOption(name, value + " is outside " + min + " to " + max);
        }
        return number;
    }
}

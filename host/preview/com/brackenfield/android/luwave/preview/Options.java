package com.brackenfield.android.luwave.preview;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import picocli.CommandLine;
import picocli.CommandLine.Command;
import picocli.CommandLine.ITypeConverter;
import picocli.CommandLine.Option;
import picocli.CommandLine.ParameterException;
import picocli.CommandLine.ParseResult;
import picocli.CommandLine.TypeConversionException;

/**
 * The preview's command line, read by picocli. Converters check the form of
 * each value; {@link #check} then checks ranges, options that go together and
 * the output files, all before the preview opens a window or renders a frame,
 * so a bad option costs nothing.
 */
@Command(name = "scripts/preview", sortOptions = false, synopsisHeading = "usage: ",
        customSynopsis = "scripts/preview [options]", usageHelpWidth = 100,
        description = {
            "Shows the waves of the real libraries through the real wrapper class in a JVM.",
            "With a display: a resizable window at 24 frames per second, a status line at the bottom. Click: a",
            "ripple (speed and amplitude 6). Drag up or down: move the waves. Keys: space pause, . step, s",
            "screenshot, r record, l other library, 0 and 1 wave type, c colours, m ripple mode, p power mode,",
            "d draw now, h help, q or Escape quit. The 2x2 grid of --side-by-side: Original, Classic (luwave)",
            "on top, Vela, VelaWp (velawave) below, each labelled.",
            "Without a display, with --headless, or with any run option: renders under a private Xvfb and",
            "writes the last frame as PNG and the run as GIF or video, frame by frame: every frame the",
            "animation drew, at 24 a second, however slowly this machine draws.", ""},
        footer = {"", "Exit status: 0 done (or the window closed), 1 failed, 2 bad option, 130 Ctrl-C, 143 SIGTERM,"
                + " 129 SIGHUP."})
final class Options {
    static final int FRAMES_PER_SECOND = 24;
    static final int DEFAULT_FRAMES = 3 * FRAMES_PER_SECOND;
    static final int MAX_FRAMES = 3600 * FRAMES_PER_SECOND;
    static final int MIN_SIDE = 16;
    static final int MAX_SIDE = 4096;
    static final int MAX_IMPULSE = 10;
    /**
     * A click's ripple and --ripple-at's default, speed and amplitude alike: about as strong as the
     * waves show (their curves' swing is bounded; 10 moves no more pixels than 6).
     */
    static final float RIPPLE_IMPULSE = 6.0f;
    static final int MAX_INTENSITY = 2;
    /** The longer side of a GIF unless --record-size says otherwise: GIFs grow fast with size. */
    static final int GIF_SIDE = 320;
    /** What a GIF's first pass keeps on disk until the GIF is done (its frames as PNGs; measured on Original). */
    static final String GIF_DISK = "about 300 MB a minute at 720x1280, in proportion to the pixels";

    /** A ripple sent {@code atSeconds} into a headless run. */
    record Ripple(double atSeconds, float speedImpulse, float amplitudeImpulse) {}

    /** Picture size in pixels. */
    record Size(int width, int height) {}

    /** Trades file size against fidelity in GIFs and videos. */
    enum Quality { LOW, MEDIUM, HIGH }

    @Option(order = 1, names = "--library", paramLabel = "luwave|velawave", converter = LibraryName.class,
            description = "library (default luwave)")
    Library library = Library.LUWAVE;

    @Option(order = 2, names = "--type", paramLabel = "0|1", converter = ZeroOrOne.class,
            description = "wave type: ${sys:preview.types} (default 0)")
    void waveType(int type) {
        look.waveType = type;
    }

    @Option(order = 3, names = "--side-by-side", description = "all four renderers in a 2x2 grid, same colours and ripples"
            + " (each library in a class loader of its own)")
    boolean sideBySide;

    @Option(order = 4, names = "--size", paramLabel = "WxH", converter = SizeValue.class,
            description = "picture size in pixels, " + MIN_SIDE + " to " + MAX_SIDE + " a side; with --side-by-side"
                    + " the whole grid, " + (2 * MIN_SIDE + Scene.GAP) + " to " + MAX_SIDE
                    + " a side (each pane at least " + MIN_SIDE + ") (default 480x800)")
    Size size = new Size(480, 800);

    @Option(order = 5, names = "--colors", paramLabel = "NAME|16 floats|4 #hex", converter = Colours.class,
            description = "corner colours: a preset (${sys:preview.presets}; default ocean) or top-left,"
                    + " top-right, bottom-left, bottom-right, comma-separated: as R,G,B,A each, 0 to 1, or as"
                    + " #rrggbb or #rrggbbaa each")
    void colours(Object colours) {
        if (colours instanceof Palette preset) {
            look.usePalette(preset);
        } else {
            look.corners = (float[]) colours;
            look.palette = null;
        }
    }

    @Option(order = 6, names = "--mix", paramLabel = "R,G,B,A|#hex", converter = FourFloats.class,
            description = "colour the waves are tinted with, 0 to 1 each, or #rrggbb[aa] (default: the preset's)")
    void mix(Object rgba) {  // not float[]: picocli would read an array option as a list of values
        mix = (float[]) rgba;
    }

    private float[] mix;

    @Option(order = 7, names = "--offset", paramLabel = "V", converter = Decimal.class,
            description = "move the waves up (positive) or down, -1 to 1 (default 0)")
    Float offset;

    @Option(order = 8, names = "--ripple-mode", paramLabel = "0|1", converter = ZeroOrOne.class,
            description = "0: ripples add up; 1: a ripple sets the swell (default 1)")
    void rippleMode(int mode) {
        look.rippleMode = mode;
    }

    @Option(order = 9, names = "--intensity", paramLabel = "V", converter = Decimal.class,
            description = "calm-level agitation, 0 to " + MAX_INTENSITY + "; 0 = the renderer's own (default 0)")
    Float intensity;

    @Option(order = 9, names = "--power", paramLabel = "full|reduced|still", converter = PowerName.class,
            description = "frames the waves may use in the window: 24 a second, 12, or one until something changes"
                    + " (default full)")
    void power(int mode) {
        look.powerMode = mode;
    }

    @Option(order = 9, names = "--display-hz", paramLabel = "50|60|90|120|144", converter = DisplayRate.class,
            description = "refresh rate of the stand-in display that frames are paced by (default 60)")
    Integer displayHz;

    @Option(order = 10, names = "--headless", description = "render under Xvfb even when a display is available")
    boolean headless;

    @Option(order = 11, names = "--frames", paramLabel = "N", converter = Whole.class,
            description = "length of a headless run in frames (default " + DEFAULT_FRAMES + " = 3 s)")
    Integer frameOption;

    @Option(order = 12, names = "--seconds", paramLabel = "S", converter = Decimal.class,
            description = "length of a headless run in seconds")
    Float secondsOption;

    @Option(order = 13, names = "--ripple-at", paramLabel = "T[:S:A]", converter = RippleValue.class,
            description = "a ripple T seconds into the run, with speed and amplitude impulses S and A, 0 to "
                    + MAX_IMPULSE + " (default 6:6, as a click); repeatable")
    List<Ripple> ripples = new ArrayList<>();

    @Option(order = 14, names = "--png", paramLabel = "FILE.png", converter = OutputPath.class,
            description = "write the last frame as PNG")
    Path png;

    @Option(order = 15, names = "--gif", paramLabel = "FILE.gif", converter = OutputPath.class,
            description = "write the run as an animated GIF (needs ffmpeg; passes through a temporary lossless"
                    + " file beside it, ${sys:preview.gifDisk})")
    Path gif;

    @Option(order = 16, names = "--video", paramLabel = "FILE.mp4|FILE.webm", converter = OutputPath.class,
            description = "write the run as an H.264 (.mp4) or VP9 (.webm) video (needs ffmpeg); with none of"
                    + " --png, --gif, --video, --frames-dir: build/preview/preview.png and preview.gif")
    Path video;

    @Option(order = 16, names = "--frames-dir", paramLabel = "DIR", converter = OutputPath.class,
            description = "write every frame as a lossless PNG, DIR/frame-00001.png onward (DIR: new, or an empty"
                    + " folder)")
    Path framesDir;

    @Option(order = 16, names = "--loop", description = "end where the run started, for a seamless loop: the waves"
            + " run one second longer, and that second cross-fades into the first second, which is left out")
    boolean loop;

    @Option(order = 17, names = "--record-size", paramLabel = "PIXELS", converter = Whole.class,
            description = "longer side of the GIF and the video, at most the picture's (default: " + GIF_SIDE
                    + " for the GIF, twice that side by side, the picture's for the video)")
    Integer recordSide;

    @Option(order = 18, names = "--quality", paramLabel = "low|medium|high", converter = QualityName.class,
            description = "GIF colours and video bit rate: smaller files or truer ones (default medium)")
    Quality quality = Quality.MEDIUM;

    @Option(order = 19, names = "--dry-run", description = "check the options, print the mode and size, and exit")
    boolean dryRun;

    @Option(order = 20, names = {"-h", "--help"}, usageHelp = true, description = "this text")
    boolean help;

    /** Colours and settings of the picture (its wave type as well). */
    final Look look = new Look();
    int frames = DEFAULT_FRAMES;

    private Options() {}

    /**
     * Reads and checks the command line.
     *
     * @throws BadOption naming the first option that cannot be used
     */
    static Options parse(String... args) throws BadOption {
        Options options = new Options();
        CommandLine line = commandLine(options);
        ParseResult result;
        try {
            result = line.parseArgs(args);
        } catch (ParameterException e) {
            throw badOption(e);
        }
        options.check(result);
        return options;
    }

    /** The generated help text. */
    static String help() {
        return commandLine(new Options()).getUsageMessage(CommandLine.Help.Ansi.OFF);
    }

    /** One line for --dry-run, which scripts/preview reads: "window WxH" or "headless WxH". */
    String plan() {
        return (headless ? "headless " : "window ") + size.width() + "x" + size.height();
    }

    /** The longer side of the pictures in a recording at most this many pixels (never more than the picture's). */
    int recordSide(boolean forGif) {
        int pictureSide = Math.max(size.width(), size.height());
        // Side by side, a GIF of twice the side keeps each pane (and its label) as large as one picture's.
        int gifSide = sideBySide ? 2 * GIF_SIDE : GIF_SIDE;
        return recordSide != null ? recordSide : forGif ? Math.min(gifSide, pictureSide) : pictureSide;
    }

    private static CommandLine commandLine(Options options) {
        // Help texts built from the enums, which annotations cannot call: picocli reads ${sys:...}.
        System.setProperty("preview.types", Library.LUWAVE.typeList() + "; " + Library.VELAWAVE.typeList());
        System.setProperty("preview.presets", Palette.names());
        System.setProperty("preview.gifDisk", GIF_DISK);
        CommandLine line = new CommandLine(options);
        line.setOverwrittenOptionsAllowed(true);  // a flag may repeat (the launcher adds --headless); see check
        return line;
    }

    /** picocli's exception as our one line: "OPTION: PROBLEM". */
    private static BadOption badOption(ParameterException e) {
        if (e instanceof CommandLine.UnmatchedArgumentException unmatched) {
            String first = unmatched.getUnmatched().get(0);
            return new BadOption(first, first.startsWith("-") ? "unknown option (see --help)" : "not an option (see --help)");
        }
        if (e instanceof CommandLine.MissingParameterException missing && !missing.getMissing().isEmpty()) {
            return new BadOption(name(missing.getMissing().get(0)), "needs a value");
        }
        if (e.getArgSpec() != null && e.getCause() instanceof TypeConversionException problem) {
            return new BadOption(name(e.getArgSpec()), problem.getMessage());
        }
        return new BadOption("preview", e.getMessage());
    }

    private static String name(CommandLine.Model.ArgSpec spec) {
        return spec instanceof CommandLine.Model.OptionSpec option ? option.longestName() : spec.paramLabel();
    }

    /** Checks ranges and options against each other, once all are read (their order does not matter). */
    private void check(ParseResult given) throws BadOption {
        // A value given twice would silently lose the first; a list (--ripple-at) and a flag may repeat.
        for (CommandLine.Model.OptionSpec option : given.matchedOptions()) {
            if (option.arity().max() > 0 && !option.isMultiValue() && option.originalStringValues().size() > 1) {
                throw new BadOption(option.longestName(), "given more than once (it takes one value)");
            }
        }
        if (sideBySide && (given.hasMatchedOption("--library") || given.hasMatchedOption("--type"))) {
            String option = given.hasMatchedOption("--library") ? "--library" : "--type";
            throw new BadOption(option, "not with --side-by-side, which shows all four renderers");
        }
        int minSide = sideBySide ? 2 * MIN_SIDE + Scene.GAP : MIN_SIDE;  // each pane of the grid at least MIN_SIDE
        if (size.width() < minSide || size.width() > MAX_SIDE || size.height() < minSide
                || size.height() > MAX_SIDE) {
            throw new BadOption("--size", size.width() + "x" + size.height()
                    + (sideBySide ? " with --side-by-side" : "") + " is outside " + minSide + " to " + MAX_SIDE + " a side"
                    + (sideBySide ? " (each pane at least " + MIN_SIDE + ")" : ""));
        }
        if (mix != null) {
            look.mix = mix;  // after --colors, wherever it stood
        }
        if (offset != null) {
            look.offset = within("--offset", offset, -1.0f, 1.0f);
        }
        if (intensity != null) {
            look.intensity = within("--intensity", intensity, 0.0f, MAX_INTENSITY);
        }
        if (frameOption != null && secondsOption != null) {
            throw new BadOption("--seconds", "give either --frames or --seconds, not both");
        }
        if (frameOption != null) {
            frames = (int) within("--frames", frameOption, 1, MAX_FRAMES);
        }
        if (secondsOption != null) {
            frames = Math.round(within("--seconds", secondsOption, 0.0f, (float) MAX_FRAMES / FRAMES_PER_SECOND)
                    * FRAMES_PER_SECOND);
            if (frames < 1) {
                throw new BadOption("--seconds", secondsOption + " s is shorter than one frame");
            }
        }
        double seconds = (double) frames / FRAMES_PER_SECOND;
        for (Ripple ripple : ripples) {
            if (ripple.atSeconds() >= seconds) {
                throw new BadOption("--ripple-at", ripple.atSeconds() + " s is not before the end of the run ("
                        + seconds + " s)");
            }
        }
        if (recordSide != null) {
            within("--record-size", recordSide, MIN_SIDE, Math.max(size.width(), size.height()));
        }
        checkOutput("--png", png, ".png");
        checkOutput("--gif", gif, ".gif");
        checkOutput("--video", video, ".mp4", ".webm");
        checkFolder("--frames-dir", framesDir);
        if (loop && png != null && gif == null && video == null && framesDir == null) {
            throw new BadOption("--loop", "needs --gif, --video or --frames-dir: the PNG is one frame");
        }
        for (String run : List.of("--frames", "--seconds", "--ripple-at", "--png", "--gif", "--video",
                "--frames-dir", "--loop", "--record-size", "--quality")) {
            headless |= given.hasMatchedOption(run);
        }
        if (headless && look.powerMode != 0) {
            throw new BadOption("--power", "the window's option: a recording takes every frame at 24 a second");
        }
    }

    /**
     * An output must be creatable in place: its folder exists and is writable,
     * it is no folder itself, and its name says its format. The encoder for
     * GIFs and videos must be installed.
     */
    private static void checkOutput(String option, Path file, String... extensions) throws BadOption {
        if (file == null) {
            return;
        }
        if (Files.isDirectory(file)) {
            throw new BadOption(option, file + " is a folder");
        }
        String name = file.getFileName().toString().toLowerCase(Locale.ROOT);
        if (List.of(extensions).stream().noneMatch(name::endsWith)) {
            throw new BadOption(option, file.getFileName() + " does not end in " + String.join(" or ", extensions));
        }
        Path folder = file.getParent();
        if (!Files.isDirectory(folder)) {
            throw new BadOption(option, "folder " + folder + " does not exist");
        }
        try {
            // Tried, not asked (Files.isWritable): a read-only file system or a
            // full quota shows only then, and root passes every permission check.
            Files.delete(Files.createTempFile(folder, ".preview-", ".probe"));
        } catch (IOException e) {
            throw new BadOption(option, "cannot write in " + folder + " (" + reason(e) + ")");
        }
        if (!extensions[0].equals(".png") && !Encoder.installed()) {
            throw new BadOption(option, "needs ffmpeg, which is not installed (scripts/install-deps installs it)");
        }
    }

    /** A folder of outputs: new (its parent writable) or empty, so no frame of another run mixes in. */
    private static void checkFolder(String option, Path folder) throws BadOption {
        if (folder == null) {
            return;
        }
        if (Files.exists(folder) && !Files.isDirectory(folder)) {
            throw new BadOption(option, folder + " is a file, not a folder");
        }
        if (Files.isDirectory(folder)) {
            boolean empty;
            try (Stream<Path> inside = Files.list(folder)) {
                empty = inside.findAny().isEmpty();
            } catch (IOException e) {
                throw new BadOption(option, "cannot read " + folder + " (" + reason(e) + ")");
            }
            if (!empty) {
                throw new BadOption(option, folder + " is not empty");
            }
        }
        Path parent = folder.getParent();
        if (parent == null || !Files.isDirectory(parent)) {
            throw new BadOption(option, "folder " + parent + " does not exist");
        }
        try {
            Files.delete(Files.createTempDirectory(parent, ".preview-"));
        } catch (IOException e) {
            throw new BadOption(option, "cannot write in " + parent + " (" + reason(e) + ")");
        }
    }

    /** "Read-only file system" rather than the exception's bare path. */
    private static String reason(IOException e) {
        return e instanceof java.nio.file.FileSystemException failed && failed.getReason() != null
                ? failed.getReason() : "no file can be created there";
    }

    private static float within(String option, float value, float min, float max) throws BadOption {
        if (!(value >= min && value <= max)) {
            throw new BadOption(option, value + " is outside " + min + " to " + max);
        }
        return value;
    }

    private static long within(String option, long value, long min, long max) throws BadOption {
        if (value < min || value > max) {
            throw new BadOption(option, value + " is outside " + min + " to " + max);
        }
        return value;
    }

    // Converters: the form of one value. Their messages follow the option's name.

    private static final Pattern DECIMAL = Pattern.compile("[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?");
    private static final Pattern WHOLE = Pattern.compile("\\d{1,9}");
    private static final Pattern HEX_COLOUR = Pattern.compile("#[0-9a-fA-F]{6}([0-9a-fA-F]{2})?");

    /** A plain decimal number: no NaN, infinity, hex or type suffix. */
    static final class Decimal implements ITypeConverter<Float> {
        @Override
        public Float convert(String value) {
            if (!DECIMAL.matcher(value).matches()) {
                throw new TypeConversionException("'" + value + "' is not a number");
            }
            return Float.parseFloat(value);
        }
    }

    static final class Whole implements ITypeConverter<Integer> {
        @Override
        public Integer convert(String value) {
            if (!WHOLE.matcher(value).matches()) {
                throw new TypeConversionException("'" + value + "' is not a whole number");
            }
            return Integer.parseInt(value);
        }
    }

    static final class ZeroOrOne implements ITypeConverter<Integer> {
        @Override
        public Integer convert(String value) {
            if (!value.equals("0") && !value.equals("1")) {
                throw new TypeConversionException("'" + value + "' is not 0 or 1");
            }
            return Integer.parseInt(value);
        }
    }

    static final class PowerName implements ITypeConverter<Integer> {
        private static final List<String> NAMES = List.of("full", "reduced", "still");

        @Override
        public Integer convert(String value) {
            if (!NAMES.contains(value)) {
                throw new TypeConversionException("'" + value + "' is not full, reduced or still");
            }
            return NAMES.indexOf(value);
        }
    }

    static final class DisplayRate implements ITypeConverter<Integer> {
        @Override
        public Integer convert(String value) {
            if (!List.of("50", "60", "90", "120", "144").contains(value)) {
                throw new TypeConversionException("'" + value + "' is not 50, 60, 90, 120 or 144");
            }
            return Integer.parseInt(value);
        }
    }

    static final class LibraryName implements ITypeConverter<Library> {
        @Override
        public Library convert(String value) {
            Library library = Library.named(value);
            if (library == null) {
                throw new TypeConversionException("'" + value + "' is not luwave or velawave");
            }
            return library;
        }
    }

    static final class QualityName implements ITypeConverter<Quality> {
        @Override
        public Quality convert(String value) {
            for (Quality quality : Quality.values()) {
                if (quality.name().toLowerCase(Locale.ROOT).equals(value)) {
                    return quality;
                }
            }
            throw new TypeConversionException("'" + value + "' is not low, medium or high");
        }
    }

    static final class SizeValue implements ITypeConverter<Size> {
        @Override
        public Size convert(String value) {
            String[] sides = value.split("x", -1);
            if (sides.length != 2 || !WHOLE.matcher(sides[0]).matches() || !WHOLE.matcher(sides[1]).matches()) {
                throw new TypeConversionException("'" + value + "' is not WxH (for example 480x800)");
            }
            return new Size(Integer.parseInt(sides[0]), Integer.parseInt(sides[1]));
        }
    }

    /** A preset (a {@link Palette}), 16 floats or four #rrggbb[aa]. */
    static final class Colours implements ITypeConverter<Object> {
        @Override
        public Object convert(String value) {
            Palette preset = Palette.named(value);
            if (preset != null) {
                return preset;
            }
            if (value.startsWith("#")) {
                String[] corners = value.split(",", -1);
                if (corners.length != 4) {
                    throw new TypeConversionException("expected 4 comma-separated #rrggbb colours, got "
                            + corners.length);
                }
                float[] result = new float[16];
                for (int corner = 0; corner < 4; corner++) {
                    System.arraycopy(hexColour(corners[corner].trim()), 0, result, corner * 4, 4);
                }
                return result;
            }
            if (!value.contains(",")) {
                throw new TypeConversionException("'" + value + "' is no preset (" + Palette.names()
                        + "), no 16 numbers and no four #rrggbb");
            }
            return unitFloats(value, 16);
        }
    }

    /** R,G,B,A or #rrggbb[aa]. */
    static final class FourFloats implements ITypeConverter<Object> {
        @Override
        public Object convert(String value) {
            return value.startsWith("#") ? hexColour(value) : unitFloats(value, 4);
        }
    }

    /** T, or T:S:A (seconds, speed impulse, amplitude impulse). */
    static final class RippleValue implements ITypeConverter<Ripple> {
        @Override
        public Ripple convert(String value) {
            String[] parts = value.split(":", -1);
            if (parts.length != 1 && parts.length != 3) {
                throw new TypeConversionException("'" + value + "' is not SECONDS or SECONDS:SPEED:AMPLITUDE");
            }
            float at = ranged(parts[0], 0.0f, (float) MAX_FRAMES / FRAMES_PER_SECOND);
            if (parts.length == 1) {
                return new Ripple(at, RIPPLE_IMPULSE, RIPPLE_IMPULSE);
            }
            return new Ripple(at, ranged(parts[1], 0.0f, MAX_IMPULSE), ranged(parts[2], 0.0f, MAX_IMPULSE));
        }
    }

    /** A file name, made absolute from the folder the preview was started in. */
    static final class OutputPath implements ITypeConverter<Path> {
        @Override
        public Path convert(String value) {
            if (value.isEmpty()) {
                throw new TypeConversionException("needs a file name");
            }
            try {
                return Path.of(value).toAbsolutePath().normalize();
            } catch (InvalidPathException e) {
                throw new TypeConversionException("'" + value + "' is not a file name");
            }
        }
    }

    /** #rrggbb or #rrggbbaa (alpha 1 when left out) as four floats from 0 to 1. */
    private static float[] hexColour(String text) {
        if (!HEX_COLOUR.matcher(text).matches()) {
            throw new TypeConversionException("'" + text + "' is not #rrggbb or #rrggbbaa");
        }
        float[] rgba = {1.0f, 1.0f, 1.0f, 1.0f};
        for (int i = 0; i < (text.length() - 1) / 2; i++) {
            rgba[i] = Integer.parseInt(text.substring(1 + 2 * i, 3 + 2 * i), 16) / 255.0f;
        }
        return rgba;
    }

    /** {@code count} comma-separated decimals, each from 0 to 1. */
    private static float[] unitFloats(String value, int count) {
        String[] parts = value.split(",", -1);
        if (parts.length != count) {
            throw new TypeConversionException("expected " + count + " comma-separated numbers, got " + parts.length);
        }
        float[] result = new float[count];
        for (int i = 0; i < count; i++) {
            result[i] = ranged(parts[i].trim(), 0.0f, 1.0f);
        }
        return result;
    }

    private static float ranged(String text, float min, float max) {
        float number = new Decimal().convert(text);
        if (!(number >= min && number <= max)) {
            throw new TypeConversionException(text + " is outside " + min + " to " + max);
        }
        return number;
    }
}

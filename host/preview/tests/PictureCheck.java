import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import javax.imageio.ImageIO;
import javax.imageio.ImageReader;
import javax.imageio.metadata.IIOMetadataNode;
import javax.imageio.stream.ImageInputStream;

/**
 * Checks the pictures of an end-to-end preview run; run as a source file
 * ({@code java PictureCheck.java CHECK ...}). Exits 1 with one line per
 * problem. Checks:
 *
 * <ul>
 *   <li>{@code gradient PNG W H C0 C1 C2 C3}: the last frame of a run with
 *       corner colours C0..C3 (top-left, top-right, bottom-left, bottom-right;
 *       "r,g,b" from 0 to 1) and a white mix colour: the top row is the
 *       gradient between C0 and C1 (the waves lie lower), no pixel is darker
 *       than the gradient (the waves only add light), the waves visibly
 *       brighten a good part of the picture, and they do it as bands that
 *       hang from the curves towards the bottom edge: down a column, the lit
 *       pixels form one unbroken run that reaches the bottom fifth (their
 *       light fades to nothing at the edge itself).
 *   <li>{@code varied PNG W H}: a W×H picture that is not one flat colour.
 *   <li>{@code labelled PNG W H}: the side-by-side grid, its gaps and four labels.
 *   <li>{@code changed BEFORE AFTER SHARE}: at least SHARE of the pixels of
 *       AFTER differ by more than a few levels from BEFORE.
 *   <li>{@code close A B MAX}: two pictures of one frame differ by at most
 *       MAX levels on average (see meanError): a video's frame and the PNG.
 *   <li>{@code frames DIR GIF MAX}: the PNGs DIR/frame-00001.png onward are
 *       the GIF's frames at the same size: as many, each within MAX levels of
 *       its GIF frame and closer to it than to the ones before and after.
 *   <li>{@code loop GIF}: the step from the GIF's last frame to its first is
 *       at most one and a half times the median step between frames.
 *   <li>{@code gif GIF W H FRAMES}: a looping animated GIF of FRAMES frames of
 *       W×H, the first not flat, none the same as the one before, each ending
 *       at its own time at 24 frames a second, rounded to centiseconds.
 * </ul>
 */
public final class PictureCheck {
    /** Per channel, in 8-bit levels: rounding in the texture and the window. */
    private static final int TOLERANCE = 2;
    /** How much brighter (sum of three channels) a pixel must be to count as lit by the waves. */
    private static final int LIT = 12;
    /** A pixel counts as changed by an event when a channel moved by more than this many levels. */
    private static final int CHANGED_LEVELS = 4;
    /** The share of the picture the bands and lines must light at least. */
    private static final double MIN_LIT_SHARE = 0.10;

    private static final List<String> problems = new ArrayList<>();

    public static void main(String[] args) throws IOException {
        switch (args[0]) {
            case "gradient" -> gradient(read(args[1]), Integer.parseInt(args[2]), Integer.parseInt(args[3]),
                    new float[][] {rgb(args[4]), rgb(args[5]), rgb(args[6]), rgb(args[7])});
            case "varied" -> varied(read(args[1]), Integer.parseInt(args[2]), Integer.parseInt(args[3]));
            case "changed" -> changed(read(args[1]), read(args[2]), Double.parseDouble(args[3]));
            case "labelled" -> labelled(read(args[1]), Integer.parseInt(args[2]), Integer.parseInt(args[3]));
            case "close" -> close(read(args[1]), read(args[2]), Double.parseDouble(args[3]));
            case "frames" -> frames(new File(args[1]), gifFrames(new File(args[2])), Double.parseDouble(args[3]));
            case "loop" -> loop(gifFrames(new File(args[1])));
            case "gif" -> gif(new File(args[1]), Integer.parseInt(args[2]), Integer.parseInt(args[3]),
                    Integer.parseInt(args[4]));
            default -> problems.add("unknown check " + args[0]);
        }
        for (String problem : problems) {
            System.out.println("FAIL: " + problem);
        }
        System.exit(problems.isEmpty() ? 0 : 1);
    }

    private static void gradient(BufferedImage image, int width, int height, float[][] corners) {
        if (!hasSize(image, width, height, "PNG")) {
            return;
        }
        int darker = 0;
        int lit = 0;
        int topRowOff = 0;
        boolean[][] litAt = new boolean[height][width];
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                int[] expected = background(corners, x, y, width, height);
                int[] actual = channels(image.getRGB(x, y));
                int brighter = 0;
                for (int c = 0; c < 3; c++) {
                    if (actual[c] < expected[c] - TOLERANCE) {
                        darker++;
                    }
                    if (y == 0 && Math.abs(actual[c] - expected[c]) > TOLERANCE) {
                        topRowOff++;
                    }
                    brighter += actual[c] - expected[c];
                }
                if (brighter >= LIT) {
                    lit++;
                    litAt[y][x] = true;
                }
            }
        }
        if (darker > 0) {
            problems.add(darker + " channel values darker than the gradient");
        }
        if (topRowOff > 0) {
            problems.add(topRowOff + " channel values of the top row differ from the gradient");
        }
        if (lit < MIN_LIT_SHARE * width * height) {
            problems.add("the waves light only " + lit + " of " + width * height + " pixels");
        }
        for (int x : new int[] {width / 4, width / 2, width * 3 / 4}) {
            hangingBand(litAt, x, height);
        }
    }

    private static void hangingBand(boolean[][] litAt, int x, int height) {
        int first = 0;
        while (first < height && !litAt[first][x]) {
            first++;
        }
        int last = height - 1;
        while (last > first && !litAt[last][x]) {
            last--;
        }
        if (first == height || last < height * 4 / 5) {
            problems.add("column " + x + ": no band reaches the bottom fifth (lit rows " + first + " to " + last + ")");
            return;
        }
        for (int y = first; y <= last; y++) {
            if (!litAt[y][x]) {
                problems.add("column " + x + ": the band is broken at row " + y + " (lit from row " + first + ")");
                return;
            }
        }
    }

    /**
     * The four-corner gradient at the centre of pixel (x, y), y from the top:
     * along y between the left colours and between the right colours, then
     * along x between the two, as 8-bit levels.
     */
    private static int[] background(float[][] corners, int x, int y, int width, int height) {
        double across = (x + 0.5) / width;
        double down = (y + 0.5) / height;
        int[] levels = new int[3];
        for (int c = 0; c < 3; c++) {
            double left = corners[0][c] + (corners[2][c] - corners[0][c]) * down;
            double right = corners[1][c] + (corners[3][c] - corners[1][c]) * down;
            levels[c] = (int) Math.round((left + (right - left) * across) * 255.0);
        }
        return levels;
    }

    private static void varied(BufferedImage image, int width, int height) {
        if (hasSize(image, width, height, "PNG") && isFlat(image)) {
            problems.add("the PNG is one flat colour");
        }
    }

    private static void gif(File file, int width, int height, int frames) throws IOException {
        ImageReader reader = ImageIO.getImageReadersByFormatName("gif").next();
        try (ImageInputStream in = ImageIO.createImageInputStream(file)) {
            reader.setInput(in);
            int count = reader.getNumImages(true);
            if (count != frames) {
                problems.add("the GIF has " + count + " frames, expected " + frames);
            }
            IIOMetadataNode screen = (IIOMetadataNode) ((IIOMetadataNode) reader.getStreamMetadata()
                    .getAsTree("javax_imageio_gif_stream_1.0")).getElementsByTagName("LogicalScreenDescriptor").item(0);
            BufferedImage canvas = new BufferedImage(Integer.parseInt(screen.getAttribute("logicalScreenWidth")),
                    Integer.parseInt(screen.getAttribute("logicalScreenHeight")), BufferedImage.TYPE_INT_ARGB);
            if (!hasSize(canvas, width, height, "the GIF")) {
                return;
            }
            Graphics2D graphics = canvas.createGraphics();
            int[] previous = null;
            int repeats = 0;
            int centiseconds = 0;
            for (int i = 0; i < count; i++) {
                // A frame stores only the rectangle that changed, drawn over the ones before.
                IIOMetadataNode root = (IIOMetadataNode) reader.getImageMetadata(i).getAsTree(
                        "javax_imageio_gif_image_1.0");
                IIOMetadataNode place = (IIOMetadataNode) root.getElementsByTagName("ImageDescriptor").item(0);
                graphics.drawImage(reader.read(i), Integer.parseInt(place.getAttribute("imageLeftPosition")),
                        Integer.parseInt(place.getAttribute("imageTopPosition")), null);
                int[] shown = canvas.getRGB(0, 0, width, height, null, 0, width);
                if (i == 0 && isFlat(canvas)) {
                    problems.add("the GIF's first frame is one flat colour");
                }
                if (Arrays.equals(shown, previous)) {
                    repeats++;
                }
                previous = shown;
                IIOMetadataNode control =
                        (IIOMetadataNode) root.getElementsByTagName("GraphicControlExtension").item(0);
                centiseconds += Integer.parseInt(control.getAttribute("delayTime"));
                // 4.17 cs a frame in whole centiseconds: each frame ends at its own time, rounded.
                long end = Math.round((i + 1) * 100.0 / 24.0);
                if (centiseconds != end && problems.stream().noneMatch(p -> p.contains(" ends at "))) {
                    problems.add("GIF frame " + i + " ends at " + centiseconds + " cs, expected " + end + " cs");
                }
                if (i == 0 && root.getElementsByTagName("ApplicationExtension").getLength() == 0) {
                    problems.add("the GIF does not loop (no NETSCAPE2.0 extension)");
                }
            }
            if (repeats > 0) {
                problems.add(repeats + " GIF frames repeat the frame before (the waves move in every frame)");
            }
        } finally {
            reader.dispose();
        }
    }

    /**
     * The share of pixels of {@code after} with a channel more than
     * CHANGED_LEVELS from {@code before} (the same frame of a run without the
     * event) is at least {@code minShare}; prints the share.
     */
    private static void changed(BufferedImage before, BufferedImage after, double minShare) {
        if (!hasSize(after, before.getWidth(), before.getHeight(), "the second PNG")) {
            return;
        }
        int changed = 0;
        for (int y = 0; y < before.getHeight(); y++) {
            for (int x = 0; x < before.getWidth(); x++) {
                int[] a = channels(before.getRGB(x, y));
                int[] b = channels(after.getRGB(x, y));
                if (Math.max(Math.abs(a[0] - b[0]), Math.max(Math.abs(a[1] - b[1]), Math.abs(a[2] - b[2])))
                        > CHANGED_LEVELS) {
                    changed++;
                }
            }
        }
        double share = (double) changed / (before.getWidth() * before.getHeight());
        System.out.printf("changed: %.1f%% of the pixels by more than %d levels%n", 100 * share, CHANGED_LEVELS);
        if (share < minShare) {
            problems.add(String.format("only %.2f%% of the pixels changed, expected at least %.1f%%", 100 * share,
                    100 * minShare));
        }
    }

    private static void close(BufferedImage a, BufferedImage b, double max) {
        double error = meanError(a, b);
        System.out.printf("close: %.2f levels apart on average%n", error);
        if (error > max) {
            problems.add(String.format("the pictures are %.2f levels apart on average, more than %.2f", error, max));
        }
    }

    private static void frames(File folder, List<BufferedImage> gif, double max) throws IOException {
        int count = folder.list((dir, name) -> name.matches("frame-\\d{5}\\.png")).length;
        for (int i = 0; i < gif.size() && count == gif.size(); i++) {
            BufferedImage png = read(new File(folder, String.format("frame-%05d.png", i + 1)).getPath());
            double error = meanError(png, gif.get(i));
            for (int other = Math.max(0, i - 1); other <= Math.min(gif.size() - 1, i + 1); other++) {
                if (error > max || other != i && meanError(png, gif.get(other)) <= error) {
                    problems.add(String.format("PNG %d is %.2f levels from GIF frame %d, no closer than to %d",
                            i + 1, error, i + 1, other + 1));
                    return;
                }
            }
        }
        if (count != gif.size()) {
            problems.add(folder + " holds " + count + " frames, the GIF " + gif.size());
        }
    }

    private static void loop(List<BufferedImage> gif) {
        double[] steps = new double[gif.size() - 1];
        for (int i = 0; i < steps.length; i++) {
            steps[i] = meanError(gif.get(i), gif.get(i + 1));
        }
        Arrays.sort(steps);
        double wrap = meanError(gif.get(gif.size() - 1), gif.get(0));
        System.out.printf("loop: last to first %.2f levels, a typical step %.2f%n", wrap, steps[steps.length / 2]);
        if (wrap > 1.5 * steps[steps.length / 2]) {
            problems.add(String.format("the GIF jumps %.2f levels from its last frame to its first", wrap));
        }
    }

    /** The frames of a GIF as shown: each stores only the rectangle that changed, drawn over the ones before. */
    private static List<BufferedImage> gifFrames(File file) throws IOException {
        ImageReader reader = ImageIO.getImageReadersByFormatName("gif").next();
        List<BufferedImage> frames = new ArrayList<>();
        try (ImageInputStream in = ImageIO.createImageInputStream(file)) {
            reader.setInput(in);
            BufferedImage first = reader.read(0);  // ffmpeg's first frame covers the whole picture
            BufferedImage canvas = new BufferedImage(first.getWidth(), first.getHeight(), BufferedImage.TYPE_INT_RGB);
            for (int i = 0; i < reader.getNumImages(true); i++) {
                IIOMetadataNode place = (IIOMetadataNode) ((IIOMetadataNode) reader.getImageMetadata(i)
                        .getAsTree("javax_imageio_gif_image_1.0")).getElementsByTagName("ImageDescriptor").item(0);
                canvas.createGraphics().drawImage(reader.read(i), Integer.parseInt(place.getAttribute(
                        "imageLeftPosition")), Integer.parseInt(place.getAttribute("imageTopPosition")), null);
                frames.add(new BufferedImage(canvas.getColorModel(), canvas.copyData(null), false, null));
            }
        } finally {
            reader.dispose();
        }
        return frames;
    }

    /**
     * The mean absolute difference of two same-sized pictures in levels per
     * channel, of their averages over 8x8 squares: that sees through a GIF's
     * ordered dithering and a video's compression noise to the colours.
     */
    private static double meanError(BufferedImage a, BufferedImage b) {
        if (!hasSize(b, a.getWidth(), a.getHeight(), "the second picture")) {
            return Double.MAX_VALUE;
        }
        double sum = 0;
        for (int top = 0; top + 8 <= a.getHeight(); top += 8) {
            for (int left = 0; left + 8 <= a.getWidth(); left += 8) {
                int[] difference = new int[3];
                for (int y = top; y < top + 8; y++) {
                    for (int x = left; x < left + 8; x++) {
                        int[] one = channels(a.getRGB(x, y));
                        int[] two = channels(b.getRGB(x, y));
                        for (int c = 0; c < 3; c++) {
                            difference[c] += one[c] - two[c];
                        }
                    }
                }
                sum += Math.abs(difference[0]) + Math.abs(difference[1]) + Math.abs(difference[2]);
            }
        }
        return sum / (3.0 * (a.getWidth() / 8 * 8) * (a.getHeight() / 8 * 8));
    }

    /**
     * The side-by-side grid: a 2-pixel gap of 0x202020 down the middle and
     * across it, and in the top-left corner of each pane a label, white text
     * on a darkened box (white in all three channels, which no wave is).
     */
    private static void labelled(BufferedImage image, int width, int height) {
        if (!hasSize(image, width, height, "PNG")) {
            return;
        }
        int left = (width - 2) / 2;
        int top = (height - 2) / 2;
        int offGap = 0;
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                boolean gap = x == left || x == left + 1 || y == top || y == top + 1;
                if (gap && (image.getRGB(x, y) & 0xFFFFFF) != 0x202020) {
                    offGap++;
                }
            }
        }
        if (offGap > 0) {
            problems.add(offGap + " pixels of the gap between the panes are not 0x202020");
        }
        int[][] corners = {{0, 0}, {left + 2, 0}, {0, top + 2}, {left + 2, top + 2}};
        for (int[] corner : corners) {
            int white = 0;
            for (int y = corner[1]; y < corner[1] + top / 8; y++) {
                for (int x = corner[0]; x < corner[0] + left * 3 / 4; x++) {
                    int[] pixel = channels(image.getRGB(x, y));
                    white += pixel[0] > 230 && pixel[1] > 230 && pixel[2] > 230 ? 1 : 0;
                }
            }
            if (white < 20) {
                problems.add("no label in the pane at " + corner[0] + "," + corner[1] + " (" + white + " white pixels)");
            }
        }
    }

    private static boolean hasSize(BufferedImage image, int width, int height, String what) {
        if (image.getWidth() != width || image.getHeight() != height) {
            problems.add(what + " is " + image.getWidth() + "x" + image.getHeight() + ", expected " + width + "x"
                    + height);
            return false;
        }
        return true;
    }

    private static boolean isFlat(BufferedImage image) {
        int first = image.getRGB(0, 0);
        for (int y = 0; y < image.getHeight(); y++) {
            for (int x = 0; x < image.getWidth(); x++) {
                if (image.getRGB(x, y) != first) {
                    return false;
                }
            }
        }
        return true;
    }

    private static int[] channels(int argb) {
        return new int[] {(argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF};
    }

    private static float[] rgb(String text) {
        String[] parts = text.split(",");
        return new float[] {Float.parseFloat(parts[0]), Float.parseFloat(parts[1]), Float.parseFloat(parts[2])};
    }

    private static BufferedImage read(String path) throws IOException {
        BufferedImage image = ImageIO.read(new File(path));
        if (image == null) {
            throw new IOException(path + " is not a picture ImageIO can read");
        }
        return image;
    }
}

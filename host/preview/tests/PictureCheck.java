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
    /** The share of the picture the bands and lines must light at least. */
    private static final double MIN_LIT_SHARE = 0.10;

    private static final List<String> problems = new ArrayList<>();

    public static void main(String[] args) throws IOException {
        switch (args[0]) {
            case "gradient" -> gradient(read(args[1]), Integer.parseInt(args[2]), Integer.parseInt(args[3]),
                    new float[][] {rgb(args[4]), rgb(args[5]), rgb(args[6]), rgb(args[7])});
            case "varied" -> varied(read(args[1]), Integer.parseInt(args[2]), Integer.parseInt(args[3]));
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

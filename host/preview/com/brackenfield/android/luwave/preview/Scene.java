package com.brackenfield.android.luwave.preview;

import java.awt.Color;
import java.awt.Font;
import java.awt.FontMetrics;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;
import java.awt.image.DirectColorModel;
import java.awt.image.Raster;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.EnumMap;
import java.util.List;
import java.util.Map;

/**
 * What a run shows: one picture, or with --side-by-side all four renderers in
 * a 2x2 grid (Original and Classic of luwave on top, Vela and VelaWp of
 * velawave below, a thin gap between, each labelled) with the same colours.
 * Loads each library it needs onto a wrapper class of its own; {@link #close}
 * terminates their EGL displays, once every session is closed.
 */
final class Scene implements AutoCloseable {
    /** Pixels between the panes of the grid. */
    static final int GAP = 2;
    static final int GAP_RGB = 0x202020;

    /** One picture and its place in the whole, in pixels from the top left. */
    record Pane(Library library, Look look, int x, int y, int width, int height) {
        String label() {
            return Scene.label(library, look);
        }
    }

    final int width;
    final int height;
    final List<Pane> panes = new ArrayList<>();
    private final BuildLayout layout;
    private final Map<Library, WrapperClass> wrappers = new EnumMap<>(Library.class);

    Scene(Options options, BuildLayout layout) {
        this.layout = layout;
        width = options.size.width();
        height = options.size.height();
        if (options.sideBySide) {
            int left = (width - GAP) / 2;
            int top = (height - GAP) / 2;
            int right = width - left - GAP;
            int bottom = height - top - GAP;
            panes.add(new Pane(Library.LUWAVE, options.look.withWaveType(0), 0, 0, left, top));
            panes.add(new Pane(Library.LUWAVE, options.look.withWaveType(1), left + GAP, 0, right, top));
            panes.add(new Pane(Library.VELAWAVE, options.look.withWaveType(0), 0, top + GAP, left, bottom));
            panes.add(new Pane(Library.VELAWAVE, options.look.withWaveType(1), left + GAP, top + GAP, right, bottom));
        } else {
            panes.add(new Pane(options.library, options.look, 0, 0, width, height));
        }
        for (Pane pane : panes) {
            wrapper(pane.library());
        }
    }

    /** A new picture for a pane (see {@link WaveSession}). */
    WaveSession session(Pane pane) {
        return session(pane.library(), pane.look());
    }

    /** A new picture of a library, which is loaded the first time. */
    WaveSession session(Library library, Look look) {
        return new WaveSession(wrapper(library), look);
    }

    /** A pane's label: "Original · luwave". */
    static String label(Library library, Look look) {
        return library.typeName(look.waveType) + " \u00b7 " + library.optionName();
    }

    /** "luwave Original" or "all four side by side". */
    String title() {
        if (panes.size() > 1) {
            return "all four side by side";
        }
        Pane pane = panes.get(0);
        return pane.library().optionName() + " " + pane.library().typeName(pane.look().waveType);
    }

    /**
     * A whole frame from the panes' pixels (0xAARRGGBB, rows from the top),
     * the gaps filled and, in the grid, each pane labelled in its top-left corner.
     */
    void compose(List<int[]> panePixels, int[] frame) {
        compose(panes, panePixels, frame, width);
    }

    /** The same for any panes laid out on a frame {@code width} wide. */
    static void compose(List<Pane> panes, List<int[]> panePixels, int[] frame, int width) {
        Arrays.fill(frame, 0xFF000000 | GAP_RGB);
        for (int i = 0; i < panes.size(); i++) {
            Pane pane = panes.get(i);
            for (int row = 0; row < pane.height(); row++) {
                System.arraycopy(panePixels.get(i), row * pane.width(), frame, (pane.y() + row) * width + pane.x(),
                        pane.width());
            }
        }
        if (panes.size() > 1) {
            label(panes, frame, width);
        }
    }

    /** Draws the labels onto the frame itself, through an image that shares its pixels. */
    private static void label(List<Pane> panes, int[] frame, int width) {
        DirectColorModel rgb = new DirectColorModel(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
        BufferedImage image = new BufferedImage(rgb, Raster.createPackedRaster(new DataBufferInt(frame, frame.length),
                width, frame.length / width, width, rgb.getMasks(), null), false, null);
        Graphics2D graphics = image.createGraphics();
        graphics.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING, RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
        for (Pane pane : panes) {
            // About a twentieth of the pane's height: still legible in a GIF scaled to a third.
            int size = Math.max(9, Math.min(pane.height() / 20, pane.width() / 12));
            graphics.setFont(new Font(Font.SANS_SERIF, Font.BOLD, size));
            FontMetrics metrics = graphics.getFontMetrics();
            int pad = Math.max(2, size / 4);
            graphics.setColor(new Color(0, 0, 0, 150));
            graphics.fillRect(pane.x(), pane.y(), metrics.stringWidth(pane.label()) + 2 * pad,
                    metrics.getAscent() + metrics.getDescent() + pad);
            graphics.setColor(Color.WHITE);
            graphics.drawString(pane.label(), pane.x() + pad, pane.y() + pad / 2 + metrics.getAscent());
        }
        graphics.dispose();
    }

    @Override
    public void close() {
        wrappers.values().forEach(WrapperClass::terminateEgl);
    }

    private WrapperClass wrapper(Library library) {
        return wrappers.computeIfAbsent(library, loaded -> new WrapperClass(loaded, layout));
    }
}

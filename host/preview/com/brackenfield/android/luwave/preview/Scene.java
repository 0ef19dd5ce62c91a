package com.brackenfield.android.luwave.preview;

import java.util.ArrayList;
import java.util.EnumMap;
import java.util.List;
import java.util.Map;

/**
 * What a run shows: one picture, or with --side-by-side all four renderers in
 * a 2x2 grid (Original and Classic on top, Vela and VelaWp below) with the
 * same colours. Loads each library it needs onto a wrapper class of its own;
 * {@link #close} terminates their EGL displays, once every session is closed.
 */
final class Scene implements AutoCloseable {
    /** One picture and its place in the whole, in pixels from the top left. */
    record Pane(Library library, Look look, int x, int y, int width, int height) {}

    final int width;
    final int height;
    final List<Pane> panes = new ArrayList<>();
    private final Map<Library, WrapperClass> wrappers = new EnumMap<>(Library.class);

    Scene(Options options, BuildLayout layout) {
        width = options.size.width();
        height = options.size.height();
        if (options.sideBySide) {
            int left = width / 2;
            int top = height / 2;
            panes.add(new Pane(Library.LUWAVE, options.look.withWaveType(0), 0, 0, left, top));
            panes.add(new Pane(Library.LUWAVE, options.look.withWaveType(1), left, 0, width - left, top));
            panes.add(new Pane(Library.VELAWAVE, options.look.withWaveType(0), 0, top, left, height - top));
            panes.add(new Pane(Library.VELAWAVE, options.look.withWaveType(1), left, top, width - left, height - top));
        } else {
            panes.add(new Pane(options.library, options.look, 0, 0, width, height));
        }
        for (Pane pane : panes) {
            wrappers.computeIfAbsent(pane.library(), library -> new WrapperClass(library, layout));
        }
    }

    /** A new picture for a pane (see {@link WaveSession}). */
    WaveSession session(Pane pane) {
        return new WaveSession(wrappers.get(pane.library()), pane.look());
    }

    /** "luwave Original" or "all four side by side". */
    String title() {
        if (panes.size() > 1) {
            return "all four side by side";
        }
        Pane pane = panes.get(0);
        return pane.library().optionName() + " " + pane.library().typeName(pane.look().waveType);
    }

    @Override
    public void close() {
        wrappers.values().forEach(WrapperClass::terminateEgl);
    }
}

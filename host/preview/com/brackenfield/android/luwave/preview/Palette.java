package com.brackenfield.android.luwave.preview;

import java.util.Locale;

/**
 * Colour presets: four corner colours (top-left, top-right, bottom-left,
 * bottom-right) and the mix colour that tints the waves, all RGBA 0 to 1.
 * The waves only add light, so every preset keeps its gradient dark enough
 * for them to show, and its mix colour dim enough that the eight
 * overlapping lines of the Vela renderers do not wash out to white.
 */
enum Palette {
    OCEAN(rgba(0.02f, 0.10f, 0.25f), rgba(0.05f, 0.25f, 0.45f), rgba(0.00f, 0.30f, 0.40f), rgba(0.10f, 0.55f, 0.60f),
            rgba(0.45f, 0.60f, 0.65f)),
    DUSK(rgba(0.18f, 0.08f, 0.35f), rgba(0.05f, 0.10f, 0.35f), rgba(0.60f, 0.20f, 0.40f), rgba(0.90f, 0.45f, 0.30f),
            rgba(0.65f, 0.55f, 0.60f)),
    EMBER(rgba(0.25f, 0.02f, 0.02f), rgba(0.40f, 0.10f, 0.00f), rgba(0.70f, 0.25f, 0.05f), rgba(0.95f, 0.60f, 0.10f),
            rgba(0.65f, 0.55f, 0.35f)),
    FOREST(rgba(0.02f, 0.15f, 0.08f), rgba(0.10f, 0.25f, 0.10f), rgba(0.15f, 0.40f, 0.15f), rgba(0.40f, 0.55f, 0.20f),
            rgba(0.50f, 0.65f, 0.45f)),
    MONO(rgba(0.10f, 0.10f, 0.12f), rgba(0.20f, 0.20f, 0.22f), rgba(0.30f, 0.30f, 0.32f), rgba(0.45f, 0.45f, 0.48f),
            rgba(0.60f, 0.60f, 0.60f));

    private final float[] corners = new float[16];
    private final float[] mix;

    Palette(float[] topLeft, float[] topRight, float[] bottomLeft, float[] bottomRight, float[] mix) {
        float[][] all = {topLeft, topRight, bottomLeft, bottomRight};
        for (int corner = 0; corner < 4; corner++) {
            System.arraycopy(all[corner], 0, corners, corner * 4, 4);
        }
        this.mix = mix;
    }

    /** The 16 corner floats, a fresh copy. */
    float[] corners() {
        return corners.clone();
    }

    /** The 4 mix floats, a fresh copy. */
    float[] mix() {
        return mix.clone();
    }

    String optionName() {
        return name().toLowerCase(Locale.ROOT);
    }

    /** The next preset, wrapping around (the window's colour key). */
    Palette next() {
        return values()[(ordinal() + 1) % values().length];
    }

    /** The preset named on the command line, or null. */
    static Palette named(String name) {
        for (Palette palette : values()) {
            if (palette.optionName().equals(name)) {
                return palette;
            }
        }
        return null;
    }

    /** All preset names, comma-separated, for help and error texts. */
    static String names() {
        StringBuilder text = new StringBuilder();
        for (Palette palette : values()) {
            text.append(text.length() == 0 ? "" : ", ").append(palette.optionName());
        }
        return text.toString();
    }

    private static float[] rgba(float red, float green, float blue) {
        return new float[] {red, green, blue, 1.0f};
    }
}

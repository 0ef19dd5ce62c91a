package com.brackenfield.android.luwave.preview;

/**
 * What the picture looks like: the settings the wrapper takes through its
 * setters. Mutable, because the window changes them with keys and the mouse.
 */
final class Look {
    /** 0 or 1 (see {@link Library#typeName}). */
    int waveType = 0;
    /** The preset the colours came from; null for colours given as numbers. */
    Palette palette;
    /** 16 floats: RGBA of the top-left, top-right, bottom-left and bottom-right corners. */
    float[] corners;
    /** 4 floats, RGBA: tints the waves. */
    float[] mix;
    /** Vertical shift of the waves in normalized device units (the screen is 2 high), up positive. */
    float offset = 0.0f;
    /** 1: a ripple sets the swell; 0: ripples add up. */
    int rippleMode = 1;
    /** Calm-level agitation; 0 keeps the renderer's own calm levels. */
    float intensity = 0.0f;
    /** The wrapper's POWER_FULL (0), POWER_REDUCED (1) or POWER_STILL (2). */
    int powerMode = 0;

    Look() {
        usePalette(Palette.OCEAN);
    }

    void usePalette(Palette preset) {
        palette = preset;
        corners = preset.corners();
        mix = preset.mix();
    }

    /** A copy with another wave type (one pane of the side-by-side grid). */
    Look withWaveType(int type) {
        Look copy = new Look();
        copy.waveType = type;
        copy.palette = palette;
        copy.corners = corners.clone();
        copy.mix = mix.clone();
        copy.offset = offset;
        copy.rippleMode = rippleMode;
        copy.intensity = intensity;
        copy.powerMode = powerMode;
        return copy;
    }

    /** Preset name, or "custom" for colours given as numbers. */
    String colourName() {
        return palette == null ? "custom" : palette.optionName();
    }
}

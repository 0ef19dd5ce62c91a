package com.brackenfield.android.luwave;

import static org.junit.jupiter.api.Assertions.fail;

import com.brackenfield.android.luwave.host.X11Window;
import java.util.function.Predicate;

/** What the screen shows in a window, as 8-bit RGB, with the few questions the tests ask of it. */
final class Picture {
    final int width;
    final int height;
    private final int[] argb;

    private Picture(int width, int height, int[] argb) {
        this.width = width;
        this.height = height;
        this.argb = argb;
    }

    static Picture of(X11Window window) {
        return new Picture(window.width(), window.height(), window.readPixels());
    }

    /**
     * Reads the window until the condition holds. What EGL swaps reaches the
     * X server on EGL's own connection, so the newest frame may land a moment
     * after the swap was counted.
     */
    static Picture await(X11Window window, String what, Predicate<Picture> condition) {
        long deadline = System.currentTimeMillis() + Frames.PATIENCE_MILLIS;
        Picture picture = of(window);
        while (!condition.test(picture)) {
            if (System.currentTimeMillis() > deadline) {
                fail("the window never showed " + what + "; top-left pixel " + hex(picture.rgb(0, 0)));
            }
            Frames.sleep(20);
            picture = of(window);
        }
        return picture;
    }

    /** 8-bit value of a colour component between 0 and 1, as a UNORM8 colour buffer stores it. */
    static int to8Bit(float component) {
        return Math.round(component * 255.0f);
    }

    static int[] rgb8(float red, float green, float blue) {
        return new int[] {to8Bit(red), to8Bit(green), to8Bit(blue)};
    }

    int[] rgb(int x, int y) {
        int pixel = argb[y * width + x];
        return new int[] {(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF};
    }

    /** Largest channel difference between the colour and any pixel of the block [left, right) x [top, bottom). */
    int maxDistance(int left, int top, int right, int bottom, int[] colour) {
        int worst = 0;
        for (int y = top; y < bottom; y++) {
            for (int x = left; x < right; x++) {
                int[] pixel = rgb(x, y);
                for (int c = 0; c < 3; c++) {
                    worst = Math.max(worst, Math.abs(pixel[c] - colour[c]));
                }
            }
        }
        return worst;
    }

    int maxDistance(int[] colour) {
        return maxDistance(0, 0, width, height, colour);
    }

    /**
     * Largest channel difference from the colour in the 8 x 8 pixels at the
     * top-left corner, where every renderer shows its bare gradient: the
     * Original and Classic waves stay far below it, the Vela mask covers them there.
     */
    int cornerDistance(int[] colour) {
        return maxDistance(0, 0, 8, 8, colour);
    }

    /** Largest amount by which any channel of any pixel exceeds the colour: light that waves add. */
    int maxExcess(int[] colour) {
        int most = 0;
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                int[] pixel = rgb(x, y);
                for (int c = 0; c < 3; c++) {
                    most = Math.max(most, pixel[c] - colour[c]);
                }
            }
        }
        return most;
    }

    /** Mean 8-bit colour of rows [top, bottom), rounded. */
    int[] mean(int top, int bottom) {
        long[] sums = new long[3];
        for (int y = top; y < bottom; y++) {
            for (int x = 0; x < width; x++) {
                int[] pixel = rgb(x, y);
                for (int c = 0; c < 3; c++) {
                    sums[c] += pixel[c];
                }
            }
        }
        long count = (long) width * (bottom - top);
        return new int[] {Math.round((float) sums[0] / count), Math.round((float) sums[1] / count),
            Math.round((float) sums[2] / count)};
    }

    /**
     * WallpaperColors' hint bits by its bitmap rule: 1 (dark text) when the
     * mean relative luminance is above 0.75 with less than 5% of the pixels
     * below 0.45, 2 (dark theme) when it is below 0.25.
     */
    int colorHints() {
        double sum = 0;
        int dark = 0;
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                int[] pixel = rgb(x, y);
                double[] linear = new double[3];
                for (int c = 0; c < 3; c++) {
                    double v = pixel[c] / 255.0;
                    linear[c] = v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4);
                }
                double luminance = 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
                sum += luminance;
                dark += luminance < 0.45 ? 1 : 0;
            }
        }
        double mean = sum / ((double) width * height);
        return (mean > 0.75 && dark < 0.05 * width * height ? 1 : 0) | (mean < 0.25 ? 2 : 0);
    }

    static String hex(int[] rgb) {
        return String.format("#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
    }
}

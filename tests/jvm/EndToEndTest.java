package com.brackenfield.android.luwave;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.brackenfield.android.luwave.host.X11Window;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.condition.EnabledIfSystemProperty;

/**
 * libluwave_jni from end to end, as an app drives it: the Original waves over
 * a four-corner gradient on a 480 x 800 window.
 */
@EnabledIfSystemProperty(named = "luwave.variant", matches = "lu")
class EndToEndTest {
    private static final int WIDTH = 480;
    private static final int HEIGHT = 800;
    // Top-left, top-right, bottom-left, bottom-right; alpha 1.
    private static final float[][] CORNERS = {
        {0.10f, 0.20f, 0.30f, 1.0f}, {0.30f, 0.10f, 0.20f, 1.0f},
        {0.20f, 0.30f, 0.10f, 1.0f}, {0.15f, 0.15f, 0.35f, 1.0f},
    };
    private static final float[] MIX = {1.0f, 0.9f, 0.8f, 1.0f};
    /** The Original curves stay below this row of an 800-pixel-high window (they reach y = 0.15 at most, row 340). */
    private static final int WAVE_FREE_ROWS = 200;

    @BeforeAll
    static void loadLibraries() {
        TestEnvironment.load();
    }

    /**
     * The gradient the background pass paints, at the centre of pixel (x, y)
     * counted from the top: bilinear between the four corner colours, with the
     * corners at the window's outer edges.
     */
    private static int[] gradient(int x, int y) {
        float across = (x + 0.5f) / WIDTH;
        float up = 1.0f - (y + 0.5f) / HEIGHT;
        int[] rgb = new int[3];
        for (int c = 0; c < 3; c++) {
            float left = CORNERS[2][c] + (CORNERS[0][c] - CORNERS[2][c]) * up;
            float right = CORNERS[3][c] + (CORNERS[1][c] - CORNERS[3][c]) * up;
            rgb[c] = Picture.to8Bit(left + (right - left) * across);
        }
        return rgb;
    }

    private static int distanceFromGradient(Picture picture, int x, int y) {
        int[] pixel = picture.rgb(x, y);
        int[] expected = gradient(x, y);
        int worst = 0;
        for (int c = 0; c < 3; c++) {
            worst = Math.max(worst, Math.abs(pixel[c] - expected[c]));
        }
        return worst;
    }

    @Test
    void originalWavesOverTheGradient() {
        float[] colours = new float[16];
        for (int corner = 0; corner < 4; corner++) {
            System.arraycopy(CORNERS[corner], 0, colours, corner * 4, 4);
        }
        LuWaveJniWrapper wave = new LuWaveJniWrapper();
        try (X11Window window = TestEnvironment.openWindow(0, WIDTH, HEIGHT)) {
            Natives.create(wave, 0);
            Natives.surfaceChanged(wave, window.surface(X11Window.FORMAT_RGBA_8888), X11Window.FORMAT_RGBA_8888, WIDTH, HEIGHT);
            Natives.setCornerColors(wave, colours, MIX);
            Natives.startAnimation(wave);
            Frames.await(12);  // half a second at 24 frames per second
            Frames.returns("nativeStopAnimation", () -> Natives.stopAnimation(wave));

            Picture picture = Picture.await(window, "the gradient in the top-left corner",
                    p -> distanceFromGradient(p, 0, 0) <= 2);
            int worstTop = 0;
            for (int y = 0; y < WAVE_FREE_ROWS; y++) {
                for (int x = 0; x < WIDTH; x++) {
                    worstTop = Math.max(worstTop, distanceFromGradient(picture, x, y));
                }
            }
            assertTrue(worstTop <= 2, "the top of the window is not the corner gradient (off by " + worstTop + ")");
            // The bands fade to nothing at the bottom edge, so the bottom corners show the gradient too.
            assertTrue(distanceFromGradient(picture, 0, HEIGHT - 1) <= 2, "bottom-left corner");
            assertTrue(distanceFromGradient(picture, WIDTH - 1, HEIGHT - 1) <= 2, "bottom-right corner");

            int brightest = 0;
            for (int y = WAVE_FREE_ROWS; y < HEIGHT; y++) {
                for (int x = 0; x < WIDTH; x++) {
                    int[] pixel = picture.rgb(x, y);
                    int[] expected = gradient(x, y);
                    for (int c = 0; c < 3; c++) {
                        brightest = Math.max(brightest, pixel[c] - expected[c]);
                    }
                }
            }
            assertTrue(brightest >= 20, "no wave brighter than the gradient (at most +" + brightest + ")");

            Natives.surfaceDestroyed(wave);
            Natives.destroy(wave);
            assertEquals(0, wave.mPointer);
            assertEquals(0, GlCalls.liveSurfaces());
            assertEquals(0, GlCalls.liveContexts());
        } finally {
            Natives.destroy(wave);
        }
    }
}

package com.brackenfield.android.luwave;

import static org.junit.jupiter.api.Assertions.assertEquals;

import com.brackenfield.android.luwave.host.X11Window;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Tag;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.condition.EnabledIfEnvironmentVariable;

/**
 * The long run (scripts/soak; not part of the test command): two pictures
 * animate for LUWAVE_SOAK_SECONDS, with colour changes and ripples every few
 * seconds and a surface recreation every five minutes, as a home screen would.
 * Prints progress each minute and, at the end, resident memory and the frame
 * period (mean, median, 99th percentile against 41.667 ms).
 */
@Tag("soak")
@EnabledIfEnvironmentVariable(named = "LUWAVE_SOAK_SECONDS", matches = "[0-9]+")
class SoakTest {
    private static final int WIDTH = 360;
    private static final int HEIGHT = 640;
    private static final int WARM_UP_SECONDS = 10;
    private static final int RECREATE_EVERY_SECONDS = 300;

    @BeforeAll
    static void loadLibraries() {
        TestEnvironment.load();
    }

    @Test
    void animateForLong() {
        long seconds = Long.parseLong(System.getenv("LUWAVE_SOAK_SECONDS"));
        List<X11Window> windows = new ArrayList<>();
        List<LuWaveJniWrapper> waves = new ArrayList<>();
        String objectsBefore = GlCalls.liveObjectSummary();
        try {
            for (int slot = 0; slot < 2; slot++) {
                windows.add(TestEnvironment.openWindow(slot, WIDTH, HEIGHT));
                LuWaveJniWrapper wave = new LuWaveJniWrapper();
                waves.add(wave);
                wave.create(slot);
                LiveScene.attachThroughWrapper(wave, windows.get(slot));
                wave.startAnimation();
            }
            Frames.sleep(WARM_UP_SECONDS * 1000L);
            String objectsAnimating = GlCalls.liveObjectSummary();
            GlCalls.resetFramePeriods();
            long rssStart = StressTest.residentKb();
            long start = System.nanoTime();
            for (long second = 1; second <= seconds; second++) {
                Frames.sleep(Math.max(0, start / 1_000_000 + second * 1000 - System.nanoTime() / 1_000_000));
                for (int slot = 0; slot < 2; slot++) {
                    act(second, waves.get(slot), windows.get(slot));
                }
                if (second % 60 == 0) {
                    System.out.printf(Locale.ROOT, "soak t=%ds rss_kb %d frames %d%n", second, StressTest.residentKb(),
                            count(GlCalls.framePeriodHistogram()));
                }
            }
            long rssEnd = StressTest.residentKb();
            long[] periods = GlCalls.framePeriodHistogram();
            assertEquals(objectsAnimating, GlCalls.liveObjectSummary(), "GL objects after the run");
            assertEquals(2, StressTest.frameThreads(), "animation threads");
            System.out.printf(Locale.ROOT,
                    "soak seconds %d frames %d period_mean_ms %.3f period_median_ms %.1f period_p99_ms %.1f "
                            + "target_ms 41.667 rss_start_kb %d rss_end_kb %d growth_kb %d%n",
                    seconds, count(periods), meanMs(periods), percentileMs(periods, 0.5), percentileMs(periods, 0.99),
                    rssStart, rssEnd, rssEnd - rssStart);
        } finally {
            for (LuWaveJniWrapper wave : waves) {
                wave.destroy();
            }
            windows.forEach(X11Window::close);
        }
        assertEquals(objectsBefore, GlCalls.liveObjectSummary(), "GL objects left behind");
        assertEquals(0, StressTest.frameThreads(), "animation threads left behind");
    }

    /** What the home screen does in second `second` of the run. */
    private static void act(long second, LuWaveJniWrapper wave, X11Window window) {
        if (second % RECREATE_EVERY_SECONDS == 0) {
            wave.surfaceDestroyed();
            LiveScene.attachThroughWrapper(wave, window);
            wave.startAnimation();
        } else if (second % 7 == 0) {
            float shade = (second % 70) / 70.0f;
            wave.setCornerColors(LiveScene.corners(new float[] {0.2f, 0.3f * shade, 0.4f, 1.0f}), LiveScene.WHITE);
        } else if (second % 5 == 0) {
            wave.generateRipple(0.5f, 0.5f);
        }
    }

    private static long count(long[] histogram) {
        long total = 0;
        for (long n : histogram) {
            total += n;
        }
        return total;
    }

    /** Mean from the bin centres: exact to 0.05 ms. */
    private static double meanMs(long[] histogram) {
        double sum = 0;
        for (int bin = 0; bin < histogram.length; bin++) {
            sum += histogram[bin] * (bin + 0.5) / 10.0;
        }
        return sum / Math.max(1, count(histogram));
    }

    private static double percentileMs(long[] histogram, double fraction) {
        long rank = (long) Math.ceil(fraction * count(histogram));
        long seen = 0;
        for (int bin = 0; bin < histogram.length; bin++) {
            seen += histogram[bin];
            if (seen >= Math.max(1, rank)) {
                return (bin + 1) / 10.0;
            }
        }
        return Double.NaN;
    }
}

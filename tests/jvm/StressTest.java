package com.brackenfield.android.luwave;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.brackenfield.android.luwave.host.X11Window;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.function.IntConsumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Tag;
import org.junit.jupiter.api.Test;

/**
 * Lifecycle stress with two pictures on two windows at once, as a home screen
 * and a wallpaper preview would run them, driven through the wrapper's public
 * methods. After each run: the live GL objects are exactly what the two
 * renderers own, resident memory has stopped growing, each picture has one
 * render thread (none after destroy), a stop stops the frames, and both
 * windows still show waves. Each run prints its figures.
 */
@Tag("stress")
class StressTest {
    private static final int WIDTH = 160;
    private static final int HEIGHT = 256;
    private static final int PICTURES = 2;
    private static final int WAVE_LIGHT = 20;
    private static final int[] CALM_RGB = LiveScene.rgb8(LiveScene.CALM);
    private static final String[] KINDS = {"texture", "program", "shader", "framebuffer"};
    /** Resident growth allowed over the second half of a run: far below one leaked context or thread per cycle. */
    private static final long RSS_GROWTH_LIMIT_KB = 4 * 1024;

    private final List<X11Window> windows = new ArrayList<>();
    private final List<LuWaveJniWrapper> waves = new ArrayList<>();
    private long[] liveBefore;
    private long[] liveWithBoth;

    @BeforeAll
    static void loadLibraries() {
        TestEnvironment.load();
    }

    @BeforeEach
    void animateTwoPictures() {
        liveBefore = liveObjects();
        for (int slot = 0; slot < PICTURES; slot++) {
            X11Window window = TestEnvironment.openWindow(slot, WIDTH, HEIGHT);
            LuWaveJniWrapper wave = new LuWaveJniWrapper();
            windows.add(window);
            waves.add(wave);
            wave.create(0);
            attach(slot);
        }
        liveWithBoth = liveObjects();
        long[] owned = minus(liveWithBoth, liveBefore);
        assertTrue(owned[0] > 0 && owned[1] > 0 && owned[3] > 0, "the renderers own no GL objects? " + str(owned));
        for (long count : owned) {
            assertEquals(0, count % PICTURES, "the two renderers own different objects: " + str(owned));
        }
        startAll();
        Frames.await(2 * PICTURES);
    }

    @AfterEach
    void closeTwoPictures() {
        try {
            for (LuWaveJniWrapper wave : waves) {
                Frames.returns("destroy", wave::destroy);
            }
            assertArrayEquals(liveBefore, liveObjects(), "GL objects left behind: " + str(minus(liveObjects(), liveBefore)));
            assertEquals(0, frameThreads(), "render threads left behind");
        } finally {
            windows.forEach(X11Window::close);
        }
    }

    @Test
    void thousandStartStopCycles() {
        run("start_stop", 1000, (slot, cycle) -> {
            waves.get(slot).stopAnimation();
            waves.get(slot).startAnimation();
        });
    }

    @Test
    void twoHundredSurfaceRecreations() {
        run("surface_recreate", 200, (slot, cycle) -> {
            waves.get(slot).surfaceDestroyed();
            attach(slot);
            waves.get(slot).startAnimation();
        });
    }

    @Test
    void hundredWaveTypeSwitchesWhileAnimating() {
        run("wave_type_switch", 100, (slot, cycle) -> waves.get(slot).setWaveType(cycle % 2 == 0 ? 1 : 0));
    }

    @Test
    void fourThreadsCallEverySetterForTenSeconds() throws InterruptedException {
        long rssStart = residentKb();
        AtomicBoolean done = new AtomicBoolean();
        List<Thread> callers = new ArrayList<>();
        long[] calls = new long[4];
        for (int t = 0; t < 4; t++) {
            int caller = t;
            callers.add(new Thread(() -> {
                for (int i = 0; !done.get(); i++) {
                    for (LuWaveJniWrapper wave : waves) {
                        callEverySetter(wave, caller, i);
                    }
                    calls[caller]++;
                }
            }, "setters-" + t));
        }
        callers.forEach(Thread::start);
        Frames.sleep(5_000);
        long rssMid = residentKb();
        Frames.sleep(5_000);
        done.set(true);
        for (Thread caller : callers) {
            caller.join(Frames.PATIENCE_MILLIS);
            assertTrue(!caller.isAlive(), caller.getName() + " hangs");
        }
        long rounds = Stream.of(calls).mapToLong(c -> c[0] + c[1] + c[2] + c[3]).sum();
        finish("setters_4_threads", rounds, rssStart, rssMid);
    }

    private static void callEverySetter(LuWaveJniWrapper wave, int caller, int i) {
        float phase = (i % 20) / 20.0f;
        wave.setCornerColors(LiveScene.corners(new float[] {0.2f, 0.3f, 0.4f + 0.1f * phase, 1.0f}), LiveScene.WHITE);
        wave.setWaveOffset(0.2f * phase - 0.1f);
        wave.setRippleMode((i + caller) % 2);
        wave.setRippleIntensity(phase);
        wave.generateRipple(phase, 1.0f - phase);
    }

    /** One cycle of a run: picture slot, cycle number. */
    private interface Cycle {
        void run(int slot, int cycle);
    }

    /**
     * Runs `cycles` cycles on each picture, the two pictures in threads of
     * their own; resident memory is read after a tenth (warm-up), half and
     * all of the cycles.
     */
    private void run(String name, int cycles, Cycle cycle) {
        int warmUp = cycles / 10;
        inParallel(slot -> range(slot, 0, warmUp, cycle));
        long rssStart = residentKb();
        inParallel(slot -> range(slot, warmUp, cycles / 2, cycle));
        long rssMid = residentKb();
        inParallel(slot -> range(slot, cycles / 2, cycles, cycle));
        finish(name, (long) cycles * PICTURES, rssStart, rssMid);
    }

    private static void range(int slot, int from, int to, Cycle cycle) {
        for (int i = from; i < to; i++) {
            cycle.run(slot, i);
        }
    }

    private void inParallel(IntConsumer perSlot) {
        List<Thread> threads = new ArrayList<>();
        for (int slot = 0; slot < PICTURES; slot++) {
            int s = slot;
            threads.add(new Thread(() -> perSlot.accept(s), "picture-" + slot));
        }
        threads.forEach(Thread::start);
        for (Thread thread : threads) {
            try {
                thread.join(10 * Frames.PATIENCE_MILLIS);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                throw new AssertionError(e);
            }
            assertTrue(!thread.isAlive(), thread.getName() + " hangs");
        }
    }

    /** The checks after a run, and its figures. */
    private void finish(String name, long operations, long rssStart, long rssMid) {
        long rssEnd = residentKb();
        // Still waves: the colours are set again (a type switch starts from white).
        for (LuWaveJniWrapper wave : waves) {
            wave.setCornerColors(LiveScene.corners(LiveScene.CALM), LiveScene.WHITE);
            wave.setWaveOffset(0.0f);
            wave.setRippleIntensity(0.0f);
        }
        for (X11Window window : windows) {
            Picture.await(window, "waves over the CALM gradient after " + name,
                    p -> p.cornerDistance(CALM_RGB) <= 2 && p.maxExcess(CALM_RGB) >= WAVE_LIGHT);
        }
        assertEquals(PICTURES, frameThreads(), "one render thread per picture");
        for (LuWaveJniWrapper wave : waves) {
            Frames.returns("stopAnimation", wave::stopAnimation);
        }
        long swaps = GlCalls.swaps();
        Frames.settle();
        assertEquals(swaps, GlCalls.swaps(), "frames after stopping");
        assertEquals(PICTURES, frameThreads(), "render threads end with their surfaces, not at a stop");
        assertArrayEquals(liveWithBoth, liveObjects(),
                "live GL objects (texture, program, shader, framebuffer) differ from what two renderers own");
        System.out.printf(Locale.ROOT, "stress %s operations %d rss_kb %d %d %d growth_second_half_kb %d live %s%n",
                name, operations, rssStart, rssMid, rssEnd, rssEnd - rssMid, str(minus(liveWithBoth, liveBefore)));
        assertTrue(rssEnd - rssMid <= RSS_GROWTH_LIMIT_KB,
                "resident memory still grows: " + rssMid + " kB -> " + rssEnd + " kB");
        startAll();
    }

    private void attach(int slot) {
        LiveScene.attachThroughWrapper(waves.get(slot), windows.get(slot));
    }

    private void startAll() {
        waves.forEach(LuWaveJniWrapper::startAnimation);
    }

    private static long[] liveObjects() {
        long[] counts = new long[KINDS.length];
        for (int i = 0; i < KINDS.length; i++) {
            counts[i] = GlCalls.liveObjects(KINDS[i]);
        }
        return counts;
    }

    private static long[] minus(long[] a, long[] b) {
        long[] difference = new long[a.length];
        for (int i = 0; i < a.length; i++) {
            difference[i] = a[i] - b[i];
        }
        return difference;
    }

    private static String str(long[] counts) {
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < counts.length; i++) {
            text.append(i == 0 ? "" : ",").append(KINDS[i]).append('=').append(counts[i]);
        }
        return text.toString();
    }

    /** Threads of this process named as the library names its animation threads. */
    static int frameThreads() {
        try (Stream<Path> tasks = Files.list(Paths.get("/proc/self/task"))) {
            return (int) tasks.filter(task -> threadName(task).equals("luwave-frames")).count();
        } catch (IOException e) {
            throw new AssertionError(e);
        }
    }

    /** Context switches of the threads counted by frameThreads: how often they woke. */
    static long frameThreadWakeups() {
        try (Stream<Path> tasks = Files.list(Paths.get("/proc/self/task"))) {
            return tasks.filter(task -> threadName(task).equals("luwave-frames")).mapToLong(task -> {
                try {
                    return Files.readAllLines(task.resolve("status")).stream().filter(line -> line.contains("ctxt_switches"))
                            .mapToLong(line -> Long.parseLong(line.replaceAll("[^0-9]", ""))).sum();
                } catch (IOException e) {
                    return 0;  // the thread ended meanwhile
                }
            }).sum();
        } catch (IOException e) {
            throw new AssertionError(e);
        }
    }

    private static String threadName(Path task) {
        try {
            return new String(Files.readAllBytes(task.resolve("comm")), StandardCharsets.UTF_8).trim();
        } catch (IOException e) {
            return "";  // the thread ended meanwhile
        }
    }

    /** VmRSS of this process, after a collection so that Java garbage counts less. */
    static long residentKb() {
        System.gc();
        try {
            for (String line : Files.readAllLines(Paths.get("/proc/self/status"), StandardCharsets.UTF_8)) {
                if (line.startsWith("VmRSS:")) {
                    return Long.parseLong(line.replaceAll("[^0-9]", ""));
                }
            }
        } catch (IOException e) {
            throw new AssertionError(e);
        }
        throw new AssertionError("no VmRSS in /proc/self/status");
    }
}

package com.brackenfield.android.luwave;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertDoesNotThrow;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;

import com.brackenfield.android.luwave.host.X11Window;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.function.Consumer;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.EnumSource;

/**
 * State: a wrapper whose mPointer names no live controller. Every instance
 * native must then do nothing at all: no exception, no EGL or GL work, no
 * pixel drawn, mPointer left as it was.
 */
class WithoutControllerTest {
    private static final int SIZE = 64;

    /** The ways a wrapper ends up without a controller. */
    enum NoController {
        NEVER_CREATED(wave -> {}),
        DESTROYED(wave -> {
            Natives.create(wave, 0);
            Natives.destroy(wave);
        }),
        // A handle that was valid once: the registry must not hand its controller out again.
        STALE_HANDLE(wave -> {
            Natives.create(wave, 0);
            int handle = wave.mPointer;
            Natives.destroy(wave);
            wave.mPointer = handle;
        }),
        FORGED_SMALL(wave -> wave.mPointer = 12345),
        FORGED_NEGATIVE(wave -> wave.mPointer = -1),
        FORGED_MINIMUM(wave -> wave.mPointer = Integer.MIN_VALUE);

        final Consumer<LuWaveJniWrapper> arrange;

        NoController(Consumer<LuWaveJniWrapper> arrange) {
            this.arrange = arrange;
        }
    }

    private X11Window window;

    @BeforeAll
    static void loadLibraries() {
        TestEnvironment.load();
    }

    @BeforeEach
    void openMarkedWindow() {
        window = TestEnvironment.openWindow(0, SIZE, SIZE);
        window.fill(LiveScene.MARKER_RGB);
    }

    @AfterEach
    void closeWindow() {
        window.close();
    }

    /** Every instance native except nativeCreate, each with arguments that would act on a controller. */
    private Map<String, Consumer<LuWaveJniWrapper>> instanceNatives() {
        float[] colours = LiveScene.corners(LiveScene.CALM);
        Map<String, Consumer<LuWaveJniWrapper>> natives = new LinkedHashMap<>();
        natives.put("nativeSurfaceCreated", wave -> Natives.surfaceCreated(wave, window.surface(1)));
        natives.put("nativeSurfaceChanged", wave -> Natives.surfaceChanged(wave, window.surface(1), 1, SIZE, SIZE));
        natives.put("nativeSetCornerColors", wave -> Natives.setCornerColors(wave, colours, LiveScene.WHITE));
        natives.put("nativeSetCornerColors(null, null)", wave -> Natives.setCornerColors(wave, null, null));
        natives.put("nativeSetWaveType", wave -> Natives.setWaveType(wave, 1));
        natives.put("nativeStartAnimation", Natives::startAnimation);
        natives.put("nativeGenerateRipple", wave -> Natives.generateRipple(wave, 1.0f, 1.0f));
        natives.put("nativeSetRippleMode", wave -> Natives.setRippleMode(wave, 0));
        natives.put("nativeSetWaveOffset", wave -> Natives.setWaveOffset(wave, 0.5f));
        natives.put("nativeSetRippleIntensity", wave -> Natives.setRippleIntensity(wave, 0.5f));
        natives.put("nativeSetPowerMode", wave -> Natives.setPowerMode(wave, 2));
        natives.put("nativeDrawNow", wave -> assertFalse(Natives.drawNow(wave)));
        natives.put("nativeComputeColors", wave -> assertNull(Natives.computeColors(wave)));
        natives.put("nativeStopAnimation", Natives::stopAnimation);
        natives.put("nativeSurfaceDestroyed", Natives::surfaceDestroyed);
        natives.put("nativeDestroy", Natives::destroy);
        return natives;
    }

    @ParameterizedTest
    @EnumSource(NoController.class)
    void everyInstanceNativeDoesNothing(NoController state) {
        LuWaveJniWrapper wave = new LuWaveJniWrapper();
        state.arrange.accept(wave);
        int handle = wave.mPointer;
        long contexts = GlCalls.count("eglCreateContext");
        long surfaces = GlCalls.count("eglCreateWindowSurface") + GlCalls.count("eglCreateWindowSurfaceFailed");
        long swaps = GlCalls.swaps();
        long attachments = GlCalls.textureAttachments();

        assertAll(instanceNatives().entrySet().stream().map(entry -> () -> {
            assertDoesNotThrow(() -> entry.getValue().accept(wave), entry.getKey());
            assertEquals(handle, wave.mPointer, entry.getKey() + " changed mPointer");
        }));
        Frames.settle();  // a thread started by mistake would draw meanwhile

        assertEquals(contexts, GlCalls.count("eglCreateContext"), "EGL context created");
        assertEquals(surfaces, GlCalls.count("eglCreateWindowSurface") + GlCalls.count("eglCreateWindowSurfaceFailed"),
                "EGL window surface created");
        assertEquals(swaps, GlCalls.swaps(), "frames swapped");
        assertEquals(attachments, GlCalls.textureAttachments(), "background or overlay painted");
        assertEquals(0, Picture.of(window).maxDistance(LiveScene.MARKER), "the window was drawn on");
    }
}

package com.brackenfield.android.luwave;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertDoesNotThrow;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import android.view.Surface;
import com.brackenfield.android.luwave.host.X11Window;
import java.io.IOException;
import java.io.InputStream;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.concurrent.TimeUnit;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** Loading the library into a JVM: registration, the EGL display, and refusal of a wrong wrapper class. */
class LibraryLoadingTest {

    @BeforeAll
    static void loadLibraries() {
        TestEnvironment.load();
    }

    /**
     * JNI_OnLoad registers the natives by name and signature; a native it did
     * not register throws UnsatisfiedLinkError when called. So every one of the
     * wrapper's natives is called once, in an order the native side accepts.
     */
    @Test
    void allNativesAreRegistered() {
        List<Method> natives = Arrays.stream(LuWaveJniWrapper.class.getDeclaredMethods())
                .filter(method -> Modifier.isNative(method.getModifiers()))
                .collect(Collectors.toList());
        assertEquals(18, natives.size());  // the fifteen, power mode, draw now and colours
        assertTrue(natives.stream().allMatch(method -> Modifier.isPrivate(method.getModifiers())),
                "natives are private: the public methods keep the call order");

        LuWaveJniWrapper wave = new LuWaveJniWrapper();
        Map<String, Executable> calls = new LinkedHashMap<>();
        calls.put("nativeInitializeEgl", Natives::initializeEgl);
        calls.put("nativeCreate", () -> Natives.create(wave, 0));
        calls.put("nativeSurfaceCreated", () -> Natives.surfaceCreated(wave, new Surface(0, 1)));
        calls.put("nativeSurfaceChanged", () -> Natives.surfaceChanged(wave, new Surface(0, 1), 1, 16, 16));
        calls.put("nativeStartAnimation", () -> Natives.startAnimation(wave));
        calls.put("nativeStopAnimation", () -> Natives.stopAnimation(wave));
        calls.put("nativeGenerateRipple", () -> Natives.generateRipple(wave, 0.5f, 0.5f));
        calls.put("nativeSetRippleMode", () -> Natives.setRippleMode(wave, 0));
        calls.put("nativeSetCornerColors", () -> Natives.setCornerColors(wave, new float[16], new float[4]));
        calls.put("nativeSetWaveType", () -> Natives.setWaveType(wave, 1));
        calls.put("nativeSetWaveOffset", () -> Natives.setWaveOffset(wave, 0.1f));
        calls.put("nativeSetRippleIntensity", () -> Natives.setRippleIntensity(wave, 0.5f));
        calls.put("nativeSetPowerMode", () -> Natives.setPowerMode(wave, 1));
        calls.put("nativeDrawNow", () -> Natives.drawNow(wave));
        calls.put("nativeComputeColors", () -> Natives.computeColors(wave));
        calls.put("nativeSurfaceDestroyed", () -> Natives.surfaceDestroyed(wave));
        calls.put("nativeDestroy", () -> Natives.destroy(wave));
        calls.put("nativeTerminateEgl", Natives::terminateEgl);
        calls.put("nativeInitializeEgl again", Natives::initializeEgl);

        assertAll(calls.entrySet().stream().map(call -> () -> assertDoesNotThrow(call.getValue(), call.getKey())));
        assertEquals(0, wave.mPointer);
    }

    @Test
    void terminateEglTwiceIsHarmless() {
        Natives.terminateEgl();
        Natives.terminateEgl();
        Natives.initializeEgl();

        try (LiveScene scene = new LiveScene(0, 64, 64).animate()) {
            int[] calm = LiveScene.rgb8(LiveScene.CALM);
            Picture.await(scene.window, "the gradient after re-initialising EGL", p -> p.cornerDistance(calm) <= 2);
        }
    }

    /**
     * The other library may not re-bind this class's natives (this library's
     * pictures could no longer be stopped), but it serves the wrapper class
     * loaded again through a class loader of its own, side by side with this
     * one, with handles that this library does not hand out.
     */
    @Test
    void theOtherLibraryServesOnlyAWrapperClassOfItsOwnLoader() throws ReflectiveOperationException {
        String other = TestEnvironment.property("luwave.otherLibrary");
        try (LiveScene scene = new LiveScene(0, 96, 96).animate()) {
            // A harness that restores the system properties after loading
            // takes no mark away: it lives in the class.
            System.getProperties().keySet().removeIf(key -> key.toString().endsWith(".natives"));
            UnsatisfiedLinkError refused = assertThrows(UnsatisfiedLinkError.class, () -> LuWaveJniWrapper.load(other));
            assertTrue(refused.getMessage().contains("libluwave_jni") && refused.getMessage().contains("libvelawave_jni"),
                    refused.getMessage());
            Frames.returns("nativeStopAnimation", () -> Natives.stopAnimation(scene.wave));
            long swaps = GlCalls.swaps();
            Frames.settle();
            assertEquals(swaps, GlCalls.swaps(), "this library's natives no longer stop its picture");
            scene.animate();

            Class<?> ownWrapper = new OwnWrapperLoader().loadClass(LuWaveJniWrapper.class.getName());
            assertNotSame(LuWaveJniWrapper.class, ownWrapper);
            ownWrapper.getMethod("load", String.class).invoke(null, other);
            ownWrapper.getMethod("initializeEgl").invoke(null);  // the same EGL display: never terminate it here
            X11Window window = TestEnvironment.openWindow(1, 96, 96);
            try (AutoCloseable second = (AutoCloseable) ownWrapper.getConstructor().newInstance()) {
                ownWrapper.getMethod("create", int.class).invoke(second, 0);
                Field pointer = ownWrapper.getDeclaredField("mPointer");
                pointer.setAccessible(true);  // package access does not cross class loaders
                int handle = pointer.getInt(second);
                assertTrue(TestEnvironment.VELA ? handle < 0x40000000 : handle >= 0x40000000, "handle " + handle);
                ownWrapper.getMethod("surfaceChanged", Surface.class, int.class, int.class, int.class)
                        .invoke(second, window.surface(1), 1, 96, 96);
                ownWrapper.getMethod("setCornerColors", float[].class, float[].class)
                        .invoke(second, LiveScene.corners(LiveScene.CALM), LiveScene.WHITE);
                ownWrapper.getMethod("startAnimation").invoke(second);
                int[] calm = LiveScene.rgb8(LiveScene.CALM);
                for (X11Window shown : new X11Window[] {window, scene.window}) {
                    Picture.await(shown, "both pictures' waves", p -> p.cornerDistance(calm) <= 2 && p.maxExcess(calm) >= 20);
                }
            } catch (Exception e) {
                throw new AssertionError(e);
            } finally {
                window.close();
            }
        }
    }

    /** Defines its own copy of the wrapper class (and its nested classes) and leaves every other class to its parent. */
    private static final class OwnWrapperLoader extends ClassLoader {
        OwnWrapperLoader() {
            super(LibraryLoadingTest.class.getClassLoader());
        }

        @Override
        protected Class<?> loadClass(String name, boolean resolve) throws ClassNotFoundException {
            if (!name.startsWith(LuWaveJniWrapper.class.getName())) {
                return super.loadClass(name, resolve);
            }
            synchronized (getClassLoadingLock(name)) {
                Class<?> loaded = findLoadedClass(name);
                if (loaded != null) {
                    return loaded;
                }
                try (InputStream in = getParent().getResourceAsStream(name.replace('.', '/') + ".class")) {
                    if (in == null) {
                        throw new ClassNotFoundException(name);
                    }
                    byte[] bytes = in.readAllBytes();
                    return defineClass(name, bytes, 0, bytes.length);
                } catch (IOException e) {
                    throw new ClassNotFoundException(name, e);
                }
            }
        }
    }

    /**
     * JNI_OnLoad runs in a JVM of its own (a library can be loaded once per
     * JVM). Without the wrapper class, or with an mPointer that is not an int,
     * it must return -1, which the JVM reports as an unsupported JNI version.
     */
    static Stream<Arguments> wrapperClassPaths() {
        String probe = TestEnvironment.property("luwave.probeJar");
        String refused = "refused: unsupported jni version 0xffffffff";
        return Stream.of(
                Arguments.of("no wrapper class", probe, refused),
                Arguments.of("mPointer is a long",
                        probe + ":" + TestEnvironment.property("luwave.wrongWrapperJar"), refused),
                Arguments.of("the real wrapper", probe + ":" + TestEnvironment.property("luwave.hostJar"), "loaded"));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("wrapperClassPaths")
    void onLoadChecksTheWrapperClass(String name, String classPath, String expected)
            throws IOException, InterruptedException {
        String java = Paths.get(System.getProperty("java.home"), "bin", "java").toString();
        ProcessBuilder builder = new ProcessBuilder(java, "-Xcheck:jni", "-cp", classPath, "LoadProbe",
                TestEnvironment.property("luwave.library"));
        builder.environment().remove("LD_PRELOAD");  // the call counter belongs to this JVM only
        builder.redirectErrorStream(true);
        Process probe = builder.start();
        String output = new String(probe.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertTrue(probe.waitFor(Frames.PATIENCE_MILLIS, TimeUnit.MILLISECONDS), "the probe JVM hangs");

        assertEquals(0, probe.exitValue(), output);
        assertTrue(output.lines().anyMatch(line -> line.toLowerCase(Locale.ROOT).startsWith(expected)), output);
        assertFalse(output.contains("WARNING"), output);
    }
}

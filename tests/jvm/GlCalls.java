package com.brackenfield.android.luwave;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * How often the wave library has really called a few EGL and GLES functions
 * in this process, counted by the preloaded test library gl_calls.cpp. Counts
 * only grow; tests compare them before and after an action.
 */
final class GlCalls {
    private GlCalls() {}

    static void load(String absolutePath) {
        System.load(absolutePath);
        if (!active()) {
            throw new IllegalStateException(absolutePath + " must be preloaded (LD_PRELOAD) to see the library's calls");
        }
    }

    /** Successful calls of an EGL/GLES function counted by gl_calls.cpp; -1 for a function it does not count. */
    static native long count(String function);

    /**
     * GL objects of one kind ("texture", "program", "shader", "framebuffer")
     * that the library created and has not deleted, over all contexts; -1 for
     * an unknown kind.
     */
    static native long liveObjects(String kind);

    /** Live textures, programs and framebuffers together, as "textures/programs/framebuffers" for messages. */
    static String liveObjectSummary() {
        return liveObjects("texture") + "/" + liveObjects("program") + "/" + liveObjects("framebuffer");
    }

    /** What the library holds at one moment: EGL window surfaces, contexts and GL objects. */
    record Holdings(long surfaces, long contexts, String objects) {
        /** Asserts that the library holds exactly this now; `what` ends each message ("left behind", ...). */
        void assertHeldNow(String what) {
            assertEquals(surfaces, liveSurfaces(), "EGL window surfaces " + what);
            assertEquals(contexts, liveContexts(), "EGL contexts " + what);
            assertEquals(objects, liveObjectSummary(), "GL textures/programs/framebuffers " + what);
        }
    }

    static Holdings holdings() {
        return new Holdings(liveSurfaces(), liveContexts(), liveObjectSummary());
    }

    /**
     * Periods between successive swaps of each window surface since the last
     * reset: element i counts periods of i/10 to (i+1)/10 ms; the last element
     * counts everything from 1 s on.
     */
    static native long[] framePeriodHistogram();

    static native void resetFramePeriods();

    /** The EGL error of the last eglCreateWindowSurface that failed (EGL_SUCCESS 0x3000 if none did). */
    static native int lastWindowSurfaceError();

    /** Makes a GL context of this thread's own current, with textures and a program, as an app's GL view would. */
    static native boolean makeOwnContext();

    /** Whether this thread's own context is still current and all its objects alive. */
    static native boolean ownContextIntact();

    static native void dropOwnContext();

    private static native boolean active();

    static final int EGL_BAD_ACCESS = 0x3002;
    static final int EGL_BAD_ALLOC = 0x3003;
    static final int EGL_BAD_NATIVE_WINDOW = 0x300B;
    static final int EGL_BAD_SURFACE = 0x300D;
    static final int EGL_CONTEXT_LOST = 0x300E;

    /**
     * Makes the next `times` calls of `call` fail with EGL error `error`
     * (see gl_calls.cpp for what a failed swap breaks for good); 0 disarms.
     */
    static void inject(String call, int error, int times) {
        if (!injectFault(call, error, times)) {
            throw new IllegalArgumentException(call + " cannot be injected");
        }
    }

    private static native boolean injectFault(String call, int error, int times);

    /** Runs `action` with the process's standard error captured and returns what was written meanwhile. */
    static String logOf(Runnable action) {
        try {
            Path file = Files.createTempFile("luwave-log", ".txt");
            try {
                if (!startLogCapture(file.toString())) {
                    throw new IllegalStateException("cannot capture standard error into " + file);
                }
                try {
                    action.run();
                } finally {
                    stopLogCapture();
                }
                String log = Files.readString(file, StandardCharsets.UTF_8);
                System.err.print(log);  // for the run's own output, where -Xcheck:jni warnings fail it
                return log;
            } finally {
                Files.delete(file);
            }
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    private static native boolean startLogCapture(String path);

    private static native void stopLogCapture();

    static long liveSurfaces() {
        return count("eglCreateWindowSurface") - count("eglDestroySurface");
    }

    static long liveContexts() {
        return count("eglCreateContext") - count("eglDestroyContext");
    }

    static long swaps() {
        return count("eglSwapBuffers");
    }

    /** Each repaint of background and overlay attaches each of their two textures once; no other pass attaches. */
    static long textureAttachments() {
        return count("glFramebufferTexture2D");
    }

    /** A renderer's terminate deletes its framebuffer: one call per terminated renderer. */
    static long terminatedRenderers() {
        return count("glDeleteFramebuffers");
    }
}

package com.brackenfield.android.luwave.preview;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.net.MalformedURLException;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.HashMap;
import java.util.Map;

/**
 * The wrapper class bound to one wave library. Both libraries register their
 * natives on the same Java class name, so each gets a copy of the class of its
 * own, loaded through its own class loader: a class loaded again by another
 * loader is another class, and the preview can show both libraries at once.
 * Everything else (the Surface stand-in, X11Window) comes from the preview's
 * own loader and is shared. The wrapper is called by reflection, since its
 * copies are not the class the preview was compiled against.
 */
final class WrapperClass {
    private static final String NAME = "com.brackenfield.android.luwave.LuWaveJniWrapper";

    final Library library;
    private final Class<?> type;
    private final Map<String, Method> methods = new HashMap<>();

    /** Loads the library onto a fresh copy of the wrapper class and opens its EGL display. */
    WrapperClass(Library library, BuildLayout layout) {
        this.library = library;
        try {
            type = Class.forName(NAME, true, new OwnCopyLoader(layout.hostJar().toUri().toURL()));
        } catch (ClassNotFoundException | MalformedURLException e) {
            throw new IllegalStateException("cannot load the wrapper class from " + layout.hostJar(), e);
        }
        for (Method method : type.getMethods()) {
            methods.put(method.getName(), method);  // the wrapper does not overload
        }
        call(null, "load", layout.waveLibrary(library).toString());
        call(null, "initializeEgl");
    }

    /** A new wrapper object (no native picture yet: call create). */
    Object newWrapper() {
        try {
            return type.getConstructor().newInstance();
        } catch (ReflectiveOperationException e) {
            throw new IllegalStateException(e);
        }
    }

    /** Closes the library's EGL display; every picture of it must be destroyed first. */
    void terminateEgl() {
        call(null, "terminateEgl");
    }

    /** Calls a public method of the wrapper ({@code wrapper} null for static ones). */
    Object call(Object wrapper, String method, Object... arguments) {
        try {
            return methods.get(method).invoke(wrapper, arguments);
        } catch (InvocationTargetException e) {
            if (e.getCause() instanceof RuntimeException unchecked) {
                throw unchecked;
            }
            if (e.getCause() instanceof Error error) {
                throw error;
            }
            throw new IllegalStateException(e.getCause());
        } catch (IllegalAccessException e) {
            throw new IllegalStateException(e);
        }
    }

    /** Loads the wrapper class (and any nested class of it) itself; anything else from the preview's loader. */
    private static final class OwnCopyLoader extends URLClassLoader {
        OwnCopyLoader(URL hostJar) {
            super(new URL[] {hostJar}, WrapperClass.class.getClassLoader());
        }

        @Override
        protected Class<?> loadClass(String name, boolean resolve) throws ClassNotFoundException {
            if (!name.equals(NAME) && !name.startsWith(NAME + "$")) {
                return super.loadClass(name, resolve);
            }
            synchronized (getClassLoadingLock(name)) {
                Class<?> loaded = findLoadedClass(name);
                if (loaded == null) {
                    loaded = findClass(name);
                }
                if (resolve) {
                    resolveClass(loaded);
                }
                return loaded;
            }
        }
    }
}

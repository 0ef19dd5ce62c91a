package com.brackenfield.android.luwave.preview;

import java.util.Locale;

/** The two native libraries and the names of their two wave types. */
enum Library {
    LUWAVE("libluwave_jni.so", "Original", "Classic"),
    VELAWAVE("libvelawave_jni.so", "Vela", "VelaWp");

    final String fileName;
    private final String firstType;
    private final String secondType;

    Library(String fileName, String firstType, String secondType) {
        this.fileName = fileName;
        this.firstType = firstType;
        this.secondType = secondType;
    }

    /** The name used on the command line. */
    String optionName() {
        return name().toLowerCase(Locale.ROOT);
    }

    /** The renderer that a wave type selects: 1 the second, anything else the first. */
    String typeName(int waveType) {
        return waveType == 1 ? secondType : firstType;
    }

    /** For help texts: "luwave 0 Original, 1 Classic". */
    String typeList() {
        return optionName() + " 0 " + firstType + ", 1 " + secondType;
    }

    /** The library named on the command line, or null. */
    static Library named(String name) {
        for (Library library : values()) {
            if (library.optionName().equals(name)) {
                return library;
            }
        }
        return null;
    }
}

package com.brackenfield.android.luwave.preview;

import java.net.URISyntaxException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.security.CodeSource;

/**
 * Where the build put what the preview loads, found from the preview's own
 * jar, which the build writes to {@code <build>/host/preview/}.
 */
final class BuildLayout {
    private final Path buildDir;

    private BuildLayout(Path buildDir) {
        this.buildDir = buildDir;
    }

    static BuildLayout ofRunningJar() {
        CodeSource source = Preview.class.getProtectionDomain().getCodeSource();
        if (source == null) {
            throw new IllegalStateException("cannot tell where the preview's jar lies");
        }
        try {
            Path jar = Path.of(source.getLocation().toURI()).toAbsolutePath();
            return new BuildLayout(jar.resolve("../../..").normalize());  // jar, preview/, host/
        } catch (URISyntaxException e) {
            throw new IllegalStateException("cannot tell where the preview's jar lies: " + e.getMessage());
        }
    }

    Path waveLibrary(Library library) {
        return existing(buildDir.resolve(library.fileName));
    }

    Path hostLibrary() {
        return existing(buildDir.resolve("host").resolve("libluwave_host.so"));
    }

    Path hostJar() {
        return existing(buildDir.resolve("host").resolve("luwave-host.jar"));
    }

    Path frameTapLibrary() {
        return existing(buildDir.resolve("host").resolve("preview").resolve("libluwave_frame_tap.so"));
    }

    /** Where a run without --png and --gif writes preview.png and preview.gif. */
    Path defaultOutputDir() {
        return buildDir.resolve("preview");
    }

    private static Path existing(Path file) {
        if (!Files.isRegularFile(file)) {
            throw new IllegalStateException(file + " is missing: build it first (scripts/preview does)");
        }
        return file;
    }
}

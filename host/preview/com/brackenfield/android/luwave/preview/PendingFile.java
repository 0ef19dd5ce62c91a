package com.brackenfield.android.luwave.preview;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.Comparator;
import java.util.stream.Stream;

/**
 * An output file (or folder of files) written under a hidden temporary name
 * in its own folder and renamed into place only by {@link #commit}, so a
 * failed or interrupted run leaves no half-written picture behind.
 */
final class PendingFile implements AutoCloseable {
    final Path target;
    /** Where to write until the commit. */
    final Path temporary;
    private final boolean folder;
    private boolean committed;

    PendingFile(Path target) throws IOException {
        this(target, false);
    }

    /** A file, or with {@code folder} a folder, whose target must be missing or an empty folder. */
    PendingFile(Path target, boolean folder) throws IOException {
        this.target = target;
        this.folder = folder;
        this.temporary = target.resolveSibling(
                "." + target.getFileName() + "." + ProcessHandle.current().pid() + ".part");
        try {
            delete(temporary);  // left by a killed run of a process with the same id
            if (folder) {
                Files.createDirectory(temporary);
            } else {
                Files.createFile(temporary);
            }
        } catch (IOException e) {
            throw new IOException("cannot write " + target + ": " + e.getMessage(), e);
        }
        temporary.toFile().deleteOnExit();  // also on Ctrl-C; after the commit the name is gone
    }

    /** Renames the finished file into place (atomically: same folder). */
    void commit() throws IOException {
        try {
            if (folder) {
                Files.deleteIfExists(target);  // an empty folder (the options allow no other), replaced whole
            }
            Files.move(temporary, target, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
        } catch (IOException e) {
            throw new IOException("cannot write " + target + ": " + e.getMessage(), e);
        }
        committed = true;
    }

    /** Removes the temporary file (or folder and what it holds) unless it was committed. */
    @Override
    public void close() throws IOException {
        if (!committed) {
            delete(temporary);
        }
    }

    private static void delete(Path path) throws IOException {
        if (Files.isDirectory(path)) {
            try (Stream<Path> inside = Files.walk(path)) {
                for (Path each : inside.sorted(Comparator.reverseOrder()).toList()) {
                    Files.delete(each);
                }
            }
        } else {
            Files.deleteIfExists(path);
        }
    }

    /** The path as the user would type it from here. */
    static Path shown(Path file) {
        Path here = Path.of("").toAbsolutePath();
        return file.startsWith(here) ? here.relativize(file) : file;
    }
}

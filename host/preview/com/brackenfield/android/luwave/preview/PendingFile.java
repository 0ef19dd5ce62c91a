package com.brackenfield.android.luwave.preview;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;

/**
 * An output file written under a hidden temporary name in its own folder and
 * renamed into place only by {@link #commit}, so a failed or interrupted run
 * leaves no half-written picture behind.
 */
final class PendingFile implements AutoCloseable {
    final Path target;
    /** Where to write until the commit. */
    final Path temporary;
    private boolean committed;

    PendingFile(Path target) throws IOException {
        this.target = target;
        this.temporary = target.resolveSibling(
                "." + target.getFileName() + "." + ProcessHandle.current().pid() + ".part");
        try {
            Files.deleteIfExists(temporary);  // left by a killed run of a process with the same id
            Files.createFile(temporary);
        } catch (IOException e) {
            throw new IOException("cannot write " + target + ": " + e.getMessage(), e);
        }
        temporary.toFile().deleteOnExit();  // also on Ctrl-C; after the commit the name is gone
    }

    /** Renames the finished file into place (atomically: same folder). */
    void commit() throws IOException {
        try {
            Files.move(temporary, target, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
        } catch (IOException e) {
            throw new IOException("cannot write " + target + ": " + e.getMessage(), e);
        }
        committed = true;
    }

    /** Removes the temporary file unless it was committed. */
    @Override
    public void close() throws IOException {
        if (!committed) {
            Files.deleteIfExists(temporary);
        }
    }
}

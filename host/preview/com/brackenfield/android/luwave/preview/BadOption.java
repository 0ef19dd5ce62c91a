package com.brackenfield.android.luwave.preview;

/** A command-line option the preview cannot use; the message names it. */
final class BadOption extends Exception {
    private static final long serialVersionUID = 1L;

    BadOption(String option, String problem) {
        super(option + ": " + problem);
    }
}

package com.brackenfield.android.luwave.preview;

/**
 * The preview program: shows the waves of the real libraries through the
 * real wrapper class, in a window or headless (see {@link Options}).
 * scripts/preview builds it and picks the mode.
 */
public final class Preview {
    private Preview() {}

    public static void main(String[] args) {
        Options options;
        try {
            options = Options.parse(args);
        } catch (BadOption e) {
            System.err.println("preview: " + e.getMessage());
            System.exit(2);
            return;
        }
        if (options.help) {
            System.out.print(Options.help());
            return;
        }
        if (options.dryRun) {
            System.out.println(options.plan());
            return;
        }
        try {
            if (options.headless) {
                System.setProperty("java.awt.headless", "true");  // images only, no AWT windows
                HeadlessRun.run(options, BuildLayout.ofRunningJar());
            } else {
                PreviewWindow.open(options, BuildLayout.ofRunningJar());
            }
        } catch (InterruptedException e) {
            System.err.println("preview: stopped; nothing written");  // the JVM exits with 130 or 143
        } catch (Exception | UnsatisfiedLinkError e) {
            System.err.println("preview: " + e.getMessage());
            if (!CleanEnd.underway()) {  // else the JVM is ending already, and exit would wait for ever
                System.exit(1);
            }
        }
    }
}

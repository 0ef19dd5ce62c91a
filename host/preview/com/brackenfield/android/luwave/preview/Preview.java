package com.brackenfield.android.luwave.preview;

import com.brackenfield.android.luwave.host.X11Window;
import java.awt.Toolkit;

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
            BuildLayout layout = BuildLayout.ofRunningJar();
            String server = System.getenv("LUWAVE_PREVIEW_SERVER");  // set by host/preview/run
            if (server != null) {
                CleanEnd.watchLauncher(server);
            }
            if (options.headless) {
                System.setProperty("java.awt.headless", "true");  // images only, no AWT windows
                X11Window.load(layout.hostLibrary().toString());
                exitOnLostConnection();
                HeadlessRun.run(options, layout);
            } else {
                PreviewWindow.open(options, layout);
                Toolkit.getDefaultToolkit();  // AWT opens its display and sets its own handler: ours goes after
                exitOnLostConnection();
            }
        } catch (InterruptedException e) {
            System.err.println("preview: stopped; nothing written");  // the JVM exits with 130, 143 or 129
        } catch (Exception | UnsatisfiedLinkError e) {
            System.err.println("preview: " + e.getMessage());
            if (!CleanEnd.underway()) {  // else the JVM is ending already, and exit would wait for ever
                System.exit(1);
            }
        }
    }

    /** A lost X connection ends the run with one line that says so, not with silence. */
    private static void exitOnLostConnection() {
        X11Window.exitOnLostConnection("preview: lost the connection to the X server at " + System.getenv("DISPLAY")
                + " (the server ended or closed the connection)");
    }
}

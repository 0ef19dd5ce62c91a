package com.brackenfield.android.luwave.preview;

import android.view.Surface;
import com.brackenfield.android.luwave.host.X11Window;
import java.awt.BorderLayout;
import java.awt.Canvas;
import java.awt.Color;
import java.awt.Dimension;
import java.awt.EventQueue;
import java.awt.Font;
import java.awt.Frame;
import java.awt.Graphics;
import java.awt.GridLayout;
import java.awt.Label;
import java.awt.Panel;
import java.awt.event.ComponentAdapter;
import java.awt.event.ComponentEvent;
import java.awt.event.KeyAdapter;
import java.awt.event.KeyEvent;
import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.io.IOException;
import java.util.ArrayList;
import java.util.List;
import javax.swing.Timer;

/**
 * The interactive preview: a resizable window with one canvas per picture
 * (four in a labelled 2x2 grid side by side), which the libraries draw on
 * from their own render threads, and a status line below them. Every wrapper
 * call happens on the AWT event thread, which plays the part of Android's
 * main thread, or in {@link #release} as the program ends; both hold this
 * object's lock. Screenshots and recordings ({@link WindowFrames}) take their
 * frames from the frame tap on threads of their own, which make no wrapper call.
 */
final class PreviewWindow {
    /** The keys, a line each: short enough for the status area at the default 480 pixels. */
    static final String[] HELP = {
        "click: ripple \u00b7 drag up/down: move the waves",
        "space: pause/play \u00b7 .: one step (paused) \u00b7 d: draw now",
        "s: screenshot (PNG) \u00b7 r: record on/off (MP4)",
        "l: other library \u00b7 0/1: wave type \u00b7 c: next colours",
        "m: ripple mode \u00b7 p: power (full, reduced, still)",
        "h: hide this help \u00b7 q/Escape: quit",
    };
    private static final String[] POWER_NAMES = {"full", "reduced", "still"};
    /** Mouse travel, in pixels, before a press counts as a drag rather than a click. */
    private static final int DRAG_THRESHOLD = 4;
    /** The status line warns when the smoothed rate stays below this for SLOW_NANOS. */
    private static final double SLOW_FPS = 23.0;
    private static final long SLOW_NANOS = 3_000_000_000L;

    private final Scene scene;
    private final BuildLayout layout;
    private final Frame frame = new Frame();
    private final List<View> views = new ArrayList<>();
    private final Label rateLine = new Label();
    private final Label stateLine = new Label();
    private final Panel help = new Panel(new GridLayout(0, 1));
    /** Looks four times a second whether the window still exists; measures the rate twice a second. */
    private final Timer meter = new Timer(250, event -> measure());
    private int pressY;
    private float pressOffset;
    private boolean dragging;
    private boolean released;
    private boolean paused;
    private String action = "";
    private double smoothedFps = -1.0;
    private long slowSince;
    private double drawMs;
    private long lastSwaps;
    private long lastDrawNanos;
    private long lastMeasure = System.nanoTime();
    private WindowFrames.Recorder recording;

    /** One picture: its canvas, label, session and the X11 window it was last given (0: none yet). */
    private static final class View {
        final WaveCanvas canvas = new WaveCanvas();
        final Label label = new Label();
        WaveSession session;
        long shownWindow;
        int shownWidth;
        int shownHeight;

        View(WaveSession session) {
            this.session = session;
        }

        String labelText() {
            return Scene.label(session.library(), session.look());
        }
    }

    /** The canvas a library draws on; AWT must not paint over it. */
    private static final class WaveCanvas extends Canvas {
        private static final long serialVersionUID = 1L;

        @Override
        public void paint(Graphics graphics) {}

        @Override
        public void update(Graphics graphics) {}
    }

    static void open(Options options, BuildLayout layout) {
        System.setProperty("sun.java2d.uiScale", "1");  // canvas pixels are surface pixels
        X11Window.load(layout.hostLibrary().toString());
        // Opens a display through the host library, which calls XInitThreads
        // first: Mesa's EGL and AWT then use Xlib from several threads.
        int[] screen = X11Window.screenSize();
        if (screen == null) {
            throw new IllegalStateException("no usable display (DISPLAY=" + System.getenv("DISPLAY")
                    + "); use --headless");
        }
        FrameTap.load(layout);  // before the wave libraries: it counts and times their frames
        Scene scene = new Scene(options, layout);
        Dimension size = fitted(scene.width, scene.height, screen);
        EventQueue.invokeLater(() -> new PreviewWindow(scene, layout).show(size));
    }

    /** The asked-for size, scaled down to 90% of the screen if it does not fit. */
    private static Dimension fitted(int width, int height, int[] screen) {
        double scale = Math.min(1.0, Math.min(0.9 * screen[0] / width, 0.9 * screen[1] / height));
        return new Dimension((int) (width * scale), (int) (height * scale));
    }

    private PreviewWindow(Scene scene, BuildLayout layout) {
        this.scene = scene;
        this.layout = layout;
        for (Scene.Pane pane : scene.panes) {
            views.add(new View(scene.session(pane)));
        }
        CleanEnd.onEnd(this::release);
    }

    private void show(Dimension size) {
        // The keys on standard output too; the tests wait for "h: this help" as the sign the window is up.
        System.out.println("preview: " + String.join("; ", HELP).replace("h: hide this help", "h: this help"));
        boolean grid = views.size() > 1;
        Panel panes = new Panel(new GridLayout(grid ? 2 : 1, grid ? 2 : 1, Scene.GAP, Scene.GAP));
        panes.setBackground(new Color(Scene.GAP_RGB));
        panes.setPreferredSize(size);
        for (View view : views) {
            view.canvas.setIgnoreRepaint(true);
            view.canvas.setBackground(Color.BLACK);
            view.canvas.setFocusable(true);
            view.canvas.addComponentListener(new ComponentAdapter() {
                @Override
                public void componentResized(ComponentEvent event) {
                    surfaceChanged(view);
                }
            });
            listen(view.canvas);
            Panel cell = new Panel(new BorderLayout());
            if (grid) {
                view.label.setText(view.labelText());
                view.label.setForeground(Color.WHITE);
                view.label.setFont(new Font(Font.SANS_SERIF, Font.BOLD, 12));
                cell.add(view.label, BorderLayout.NORTH);
            }
            cell.add(view.canvas, BorderLayout.CENTER);
            panes.add(cell);
        }
        for (String line : HELP) {
            help.add(new Label(line));
        }
        help.setVisible(false);
        Panel status = new Panel(new GridLayout(2, 1));
        status.add(rateLine);
        status.add(stateLine);
        Panel bottom = new Panel(new BorderLayout());
        bottom.add(status, BorderLayout.NORTH);
        bottom.add(help, BorderLayout.CENTER);
        for (java.awt.Component text : List.of(rateLine, stateLine, help)) {
            text.setFont(new Font(Font.SANS_SERIF, Font.PLAIN, 12));
        }
        frame.setLayout(new BorderLayout());
        frame.setBackground(new Color(0xE8E8E8));
        frame.add(panes, BorderLayout.CENTER);
        frame.add(bottom, BorderLayout.SOUTH);
        frame.pack();
        frame.setLocationByPlatform(true);
        frame.setTitle("LuWave preview: " + scene.title());
        act("h: help");
        frame.addWindowListener(new WindowAdapter() {
            @Override
            public void windowOpened(WindowEvent event) {
                views.forEach(PreviewWindow.this::surfaceChanged);
                views.get(0).canvas.requestFocusInWindow();
                meter.start();
            }

            @Override
            public void windowClosing(WindowEvent event) {
                quit();
            }
        });
        frame.setVisible(true);
    }

    private void listen(Canvas canvas) {
        MouseAdapter mouse = new MouseAdapter() {
            @Override
            public void mousePressed(MouseEvent event) {
                pressY = event.getY();
                pressOffset = views.get(0).session.look().offset;
                dragging = false;
            }

            @Override
            public void mouseDragged(MouseEvent event) {
                dragOffset(event.getY(), canvas.getHeight());
            }

            @Override
            public void mouseReleased(MouseEvent event) {
                if (!dragging) {
                    ripple();
                }
            }
        };
        canvas.addMouseListener(mouse);
        canvas.addMouseMotionListener(mouse);
        canvas.addKeyListener(new KeyAdapter() {
            @Override
            public void keyTyped(KeyEvent event) {
                key(event.getKeyChar());
            }

            @Override
            public void keyPressed(KeyEvent event) {
                if (event.getKeyCode() == KeyEvent.VK_ESCAPE) {
                    quit();
                }
            }
        });
    }

    /**
     * A canvas was shown or resized: hand the surface over as Android does,
     * stop, surfaceChanged, start. The window behind the canvas can change
     * (a new peer); the library keeps drawing on the first surface it got, so
     * a new window goes through surfaceDestroyed first.
     */
    private void surfaceChanged(View view) {
        try {
            attach(view);
        } catch (IllegalStateException e) {
            System.err.println("preview: " + e.getMessage());
            release();
            System.exit(1);  // not while holding the lock: the shutdown hook takes it
        }
    }

    private synchronized void attach(View view) {
        int width = view.canvas.getWidth();
        int height = view.canvas.getHeight();
        if (released || width <= 0 || height <= 0 || !view.canvas.isShowing()) {
            return;
        }
        long window = X11Window.canvasWindow(view.canvas);
        if (window == view.shownWindow && width == view.shownWidth && height == view.shownHeight) {
            return;
        }
        stopRecording("the window changed size");  // its frames have the old size
        if (window != view.shownWindow) {
            view.session.detach();
            FrameTap.unwatch(view.shownWindow);
            FrameTap.watch(window);
        }
        view.shownWindow = window;
        view.shownWidth = width;
        view.shownHeight = height;
        show(view);
    }

    /** Puts the view's session on its window at its size, running or held as the window is. */
    private void show(View view) {
        view.session.attach(new Surface(view.shownWindow, WaveSession.FORMAT_RGBA_8888), view.shownWidth,
                view.shownHeight);
        if (paused) {
            view.session.hold(true);
        }
        view.session.start();
        if (paused) {
            view.session.drawNow();  // the picture as it stands, at the new size
        }
    }

    /** A click: one ripple as strong as the waves show (see Options.RIPPLE_IMPULSE). */
    private synchronized void ripple() {
        views.forEach(view -> view.session.ripple(Options.RIPPLE_IMPULSE, Options.RIPPLE_IMPULSE));
        boolean velaOnly = views.stream().allMatch(view -> view.session.library() == Library.VELAWAVE);
        boolean someVela = views.stream().anyMatch(view -> view.session.library() == Library.VELAWAVE);
        act(String.format("ripple %.0f sent%s", Options.RIPPLE_IMPULSE, velaOnly ? " (Vela, VelaWp ignore ripples)"
                : someVela ? " (Vela, VelaWp ignore it)" : paused ? " (shows when playing)" : ""));
    }

    /** A vertical drag moves the waves with the pointer: the screen is 2 units high. */
    private synchronized void dragOffset(int y, int height) {
        if (!dragging && Math.abs(y - pressY) < DRAG_THRESHOLD) {
            return;
        }
        dragging = true;
        float moved = 2.0f * (pressY - y) / Math.max(1, height);
        float offset = Math.max(-1.0f, Math.min(1.0f, pressOffset + moved));
        views.forEach(view -> view.session.setOffset(offset));
        act(String.format("offset %.2f", offset));
    }

    private synchronized void key(char key) {
        if (released) {
            return;
        }
        switch (key) {
            case '0', '1' -> {
                if (views.size() > 1) {
                    act("the grid shows both wave types already");
                    return;
                }
                View view = views.get(0);
                view.session.setWaveType(key - '0');
                if (paused) {
                    view.session.hold(true);
                }
                act("wave type " + view.labelText());
            }
            case 'l' -> switchLibrary();
            case 'c' -> {
                for (View view : views) {
                    Look look = view.session.look();
                    look.usePalette(look.palette == null ? Palette.values()[0] : look.palette.next());
                    view.session.applyColours();
                }
                act(views.get(0).session.look().colourName() + " colours");
            }
            case 'm' -> {
                views.forEach(view -> view.session.setRippleMode(1 - view.session.look().rippleMode));
                act("ripple mode " + views.get(0).session.look().rippleMode);
            }
            case 'p' -> {
                int mode = (views.get(0).session.look().powerMode + 1) % POWER_NAMES.length;
                views.forEach(view -> {
                    view.session.setPowerMode(mode);
                    view.session.hold(paused);
                });
                act("power " + POWER_NAMES[mode] + (paused ? " (from play)" : ""));
            }
            case ' ' -> {
                paused = !paused;
                views.forEach(view -> view.session.hold(paused));
                smoothedFps = -1.0;  // measured afresh: the pause is no slow frame
                slowSince = 0;
                act(paused ? "paused (. steps, d draws now)" : "playing");
            }
            case '.' -> {
                if (!paused) {
                    act(". steps while paused (space)");
                    return;
                }
                views.forEach(view -> view.session.step());
                act("one step");
            }
            case 'd' -> {
                boolean drawn = views.stream().allMatch(view -> view.session.drawNow());
                act(drawn ? "drew the current state once" : "nothing to draw on");
            }
            case 's' -> screenshot();
            case 'r' -> {
                if (recording != null) {
                    stopRecording(null);
                } else {
                    startRecording();
                }
            }
            case 'h', '?' -> {
                help.setVisible(!help.isVisible());
                frame.validate();  // the panes give the help its room; their surfaces resize
            }
            case 'q' -> quit();
            default -> {
                // other keys do nothing
            }
        }
    }

    /** One pane: the session goes, one of the other library with the same look takes its window. */
    private void switchLibrary() {
        if (views.size() > 1) {
            act("the grid shows both libraries already");
            return;
        }
        View view = views.get(0);
        Library other = view.session.library() == Library.LUWAVE ? Library.VELAWAVE : Library.LUWAVE;
        stopRecording(null);
        view.session.close();
        view.session = scene.session(other, view.session.look());
        if (view.shownWindow != 0) {
            show(view);
        }
        frame.setTitle("LuWave preview: " + other.optionName() + " " + other.typeName(view.session.look().waveType));
        act("library " + other.optionName());
    }

    /**
     * The panes as they are on screen, laid out as a grid of equal cells
     * (GridLayout makes them so), for a screenshot or a recording.
     */
    private List<Scene.Pane> shownPanes() {
        int width = views.get(0).shownWidth;
        int height = views.get(0).shownHeight;
        int columns = views.size() > 1 ? 2 : 1;
        List<Scene.Pane> panes = new ArrayList<>();
        for (int i = 0; i < views.size(); i++) {
            View view = views.get(i);
            panes.add(new Scene.Pane(view.session.library(), view.session.look(), (i % columns) * (width + Scene.GAP),
                    (i / columns) * (height + Scene.GAP), width, height));
        }
        return panes;
    }

    /** The next frame of every pane, as swapped, composed and written as PNG on a thread of its own. */
    private void screenshot() {
        if (recording != null) {
            act("recording: every frame goes to the file (r stops)");
            return;
        }
        if (views.stream().anyMatch(view -> view.shownWindow == 0)) {
            return;
        }
        List<Scene.Pane> panes = shownPanes();
        List<Long> windows = views.stream().map(view -> view.shownWindow).toList();
        windows.forEach(FrameTap::snap);
        if (paused || views.get(0).session.look().powerMode == 2) {
            views.forEach(view -> view.session.drawNow());  // no frame would come: draw the one on screen again
        }
        act("screenshot...");
        Thread writer = new Thread(() -> {
            String result;
            try {
                result = "wrote " + PendingFile.shown(WindowFrames.screenshot(panes, windows,
                        WindowFrames.numbered(layout.defaultOutputDir(), "screenshot", ".png")));
            } catch (IOException | IllegalStateException e) {
                result = "no screenshot: " + e.getMessage();
            }
            System.out.println("preview: " + result);
            String said = result;
            EventQueue.invokeLater(() -> act(said));
        }, "screenshot");
        writer.setDaemon(true);
        writer.start();
    }

    private void startRecording() {
        if (!Encoder.installed()) {
            act("no recording: ffmpeg is not installed");
            return;
        }
        if (views.stream().anyMatch(view -> view.shownWindow == 0)) {
            return;
        }
        try {
            recording = new WindowFrames.Recorder(shownPanes(), views.stream().map(view -> view.shownWindow).toList(),
                    WindowFrames.numbered(layout.defaultOutputDir(), "recording", ".mp4"));
            act("recording " + PendingFile.shown(recording.encoder.target()) + " (r stops)");
        } catch (IOException e) {
            act("no recording: " + e.getMessage());
        }
    }

    /** Ends a recording, if one runs; {@code why} says why when the user did not ask. */
    private void stopRecording(String why) {
        if (recording == null) {
            return;
        }
        String result = recording.finish();
        recording = null;
        System.out.println("preview: " + result);
        act(why == null ? result : result + " (" + why + ")");
    }

    private void measure() {
        if (views.stream().anyMatch(view -> view.shownWindow != 0 && !FrameTap.windowExists(view.shownWindow))) {
            // Destroyed by another client: AWT would go on without a window.
            // Or the whole display went, which the host library reports itself.
            boolean displayGone = X11Window.screenSize() == null;
            System.err.println(displayGone ? "preview: lost the connection to the X server"
                    : "preview: the window was closed from outside");
            release();
            System.exit(displayGone ? 1 : 0);  // not while holding the lock: the shutdown hook takes it
        }
        showRate();
    }

    /**
     * Frames a second over the last half second, smoothed, and the time the
     * render threads spent on each of them (frame tap: drawing and swap).
     */
    private synchronized void showRate() {
        if (released) {
            return;
        }
        long now = System.nanoTime();
        if (now - lastMeasure < 500_000_000L) {
            return;
        }
        long swaps = 0;
        long drawNanos = 0;
        for (View view : views) {
            swaps += FrameTap.swaps(view.shownWindow);
            drawNanos += FrameTap.drawNanos(view.shownWindow);
        }
        double fps = (swaps - lastSwaps) / (double) views.size() / ((now - lastMeasure) / 1e9);
        if (swaps > lastSwaps) {
            drawMs = (drawNanos - lastDrawNanos) / 1e6 / (swaps - lastSwaps);
        }
        smoothedFps = smoothedFps < 0 ? fps : 0.7 * smoothedFps + 0.3 * fps;
        lastSwaps = swaps;
        lastDrawNanos = drawNanos;
        lastMeasure = now;
        boolean full = !paused && views.get(0).session.look().powerMode == 0;  // reduced and still draw less by design
        slowSince = full && smoothedFps < SLOW_FPS ? (slowSince == 0 ? now : slowSince) : 0;
        updateStatus();
    }

    private void act(String what) {
        action = what;
        updateStatus();
    }

    private void updateStatus() {
        boolean slow = slowSince != 0 && System.nanoTime() - slowSince >= SLOW_NANOS;
        rateLine.setText(paused ? "no frames while paused" : smoothedFps < 0 ? "measuring..." : String.format("%.1f fps \u00b7 drawing %.1f ms a frame%s",
                smoothedFps, drawMs, slow ? " \u00b7 below 24: try a smaller window" : ""));
        Look look = views.get(0).session.look();
        stateLine.setText((paused ? "paused" : "playing") + " \u00b7 power " + POWER_NAMES[look.powerMode]
                + (recording != null ? " \u00b7 REC" : "") + " \u00b7 " + action);
    }

    private void quit() {
        release();
        frame.dispose();
    }

    /** Stops every picture, surfaceDestroyed, destroy, then EGL goes; a second call does nothing. */
    private synchronized void release() {
        if (released) {
            return;
        }
        released = true;
        meter.stop();
        stopRecording(null);  // lets held frames go before the pictures stop
        for (View view : views) {
            FrameTap.unwatch(view.shownWindow);
            view.session.close();
        }
        scene.close();
    }
}

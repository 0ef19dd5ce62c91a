package com.brackenfield.android.luwave.preview;

import android.view.Surface;
import com.brackenfield.android.luwave.host.X11Window;
import java.awt.Canvas;
import java.awt.Color;
import java.awt.Dimension;
import java.awt.EventQueue;
import java.awt.Frame;
import java.awt.Graphics;
import java.awt.GridLayout;
import java.awt.Panel;
import java.awt.event.ComponentAdapter;
import java.awt.event.ComponentEvent;
import java.awt.event.KeyAdapter;
import java.awt.event.KeyEvent;
import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.util.ArrayList;
import java.util.List;
import javax.swing.Timer;

/**
 * The interactive preview: a resizable window with one canvas per picture
 * (four in a 2x2 grid side by side), which the libraries draw on from their
 * own animation threads. Every wrapper call happens on the AWT event thread,
 * which plays the part of Android's main thread, or in {@link #release} as
 * the program ends; both hold this object's lock.
 *
 * <p>The title says what shows, the measured frames per second, and for a
 * few seconds what a click or key did (h: the keys).
 */
final class PreviewWindow {
    static final String KEYS = "click: ripple (stronger towards the top); drag up/down: move the waves; "
            + "0/1: wave type; c: next colours; m: ripple mode; p: power mode (full, reduced, still); "
            + "space: pause; d: draw now (paused); q/Escape: quit";
    private static final String[] POWER_NAMES = {"full", "reduced", "still"};
    /** Mouse travel, in pixels, before a press counts as a drag rather than a click. */
    private static final int DRAG_THRESHOLD = 4;
    /** Below this many frames a second the title says this machine cannot keep up. */
    private static final double SLOW_FPS = 22.0;
    private static final long NOTICE_NANOS = 4_000_000_000L;
    private static final long HELP_NANOS = 10_000_000_000L;

    private final Scene scene;
    private final Frame frame = new Frame();
    private final List<View> views = new ArrayList<>();
    /** Looks four times a second whether the window still exists; measures the rate once a second. */
    private final Timer meter = new Timer(250, event -> measure());
    private int pressY;
    private float pressOffset;
    private boolean dragging;
    private boolean released;
    private boolean paused;
    private String rate = "";
    private String notice;
    private long noticeUntil;
    private long lastSwaps;
    private long lastMeasure = System.nanoTime();

    /** One picture: its canvas, session and the X11 window it was last given (0: none yet). */
    private static final class View {
        final WaveCanvas canvas = new WaveCanvas();
        final WaveSession session;
        long shownWindow;
        int shownWidth;
        int shownHeight;

        View(WaveSession session) {
            this.session = session;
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
        FrameTap.load(layout);  // before the wave libraries: it counts their frames for the title
        Scene scene = new Scene(options, layout);
        Dimension size = fitted(scene.width, scene.height, screen);
        EventQueue.invokeLater(() -> new PreviewWindow(scene).show(size));
    }

    /** The asked-for size, scaled down to 90% of the screen if it does not fit. */
    private static Dimension fitted(int width, int height, int[] screen) {
        double scale = Math.min(1.0, Math.min(0.9 * screen[0] / width, 0.9 * screen[1] / height));
        return new Dimension((int) (width * scale), (int) (height * scale));
    }

    private PreviewWindow(Scene scene) {
        this.scene = scene;
        for (Scene.Pane pane : scene.panes) {
            views.add(new View(scene.session(pane)));
        }
        CleanEnd.onEnd(this::release);
    }

    private void show(Dimension size) {
        System.out.println("preview: " + KEYS + "; h: this help");
        Panel grid = new Panel(new GridLayout(views.size() > 1 ? 2 : 1, views.size() > 1 ? 2 : 1));
        grid.setPreferredSize(size);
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
            grid.add(view.canvas);
        }
        frame.add(grid);
        frame.pack();
        frame.setLocationByPlatform(true);
        updateTitle();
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
                pressOffset = scene.panes.get(0).look().offset;
                dragging = false;
            }

            @Override
            public void mouseDragged(MouseEvent event) {
                dragOffset(event.getY(), canvas.getHeight());
            }

            @Override
            public void mouseReleased(MouseEvent event) {
                if (!dragging) {
                    ripple(event.getY(), canvas.getHeight());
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
        if (window != view.shownWindow) {
            view.session.detach();
            FrameTap.unwatch(view.shownWindow);
            FrameTap.watch(window);
        }
        view.session.attach(new Surface(window, WaveSession.FORMAT_RGBA_8888), width, height);
        if (!paused) {
            view.session.start();
        }
        view.shownWindow = window;
        view.shownWidth = width;
        view.shownHeight = height;
    }

    /**
     * A click: the higher up, the stronger the swell, up to twice the swell the
     * waves start with, so that it stands out from their own motion.
     */
    private synchronized void ripple(int y, int height) {
        float fromTop = 1.0f - Math.max(0.0f, Math.min(1.0f, (float) y / Math.max(1, height)));
        float impulse = 0.8f + 1.2f * fromTop;
        views.forEach(view -> view.session.ripple(impulse, impulse));
        boolean velaOnly = views.stream().allMatch(view -> view.session.library() == Library.VELAWAVE);
        boolean someVela = views.stream().anyMatch(view -> view.session.library() == Library.VELAWAVE);
        tell(String.format("ripple %.1f sent%s", impulse, velaOnly ? " (Vela and VelaWp do not show ripples)"
                : someVela ? " (shown by Original and Classic; Vela and VelaWp do not show ripples)" : ""),
                NOTICE_NANOS);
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
    }

    private synchronized void key(char key) {
        switch (key) {
            case '0', '1' -> {
                if (views.size() > 1) {
                    tell("the grid shows both wave types already", NOTICE_NANOS);
                    return;
                }
                views.get(0).session.setWaveType(key - '0');
                if (paused) {
                    views.get(0).session.stop();  // the switch restarts it
                }
            }
            case 'c' -> {
                for (View view : views) {
                    Look look = view.session.look();
                    look.usePalette(look.palette == null ? Palette.values()[0] : look.palette.next());
                    view.session.applyColours();
                }
            }
            case 'm' -> views.forEach(view -> view.session.setRippleMode(1 - view.session.look().rippleMode));
            case 'p' -> {
                int mode = (views.get(0).session.look().powerMode + 1) % POWER_NAMES.length;
                views.forEach(view -> view.session.setPowerMode(mode));
                tell("power mode " + POWER_NAMES[mode], NOTICE_NANOS);
                return;
            }
            case ' ' -> {
                paused = !paused;
                views.forEach(view -> {
                    if (paused) {
                        view.session.stop();
                    } else {
                        view.session.start();
                    }
                });
                tell(paused ? "paused; d: draw now" : "playing", NOTICE_NANOS);
                return;
            }
            case 'd' -> {
                if (!paused) {
                    tell("d draws now while paused (space)", NOTICE_NANOS);
                    return;
                }
                boolean drawn = views.stream().allMatch(view -> view.session.drawNow());
                tell(drawn ? "drew the current state once" : "nothing to draw on", NOTICE_NANOS);
                return;
            }
            case 'h', '?' -> {
                System.out.println("preview: " + KEYS);
                tell(KEYS, HELP_NANOS);
                return;
            }
            case 'q' -> {
                quit();
                return;
            }
            default -> {
                return;
            }
        }
        updateTitle();
    }

    private void measure() {
        if (views.stream().anyMatch(view -> view.shownWindow != 0 && !FrameTap.windowExists(view.shownWindow))) {
            // Destroyed by another client: AWT would go on without a window.
            System.err.println("preview: the window was closed from outside");
            release();
            System.exit(0);  // not while holding the lock: the shutdown hook takes it
        }
        showRate();
    }

    private synchronized void showRate() {
        if (released) {
            return;
        }
        long now = System.nanoTime();
        if (now - lastMeasure < 1_000_000_000L) {
            return;
        }
        long swaps = 0;
        for (View view : views) {
            swaps += FrameTap.swaps(view.shownWindow);
        }
        double fps = (swaps - lastSwaps) / (double) views.size() / ((now - lastMeasure) / 1e9);
        lastSwaps = swaps;
        lastMeasure = now;
        int power = views.get(0).session.look().powerMode;
        boolean slow = !paused && power == 0 && fps < SLOW_FPS;  // reduced and still draw less by design
        rate = String.format("%.1f fps, %.0f ms a frame%s", fps, 1000.0 / Math.max(fps, 0.1),
                slow ? ": this machine cannot keep 24 a second (a smaller window helps)" : "");
        updateTitle();
    }

    private void tell(String message, long forNanos) {
        notice = message;
        noticeUntil = System.nanoTime() + forNanos;
        updateTitle();
    }

    private void updateTitle() {
        Look look = views.get(0).session.look();
        String state = notice != null && System.nanoTime() < noticeUntil ? notice
                : String.join(", ", List.of(scene.title(), look.colourName() + " colours",
                        "ripple mode " + look.rippleMode, "power " + POWER_NAMES[look.powerMode]))
                        + (paused ? "; paused" : "") + (rate.isEmpty() ? "" : "; " + rate) + "; h: help";
        frame.setTitle("LuWave preview: " + state);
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
        for (View view : views) {
            FrameTap.unwatch(view.shownWindow);
            view.session.close();
        }
        scene.close();
    }
}

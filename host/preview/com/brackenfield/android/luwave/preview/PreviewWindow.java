package com.brackenfield.android.luwave.preview;

import android.view.Surface;
import com.brackenfield.android.luwave.LuWaveJniWrapper;
import com.brackenfield.android.luwave.host.X11Window;
import java.awt.Canvas;
import java.awt.Color;
import java.awt.Dimension;
import java.awt.EventQueue;
import java.awt.Frame;
import java.awt.Graphics;
import java.awt.event.ComponentAdapter;
import java.awt.event.ComponentEvent;
import java.awt.event.KeyAdapter;
import java.awt.event.KeyEvent;
import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;

/**
 * The interactive preview: a resizable window whose canvas the library draws
 * on from its own animation thread. Every wrapper call happens on the AWT
 * event thread, which plays the part of Android's main thread: surface
 * changes, settings from the mouse and keys, and the shutdown.
 */
final class PreviewWindow {
    static final String KEYS = "click: ripple (stronger towards the top); drag up/down: move the waves; "
            + "0/1: wave type; c: next colours; m: ripple mode; h: help; q/Escape: quit";
    /** Mouse travel, in pixels, before a press counts as a drag rather than a click. */
    private static final int DRAG_THRESHOLD = 4;

    private final Library library;
    private final Look look;
    private final Frame frame = new Frame();
    private final WaveCanvas canvas = new WaveCanvas();
    private final WaveSession session;
    /** The X11 window the session draws on (0: none yet) and the size it was given. */
    private long shownWindow;
    private int shownWidth;
    private int shownHeight;
    private int pressY;
    private float pressOffset;
    private boolean dragging;

    /** The canvas the library draws on; AWT must not paint over it. */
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
        LuWaveJniWrapper.load(layout.waveLibrary(options.library).toString());
        LuWaveJniWrapper.initializeEgl();
        Dimension size = fitted(options.width, options.height, screen);
        EventQueue.invokeLater(() -> new PreviewWindow(options).show(size));
    }

    /** The asked-for size, scaled down to 90% of the screen if it does not fit. */
    private static Dimension fitted(int width, int height, int[] screen) {
        double scale = Math.min(1.0, Math.min(0.9 * screen[0] / width, 0.9 * screen[1] / height));
        return new Dimension((int) (width * scale), (int) (height * scale));
    }

    private PreviewWindow(Options options) {
        library = options.library;
        look = options.look;
        session = new WaveSession(look);
    }

    private void show(Dimension size) {
        System.out.println("preview: " + KEYS);
        canvas.setIgnoreRepaint(true);
        canvas.setBackground(Color.BLACK);
        canvas.setPreferredSize(size);
        canvas.setFocusable(true);
        frame.add(canvas);
        frame.pack();
        frame.setLocationByPlatform(true);
        updateTitle();

        canvas.addComponentListener(new ComponentAdapter() {
            @Override
            public void componentResized(ComponentEvent event) {
                surfaceChanged();
            }
        });
        frame.addWindowListener(new WindowAdapter() {
            @Override
            public void windowOpened(WindowEvent event) {
                surfaceChanged();
                canvas.requestFocusInWindow();
            }

            @Override
            public void windowClosing(WindowEvent event) {
                close();
            }
        });
        MouseAdapter mouse = new MouseAdapter() {
            @Override
            public void mousePressed(MouseEvent event) {
                pressY = event.getY();
                pressOffset = look.offset;
                dragging = false;
            }

            @Override
            public void mouseDragged(MouseEvent event) {
                dragOffset(event.getY());
            }

            @Override
            public void mouseReleased(MouseEvent event) {
                if (!dragging) {
                    ripple(event.getY());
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
                    close();
                }
            }
        });
        frame.setVisible(true);
    }

    /**
     * The canvas was shown or resized: hand the surface over as Android does,
     * stop, surfaceChanged, start. The window behind the canvas can change
     * (a new peer); the library keeps drawing on the first surface it got, so
     * a new window goes through surfaceDestroyed first.
     */
    private void surfaceChanged() {
        int width = canvas.getWidth();
        int height = canvas.getHeight();
        if (width <= 0 || height <= 0 || !canvas.isShowing()) {
            return;
        }
        long window;
        try {
            window = X11Window.canvasWindow(canvas);
        } catch (IllegalStateException e) {
            System.err.println("preview: " + e.getMessage());
            close();
            System.exit(1);
            return;
        }
        if (window == shownWindow && width == shownWidth && height == shownHeight) {
            return;
        }
        if (window != shownWindow) {
            session.detach();
        }
        session.attach(new Surface(window, WaveSession.FORMAT_RGBA_8888), width, height);
        shownWindow = window;
        shownWidth = width;
        shownHeight = height;
    }

    /** A click: the higher up, the stronger the swell. */
    private void ripple(int y) {
        float fromTop = 1.0f - Math.max(0.0f, Math.min(1.0f, (float) y / Math.max(1, canvas.getHeight())));
        session.ripple(0.5f + 0.5f * fromTop, 0.3f + 0.7f * fromTop);
    }

    /** A vertical drag moves the waves with the pointer: the screen is 2 units high. */
    private void dragOffset(int y) {
        if (!dragging && Math.abs(y - pressY) < DRAG_THRESHOLD) {
            return;
        }
        dragging = true;
        float moved = 2.0f * (pressY - y) / Math.max(1, canvas.getHeight());
        session.setOffset(Math.max(-1.0f, Math.min(1.0f, pressOffset + moved)));
    }

    private void key(char key) {
        switch (key) {
            case '0', '1' -> session.setWaveType(key - '0');
            case 'c' -> {
                look.usePalette(look.palette == null ? Palette.values()[0] : look.palette.next());
                session.applyColours();
            }
            case 'm' -> session.setRippleMode(1 - look.rippleMode);
            case 'h', '?' -> System.out.println("preview: " + KEYS);
            case 'q' -> close();
            default -> {
                return;
            }
        }
        updateTitle();
    }

    private void updateTitle() {
        frame.setTitle("LuWave preview: " + library.optionName() + " " + library.typeName(look.waveType) + ", "
                + look.colourName() + " colours, ripple mode " + look.rippleMode + " (h: help)");
    }

    /** Stop, surfaceDestroyed, destroy, then the window goes. */
    private void close() {
        session.close();
        LuWaveJniWrapper.terminateEgl();
        frame.dispose();
    }
}

package android.view;

/**
 * Host stand-in for Android's Surface: what the host native-window layer reads
 * to find the X11 window to draw on.
 */
public class Surface {
    /** X11 window id; 0 = no window. */
    final long mNativeWindow;
    /** Android window format: 1 RGBA_8888, 2 RGBX_8888, 4 RGB_565. */
    final int mFormat;

    public Surface(long nativeWindow, int format) {
        mNativeWindow = nativeWindow;
        mFormat = format;
    }
}

package android.view;

/**
 * Only what the wrapper may rely on from Android's Surface: the type. The
 * wrapper is compiled against this as well as against the host stand-in, so
 * it cannot come to depend on anything the host stand-in adds.
 */
public class Surface {
}

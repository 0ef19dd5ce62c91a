/**
 * Loads one wave library in a JVM of its own and says whether the JVM took it:
 * "loaded", or "refused: " and the UnsatisfiedLinkError's message. Which
 * wrapper class JNI_OnLoad finds depends on the class path it runs with.
 */
public final class LoadProbe {
    private LoadProbe() {}

    public static void main(String[] args) {
        try {
            System.load(args[0]);
            System.out.println("loaded");
        } catch (UnsatisfiedLinkError e) {
            System.out.println("refused: " + e.getMessage());
        }
    }
}

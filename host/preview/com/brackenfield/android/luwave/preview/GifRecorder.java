package com.brackenfield.android.luwave.preview;

import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Path;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.LinkedBlockingQueue;
import javax.imageio.IIOImage;
import javax.imageio.ImageIO;
import javax.imageio.ImageTypeSpecifier;
import javax.imageio.ImageWriter;
import javax.imageio.metadata.IIOMetadata;
import javax.imageio.metadata.IIOMetadataNode;
import javax.imageio.stream.ImageOutputStream;

/**
 * An animated GIF at 24 frames per second, encoded on a thread of its own
 * while frames arrive, so that capturing keeps its pace. Frames are scaled
 * down to at most {@link #MAX_SIDE} pixels a side to keep the file modest.
 * The file appears only when {@link #finish} succeeds.
 */
final class GifRecorder implements AutoCloseable {
    static final int MAX_SIDE = 320;
    private static final String FORMAT = "javax_imageio_gif_image_1.0";
    /** Queued after the last frame. */
    private static final BufferedImage END = new BufferedImage(1, 1, BufferedImage.TYPE_INT_RGB);

    final int width;
    final int height;
    /** The captured frame at full size, reused: frames arrive 24 times a second. */
    private final BufferedImage source;
    private final PendingFile file;
    private final BlockingQueue<BufferedImage> frames = new LinkedBlockingQueue<>();
    private final Thread encoder;
    private volatile Exception failure;
    private int added;

    GifRecorder(Path target, int sourceWidth, int sourceHeight) throws IOException {
        double scale = Math.min(1.0, (double) MAX_SIDE / Math.max(sourceWidth, sourceHeight));
        width = Math.max(1, (int) Math.round(sourceWidth * scale));
        height = Math.max(1, (int) Math.round(sourceHeight * scale));
        source = new BufferedImage(sourceWidth, sourceHeight, BufferedImage.TYPE_INT_RGB);
        file = new PendingFile(target);
        encoder = new Thread(this::encode, "gif-encoder");
        encoder.setDaemon(true);
        encoder.start();
    }

    /** Adds one captured frame of the size given at construction: 0xAARRGGBB pixels, rows from the top. */
    void add(int[] pixels) {
        source.setRGB(0, 0, source.getWidth(), source.getHeight(), pixels, 0, source.getWidth());
        BufferedImage frame = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
        Graphics2D graphics = frame.createGraphics();
        graphics.setRenderingHint(RenderingHints.KEY_INTERPOLATION, RenderingHints.VALUE_INTERPOLATION_BILINEAR);
        graphics.setRenderingHint(RenderingHints.KEY_RENDERING, RenderingHints.VALUE_RENDER_QUALITY);
        graphics.drawImage(source, 0, 0, width, height, null);
        graphics.dispose();
        frames.add(frame);
        added++;
    }

    int frameCount() {
        return added;
    }

    /** Frames added but not encoded yet. */
    int backlog() {
        return frames.size();
    }

    /** Waits for the encoder and puts the GIF in place. */
    void finish() throws IOException, InterruptedException {
        frames.add(END);
        encoder.join();
        if (failure != null) {
            throw new IOException("writing " + file.target + ": " + failure.getMessage(), failure);
        }
        file.commit();
    }

    /** Stops the encoder and removes the unfinished file (after {@link #finish}: nothing to do). */
    @Override
    public void close() throws IOException {
        encoder.interrupt();
        try {
            encoder.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        file.close();
    }

    private void encode() {
        ImageWriter writer = ImageIO.getImageWritersByFormatName("gif").next();
        try (ImageOutputStream out = ImageIO.createImageOutputStream(file.temporary.toFile())) {
            writer.setOutput(out);
            writer.prepareWriteSequence(null);
            for (int index = 0;; index++) {
                BufferedImage frame = frames.take();
                if (frame == END) {
                    break;
                }
                writer.writeToSequence(new IIOImage(frame, null, metadata(writer, frame, index)), null);
            }
            writer.endWriteSequence();
        } catch (InterruptedException e) {
            failure = e;  // closed before finishing: the file is dropped
        } catch (IOException | RuntimeException e) {
            failure = e;
            frames.clear();
        } finally {
            writer.dispose();
        }
    }

    /**
     * Frame delay and looping. GIF delays are whole centiseconds: frame k
     * ends at 100 × (k + 1) / 24 rounded, so the delays repeat 4, 4, 5, 4, 4, 4
     * and average exactly 1/24 s.
     */
    private static IIOMetadata metadata(ImageWriter writer, BufferedImage frame, int index) throws IOException {
        IIOMetadata metadata = writer.getDefaultImageMetadata(ImageTypeSpecifier.createFromRenderedImage(frame), null);
        IIOMetadataNode root = (IIOMetadataNode) metadata.getAsTree(FORMAT);

        IIOMetadataNode control = child(root, "GraphicControlExtension");
        control.setAttribute("disposalMethod", "none");
        control.setAttribute("userInputFlag", "FALSE");
        control.setAttribute("transparentColorFlag", "FALSE");
        control.setAttribute("transparentColorIndex", "0");
        control.setAttribute("delayTime", Integer.toString(centiseconds(index + 1) - centiseconds(index)));

        if (index == 0) {
            IIOMetadataNode loop = new IIOMetadataNode("ApplicationExtension");
            loop.setAttribute("applicationID", "NETSCAPE");
            loop.setAttribute("authenticationCode", "2.0");
            loop.setUserObject(new byte[] {1, 0, 0});  // sub-block 1: loop count 0 = for ever
            child(root, "ApplicationExtensions").appendChild(loop);
        }
        metadata.setFromTree(FORMAT, root);
        return metadata;
    }

    /** Start of frame {@code index} in whole centiseconds. */
    private static int centiseconds(int index) {
        return (int) Math.round(index * 100.0 / Options.FRAMES_PER_SECOND);
    }

    private static IIOMetadataNode child(IIOMetadataNode parent, String name) {
        for (int i = 0; i < parent.getLength(); i++) {
            if (parent.item(i).getNodeName().equals(name)) {
                return (IIOMetadataNode) parent.item(i);
            }
        }
        IIOMetadataNode node = new IIOMetadataNode(name);
        parent.appendChild(node);
        return node;
    }
}

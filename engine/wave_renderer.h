// The renderer interface and the state every renderer variant shares.
//
// A renderer is one large fixed-size object: every buffer is inline and nothing
// is allocated after construction. Its simulation half (parameters, update,
// ripples, size) touches no GL, so tests and the dump tool can run it alone.
#pragma once

#include <GLES2/gl2.h>

#include "engine/flavor.h"
#include "engine/oscillator.h"

namespace luwave::inline LUWAVE_BUILD {

struct Point {
    float x;
    float y;
};

// Geometry of one wave line. Positions are normalized device coordinates.
// Every array starts on a 32-byte boundary (padding after maxY, after the two
// counts and at the end), so that no 16- or 32-byte vector store of the
// update loops straddles a cache line.
struct alignas(32) WaveLine {
    float minX, maxX;
    float minY, maxY;
    alignas(32) Point points[256];
    alignas(32) Point stripPositions[512];  // a_position of the GL_TRIANGLE_STRIP
    alignas(32) Point stripTexCoords[512];  // a_texCoord
    alignas(32) float stripValues[512];     // a_value
    int lineVertexCount;                    // GL_LINE_STRIP vertices
    int stripVertexCount;                   // GL_TRIANGLE_STRIP vertices
    alignas(32) Point linePositions[128];
    alignas(32) Point lineTexCoords[256];
    alignas(32) float lineValues[512];
};

// Samples per curve: 14 quadratic Bezier segments of 4 (sampleCurves).
inline constexpr int kCurvePoints = 56;

// The horizontal half of every curve. Control point j of every line sits at
// x = j * width / 16, so the x samples, their bounds and where each sample
// lands across the screen depend on the width alone: the same for all lines
// and, until the width changes, for every frame.
struct CurveColumns {
    int width = 0;          // the width the arrays hold; 0 = none yet
    float x[kCurvePoints];  // sample x in pixels
    float minX, maxX;       // the bounds the curve rule gives x
    float u[kCurvePoints];  // (x - minX) / (maxX - minX): 0 at the first sample, 1 at the last
    float X[kCurvePoints];  // (u - 0.5) + (u - 0.5): -1 to 1 across the screen

    // Recomputes the arrays unless they hold newWidth already; true if it did,
    // so callers can redo whatever else depends on the width alone.
    bool fit(int newWidth);
};

// Program records: names filled by createProgram, then the locations named after
// the shader variables (aPosition of a_position, ...). 0 means "none".
struct WaveProgram {
    GLuint program, vertexShader, fragmentShader;
    GLint aPosition, aValue, aTexCoord, texOverlay;
#if LUWAVE_VELA
    GLint uAlphaWave, uColor;
#endif
};

struct BackgroundProgram {
    GLuint program, vertexShader, fragmentShader;
    GLuint texture;  // the background render target
    GLint aPosition, uColors;
};

struct TextureProgram {
    GLuint program, vertexShader, fragmentShader;
    GLint aPosition, aTexCoord, uTexture;
#if LUWAVE_VELA
    GLint uIntensity, aColor;
#endif
};

struct OverlayProgram {
    GLuint program, vertexShader, fragmentShader;
    GLuint texture;  // the overlay render target
    GLint aPosition, uColors, uMixColor;
};

class WaveRenderer {
public:
    WaveRenderer();
    virtual ~WaveRenderer() = default;
    WaveRenderer(const WaveRenderer&) = delete;
    WaveRenderer& operator=(const WaveRenderer&) = delete;

    // The nine operations the controller drives, in their table order.
    // resize, terminate and the two ripple operations are the same in every
    // variant, so the base implements them.
    virtual void initialize() = 0;                 // needs a current context
    virtual void resize(int width, int height);   // size, then both render targets
    virtual void terminate();                      // deletes GL objects
    virtual void update(float dt) = 0;             // simulation only
    virtual void render() = 0;
    // Ripple mode 1 sets the targets, mode 0 adds to them within 0..30 and 0..3/0..2.
    virtual void generateRipple(float speedImpulse, float amplitudeImpulse);
    virtual void renderOverlay() = 0;
    virtual void renderBackground() = 0;
    // 0 restores the default calm levels; anything else sets rests and targets.
    virtual void setRippleIntensity(float intensity);

    // Simulation halves of initialize and resize, callable without a context.
    virtual void loadParameters() = 0;
    void setSize(int newWidth, int newHeight);

    // True when initialize built all four programs and the framebuffer; a
    // renderer that is not ready draws a wrong picture, so it is not drawn.
    bool glReady() const;
    // After a lost context: its GL names died with it, so they are set to 0
    // without a glDelete call.
    void forgetGlObjects();

    void setCornerColors(const float* colors, const float* newMixColor);
    void setRippleMode(int mode) { rippleMode = mode; }
    void setOffset(float newOffset) { offset = newOffset; }
    void clear();  // default framebuffer, full viewport, opaque black

    // Shared record. Public: the controller, the tools and the tests read it.
    int width = 0;   // pixels
    int height = 0;  // pixels
    float cornerColors[16];  // RGBA top-left, top-right, bottom-left, bottom-right
    float mixColor[4];
    int rippleMode = 1;
    Oscillator auxOscillator;
    Oscillator lineOscillators[4];
    Oscillator commonOscillator;
    Oscillator timeOscillator;
    WaveLine waveLines[kWaveLineCapacity];
    float amplitudeTargets[4];
    float amplitudeRests[4];
    float speedTargets[4];
    float speedRests[4];
    float aspect = 1.0f;
    float offset = 0.0f;
    WaveProgram waveProgram;
    BackgroundProgram backgroundProgram;
    TextureProgram textureProgram;
    GLuint framebuffer = 0;
    OverlayProgram overlayProgram;
    float cosTable[11];
    float sinTable[11];
    float quadPositions[8];
    float quadTexCoords[8];
    CurveColumns columns;  // update() keeps it fitted to the width

protected:
    void initConstants();

    // Ripple state shared by every variant: targets chase the rests at 1/256 a
    // frame, the line oscillators chase the targets at 1/32 a frame.
    void loadRippleLevels();
    // One frame of that chase for line oscillators 0 and 1: first both
    // oscillators move towards last frame's targets, then both targets relax.
    void chaseRippleTargets();
    // A huge intensity or ripple can push a target, or line oscillator k's
    // amplitude or speed, to infinity; inf - inf then leaves NaN there for
    // good. Such a value goes back to its rest level (the oscillator to its
    // target), so the waves return once the inputs are normal. Finite values
    // are left alone.
    void settleOverflow(int k);

    // GL halves shared by the variants.
    struct ShaderSources {
        const char* backgroundVertex;
        const char* backgroundFragment;
        const char* overlayVertex;
        const char* overlayFragment;
        const char* waveVertex;
        const char* waveFragment;
        const char* textureVertex;
        const char* textureFragment;
    };
    // Builds background, overlay, wave and texture programs in that order and
    // looks up each one's locations if it linked, then makes the framebuffer.
    // A failed program keeps name 0 and its old locations.
    void buildProgramsAndFramebuffer(const ShaderSources& sources);
    void createRenderTargets();  // both screen-sized RGB textures, then viewport
    void deleteGlObjects();      // programs, framebuffer, textures; names to 0
    // render() pieces: the default framebuffer cleared, multisample and dither
    // off, blending GL_ONE, GL_ZERO; then the background texture copied over it.
    void beginFrame();
    void copyBackground();
    // The wave program with the overlay texture on unit 0 and its three arrays enabled.
    void useWaveProgram();
    void drawBand(const WaveLine& line);  // GL_TRIANGLE_STRIP of the strip arrays
    void drawLine(const WaveLine& line);  // GL_LINE_STRIP of the line arrays
    // The off-screen passes: the gradient of `colors` into the background
    // texture, or the overlay blend of mixColor over it into the overlay
    // texture. The framebuffer object stays bound afterwards.
    void paintBackground(const float* colors, GLbitfield clearMask);
    void paintOverlay(const float* colors, GLbitfield clearMask);

private:
    void paintGradient(GLuint program, GLuint target, GLint aPosition, GLint uColors, const float* colors,
                       GLint uMixColor, const float* mix, GLbitfield clearMask);
};

// Not defined by core OpenGL ES 2.0 (GL_MULTISAMPLE); kept for drivers that
// honour it. Mesa answers GL_INVALID_ENUM, which nobody reads.
inline constexpr GLenum kMultisample = 0x809D;

// Heights of the 16 control points of `count` curves from their displacements
// d: y = sum over the eleven cosines c, in table order, of
// ((c * 90 + d) - 90) * k + (1 - c) * (c * d), then scaled by 1/16, where
// k = weight[j] * c for point j (Original weighs each angle's term by j * 0.5)
// or, without weights, k = c.
void controlHeights(const float cosTable[11], const float displacement[][16], int count, float heights[][16],
                    const float* weight = nullptr);
// Its two ways, for the tests: four points per instruction anywhere, and
// eight on x86 machines with AVX2 (false, leaving heights alone, elsewhere).
// controlHeights takes the wider one the machine has.
void controlHeightsFourWide(const float cosTable[11], const float displacement[][16], int count, float heights[][16],
                            const float* weight = nullptr);
bool controlHeightsEightWide(const float cosTable[11], const float displacement[][16], int count,
                             float heights[][16], const float* weight = nullptr);

// The curves of `count` wave lines (lines[0..count)), each a chain of quadratic
// Bezier segments through the midpoints of its 16 control points: 14 segments
// of 4 samples (t = 0, 0.3, 0.6, 0.90000004). Control point j of line l is
// (j * width / 16, heights[l][j]), the x half coming from `columns`. Fills each
// line's points, counts and bounds, and sampleY[l] with the y of line l's
// points.
void sampleCurves(const float heights[][16], int count, const CurveColumns& columns, WaveLine lines[],
                  float sampleY[][kCurvePoints]);

}  // namespace luwave::inline LUWAVE_BUILD

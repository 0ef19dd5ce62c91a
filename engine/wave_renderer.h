// The renderer interface and the state every renderer variant shares.
//
// A renderer is one large fixed-size object: every buffer is inline and nothing
// is allocated after construction. Its simulation half (parameters, update,
// ripples, size) touches no GL, so tests and the dump tool can run it alone;
// its GL objects and passes are in `gl` (engine/gl_passes.h).
#pragma once

#include "engine/curves.h"
#include "engine/flavor.h"
#include "engine/gl_passes.h"
#include "engine/oscillator.h"
#include "engine/theme_colors.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

class WaveRenderer {
public:
    WaveRenderer();
    virtual ~WaveRenderer() = default;
    WaveRenderer(const WaveRenderer&) = delete;
    WaveRenderer& operator=(const WaveRenderer&) = delete;

    // The nine operations the controller drives. resize, terminate and the two
    // ripple operations are the same in every variant, so the base implements
    // them; they stay virtual so that every operation goes through one table
    // and a variant could still specialise one.
    virtual void initialize() = 0;               // needs a current context
    virtual void resize(int width, int height);  // size, then both render targets
    virtual void terminate();                    // deletes GL objects
    virtual void update(float dt) = 0;           // simulation only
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

    // How the frame is composed from the corner colours and the wave lines,
    // for the theme colours (engine/theme_colors.h). No GL.
    virtual PictureRecipe pictureRecipe() const = 0;

    bool glReady() const { return gl.ready(); }
    bool hasGeometry() const { return waveLines[0].lineVertexCount > 0; }  // an update has run
    void forgetGlObjects() { gl.forget(); }

    void setCornerColors(const float* colors, const float* newMixColor);
    void setRippleMode(int mode) { rippleMode = mode; }
    void setOffset(float newOffset) { offset = newOffset; }
    void clear();  // default framebuffer, full viewport, opaque black

    // Shared record. Public: the controller, the tools and the tests read it.
    int width = 0;           // pixels
    int height = 0;          // pixels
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
    float cosTable[11];
    float sinTable[11];
    CurveColumns columns;  // update() keeps it fitted to the width
    GlPasses gl;           // programs, render targets and the passes that use them

protected:
    void initConstants();

    // The stored corners as both background and overlay gradient, the mix
    // colour and wave lines 0..lineCount-1; the variant adds its weights.
    PictureRecipe recipeFromCorners(int lineCount) const;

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
};

}  // namespace LUWAVE_BUILD
}  // namespace luwave

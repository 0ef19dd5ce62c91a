// The Vela renderers: eight wave lines in two groups (0-3 hang their bands down
// from the upper half, 4-7 raise theirs from the lower half), composed over a
// four-corner gradient and faded out towards two corners by a diagonal mask.
//
// WaveRendererVela and WaveRendererVelaWp share the simulation, the programs
// and most of the frame; they differ in the per-line colour table (which no
// shader reads), the two texture repaints and whether the mask pass runs.
// Simulation in vela_simulation.cpp, shared drawing and Vela's repaints in
// vela_drawing.cpp, the VelaWp differences in vela_wp.cpp.
#pragma once

#include "engine/wave_renderer.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

class WaveRendererVelaBase : public WaveRenderer {
public:
    void initialize() override;
    void update(float dt) override;
    void loadParameters() override;  // Vela's colour table; VelaWp adds its own

    // Line i is one travelling sine; initialize loads only its base and phase,
    // update overwrites amplitude, speed and wavenumber from the modulators.
    Oscillator waveOscillators[8];
    Oscillator amplitudeModulators[8];
    Oscillator speedModulators[8];
    Oscillator wavenumberModulators[8];
    // Per-line colour, uploaded as u_color; the wave shader ignores it.
    float waveAlpha[8];
    float waveRed[8];
    float waveGreen[8];
    float waveBlue[8];
    Oscillator intensityOscillator;  // value(0) uploaded as u_intensity, also unused
    // a_color of the full-screen quad (top-left, top-right, bottom-left,
    // bottom-right): opaque for the background copy; for the mask, opaque at
    // top-left and bottom-right and transparent at the other two corners.
    float backgroundQuadColors[16];
    float foregroundQuadColors[16];

protected:
    WaveRendererVelaBase();

    void drawWaves();       // clear, background copy, eight bands, eight lines
    void drawForeground();  // the gradient again through the diagonal mask
    // The eight lines' weights over the stored corners, with or without the mask.
    PictureRecipe velaRecipe(bool masked) const;

private:
    void drawTexturedQuad(const float* vertexColors);
};

class WaveRendererVela final : public WaveRendererVelaBase {
public:
    void render() override;
    void renderOverlay() override;
    void renderBackground() override;
    PictureRecipe pictureRecipe() const override;

private:
    void overlayCorners(float colors[16]) const;
};

// Background from the top-left colour alone, darker towards the other three
// corners; overlay from the corner colours brightened by 1.2; no mask in
// portrait.
class WaveRendererVelaWp final : public WaveRendererVelaBase {
public:
    void render() override;
    void renderOverlay() override;
    void renderBackground() override;
    void loadParameters() override;
    PictureRecipe pictureRecipe() const override;

private:
    void backgroundCorners(float colors[16]) const;
    void overlayCorners(float colors[16]) const;
};

// The curves of the eight lines through their control heights (sampleCurves
// in curves.h: points, counts, bounds) and the vertex arrays update() writes
// from each sample y (pixels) as it is taken: for line i and sample n,
// Y = y / H + the group's shift; linePositions (X, Y), lineTexCoords
// (u, (Y + 1) * 0.5) and the strip pair (X, Y -+ 1), (X, Y), with X and u from
// columns. Two ways, for the tests: four samples per instruction anywhere,
// eight on x86 machines with AVX2 (false, leaving the lines alone, elsewhere);
// update() takes the wider.
struct VelaShifts {
    float upper;  // lines 0-3
    float lower;  // lines 4-7
};
void velaCurvesFourWide(const float heights[][16], const CurveColumns& columns, float H, VelaShifts shifts,
                        WaveLine lines[8]);
bool velaCurvesEightWide(const float heights[][16], const CurveColumns& columns, float H, VelaShifts shifts,
                         WaveLine lines[8]);

}  // namespace LUWAVE_BUILD
}  // namespace luwave

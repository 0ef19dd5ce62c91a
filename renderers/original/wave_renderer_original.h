// The Original renderer: two wave lines whose glowing bands hang down to the
// bottom edge of the screen. Simulation in original_simulation.cpp, drawing in
// original_drawing.cpp.
#pragma once

#include "engine/wave_renderer.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

class WaveRendererOriginal final : public WaveRenderer {
public:
    WaveRendererOriginal();

    void initialize() override;
    void update(float dt) override;
    void render() override;
    void renderOverlay() override;
    void renderBackground() override;
    void loadParameters() override;
    PictureRecipe pictureRecipe() const override;

    // Components of the common wave shape; amplitude, speed and wavenumber
    // come from the three modulator arrays on every update.
    Oscillator waveOscillators[2];
    Oscillator amplitudeModulators[2];
    Oscillator speedModulators[2];
    Oscillator wavenumberModulators[2];
};

// The curves of both lines from their control heights (sampleCurves) and the
// vertex arrays update() writes from the sampled heights y (pixels) while
// they are in registers: for line l and sample n, Y = y / H + offset,
// V = (Y + 1) * 0.5, U = (X + 1) * 0.5 with X from columns; the strip pairs
// (X, Y), (X, -1) and (U, V), (U, 0), linePositions (X, Y), lineTexCoords
// (U, V). Two ways, for the tests: four samples per instruction anywhere,
// eight on x86 machines with AVX2 (false, leaving the lines alone,
// elsewhere); update() takes the wider.
void originalCurvesFourWide(const float heights[][16], const CurveColumns& columns, float H, float offset,
                            WaveLine lines[2]);
bool originalCurvesEightWide(const float heights[][16], const CurveColumns& columns, float H, float offset,
                             WaveLine lines[2]);

}  // namespace LUWAVE_BUILD
}  // namespace luwave

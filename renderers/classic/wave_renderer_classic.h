// The Classic renderer: four wave lines, each with a narrow ribbon (lines 0 and
// 1 below the line, 2 and 3 above). Simulation in classic_simulation.cpp,
// drawing in classic_drawing.cpp.
#pragma once

#include "engine/wave_renderer.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

class WaveRendererClassic final : public WaveRenderer {
public:
    WaveRendererClassic();

    void initialize() override;
    void update(float dt) override;
    void render() override;
    void renderOverlay() override;
    void renderBackground() override;
    void loadParameters() override;
    PictureRecipe pictureRecipe() const override;

    // One entry per wave line: the travelling wave and the slow oscillators
    // that supply its amplitude, speed and wavenumber every frame.
    Oscillator waveOscillators[4];
    Oscillator amplitudeModulators[4];
    Oscillator speedModulators[4];
    Oscillator wavenumberModulators[4];
};

}  // namespace LUWAVE_BUILD
}  // namespace luwave

// The Original renderer: two wave lines whose glowing bands hang down to the
// bottom edge of the screen. Simulation in original_simulation.cpp, drawing in
// original_drawing.cpp.
#pragma once

#include "engine/wave_renderer.h"

namespace luwave::inline LUWAVE_BUILD {

class WaveRendererOriginal final : public WaveRenderer {
public:
    WaveRendererOriginal();

    void initialize() override;
    void update(float dt) override;
    void render() override;
    void renderOverlay() override;
    void renderBackground() override;
    void loadParameters() override;

    // Components of the common wave shape; amplitude, speed and wavenumber
    // come from the three modulator arrays on every update.
    Oscillator waveOscillators[2];
    Oscillator amplitudeModulators[2];
    Oscillator speedModulators[2];
    Oscillator wavenumberModulators[2];
};

}  // namespace luwave::inline LUWAVE_BUILD

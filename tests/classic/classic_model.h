// A second, deliberately separate implementation of the Classic simulation,
// written from the update rules and sharing nothing with the renderer
// but plain numbers and the test kit. Tests run it next to WaveRendererClassic
// and compare every bit. Keep it literal: it is only useful as long as it is
// written independently of renderers/classic and engine/.
#pragma once

#include "tests/support/reference_kit.h"

namespace luwave::testing {

struct ClassicModel {
    void loadParameters();                // the simulation half of initialize
    void setSize(int width, int height);  // the simulation half of resize
    void generateRipple(float speedImpulse, float amplitudeImpulse);
    void setRippleIntensity(float intensity);
    void update(float dt);

    int width = 0, height = 0;  // pixels
    float aspect = 1.0f;
    float offset = 0.0f;
    int rippleMode = 1;
    RefOscillator line[2], common, time;
    RefOscillator wave[4], amplitudeMod[4], speedMod[4], wavenumberMod[4];
    float amplitudeTarget[2]{}, amplitudeRest[2]{}, speedTarget[2]{}, speedRest[2]{};
    AngleTable angles = angleTable();
    RefLine lines[4]{};
};

}  // namespace luwave::testing

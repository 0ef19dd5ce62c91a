// A second, independent model of the Original renderer's simulation, written
// straight from its update rules, one operation at a time. It shares no code
// with the renderer (its oscillator, angle table and curve come from the test
// kit), so the side-by-side tests catch a slip in either; where they disagree,
// check both against the rules.
#pragma once

#include "tests/support/reference_kit.h"

namespace luwave::testing {

class ReferenceOriginal {
public:
    void loadParameters();
    void setSize(int newWidth, int newHeight);
    void generateRipple(float speedImpulse, float amplitudeImpulse);
    void setRippleIntensity(float intensity);
    void setRippleMode(int mode) { rippleMode = mode; }
    void setOffset(float newOffset) { offset = newOffset; }
    void update(float dt);

    RefOscillator timeOscillator, auxOscillator, commonOscillator;
    RefOscillator lineOscillators[2];
    RefOscillator waveOscillators[2];
    RefOscillator amplitudeModulators[2];
    RefOscillator speedModulators[2];
    RefOscillator wavenumberModulators[2];
    float amplitudeTargets[2] = {};
    float amplitudeRests[2] = {};
    float speedTargets[2] = {};
    float speedRests[2] = {};
    int rippleMode = 1;
    float offset = 0.0f;
    float aspect = 1.0f;
    int width = 0;
    int height = 0;
    AngleTable angles = angleTable();
    RefLine lines[2] = {};  // both lines as the last update with a size left them
};

}  // namespace luwave::testing

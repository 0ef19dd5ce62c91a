// A second, deliberately separate implementation of the Classic simulation,
// written from the written update steps and sharing nothing with the renderer
// but plain numbers. Tests run it next to WaveRendererClassic and compare every
// bit. Keep it literal: it is only useful as long as it is written
// independently of renderers/classic and engine/.
#pragma once

namespace luwave::testing {

// The step the animation thread passes to update (seconds).
inline constexpr float kFrameStep = 0.041666668f;

struct ModelOscillator {
    float base, amplitude, speed, wavenumber, phase;
};

// base + amplitude * sin(phase - wavenumber * x): argument in float, the rest
// in double, rounded once.
float modelValue(const ModelOscillator& o, float x);
// phase += s * speed, then whole turns of 2*pi taken off (or added) in double.
void modelAdvance(ModelOscillator& o, float s);

struct ModelPoint {
    float x, y;
};

struct ModelLine {
    float minX, maxX, minY, maxY;
    ModelPoint points[56];
    int lineVertexCount, stripVertexCount;
    ModelPoint stripPositions[112], stripTexCoords[112];
    float stripValues[112];
    ModelPoint linePositions[56], lineTexCoords[56];
    float lineValues[56];
};

struct ClassicModel {
    ClassicModel();  // fills the cosine table; everything else starts at 0

    void loadParameters();             // the simulation half of initialize
    void setSize(int width, int height);  // the simulation half of resize
    void generateRipple(float speedImpulse, float amplitudeImpulse);
    void setRippleIntensity(float intensity);
    void update(float dt);

    int width = 0, height = 0;  // pixels
    float aspect = 1.0f;
    float offset = 0.0f;
    int rippleMode = 1;
    ModelOscillator line[2]{}, common{}, time{};
    ModelOscillator wave[4]{}, amplitudeMod[4]{}, speedMod[4]{}, wavenumberMod[4]{};
    float amplitudeTarget[2]{}, amplitudeRest[2]{}, speedTarget[2]{}, speedRest[2]{};
    float cosTable[11]{};
    ModelLine lines[4]{};
};

}  // namespace luwave::testing

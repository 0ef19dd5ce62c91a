// A second, independent model of the Original renderer's simulation, written
// straight from the description of its steps. It shares no code with the
// renderer (not even the oscillator), so the side-by-side tests catch a slip in
// either; where they disagree, the written steps decide.
#pragma once

namespace luwave::testing {

struct RefOscillator {
    float base = 0.0f;
    float amplitude = 0.0f;
    float speed = 0.0f;
    float wavenumber = 0.0f;
    float phase = 0.0f;

    float value(float x) const;
    void advance(float s);
};

// One wave line as the update leaves it: 56 curve points, 112 strip and 56
// line vertices (pairs are {x, y} or {s, t}).
struct RefLine {
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    int lineVertexCount = 0;
    int stripVertexCount = 0;
    float points[56][2] = {};
    float stripPositions[112][2] = {};
    float stripTexCoords[112][2] = {};
    float stripValues[112] = {};
    float linePositions[56][2] = {};
    float lineTexCoords[56][2] = {};
    float lineValues[56] = {};
};

class ReferenceOriginal {
public:
    ReferenceOriginal();  // oscillators zero, cosine table filled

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
    float aspect = 1.0f;  // tests may force it to separate the shape scale from the size
    int width = 0;
    int height = 0;
    float cosTable[11];
    float heights[2][16] = {};  // d0 and d1 of the last update, after the fade
    RefLine lines[2];
};

}  // namespace luwave::testing

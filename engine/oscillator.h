// The sine oscillator every simulation is built from. The arithmetic mixes
// single and double precision in a fixed way; keep it exactly as written.
#pragma once

#include <cmath>

namespace luwave {

struct Oscillator {
    float base = 0.0f;
    float amplitude = 0.0f;
    float speed = 0.0f;
    float wavenumber = 0.0f;
    float phase = 0.0f;  // radians, kept within [-2pi, 2pi]

    // base + amplitude * sin(phase - wavenumber * x); the argument is formed in
    // float, the product and sum in double, the result rounded to float.
    float value(float x) const { return valueOfSine(std::sin(static_cast<double>(argument(x)))); }

    // The two halves of value(x), for callers that reuse a sine.
    float argument(float x) const { return phase - wavenumber * x; }
    float valueOfSine(double sine) const {
        return static_cast<float>(static_cast<double>(base) + static_cast<double>(amplitude) * sine);
    }

    // phase += s * speed (float), then wrapped by whole turns in double. The
    // common case, a phase already within [-2pi, 2pi], returns at once.
    void advance(float s) {
        phase = phase + s * speed;
        const double wide = phase;
        if (!(wide >= -kTwoPi && wide <= kTwoPi)) wrap();  // NaN included
    }

    void set(float newBase, float newAmplitude, float newSpeed, float newWavenumber, float newPhase) {
        base = newBase;
        amplitude = newAmplitude;
        speed = newSpeed;
        wavenumber = newWavenumber;
        phase = newPhase;
    }

    static constexpr double kTwoPi = 6.283185307179586;

private:
    void wrap();  // the turns of advance(), for a phase outside [-2pi, 2pi] or not finite
};

}  // namespace luwave

// The sine oscillator every simulation is built from. The arithmetic mixes
// single and double precision in a fixed way; keep it exactly as written.
#pragma once

#include <cmath>

#include "engine/float4.h"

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

// Oscillator::argument and valueOfSine at four points, lane by lane in the
// same float and double steps, for callers that take the sines in between.
// Two doubles per instruction anywhere; four when inlined into a function
// built for AVX2.

// out[k] = argument(x[k]), widened to double.
[[gnu::always_inline]] inline void storeArguments(const Oscillator& oscillator, Float4 x, double out[4]) {
    const Float4 argument = oscillator.phase - oscillator.wavenumber * x;
    *reinterpret_cast<UnalignedDouble4*>(out) = Double4{argument[0], argument[1], argument[2], argument[3]};
}

// valueOfSine(sines[k]) for k = 0..3.
[[gnu::always_inline]] inline Float4 valuesOfSines(const Oscillator& oscillator, const double sines[4]) {
    const double base = oscillator.base;
    const double amplitude = oscillator.amplitude;
    const Double4 values = base + amplitude * *reinterpret_cast<const UnalignedDouble4*>(sines);
    return __builtin_convertvector(values, Float4);
}

}  // namespace luwave

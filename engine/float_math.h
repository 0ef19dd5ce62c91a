// Float helpers with ordered comparisons: a NaN argument x comes back unchanged.
#pragma once

namespace luwave {

inline float minf(float a, float b) { return a > b ? b : a; }
inline float maxf(float a, float b) { return a < b ? b : a; }

// Tests the lower bound first, so with low > high a value below low yields low.
inline float clampf(float x, float low, float high) {
    if (x < low) return low;
    if (x > high) return high;
    return x;
}

}  // namespace luwave

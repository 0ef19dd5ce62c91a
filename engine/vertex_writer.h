// Writers for the vertex arrays of a wave line, four curve samples at a time:
// the layouts the renderers' update loops fill, as a few shuffles and full
// vector stores. Values pass through unchanged (no arithmetic).
#pragma once

#include "engine/float4.h"
#include "engine/wave_renderer.h"

namespace luwave::inline LUWAVE_BUILD {

// Two points from the lanes of one vector: {v0, v1} and {v2, v3}.
inline void storeTwoPoints(Point* out, Float4 v) { store4(&out->x, v); }

// out[k] = {a[k], b[k]} for k = 0..3.
inline void storePairs(Point* out, Float4 a, Float4 b) {
    storeTwoPoints(out, interleaveLow(a, b));
    storeTwoPoints(out + 2, interleaveHigh(a, b));
}

// Two vertices per sample, as a triangle strip along the curve takes them:
// out[2k] = {a[k], first[k]}, out[2k + 1] = {a[k], second[k]} for k = 0..3.
inline void storeBand(Point* out, Float4 a, Float4 first, Float4 second) {
    const Float4 aLow = interleaveLow(a, a);
    const Float4 aHigh = interleaveHigh(a, a);
    const Float4 bLow = interleaveLow(first, second);
    const Float4 bHigh = interleaveHigh(first, second);
    storeTwoPoints(out, interleaveLow(aLow, bLow));
    storeTwoPoints(out + 2, interleaveHigh(aLow, bLow));
    storeTwoPoints(out + 4, interleaveLow(aHigh, bHigh));
    storeTwoPoints(out + 6, interleaveHigh(aHigh, bHigh));
}

// out[2k] = first, out[2k + 1] = second for k = 0..3.
inline void storeAlternating(float* out, float first, float second) {
    const Float4 values = {first, second, first, second};
    store4(out, values);
    store4(out + 4, values);
}

// The a_value arrays of a line, the same every frame: the strip alternates
// stripFirst, stripSecond along its vertex pairs; the line is lineValue
// throughout. Written with the layout rather than per frame.
inline void storeValues(WaveLine& line, float stripFirst, float stripSecond, float lineValue) {
    for (int n = 0; n < kCurvePoints; n += 4) {
        storeAlternating(&line.stripValues[2 * n], stripFirst, stripSecond);
        store4(&line.lineValues[n], splat(lineValue));
    }
}

}  // namespace luwave::inline LUWAVE_BUILD

// Writers for the vertex arrays of a wave line, four curve samples at a time:
// the layouts the renderers' update loops fill, as a few shuffles and full
// vector stores. Values pass through unchanged (no arithmetic).
#pragma once

#include "engine/float4.h"
#include "engine/wave_line.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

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

#if defined(__x86_64__) || defined(__i386__)
// The same for functions built for AVX2, eight samples n..n+7 per vector, in
// one of two lane orders that make every 32-byte store one in-half interleave
// of two vectors (half the stores of the writers above):
//   pairs order {0, 1, 4, 5 | 2, 3, 6, 7} for storePairs8,
//   band order  {0, 2, 4, 6 | 1, 3, 5, 7} for storeBand8.
// Lane orders only: values pass through unchanged.
[[gnu::target("avx2"), gnu::always_inline]] inline Float8 pairsOrder(Float8 natural) {
    return __builtin_shufflevector(natural, natural, 0, 1, 4, 5, 2, 3, 6, 7);
}
[[gnu::target("avx2"), gnu::always_inline]] inline Float8 bandOrder(Float8 natural) {
    return __builtin_shufflevector(natural, natural, 0, 2, 4, 6, 1, 3, 5, 7);
}
[[gnu::target("avx2"), gnu::always_inline]] inline Float8 bandOrderFromPairs(Float8 pairs) {
    return __builtin_shufflevector(pairs, pairs, 0, 4, 2, 6, 1, 5, 3, 7);
}

// out[k] = {a[k], b[k]} for k = 0..7; a and b in pairs order.
[[gnu::target("avx2"), gnu::always_inline]] inline void storePairs8(Point* out, Float8 a, Float8 b) {
    store8(&out[0].x, interleaveLowHalves(a, b));
    store8(&out[4].x, interleaveHighHalves(a, b));
}

// The shared coordinate of a band, eight samples in band order, each twice
// (one per vertex of its pair): made once, stored with every line.
struct BandColumn {
    Float8 low, high;
};
[[gnu::target("avx2"), gnu::always_inline]] inline BandColumn bandColumn(Float8 natural) {
    const Float8 a = bandOrder(natural);
    return {interleaveLowHalves(a, a), interleaveHighHalves(a, a)};
}

// out[2k] = {a[k], first[k]}, out[2k + 1] = {a[k], second[k]} for k = 0..7;
// first and second in band order.
[[gnu::target("avx2"), gnu::always_inline]] inline void storeBand8(Point* out, BandColumn a, Float8 first,
                                                                   Float8 second) {
    const Float8 low = interleaveLowHalves(first, second);
    const Float8 high = interleaveHighHalves(first, second);
    store8(&out[0].x, interleaveLowHalves(a.low, low));
    store8(&out[4].x, interleaveHighHalves(a.low, low));
    store8(&out[8].x, interleaveLowHalves(a.high, high));
    store8(&out[12].x, interleaveHighHalves(a.high, high));
}
#endif

}  // namespace LUWAVE_BUILD
}  // namespace luwave

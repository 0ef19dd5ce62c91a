// Curve geometry of the wave lines: control heights, Bezier sampling and the
// vertex arrays they fill. Plain CPU code with no GL, shared by every renderer's
// simulation.
#pragma once

#include "engine/flavor.h"
#include "engine/float4.h"
#include "engine/wave_line.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

// The horizontal half of every curve. Control point j of every line sits at
// x = j * width / 16, so the x samples, their bounds and where each sample
// lands across the screen depend on the width alone: the same for all lines
// and, until the width changes, for every frame.
struct CurveColumns {
    int width = 0;          // the width the arrays hold; 0 = none yet
    float x[kCurvePoints];  // sample x in pixels
    float minX, maxX;       // the bounds the curve rule gives x
    float u[kCurvePoints];  // (x - minX) / (maxX - minX): 0 at the first sample, 1 at the last
    float X[kCurvePoints];  // (u - 0.5) + (u - 0.5): -1 to 1 across the screen

    // Recomputes the arrays unless they hold newWidth already; true if it did,
    // so callers can redo whatever else depends on the width alone.
    bool fit(int newWidth);
};

// Heights of the 16 control points of `count` curves from their displacements
// d: y = sum over the eleven cosines c of cosTable, in its order (-9 degrees
// first, 100 last), of
// ((c * 90 + d) - 90) * k + (1 - c) * (c * d), then scaled by 1/16, where
// k = weight[j] * c for point j (Original weighs each angle's term by j * 0.5)
// or, without weights, k = c.
void controlHeights(const float cosTable[11], const float displacement[][16], int count, float heights[][16],
                    const float* weight = nullptr);
// Its two ways, for the tests: four points per instruction anywhere, and
// eight on x86 machines with AVX2 (false, leaving heights alone, elsewhere).
// controlHeights takes the wider one the machine has.
void controlHeightsFourWide(const float cosTable[11], const float displacement[][16], int count, float heights[][16],
                            const float* weight = nullptr);
bool controlHeightsEightWide(const float cosTable[11], const float displacement[][16], int count, float heights[][16],
                             const float* weight = nullptr);

// The curves of `count` wave lines (lines[0..count)), each a chain of quadratic
// Bezier segments through the midpoints of its 16 control points: 14 segments
// of 4 samples (t = 0, 0.3, 0.6, 0.90000004). Control point j of line l is
// (j * width / 16, heights[l][j]), the x half coming from `columns`. Fills each
// line's points, counts and bounds, and sampleY[l] with the y of line l's
// points.
void sampleCurves(const float heights[][16], int count, const CurveColumns& columns, WaveLine lines[],
                  float sampleY[][kCurvePoints]);

// The pieces of sampleCurves, for a renderer that writes its vertex arrays
// from the samples while they are still in registers: one pass over memory,
// no sampleY in between. V is Float4, or Float8 in functions built for AVX2,
// with one curve per lane; every width does the same float arithmetic per
// lane.
namespace curve_sampling {

// The helpers take and give vectors by reference: always inlined, they never
// pass one in registers, where an eight-float vector would need the AVX
// calling convention.
[[gnu::always_inline]] inline void broadcast(Float4& v, float value) { v = splat(value); }
#if defined(__x86_64__) || defined(__i386__)
// Lane by lane: from a brace list of eight GCC made code that keeps copies of
// the control points on the stack.
[[gnu::always_inline]] inline void broadcast(Float8& v, float value) {
    for (int lane = 0; lane < 8; ++lane) v[lane] = value;
}
#endif

// Running bounds, one curve per lane: if a sample is below the minimum it
// becomes the minimum, otherwise if it is above the maximum it becomes the
// maximum. Written as selects that compile to min and max instructions, so
// neither bound waits on a compare-and-branch. The minimum never holds a NaN
// (a NaN sample fails every test), so "the new minimum is below the old" is
// the same test as "the sample is below the old minimum"; a sample that passes
// it enters the maximum as a NaN (all bits set), which fails the "above" test.
// Every input, signed zeros and NaNs included, gets the two-branch result.
template <typename V>
struct Bounds {
    using Mask = decltype(V{} < V{});
    V min, max;

    [[gnu::always_inline]] Bounds() {
        broadcast(min, 9999.0f);
        broadcast(max, -9999.0f);
    }

    [[gnu::always_inline]] void widen(const V& sample) {
        const V lowered = sample < min ? sample : min;
        const V candidate = (V)((Mask)sample | (lowered < min));
        max = candidate > max ? candidate : max;
        min = lowered;
    }
};

// Quadratic Bezier weights of the four samples of every segment, each in all
// lanes: t = 0, 0.3, 0.6, 0.90000004 (0.3 added in float), a = 1 - t.
template <typename V>
struct SampleWeights {
    V w0[4], w1[4], w2[4];

    [[gnu::always_inline]] SampleWeights() {
        float t = 0.0f;
        for (int sample = 0; sample < 4; ++sample) {
            const float a = 1.0f - t;
            broadcast(w0[sample], a * a);
            broadcast(w1[sample], (a + a) * t);
            broadcast(w2[sample], t * t);
            t = t + 0.3f;
        }
    }
};

// The four samples of one segment per lane, from start through control to
// end, widening the bounds in sample order.
template <typename V>
[[gnu::always_inline]] inline void sampleSegment(const V& start, const V& control, const V& end,
                                                 const SampleWeights<V>& w, Bounds<V>& bounds, V samples[4]) {
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        samples[k] = (w.w0[k] * start + control * w.w1[k]) + end * w.w2[k];
        bounds.widen(samples[k]);
    }
}

// Segment s = 1..14 runs from the previous segment's end (c[0] for the first)
// through c[s] to the midpoint of c[s] and c[s + 1].
template <typename V>
[[gnu::always_inline]] inline void segmentEnd(const V c[16], int s, V& end) {
    end = (c[s] + c[s + 1]) * 0.5f;
}

// The control heights of lines first..first + lanes - 1 in lanes 0..lanes-1,
// the last line repeated in spare lanes: c[j] holds point j of every lane.
[[gnu::always_inline]] inline void loadControls(const float heights[][16], int first, int lanes, Float4 c[16]) {
    for (int j = 0; j < 16; j += 4) {
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) c[j + k] = load4(heights[first + (k < lanes ? k : lanes - 1)] + j);
        transpose(c[j], c[j + 1], c[j + 2], c[j + 3]);
    }
}

// What sampleCurves writes besides the samples: counts and bounds.
inline void finishLine(const CurveColumns& columns, float minY, float maxY, WaveLine& line) {
    line.lineVertexCount = kCurvePoints;
    line.stripVertexCount = 2 * kCurvePoints;
    line.minX = columns.minX;
    line.maxX = columns.maxX;
    line.minY = minY;
    line.maxY = maxY;
}

// The same for lines first..first + lanes - 1, lane k for line first + k.
template <typename V>
[[gnu::always_inline]] inline void finishLines(const Bounds<V>& bounds, const CurveColumns& columns, WaveLine lines[],
                                               int first, int lanes) {
    for (int k = 0; k < lanes; ++k) finishLine(columns, bounds.min[k], bounds.max[k], lines[first + k]);
}

// Each lane's first sample that is not a NaN (a NaN until there is one).
template <typename V>
struct FirstSample {
    V value;

    [[gnu::always_inline]] FirstSample() { broadcast(value, __builtin_nanf("")); }

    [[gnu::always_inline]] void see(const V& sample) { value = value != value ? sample : value; }
};

// Joins the bounds of a curve's next stretch, widened from the start values
// as if it were a curve of its own, to min and max, the bounds of the
// stretches before it: afterwards they are what widening through both in one
// run gives. Only the stretch's first sample that is not a NaN can change
// sides. Alone, it became the minimum (if below 9999); after the earlier
// stretches it may not be below their minimum, and is then a candidate for
// the maximum, before the rest of the stretch. (One of 9999 or more is
// already in the stretch's maximum; a second look changes nothing.) Any
// later sample that became a minimum alone is below it, so is a minimum in
// the run too or no match for it in the maximum; a sample that did not
// become a minimum alone does not in the run either.
inline void joinStretch(float& min, float& max, float first, float stretchMin, float stretchMax) {
    if (!(first < min) && first > max) max = first;
    if (stretchMax > max) max = stretchMax;
    if (stretchMin < min) min = stretchMin;
}

#if defined(__x86_64__) || defined(__i386__)
// Two segments' samples a[k], b[k] (sample k of every lane) regrouped by
// lane: low[k] holds the eight samples of lane k of the lower halves, high[k]
// those of lane k of the upper halves, each in the pairs order
// {0, 1, 4, 5 | 2, 3, 6, 7} of vertex_writer.h (a transpose within halves).
[[gnu::target("avx2"), gnu::always_inline]] inline void samplesByLane(const Float8 a[4], const Float8 b[4],
                                                                      Float8 low[4], Float8 high[4]) {
    low[0] = lowHalves(a[0], a[2]);
    low[1] = lowHalves(a[1], a[3]);
    low[2] = lowHalves(b[0], b[2]);
    low[3] = lowHalves(b[1], b[3]);
    high[0] = highHalves(a[0], a[2]);
    high[1] = highHalves(a[1], a[3]);
    high[2] = highHalves(b[0], b[2]);
    high[3] = highHalves(b[1], b[3]);
    transposeHalves(low[0], low[1], low[2], low[3]);
    transposeHalves(high[0], high[1], high[2], high[3]);
}
#endif

}  // namespace curve_sampling

// sampleCurves with each segment's samples handed to
// write(first, lanes, n, samples) in place of its stores to points and
// sampleY: samples[k] holds samples n..n+3 of line first + k for k < lanes
// (spare lanes hold a copy of the last line). Counts and bounds are filled as
// sampleCurves fills them; the points are the writer's to store.
template <typename Write>
[[gnu::always_inline]] inline void sampleCurvesFourWide(const float heights[][16], int count,
                                                        const CurveColumns& columns, WaveLine lines[], Write write) {
    using namespace curve_sampling;
    const SampleWeights<Float4> weights;
    for (int first = 0; first < count; first += 4) {
        const int lanes = count - first < 4 ? count - first : 4;
        Float4 c[16];
        loadControls(heights, first, lanes, c);
        Bounds<Float4> bounds;
        Float4 start = c[0];
        for (int s = 1; s <= 14; ++s) {
            Float4 end;
            segmentEnd(c, s, end);
            Float4 samples[4];
            sampleSegment(start, c[s], end, weights, bounds, samples);
            transpose(samples[0], samples[1], samples[2], samples[3]);
            write(first, lanes, 4 * (s - 1), static_cast<const Float4*>(samples));
            start = end;
        }
        finishLines(bounds, columns, lines, first, lanes);
    }
}

#if defined(__x86_64__) || defined(__i386__)
// The same for eight lines in a function built for AVX2: all of them in one
// vector, one line per lane, two segments per step, and each step's samples
// handed on as write(first, 4, n, samples) for lines 0-3 (first = 0) and 4-7
// (first = 4), samples[k] holding samples n..n+7 of line first + k in the
// pairs order {0, 1, 4, 5 | 2, 3, 6, 7} of vertex_writer.h. The same
// arithmetic and the same bounds, in the same order.
//
// Lines 4-7 of a step are written after the next step is sampled, so that
// the stores of the two writes, which drain one per cycle, have the
// arithmetic of the sampling between them rather than all in one run.
template <typename Write>
[[gnu::target("avx2"), gnu::always_inline]] inline void sampleCurvesEightWide(const float heights[][16],
                                                                              const CurveColumns& columns,
                                                                              WaveLine lines[8], Write write) {
    using namespace curve_sampling;
    const SampleWeights<Float8> weights;
    Float8 c[16];
    {
        Float4 low[16], high[16];
        loadControls(heights, 0, 4, low);
        loadControls(heights, 4, 4, high);
        for (int j = 0; j < 16; ++j) c[j] = join(low[j], high[j]);
    }
    Bounds<Float8> bounds;
    Float8 start = c[0];
    Float8 pending[4];  // lines 4-7 of the previous step
    for (int s = 1; s <= 13; s += 2) {
        Float8 middle, end;
        segmentEnd(c, s, middle);
        segmentEnd(c, s + 1, end);
        Float8 a[4], b[4];
        sampleSegment(start, c[s], middle, weights, bounds, a);
        sampleSegment(middle, c[s + 1], end, weights, bounds, b);
        start = end;
        if (s > 1) write(4, 4, 4 * (s - 3), static_cast<const Float8*>(pending));
        // Lane k of the lower halves is line k, of the upper ones line 4 + k.
        Float8 samples[4];
        samplesByLane(a, b, samples, pending);
        write(0, 4, 4 * (s - 1), static_cast<const Float8*>(samples));
    }
    write(4, 4, kCurvePoints - 8, static_cast<const Float8*>(pending));
    finishLines(bounds, columns, lines, 0, 8);
}

// The same for two lines, with the lanes shared by both lines and four
// stretches of each curve: lane 4 * l + q samples segments 4q + 1 to 4q + 4
// of line l, so that two steps cover the curves. The last stretch has only
// segments 13 and 14; its lanes run on through two spare segments (control
// points past the last repeat it), whose samples are neither handed on nor
// counted in the bounds. Each stretch widens bounds of its own, joined in
// order at the end (joinStretch). write(0, 2, n, y): y[l] holds samples
// n..n+7 of line l, in pairs order.
template <typename Write>
[[gnu::target("avx2"), gnu::always_inline]] inline void sampleTwoCurvesEightWide(const float heights[][16],
                                                                                 const CurveColumns& columns,
                                                                                 WaveLine lines[2], Write write) {
    using namespace curve_sampling;
    using Mask = Bounds<Float8>::Mask;
    const SampleWeights<Float8> weights;
    // c[j], lane 4 * l + q: control point 4q + j of line l.
    Float8 c[6];
    {
        Float4 h[2][6];
        for (int l = 0; l < 2; ++l) {
            for (int q = 0; q < 4; ++q) h[l][q] = load4(heights[l] + 4 * q);
            transpose(h[l][0], h[l][1], h[l][2], h[l][3]);
            const Float4 last = splat(heights[l][15]);
            h[l][4] = __builtin_shufflevector(h[l][0], last, 1, 2, 3, 4);
            h[l][5] = __builtin_shufflevector(h[l][1], last, 1, 2, 3, 4);
        }
        for (int j = 0; j < 6; ++j) c[j] = join(h[0][j], h[1][j]);
    }
    // A stretch starts where the segment before it ends; the first at point 0.
    const Mask firstStretch = {-1, 0, 0, 0, -1, 0, 0, 0};
    const Mask lastStretch = {0, 0, 0, -1, 0, 0, 0, -1};
    Float8 start;
    segmentEnd(c, 0, start);
    start = firstStretch ? c[0] : start;
    Bounds<Float8> bounds, realBounds;
    FirstSample<Float8> first, realFirst;
    for (int step = 0; step < 2; ++step) {
        Float8 middle, end;
        segmentEnd(c, 2 * step + 1, middle);
        segmentEnd(c, 2 * step + 2, end);
        Float8 a[4], b[4];
        sampleSegment(start, c[2 * step + 1], middle, weights, bounds, a);
        sampleSegment(middle, c[2 * step + 2], end, weights, bounds, b);
        start = end;
        for (int k = 0; k < 4; ++k) first.see(a[k]);
        for (int k = 0; k < 4; ++k) first.see(b[k]);
        if (step == 0) {
            realBounds = bounds;
            realFirst = first;
        }
        // Line 0 in the lower halves, line 1 in the upper: each stretch's
        // eight samples.
        Float8 line0[4], line1[4];
        samplesByLane(a, b, line0, line1);
        for (int q = 0; q < (step == 0 ? 4 : 3); ++q) {
            const Float8 y[2] = {line0[q], line1[q]};
            write(0, 2, 16 * q + 8 * step, y);
        }
    }
    bounds.min = lastStretch ? realBounds.min : bounds.min;
    bounds.max = lastStretch ? realBounds.max : bounds.max;
    first.value = lastStretch ? realFirst.value : first.value;
    for (int l = 0; l < 2; ++l) {
        float min = bounds.min[4 * l];
        float max = bounds.max[4 * l];
        for (int q = 1; q < 4; ++q)
            joinStretch(min, max, first.value[4 * l + q], bounds.min[4 * l + q], bounds.max[4 * l + q]);
        finishLine(columns, min, max, lines[l]);
    }
}
#endif

}  // namespace LUWAVE_BUILD
}  // namespace luwave

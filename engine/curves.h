// Curve geometry of the wave lines: control heights, Bezier sampling and the
// vertex arrays they fill. Plain CPU code with no GL, shared by every renderer's
// simulation.
#pragma once

#include "engine/flavor.h"

namespace luwave::inline LUWAVE_BUILD {

struct Point {
    float x;
    float y;
};

// Geometry of one wave line. Positions are normalized device coordinates.
// Every array starts on a 32-byte boundary (padding after maxY, after the two
// counts and at the end), so that no 16- or 32-byte vector store of the
// update loops straddles a cache line.
struct alignas(32) WaveLine {
    float minX, maxX;
    float minY, maxY;
    alignas(32) Point points[256];
    alignas(32) Point stripPositions[512];  // a_position of the GL_TRIANGLE_STRIP
    alignas(32) Point stripTexCoords[512];  // a_texCoord
    alignas(32) float stripValues[512];     // a_value
    int lineVertexCount;                    // GL_LINE_STRIP vertices
    int stripVertexCount;                   // GL_TRIANGLE_STRIP vertices
    alignas(32) Point linePositions[128];
    alignas(32) Point lineTexCoords[256];
    alignas(32) float lineValues[512];
};

// Samples per curve: 14 quadratic Bezier segments of 4 (sampleCurves).
inline constexpr int kCurvePoints = 56;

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
bool controlHeightsEightWide(const float cosTable[11], const float displacement[][16], int count,
                             float heights[][16], const float* weight = nullptr);

// The curves of `count` wave lines (lines[0..count)), each a chain of quadratic
// Bezier segments through the midpoints of its 16 control points: 14 segments
// of 4 samples (t = 0, 0.3, 0.6, 0.90000004). Control point j of line l is
// (j * width / 16, heights[l][j]), the x half coming from `columns`. Fills each
// line's points, counts and bounds, and sampleY[l] with the y of line l's
// points.
void sampleCurves(const float heights[][16], int count, const CurveColumns& columns, WaveLine lines[],
                  float sampleY[][kCurvePoints]);

}  // namespace luwave::inline LUWAVE_BUILD

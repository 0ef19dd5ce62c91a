// The geometry of one wave line: the vertex arrays that the curve code fills
// and the renderers hand to GL.
#pragma once

#include "engine/flavor.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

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

}  // namespace LUWAVE_BUILD
}  // namespace luwave

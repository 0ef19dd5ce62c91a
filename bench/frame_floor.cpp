/*
 * Measures wave bands in screens for the frame floor: bandScreens sums visible trapezoids between
 * a strip's vertex pairs, and floorMs adds that many copy costs to a cleared frame.
 */
#include "bench/frame_floor.h"

#include <algorithm>
#include <cmath>

namespace luwave::bench {

namespace {

// Clipping first counts only the visible part: y0 = 1.5, y1 = 0.5 gives 0.5.
double clippedHeight(double y0, double y1) {
    const auto clip = [](double y) { return std::clamp(y, -1.0, 1.0); };
    return std::abs(clip(y0) - clip(y1));
}

}  // namespace

double bandScreens(const float* xy, int vertexCount) {
    double area = 0.0;
    // Trapezoids between successive pairs: vertex 2i is (xy[4i], xy[4i + 1]),
    // vertex 2i + 1 is (xy[4i + 2], xy[4i + 3]).
    for (int i = 0; i + 1 < vertexCount / 2; ++i) {
        const float* pair = xy + 4 * i;
        const float* next = pair + 4;
        const double width = std::abs(static_cast<double>(next[0]) - pair[0]);
        area += width * (clippedHeight(pair[1], pair[3]) + clippedHeight(next[1], next[3])) * 0.5;
    }
    // The screen is 2 x 2 in device coordinates, so area 4 is one screen.
    return area / 4.0;
}

double floorMs(double clearFrameMs, double copyFrameMs, double screens) {
    return clearFrameMs + screens * (copyFrameMs - clearFrameMs);
}

}  // namespace luwave::bench

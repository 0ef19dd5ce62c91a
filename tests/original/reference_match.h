// Bit-for-bit comparison of a WaveRendererOriginal with the reference model:
// every oscillator, the ripple levels and, when asked, both wave lines' whole
// arrays. Floats are compared by their bits, so -0 != 0 and a NaN matches only
// the same NaN.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "renderers/original/wave_renderer_original.h"
#include "tests/original/original_reference.h"

namespace luwave::testing {

inline std::vector<float> flatten(const Point* points, int count) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(points[i].x);
        values.push_back(points[i].y);
    }
    return values;
}

inline std::vector<float> flatten(const float* values, int count) { return {values, values + count}; }

inline std::vector<float> flatten(const RefOscillator& o) { return {o.base, o.amplitude, o.speed, o.wavenumber, o.phase}; }
inline std::vector<float> flatten(const Oscillator& o) { return {o.base, o.amplitude, o.speed, o.wavenumber, o.phase}; }

// Appends "name: first differing index, both values" to report on a mismatch.
inline void compareBits(const std::string& name, const std::vector<float>& actual,
                        const std::vector<float>& expected, std::string& report) {
    if (actual.size() != expected.size()) {
        report += name + ": sizes differ\n";
        return;
    }
    for (size_t i = 0; i < actual.size(); ++i) {
        if (std::bit_cast<uint32_t>(actual[i]) != std::bit_cast<uint32_t>(expected[i])) {
            char values[80];
            std::snprintf(values, sizeof values, "]: renderer %.9g, reference %.9g\n", actual[i], expected[i]);
            report += name + "[" + std::to_string(i) + values;
            return;
        }
    }
}

inline ::testing::AssertionResult matchesReference(const WaveRendererOriginal& r, const ReferenceOriginal& ref,
                                                   bool withGeometry) {
    std::string report;
    compareBits("timeOscillator", flatten(r.timeOscillator), flatten(ref.timeOscillator), report);
    compareBits("auxOscillator", flatten(r.auxOscillator), flatten(ref.auxOscillator), report);
    compareBits("commonOscillator", flatten(r.commonOscillator), flatten(ref.commonOscillator), report);
    for (int l = 0; l < 2; ++l) {
        const std::string at = "[" + std::to_string(l) + "]";
        compareBits("lineOscillators" + at, flatten(r.lineOscillators[l]), flatten(ref.lineOscillators[l]), report);
        compareBits("waveOscillators" + at, flatten(r.waveOscillators[l]), flatten(ref.waveOscillators[l]), report);
        compareBits("amplitudeModulators" + at, flatten(r.amplitudeModulators[l]),
                    flatten(ref.amplitudeModulators[l]), report);
        compareBits("speedModulators" + at, flatten(r.speedModulators[l]), flatten(ref.speedModulators[l]), report);
        compareBits("wavenumberModulators" + at, flatten(r.wavenumberModulators[l]),
                    flatten(ref.wavenumberModulators[l]), report);
    }
    compareBits("amplitudeTargets", flatten(r.amplitudeTargets, 2), flatten(ref.amplitudeTargets, 2), report);
    compareBits("amplitudeRests", flatten(r.amplitudeRests, 2), flatten(ref.amplitudeRests, 2), report);
    compareBits("speedTargets", flatten(r.speedTargets, 2), flatten(ref.speedTargets, 2), report);
    compareBits("speedRests", flatten(r.speedRests, 2), flatten(ref.speedRests, 2), report);

    for (int l = 0; withGeometry && l < 2; ++l) {
        const WaveLine& line = r.waveLines[l];
        const RefLine& expected = ref.lines[l];
        const std::string at = "waveLines[" + std::to_string(l) + "].";
        if (line.lineVertexCount != expected.lineVertexCount || line.stripVertexCount != expected.stripVertexCount) {
            report += at + "counts " + std::to_string(line.lineVertexCount) + "/" +
                      std::to_string(line.stripVertexCount) + ", reference " +
                      std::to_string(expected.lineVertexCount) + "/" + std::to_string(expected.stripVertexCount) +
                      "\n";
            continue;
        }
        compareBits(at + "bounds", {line.minX, line.maxX, line.minY, line.maxY},
                    {expected.minX, expected.maxX, expected.minY, expected.maxY}, report);
        compareBits(at + "points", flatten(line.points, 56), flatten(&expected.points[0][0], 112), report);
        compareBits(at + "stripPositions", flatten(line.stripPositions, 112),
                    flatten(&expected.stripPositions[0][0], 224), report);
        compareBits(at + "stripTexCoords", flatten(line.stripTexCoords, 112),
                    flatten(&expected.stripTexCoords[0][0], 224), report);
        compareBits(at + "stripValues", flatten(line.stripValues, 112), flatten(expected.stripValues, 112), report);
        compareBits(at + "linePositions", flatten(line.linePositions, 56),
                    flatten(&expected.linePositions[0][0], 112), report);
        compareBits(at + "lineTexCoords", flatten(line.lineTexCoords, 56),
                    flatten(&expected.lineTexCoords[0][0], 112), report);
        compareBits(at + "lineValues", flatten(line.lineValues, 56), flatten(expected.lineValues, 56), report);
    }
    if (report.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << report;
}

}  // namespace luwave::testing

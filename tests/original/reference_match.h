// Bit-for-bit comparison of a WaveRendererOriginal with the reference model:
// every oscillator, the ripple levels and, when asked, both wave lines.
#pragma once

#include <string>

#include "renderers/original/wave_renderer_original.h"
#include "tests/original/original_reference.h"

namespace luwave::testing {

// Fills one BitReport with every compared piece of state, so a failure lists each differing array
// with its first differing index instead of stopping at the first mismatch. Values are compared by
// bits, so 0 against -0, or two different NaNs, count as differences.
inline ::testing::AssertionResult matchesReference(const WaveRendererOriginal& r, const ReferenceOriginal& ref,
                                                   bool withGeometry) {
    BitReport report;
    report.oscillator("timeOscillator", r.timeOscillator, ref.timeOscillator);
    report.oscillator("auxOscillator", r.auxOscillator, ref.auxOscillator);
    report.oscillator("commonOscillator", r.commonOscillator, ref.commonOscillator);
    for (int l = 0; l < 2; ++l) {
        const std::string at = "[" + std::to_string(l) + "]";
        report.oscillator("lineOscillators" + at, r.lineOscillators[l], ref.lineOscillators[l]);
        report.oscillator("waveOscillators" + at, r.waveOscillators[l], ref.waveOscillators[l]);
        report.oscillator("amplitudeModulators" + at, r.amplitudeModulators[l], ref.amplitudeModulators[l]);
        report.oscillator("speedModulators" + at, r.speedModulators[l], ref.speedModulators[l]);
        report.oscillator("wavenumberModulators" + at, r.wavenumberModulators[l], ref.wavenumberModulators[l]);
        // Geometry is optional: the test of unusable sizes passes false and compares only the
        // simulation state.
        if (withGeometry) report.line("waveLines" + at, r.waveLines[l], ref.lines[l]);
    }
    // Only the first two entries of each array are compared, one per wave line.
    report.floats("amplitudeTargets", r.amplitudeTargets, ref.amplitudeTargets, 2);
    report.floats("amplitudeRests", r.amplitudeRests, ref.amplitudeRests, 2);
    report.floats("speedTargets", r.speedTargets, ref.speedTargets, 2);
    report.floats("speedRests", r.speedRests, ref.speedRests, 2);
    // Success when no array differed; otherwise a failure carrying every report line.
    return report.result();
}

}  // namespace luwave::testing

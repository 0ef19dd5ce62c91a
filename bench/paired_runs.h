// The figures of update() against its sine baseline from many paired runs
// (baselines.h, timeUpdateAgainstSines).
#pragma once

#include <vector>

namespace luwave::bench {

// One run's two halves, ns per update.
struct PairedRun {
    double updateNs = 0.0;
    double sinesNs = 0.0;
};

// The update time over the baseline time of the `count` quietest runs
// together, those whose two halves took least in all (all runs if fewer).
// A busy host only ever slows a run, and not both halves alike: in its slow
// spells the baseline's sin calls here slowed up to three times while
// update() slowed about 1.5 times, which pulls a median ratio down. The
// quiet runs show the work's own cost. Several rather than the one
// quietest: that one is partly picked for a lucky update() half, and read
// up to 0.18 apart for two renderers with the same update(). -1 without
// runs.
double quietestRatio(const std::vector<PairedRun>& runs, int count);

// The runs' ratio at `fraction` of the way from the lowest to the highest:
// the one with fraction * count runs below it (0.5: the median, the upper
// one of an even count). -1 without runs.
double ratioAt(const std::vector<PairedRun>& runs, double fraction);

}  // namespace luwave::bench

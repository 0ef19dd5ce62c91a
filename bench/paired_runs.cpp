/*
 * Reduces paired update and baseline timings to one ratio, pooled over the quietest runs or read
 * at a rank among per-run ratios; both work on copies of the runs.
 */
#include "bench/paired_runs.h"

#include <algorithm>

namespace luwave::bench {

double quietestRatio(const std::vector<PairedRun>& runs, int count) {
    if (runs.empty() || count < 1) return -1.0;
    std::vector<PairedRun> quietest = runs;
    const auto end = quietest.begin() + std::min<std::ptrdiff_t>(count, std::ssize(quietest));
    std::partial_sort(quietest.begin(), end, quietest.end(), [](const PairedRun& a, const PairedRun& b) {
        return a.updateNs + a.sinesNs < b.updateNs + b.sinesNs;
    });
    double updateNs = 0.0;
    double sinesNs = 0.0;
    for (auto run = quietest.begin(); run != end; ++run) {
        updateNs += run->updateNs;
        sinesNs += run->sinesNs;
    }
    // A ratio of sums: each chosen run weighs in by its baseline time, not equally as in a mean of
    // ratios.
    return updateNs / sinesNs;
}

double ratioAt(const std::vector<PairedRun>& runs, double fraction) {
    if (runs.empty()) return -1.0;
    std::vector<double> ratios;
    for (const PairedRun& run : runs) ratios.push_back(run.updateNs / run.sinesNs);
    // With 4 runs, 0.5 gives index 2, the upper middle; 1.0 gives 4, clamped to the last.
    const auto below = std::min(ratios.size() - 1, static_cast<size_t>(fraction * static_cast<double>(ratios.size())));
    const auto at = ratios.begin() + static_cast<std::ptrdiff_t>(below);
    std::nth_element(ratios.begin(), at, ratios.end());
    return *at;
}

}  // namespace luwave::bench

#include "bench/paired_runs.h"

#include <algorithm>

namespace luwave::bench {

double quietestRatio(const std::vector<PairedRun>& runs) {
    if (runs.empty()) return -1.0;
    const auto quietest = std::min_element(runs.begin(), runs.end(), [](const PairedRun& a, const PairedRun& b) {
        return a.updateNs + a.sinesNs < b.updateNs + b.sinesNs;
    });
    return quietest->updateNs / quietest->sinesNs;
}

double ratioAt(const std::vector<PairedRun>& runs, double fraction) {
    if (runs.empty()) return -1.0;
    std::vector<double> ratios;
    for (const PairedRun& run : runs) ratios.push_back(run.updateNs / run.sinesNs);
    const auto below = std::min(ratios.size() - 1, static_cast<size_t>(fraction * static_cast<double>(ratios.size())));
    const auto at = ratios.begin() + static_cast<std::ptrdiff_t>(below);
    std::nth_element(ratios.begin(), at, ratios.end());
    return *at;
}

}  // namespace luwave::bench

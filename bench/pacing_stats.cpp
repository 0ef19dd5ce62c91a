#include "bench/pacing_stats.h"

#include <algorithm>
#include <cmath>

namespace luwave::bench {

namespace {

double milliseconds(uint64_t from, uint64_t to) { return static_cast<double>(to - from) * 1e-6; }

// Nearest rank of sorted values, p in (0, 100].
double percentile(const std::vector<double>& sorted, double p) {
    const auto rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

PacingStats summarizeSwaps(const std::vector<SwapTimes>& swaps) {
    PacingStats stats;
    stats.frames = static_cast<int>(swaps.size());
    if (swaps.empty()) return stats;
    double swapSum = 0.0;
    for (const SwapTimes& swap : swaps) swapSum += milliseconds(swap.called, swap.returned);
    stats.meanSwapMs = swapSum / static_cast<double>(swaps.size());
    if (swaps.size() < 2) return stats;

    std::vector<double> periods;
    double periodSum = 0.0;
    for (size_t i = 1; i < swaps.size(); ++i) {
        periods.push_back(milliseconds(swaps[i - 1].returned, swaps[i].returned));
        periodSum += periods.back();
    }
    stats.meanPeriodMs = periodSum / static_cast<double>(periods.size());
    std::sort(periods.begin(), periods.end());
    stats.medianPeriodMs = percentile(periods, 50.0);
    stats.p99PeriodMs = percentile(periods, 99.0);
    stats.maxPeriodMs = periods.back();
    return stats;
}

}  // namespace luwave::bench

/*
 * Turns swap timestamps into frame-period statistics and a cadence score, and counts context
 * switches of this process's threads by name through /proc/self/task. summarizeSwaps measures
 * periods between consecutive swap returns, sorts them and reads median, p99 and max by nearest
 * rank. cadenceOffIdeal maps each swap's call time to a refresh index and tests the gaps between
 * them.
 */
#include "bench/pacing_stats.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace luwave::bench {

namespace {

double milliseconds(uint64_t from, uint64_t to) { return static_cast<double>(to - from) * 1e-6; }

// Nearest rank of sorted values, p in (0, 100].
double percentile(const std::vector<double>& sorted, double p) {
    // Rank is 1-based: 4 periods at p = 50 give ceil(2.0) = 2, the second smallest; at p = 99,
    // ceil(3.96) = 4, the largest.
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
    // One swap gives no period, so the periods passed to percentile below are never empty.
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

double cadenceOffIdeal(const std::vector<SwapTimes>& swaps, int hz) {
    if (swaps.size() < 2) return 0.0;
    const int64_t period = 1000000000 / hz;               // whole nanoseconds, as the host display's
    const auto shown = [period](const SwapTimes& swap) {  // refresh index, rounded up
        return (static_cast<int64_t>(swap.called) + period - 1) / period;
    };
    const auto fits = [](int64_t refreshes, int frames, int hz) {
        // At 60 Hz one frame must land in 37..83, so only 2 or 3 refreshes (48, 72) pass; two
        // frames must land in 97..143, so only a sum of 5 (120) passes.
        return refreshes * 24 >= frames * hz - 23 && refreshes * 24 <= frames * hz + 23;  // floor/ceil of frames*hz/24
    };
    int off = 0;
    int64_t previousGap = 0;
    for (size_t i = 1; i < swaps.size(); ++i) {
        const int64_t gap = shown(swaps[i]) - shown(swaps[i - 1]);
        // The first gap has no gap before it, so only its own length is tested.
        if (!fits(gap, 1, hz) || (i > 1 && !fits(previousGap + gap, 2, hz))) ++off;
        previousGap = gap;
    }
    return 100.0 * off / static_cast<double>(swaps.size() - 1);
}

long threadWakeups(const char* name) {
    long switches = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        if (!std::getline(comm, line) || line != name) continue;
        std::ifstream status(task.path() / "status");
        while (std::getline(status, line)) {
            // Matches both the voluntary_ctxt_switches and nonvoluntary_ctxt_switches lines of
            // status, so the two counts are summed.
            if (line.find("ctxt_switches") != std::string::npos) switches += std::stol(line.substr(line.find(':') + 1));
        }
    }
    return switches;
}

}  // namespace luwave::bench

/*
 * Lets each fault kind through at most once per monotonic second, tracking up to eight kinds in
 * mutex-guarded slots.
 */
#include "engine/fault_log.h"

#include <time.h>

#include <cstring>

namespace luwave {

bool FaultLimiter::allow(const char* kind) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t nanos = static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
    std::lock_guard<std::mutex> lock(mutex_);
    int slot = 0;
    for (int i = 0; i < kKinds; ++i) {
        if (kinds_[i] != nullptr && std::strcmp(kinds_[i], kind) == 0) {
            // Kinds match by string contents, not address; a refused report keeps the stored time,
            // so the second counts from the last allowed one.
            if (nanos - lastNanos_[i] < 1000000000u) return false;
            slot = i;
            break;
        }
        if (lastNanos_[i] < lastNanos_[slot]) slot = i;  // free (0) or oldest
    }
    kinds_[slot] = kind;
    lastNanos_[slot] = nanos;
    return true;
}

}  // namespace luwave

#include "engine/fault_log.h"

#include <time.h>

namespace luwave {

bool FaultLimiter::allow(const char* what) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t nanos = static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
    const uint64_t last = lastNanos_.load();
    if (lastWhat_.load() == what && last != 0 && nanos - last < 1000000000u) return false;
    lastWhat_.store(what);
    lastNanos_.store(nanos);
    return true;
}

}  // namespace luwave

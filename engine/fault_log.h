// One line per platform failure (an EGL call, a shader, a refused size), so
// that a picture that stays dark says why. Android's log in the Android build,
// standard error on the host: one implementation file per platform, chosen by
// CMake.
#pragma once

#include <atomic>
#include <cstdint>

namespace luwave {

void logFault(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Lets a fault that repeats every frame through at most once a second. A
// different fault (another `what`) is let through at once.
class FaultLimiter {
public:
    bool allow(const char* what);

private:
    std::atomic<const char*> lastWhat_{nullptr};
    std::atomic<uint64_t> lastNanos_{0};
};

}  // namespace luwave

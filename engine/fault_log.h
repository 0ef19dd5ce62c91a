// One line per platform failure (an EGL call, a shader, a refused size), so
// that a picture that stays dark says why. Android's log in the Android build,
// standard error on the host: one implementation file per platform, chosen by
// CMake.
#pragma once

#include <cstdint>
#include <mutex>

namespace luwave {

void logFault(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Lets each kind of fault through at most once a second, however the kinds
// interleave. A kind is a string literal, compared by address.
class FaultLimiter {
public:
    bool allow(const char* kind);

private:
    static constexpr int kKinds = 8;  // more kinds than any one recovery logs; the oldest slot is reused
    std::mutex mutex_;
    const char* kinds_[kKinds] = {};
    uint64_t lastNanos_[kKinds] = {};
};

}  // namespace luwave

// A measurement shim, not a mock: every eglSwapBuffers of the binary (the
// animation thread's included) still reaches libEGL. It must be compiled into
// the executable itself so that the linker binds our code's calls here.
#include "bench/swap_clock.h"

#include <EGL/egl.h>
#include <dlfcn.h>
#include <sys/prctl.h>

#include <algorithm>
#include <atomic>

#include "engine/frame_pacing.h"

namespace luwave::bench {

namespace {

// Room for about 11 minutes of frames at 24 per second; later swaps are dropped.
constexpr int kCapacity = 16384;

// The shim is a C entry point called by the animation thread; it has no object
// to keep its record in, so the record lives here.
struct SwapRecord {
    std::atomic<bool> recording{false};
    std::atomic<int> count{0};
    std::atomic<unsigned long> timerSlackNs{0};  // 0: leave the swapping thread's as it is
    SwapTimes times[kCapacity];
};
SwapRecord swaps;

}  // namespace

void startRecordingSwaps(bool undoTimerSlack) {
    swaps.count.store(0);
    const int inherited = prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL);
    swaps.timerSlackNs.store(undoTimerSlack && inherited > 0 ? static_cast<unsigned long>(inherited) : 0UL);
    swaps.recording.store(true);
}

std::vector<SwapTimes> stopRecordingSwaps() {
    swaps.recording.store(false);
    const int count = std::min(swaps.count.load(), kCapacity);
    return std::vector<SwapTimes>(swaps.times, swaps.times + count);
}

}  // namespace luwave::bench

extern "C" EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
    using Swap = EGLBoolean (*)(EGLDisplay, EGLSurface);
    static const auto real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "eglSwapBuffers"));
    if (real == nullptr) return EGL_FALSE;
    const uint64_t called = luwave::monotonicNanos();
    const EGLBoolean result = real(display, surface);
    const uint64_t returned = luwave::monotonicNanos();
    luwave::bench::SwapRecord& record = luwave::bench::swaps;
    if (record.recording.load()) {
        const int index = record.count.fetch_add(1);
        if (index < luwave::bench::kCapacity) record.times[index] = {called, returned};
        const unsigned long slack = record.timerSlackNs.load();
        if (slack != 0) prctl(PR_SET_TIMERSLACK, slack, 0UL, 0UL, 0UL);
    }
    return result;
}

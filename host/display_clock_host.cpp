// Host stand-in for the display: refreshes at a fixed rate on CLOCK_MONOTONIC,
// LUWAVE_DISPLAY_HZ a second (60 unless set to another rate from 1 to 1000),
// so that the cadence of each rate runs and can be measured here. Mesa shows a
// frame at its swap, which the render thread makes at the frame's refresh.
#include <cstdlib>

#include "jni/display_clock.h"

namespace luwave::platform {
namespace {

class FixedRateDisplay final : public DisplayClock {
public:
    explicit FixedRateDisplay(int hz) : period_(1000000000 / hz) {}
    RefreshGrid grid() override { return {0, period_}; }
    void presentAt(EGLDisplay, EGLSurface, int64_t) override {}
    void requestFrameRate(EGLNativeWindowType, float) override {}

private:
    const int64_t period_;
};

int displayHz() {
    const char* setting = std::getenv("LUWAVE_DISPLAY_HZ");
    const long hz = setting != nullptr ? std::strtol(setting, nullptr, 10) : 0;
    return hz >= 1 && hz <= 1000 ? static_cast<int>(hz) : 60;
}

}  // namespace

std::unique_ptr<DisplayClock> DisplayClock::create() { return std::make_unique<FixedRateDisplay>(displayHz()); }

}  // namespace luwave::platform

// The wave-type factory: the one place where the two libraries differ in which
// renderers they offer.
#pragma once

#include <memory>

#include "engine/theme_colors.h"
#include "engine/wave_controller.h"
#include "engine/wave_renderer.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

// The renderer variant for a wave type: 1 selects the second of the library's
// pair (Classic, VelaWp), every other value the first (Original, Vela).
std::unique_ptr<WaveRenderer> createRenderer(int waveType);

// The theme colours of the picture `wave` shows: its renderer's last frame,
// or, before the first, the first frame of a new renderer of `waveType` with
// the same colours and offset. Without a size yet, a 1080 x 1920 portrait.
ThemeColors themeColors(LuWave& wave, int waveType);

}  // namespace LUWAVE_BUILD
}  // namespace luwave

// The wave-type factory: the one place where the two libraries differ in which
// renderers they offer.
#pragma once

#include <memory>

#include "engine/wave_renderer.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

// The renderer variant for a wave type: 1 selects the second of the library's
// pair (Classic, VelaWp), every other value the first (Original, Vela).
std::unique_ptr<WaveRenderer> createRenderer(int waveType);

}  // namespace LUWAVE_BUILD
}  // namespace luwave

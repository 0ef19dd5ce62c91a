// Choosing the controller's renderer by wave type, from nativeCreate and from
// nativeSetWaveType on a live picture.
#pragma once

#include "engine/wave_controller.h"

namespace luwave::inline LUWAVE_BUILD {

// The factory's renderer for waveType replaces the controller's (no GL needed:
// the new one is not initialised).
void installRenderer(LuWave& wave, int waveType);

// Switches the wave type; on a live context the new renderer is initialised,
// resized to the last size and marked dirty, so it shows without a new surface.
// A running animation is stopped for the switch and restarted afterwards.
void switchWaveType(LuWave& wave, int waveType);

}  // namespace luwave::inline LUWAVE_BUILD

#include "renderers/renderer_factory.h"

#if LUWAVE_VELA
#include "renderers/vela/wave_renderer_vela.h"
#else
#include "renderers/classic/wave_renderer_classic.h"
#include "renderers/original/wave_renderer_original.h"
#endif

namespace luwave {
inline namespace LUWAVE_BUILD {

std::unique_ptr<WaveRenderer> createRenderer(int waveType) {
#if LUWAVE_VELA
    if (waveType == 1) return std::make_unique<WaveRendererVelaWp>();
    return std::make_unique<WaveRendererVela>();
#else
    if (waveType == 1) return std::make_unique<WaveRendererClassic>();
    return std::make_unique<WaveRendererOriginal>();
#endif
}

}  // namespace LUWAVE_BUILD
}  // namespace luwave

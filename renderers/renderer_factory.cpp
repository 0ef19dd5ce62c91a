/*
 * Maps a wave type to a renderer: type 1 picks one of the build's two, any other value the other.
 * Theme colours come from the shown renderer's picture recipe, read under frameMutex, or from a
 * fresh renderer stepped once without GL.
 */
#include "renderers/renderer_factory.h"

#include <mutex>

#include "engine/frame_pacing.h"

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

ThemeColors themeColors(LuWave& wave, int waveType) {
    std::lock_guard<std::mutex> lock(wave.frameMutex);
    const WaveRenderer& shown = *wave.renderer;
    // With no size yet, a 1080 by 1920 picture is assumed.
    const int width = shown.width > 0 ? shown.width : 1080;
    const int height = shown.height > 0 ? shown.height : 1920;
    if (shown.hasGeometry()) return estimateThemeColors(shown.pictureRecipe(), width, height);

    // No frame yet: step a renderer of the same type once, without GL.
    std::unique_ptr<WaveRenderer> first = createRenderer(waveType);
    first->loadParameters();
    first->setSize(width, height);
    first->setCornerColors(shown.cornerColors, shown.mixColor);
    first->setOffset(shown.offset);
    // The size is positive, so this one step lays out the fresh renderer's curves.
    first->update(kFrameTimeStep);
    return estimateThemeColors(first->pictureRecipe(), width, height);
}

}  // namespace LUWAVE_BUILD
}  // namespace luwave

/*
 * Swaps in the factory's renderer for a wave type; switchWaveType does so with the animation
 * stopped and, given a context, initialises the new renderer now or flags it for later.
 */
#include "jni/wave_type.h"

#include "jni/animation.h"
#include "jni/egl_surface.h"
#include "renderers/renderer_factory.h"

namespace luwave::inline LUWAVE_BUILD {

void installRenderer(LuWave& wave, int waveType) { wave.replaceRenderer(createRenderer(waveType)); }

void switchWaveType(LuWave& wave, int waveType) {
    whileStopped(wave, [&] {
        const bool live = wave.context != EGL_NO_CONTEXT;
        const bool current = makeCurrent(wave);
        installRenderer(wave, waveType);
        if (live && current) {
            if (!initializeAtLastSize(wave)) wave.surfacePending = true;  // the next start builds it again
        } else if (live) {
            // A context exists but could not be made current, so initialisation is deferred.
            wave.needsInitialize = true;
        }
        releaseCurrent();
    });
}

}  // namespace luwave::inline LUWAVE_BUILD

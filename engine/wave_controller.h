// LuWave: the controller behind one Java wrapper. It owns the renderer for
// the current wave type, the dirty flag and the size of the last resize; the
// controller's render thread (jni/render_thread.h) gives it a surface and a
// GL context and drives its frames.
//
// Setters come from Java threads while the render thread draws: renderer
// state is guarded by frameMutex, which every operation below takes for its
// own duration (drawFrame per step of a frame, never across swap or sleep).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/wave_renderer.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

class LuWave {
public:
    // Installs `next`, fresh and uninitialised, and hands back the old
    // renderer, whose GL objects the caller deletes in their own context or
    // forgets with it.
    std::unique_ptr<WaveRenderer> replaceRenderer(std::unique_ptr<WaveRenderer> next);

    // Each takes frameMutex for its own duration.
    void initialize() { Locked(*this)->initialize(); }
    void resize(int newWidth, int newHeight);  // records lastWidth/lastHeight first
    // Deletes the renderer's GL objects if their context is current, else
    // only forgets them; zeroes lastWidth/lastHeight afterwards.
    void terminate(bool contextCurrent);
    void forgetGlObjects() { Locked(*this)->forgetGlObjects(); }  // after a lost context: the names died with it
    bool glReady() { return Locked(*this)->glReady(); }
    void clear() { Locked(*this)->clear(); }
    void generateRipple(float speedImpulse, float amplitudeImpulse) {
        Locked(*this)->generateRipple(speedImpulse, amplitudeImpulse);
    }
    void setRippleIntensity(float intensity) { Locked(*this)->setRippleIntensity(intensity); }
    void setRippleMode(int mode) { Locked(*this)->setRippleMode(mode); }
    void setWaveOffset(float offset) { Locked(*this)->setOffset(offset); }
    void setCornerColors(const float* colors, const float* mixColor) {
        Locked(*this)->setCornerColors(colors, mixColor);
    }

    // One frame of the render thread, in locked steps with a yield after
    // each: `steps` updates by dt (0 draws the last state again); background
    // and overlay when dirty; render.
    void drawFrame(float dt, int steps = 1);
    bool hasGeometry() { return Locked(*this)->hasGeometry(); }

    std::unique_ptr<WaveRenderer> renderer;
    std::atomic<uint8_t> dirty{0};  // background and overlay to be repainted before the next frame
    int lastWidth = 0;              // of the last resize; 0 = none
    int lastHeight = 0;
    std::mutex frameMutex;

private:
    // The renderer with frameMutex held for the full expression.
    class Locked {
    public:
        explicit Locked(LuWave& wave) : lock_(wave.frameMutex), renderer_(*wave.renderer) {}
        WaveRenderer* operator->() const { return &renderer_; }

    private:
        std::lock_guard<std::mutex> lock_;
        WaveRenderer& renderer_;
    };
};

}  // namespace LUWAVE_BUILD
}  // namespace luwave

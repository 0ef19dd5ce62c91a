#include "engine/wave_controller.h"

#include <sched.h>

namespace luwave {
inline namespace LUWAVE_BUILD {

std::unique_ptr<WaveRenderer> LuWave::replaceRenderer(std::unique_ptr<WaveRenderer> next) {
    std::lock_guard<std::mutex> lock(frameMutex);
    renderer.swap(next);
    return next;
}

void LuWave::initialize() {
    std::lock_guard<std::mutex> lock(frameMutex);
    renderer->initialize();
}

void LuWave::resize(int newWidth, int newHeight) {
    std::lock_guard<std::mutex> lock(frameMutex);
    lastWidth = newWidth;
    lastHeight = newHeight;
    renderer->resize(newWidth, newHeight);
}

void LuWave::terminate(bool contextCurrent) {
    std::lock_guard<std::mutex> lock(frameMutex);
    if (contextCurrent) {
        renderer->terminate();
    } else {
        renderer->forgetGlObjects();
    }
    lastWidth = 0;
    lastHeight = 0;
}

void LuWave::forgetGlObjects() {
    std::lock_guard<std::mutex> lock(frameMutex);
    renderer->forgetGlObjects();
}

bool LuWave::glReady() {
    std::lock_guard<std::mutex> lock(frameMutex);
    return renderer->glReady();
}

void LuWave::clear() {
    std::lock_guard<std::mutex> lock(frameMutex);
    renderer->clear();
}

void LuWave::generateRipple(float speedImpulse, float amplitudeImpulse) {
    std::lock_guard<std::mutex> lock(frameMutex);
    renderer->generateRipple(speedImpulse, amplitudeImpulse);
}

void LuWave::setRippleIntensity(float intensity) {
    std::lock_guard<std::mutex> lock(frameMutex);
    renderer->setRippleIntensity(intensity);
}

void LuWave::setRippleMode(int mode) {
    std::lock_guard<std::mutex> lock(frameMutex);
    renderer->setRippleMode(mode);
}

void LuWave::setWaveOffset(float offset) {
    std::lock_guard<std::mutex> lock(frameMutex);
    renderer->setOffset(offset);
}

void LuWave::setCornerColors(const float* colors, const float* mixColor) {
    std::lock_guard<std::mutex> lock(frameMutex);
    renderer->setCornerColors(colors, mixColor);
}

void LuWave::drawFrame(float dt) {
    {
        std::lock_guard<std::mutex> lock(frameMutex);
        renderer->update(dt);
    }
    sched_yield();
    if (dirty.load() != 0) {
        {
            std::lock_guard<std::mutex> lock(frameMutex);
            dirty.store(0);  // cleared before the repaint, so a later request is not lost
            renderer->renderBackground();
            renderer->renderOverlay();
        }
        sched_yield();
    }
    {
        std::lock_guard<std::mutex> lock(frameMutex);
        renderer->render();
    }
    sched_yield();
}

}  // namespace LUWAVE_BUILD
}  // namespace luwave

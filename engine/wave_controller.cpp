/*
 * Implements the controller's locking. Each operation holds frameMutex only for its own step, so a
 * setter on another thread can run between the update, repaint and render steps of a frame, and
 * the sched_yield after each step gives it the chance to.
 */
#include "engine/wave_controller.h"

#include <sched.h>

namespace luwave {
inline namespace LUWAVE_BUILD {

std::unique_ptr<WaveRenderer> LuWave::replaceRenderer(std::unique_ptr<WaveRenderer> next) {
    std::lock_guard<std::mutex> lock(frameMutex);
    renderer.swap(next);
    return next;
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

void LuWave::drawFrame(float dt, int steps) {
    for (int step = 0; step < steps; ++step) {
        Locked(*this)->update(dt);
        sched_yield();
    }
    // A clean frame skips this block and never takes the lock for it.
    if (dirty.load() != 0) {
        {
            std::lock_guard<std::mutex> lock(frameMutex);
            dirty.store(0);  // cleared before the repaint, so a later request is not lost
            renderer->renderBackground();
            renderer->renderOverlay();
        }
        sched_yield();
    }
    Locked(*this)->render();
    sched_yield();
}

}  // namespace LUWAVE_BUILD
}  // namespace luwave

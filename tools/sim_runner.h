// Plays a luwave-sim plan on one library build and prints its frames. Included
// by exactly one file per build (sim_lu.cpp, sim_vela.cpp), so everything here
// lands in that build's own namespace.
//
// Only the simulation halves run: loadParameters() stands for initialize and
// setSize() for resize, so no GL context is needed.
#pragma once

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "engine/frame_pacing.h"
#include "renderers/renderer_factory.h"
#include "tools/sim_plan.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

inline void applySimulationEvent(WaveRenderer& renderer, const sim::Event& event) {
    using Kind = sim::Event::Kind;
    switch (event.kind) {
        case Kind::Offset: renderer.setOffset(event.value); break;
        case Kind::Mode: renderer.setRippleMode(event.mode); break;
        case Kind::Ripple: renderer.generateRipple(event.speedImpulse, event.amplitudeImpulse); break;
        case Kind::Intensity: renderer.setRippleIntensity(event.value); break;
        case Kind::Size: renderer.setSize(event.width, event.height); break;
    }
}

// One record per line: R (ripple state), then per wave line B (bounds and
// counts), S (strip vertices) and L (line vertices). Floats as %.9g, which
// prints every float so that it reads back to the same bits.
inline void printSimulationFrame(std::FILE* out, int frame, const WaveRenderer& r, int lineCount) {
    std::fprintf(out, "R %d %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", frame,
                 r.amplitudeTargets[0], r.amplitudeTargets[1], r.speedTargets[0], r.speedTargets[1],
                 r.amplitudeRests[0], r.amplitudeRests[1], r.speedRests[0], r.speedRests[1],
                 r.lineOscillators[0].amplitude, r.lineOscillators[0].speed, r.lineOscillators[1].amplitude,
                 r.lineOscillators[1].speed);
    for (int l = 0; l < lineCount; ++l) {
        const WaveLine& line = r.waveLines[l];
        std::fprintf(out, "B %d %d %.9g %.9g %.9g %.9g %d %d\n", frame, l, line.minX, line.maxX, line.minY, line.maxY,
                     line.lineVertexCount, line.stripVertexCount);
        // The counts come from the renderer; never read past the arrays.
        const int stripVertices = std::clamp(line.stripVertexCount, 0, 512);
        for (int i = 0; i < stripVertices; ++i) {
            std::fprintf(out, "S %d %d %d %.9g %.9g %.9g %.9g %.9g\n", frame, l, i, line.stripPositions[i].x,
                         line.stripPositions[i].y, line.stripTexCoords[i].x, line.stripTexCoords[i].y,
                         line.stripValues[i]);
        }
        const int lineVertices = std::clamp(line.lineVertexCount, 0, 128);
        for (int i = 0; i < lineVertices; ++i) {
            std::fprintf(out, "L %d %d %d %.9g %.9g %.9g %.9g %.9g\n", frame, l, i, line.linePositions[i].x,
                         line.linePositions[i].y, line.lineTexCoords[i].x, line.lineTexCoords[i].y, line.lineValues[i]);
        }
    }
}

// Construct, load, size, events of frame 0; then per frame: update, print every
// K-th, apply that frame's events (in command-line order).
inline void playSimulation(const sim::Plan& plan, std::FILE* out) {
    if (plan.lineCount > kWaveLineCapacity) throw std::logic_error("more wave lines than this build holds");
    const std::unique_ptr<WaveRenderer> renderer = createRenderer(plan.waveType);
    renderer->loadParameters();
    renderer->setSize(plan.width, plan.height);
    auto applyEventsOf = [&](int frame) {
        for (const sim::Event& event : plan.events) {
            if (event.frame == frame) applySimulationEvent(*renderer, event);
        }
    };
    applyEventsOf(0);
    for (int f = 0; f < plan.frames;) {
        ++f;  // frames 1..N, without stepping past INT_MAX
        renderer->update(kFrameTimeStep);
        if (f % plan.every == 0) printSimulationFrame(out, f, *renderer, plan.lineCount);
        applyEventsOf(f);
    }
}

}  // namespace LUWAVE_BUILD
}  // namespace luwave

// What the renderers' figures are measured against. Flavour-neutral: these
// use only the shared shader builder and texts.
#pragma once

#include <benchmark/benchmark.h>

namespace luwave::bench {

// `count` calls of the C library's double sin per iteration, on arguments
// shaped like the oscillators': a phase within [-2pi, 2pi] that moves every
// iteration, minus a wavenumber of 0.6 times a point index 0..15.
void timeSines(benchmark::State& state, int count);

// A frame that only copies one full-screen texture to the default
// framebuffer, as every render() starts, then glFinish. Needs a current
// context whose default framebuffer is width x height.
void timeTextureCopyFrame(benchmark::State& state, int width, int height);

}  // namespace luwave::bench

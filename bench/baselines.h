// What the renderers' figures are measured against. Flavour-neutral: these
// use only the shared shader builder and texts.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace luwave::bench {

// `count` calls of the C library's double sin per iteration on `arguments`,
// taken in order and from the start again after the last: with the arguments
// one update() passed over a run of frames (sine_capture.h), this is what its
// sines cost. Such arguments need the slow range reduction (|x| >= 2.43) far
// less often than synthetic ones.
void timeSinesOver(benchmark::State& state, const std::vector<double>& arguments, int count);

// update() against its sine baseline, timed back to back in pairs so that a
// busy neighbour slows both alike: each iteration times `batch` calls of
// update (through `updates(batch)`) and then the baseline of as many updates
// (`count` sines each, on `arguments` as timeSinesOver takes them). Counters:
// "ratio", the update time over the baseline time of the whole run, and both
// per update in ns ("update_ns", "sines_ns").
void timeUpdateAgainstSines(benchmark::State& state, const std::function<void(int)>& updates,
                            const std::vector<double>& arguments, int count, int batch);

// The earlier, synthetic baseline, still printed beside the one above so that
// the change of method shows: `count` calls per iteration on a phase within
// [-2pi, 2pi] that moves every iteration, minus 0.6 times a point index 0..15.
void timeSyntheticSines(benchmark::State& state, int count);

// A frame that clears the default framebuffer and copies one full-screen
// texture over it `copies` times (render() starts with one), then endFrame
// (glFinish, or the swap of a window surface). With 0 and 1 copy these are
// the two costs a renderer's floor is made of. Needs a current context whose
// default framebuffer is width x height.
void timeTextureCopyFrame(benchmark::State& state, int width, int height, int copies,
                          const std::function<void()>& endFrame);

}  // namespace luwave::bench

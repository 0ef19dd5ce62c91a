// The arguments that update() really hands to sin, for the sine baseline.
// sine_capture.cpp wraps sin for every object linked with -Wl,--wrap=sin (our
// code in a bench executable, not the shared libraries it loads): the wrapper
// notes the argument while the calling thread captures and otherwise only
// forwards to the C library, so everything timed pays the same one test.
#pragma once

#include <vector>

namespace luwave::bench {

// Appends to `arguments` the argument of every sin call on this thread until
// stopCapturingSines(). Captures do not nest.
void startCapturingSines(std::vector<double>& arguments);
void stopCapturingSines();

}  // namespace luwave::bench

#include "bench/sine_capture.h"

extern "C" double __real_sin(double x);  // the C library's, as --wrap=sin names it

namespace luwave::bench {

namespace {

// The wrapper is a C entry point with no object to hold the record; a
// thread-local pointer keeps other threads' calls out of it.
thread_local std::vector<double>* capturing = nullptr;

}  // namespace

void startCapturingSines(std::vector<double>& arguments) { capturing = &arguments; }

void stopCapturingSines() { capturing = nullptr; }

}  // namespace luwave::bench

extern "C" double __wrap_sin(double x) {
    if (luwave::bench::capturing != nullptr) [[unlikely]]
        luwave::bench::capturing->push_back(x);
    return __real_sin(x);
}

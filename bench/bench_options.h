// Command-line options of luwave-bench beyond Google Benchmark's own.
#pragma once

#include <string>

namespace luwave::bench {

struct Options {
    double pacingSeconds = 10.0;  // how long the animation thread runs per renderer
    int pacingWidth = 1080;       // its window, pixels
    int pacingHeight = 1920;
    // Per display rate (60, 90, 120 Hz) and pacing (the frame clock, the
    // earlier sleep) of the display-cadence figures; 0 leaves them out.
    double cadenceSeconds = 0.0;
};

// Takes our options out of argv and keeps the --benchmark_ flags (and argv[0])
// for benchmark::Initialize. On bad input returns false with a one-line
// message in error, leaving argc and argv partly rewritten.
bool parseOptions(int& argc, char** argv, Options& options, std::string& error);

}  // namespace luwave::bench

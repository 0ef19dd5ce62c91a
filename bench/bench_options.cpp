/*
 * Walks argv once. It takes the bench's own options along with their values and moves every
 * --benchmark_ flag forward to sit behind argv[0]. Any other argument stops the walk with an error
 * that names it.
 */
#include "bench/bench_options.h"

#include <cstdio>
#include <cstdlib>

namespace luwave::bench {

bool parseOptions(int& argc, char** argv, Options& options, std::string& error) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--pacing-seconds" || arg == "--cadence-seconds") {
            char* end = nullptr;
            const double seconds = value != nullptr ? std::strtod(value, &end) : 0.0;
            // 600 s of frames still fit the swap record.
            if (value == nullptr || *end != '\0' || !(seconds > 0.0 && seconds <= 600.0)) {
                error = arg + " wants a number of seconds in (0, 600]";
                return false;
            }
            (arg == "--pacing-seconds" ? options.pacingSeconds : options.cadenceSeconds) = seconds;
            ++i;
        } else if (arg == "--pacing-size") {
            int width = 0;
            int height = 0;
            char tail = 0;
            // %c only matches when text follows the height, as in "540x960x2", so a count of 3
            // fails, just as a count below 2 does.
            if (value == nullptr || std::sscanf(value, "%dx%d%c", &width, &height, &tail) != 2 || width <= 0 ||
                height <= 0 || width > 4096 || height > 4096) {
                error = "--pacing-size wants WxH of at most 4096x4096, e.g. 540x960";
                return false;
            }
            options.pacingWidth = width;
            options.pacingHeight = height;
            ++i;
        } else if (arg.rfind("--benchmark_", 0) == 0) {
            // kept never passes i, so compacting in place never overwrites an argument that has
            // not been read yet.
            argv[kept++] = argv[i];
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    argc = kept;
    return true;
}

}  // namespace luwave::bench

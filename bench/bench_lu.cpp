// luwave-bench-lu: the bench runner of libluwave_jni's build.
#include "bench/build_runner.h"

static_assert(!luwave::kVelaLibrary, "bench_lu.cpp must be compiled against luwave_jni_core");

const luwave::bench::BuildRunner& luwave::bench::benchedBuild() {
    // sin calls per update when every sine value takes a call of its own (none
    // shared or skipped), counted from the update's arithmetic:
    // Original: 1 time factor + 6 modulator values (3 per line, 2 lines)
    //   + 1 breathing factor + 16 points x 7 (shape at u: 2, line 0, common;
    //   shape at u + 0.05: 2, line 1) = 120.
    // Classic: 1 time factor + 12 modulator values (3 per line, 4 lines)
    //   + 4 lines x 16 points x 3 (wave, line, common) = 205.
    static const BuildRunner runner =
        makeBuildRunner("luwave_jni", {"original", 0, 120, 2, 1}, {"classic", 1, 205, 4, 1});
    return runner;
}

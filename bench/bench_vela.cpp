// luwave-bench-vela: the bench runner of libvelawave_jni's build.
#include "bench/build_runner.h"

static_assert(luwave::kVelaLibrary, "bench_vela.cpp must be compiled against velawave_jni_core");

const luwave::bench::BuildRunner& luwave::bench::benchedBuild() {
    // sin calls per update when every sine value takes a call of its own (none
    // shared or skipped), counted from the update's arithmetic (both variants
    // share the simulation): 1 time factor + 24 modulator values (3 per line,
    // 8 lines) + 8 lines x 16 heights = 153. The intensity oscillator is only advanced.
    // Vela masks its waves with a second full-screen quad; VelaWp only in
    // landscape, and the frames are portrait.
    static const BuildRunner runner = makeBuildRunner("velawave_jni", {"vela", 0, 153, 8, 2}, {"velawp", 1, 153, 8, 1});
    return runner;
}

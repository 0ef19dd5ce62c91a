// The luwave-sim runner of libluwave_jni's build: Original and Classic.
#include "tools/sim_runner.h"

static_assert(!luwave::kVelaLibrary, "sim_lu.cpp must be compiled against luwave_jni_core");

void luwave::sim::runLuBuild(const Plan& plan, std::FILE* out) { luwave::playSimulation(plan, out); }

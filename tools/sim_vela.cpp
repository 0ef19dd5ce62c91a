// The luwave-sim runner of libvelawave_jni's build: Vela and VelaWp.
#include "tools/sim_runner.h"

static_assert(luwave::kVelaLibrary, "sim_vela.cpp must be compiled against velawave_jni_core");

void luwave::sim::runVelaBuild(const Plan& plan, std::FILE* out) { luwave::playSimulation(plan, out); }

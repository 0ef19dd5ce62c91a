// What one luwave-sim run does: luwave_sim.cpp parses it from the command line,
// and the runner of the library build that holds the chosen renderer plays it.
//
// This header is flavour-neutral on purpose: it is the only thing the command
// line half shares with the two runners, so no translation unit ever sees both
// layouts of the renderer record.
#pragma once

#include <cstdio>
#include <vector>

namespace luwave::sim {

// A setter call between two updates.
struct Event {
    enum class Kind { Offset, Mode, Ripple, Intensity, Size };

    int frame = 0;  // applied after the update of this frame (0: before the first)
    Kind kind = Kind::Offset;
    float value = 0.0f;             // Offset: the offset; Intensity: the intensity
    float speedImpulse = 0.0f;      // Ripple
    float amplitudeImpulse = 0.0f;  // Ripple
    int mode = 0;                   // Mode
    int width = 0;                  // Size, pixels
    int height = 0;                 // Size, pixels
};

struct Plan {
    int waveType = 0;           // argument of the build's createRenderer()
    int lineCount = 0;          // wave lines the renderer fills, all printed
    int width = 0;              // pixels
    int height = 0;             // pixels
    int frames = 0;             // updates to run
    int every = 1;              // print frames f with f % every == 0
    std::vector<Event> events;  // in command-line order
};

// Play the plan and print the frames to out; one runner per library build.
// runLuBuild: Original (type 0) and Classic (type 1), up to 4 lines.
// runVelaBuild: Vela (type 0) and VelaWp (type 1), up to 8 lines.
void runLuBuild(const Plan& plan, std::FILE* out);
void runVelaBuild(const Plan& plan, std::FILE* out);

}  // namespace luwave::sim

// The Original renderer's simulation run side by side with the independent
// reference model, compared bit for bit after loading, after every update and
// after every event, in portrait, landscape and square surfaces.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "renderers/original/wave_renderer_original.h"
#include "tests/original/original_reference.h"
#include "tests/original/reference_match.h"

namespace luwave::testing {
namespace {

// One setter call, applied to the renderer and the reference alike.
struct Event {
    enum Kind { Ripple, Mode, Intensity, Offset, Rotate, Reload };
    int frame;  // applied after this frame's update (0: before the first)
    Kind kind;
    float first = 0.0f;   // speed impulse, mode, intensity or offset
    float second = 0.0f;  // amplitude impulse
};

template <typename Model>
void apply(Model& model, const Event& event) {
    switch (event.kind) {
        case Event::Ripple: model.generateRipple(event.first, event.second); break;
        case Event::Mode: model.setRippleMode(static_cast<int>(event.first)); break;
        case Event::Intensity: model.setRippleIntensity(event.first); break;
        case Event::Offset: model.setOffset(event.first); break;
        case Event::Rotate: model.setSize(model.height, model.width); break;
        case Event::Reload: model.loadParameters(); break;
    }
}

// Everything a user can do between frames, including re-initialisation (which
// keeps the shape phases running) and a rotation of the surface.
const std::vector<Event> kScenario = {
    {3, Event::Ripple, 1.0f, 0.8f},  // mode 1: replace the targets
    {10, Event::Mode, 0.0f},
    {10, Event::Ripple, 0.4f, 0.3f},  // mode 0: accumulate...
    {11, Event::Ripple, 0.4f, 0.3f},  // ...and clamp
    {20, Event::Intensity, 0.5f},
    {25, Event::Offset, 0.25f},
    {40, Event::Ripple, -1.0f, -2.0f},  // clamped at 0
    {50, Event::Intensity, 0.0f},       // rests back to the defaults
    {60, Event::Offset, -0.125f},
    {60, Event::Mode, 1.0f},
    {60, Event::Ripple, 2.5f, 1.7f},  // beyond the mode 0 limits
    {90, Event::Reload},
    {120, Event::Rotate},
    {150, Event::Intensity, 0.9f},
    {170, Event::Ripple, 40.0f, 25.0f},  // fast phases: several wraps per frame
};

struct Surface {
    const char* name;
    int width, height;
    float dt;
};

void PrintTo(const Surface& surface, std::ostream* out) { *out << surface.name; }

class OriginalMatchesReference : public ::testing::TestWithParam<Surface> {};

TEST_P(OriginalMatchesReference, EveryFrameOfAScenarioWithEvents) {
    const Surface surface = GetParam();
    WaveRendererOriginal renderer;
    ReferenceOriginal reference;
    renderer.loadParameters();
    reference.loadParameters();
    ASSERT_TRUE(matchesReference(renderer, reference, false)) << "after loadParameters";
    renderer.setSize(surface.width, surface.height);
    reference.setSize(surface.width, surface.height);
    ASSERT_EQ(renderer.aspect, reference.aspect);

    for (int frame = 1; frame <= 200; ++frame) {
        renderer.update(surface.dt);
        reference.update(surface.dt);
        ASSERT_TRUE(matchesReference(renderer, reference, true)) << surface.name << ", frame " << frame;
        for (const Event& event : kScenario) {
            if (event.frame != frame) continue;
            apply(renderer, event);
            apply(reference, event);
            ASSERT_TRUE(matchesReference(renderer, reference, true))
                << surface.name << ", event " << event.kind << " after frame " << frame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, OriginalMatchesReference,
                         ::testing::Values(Surface{"portrait", 480, 800, kFrameStep},
                                           Surface{"landscape", 800, 480, kFrameStep},
                                           Surface{"square", 600, 600, kFrameStep},
                                           Surface{"phone", 1079, 2340, kFrameStep},
                                           // The relaxations are per call, whatever the step.
                                           Surface{"long steps", 720, 1280, 0.1f}),
                         [](const ::testing::TestParamInfo<Surface>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (c == ' ') c = '_';
                             }
                             return name;
                         });

// Ten minutes of animation at 24 fps with a ripple every few seconds: the
// phases wrap many times and the models must still agree on every bit.
TEST(OriginalMatchesReferenceLongRun, TenMinutesWithRegularRipples) {
    WaveRendererOriginal renderer;
    ReferenceOriginal reference;
    renderer.loadParameters();
    reference.loadParameters();
    renderer.setSize(1080, 1920);
    reference.setSize(1080, 1920);
    for (int frame = 1; frame <= 14400; ++frame) {
        renderer.update(kFrameStep);
        reference.update(kFrameStep);
        if (frame % 100 == 0) {
            const float impulse = static_cast<float>(frame % 700) / 700.0f;
            renderer.generateRipple(impulse, impulse);
            reference.generateRipple(impulse, impulse);
        }
        if (frame % 480 == 0 || frame == 14400) {
            ASSERT_TRUE(matchesReference(renderer, reference, true)) << "frame " << frame;
        }
    }
}

}  // namespace
}  // namespace luwave::testing

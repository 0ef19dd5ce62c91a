// The Classic simulation next to an independent model of the same steps
// (classic_model.cpp): the whole state and every vertex array must agree to
// the bit, frame after frame, through ripples, mode and intensity changes,
// offsets, a zero step and steps large enough to wrap phases.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "renderers/classic/wave_renderer_classic.h"
#include "tests/classic/classic_model.h"

namespace luwave::testing {
namespace {

std::string indexed(const char* name, int i) { return std::string(name) + "[" + std::to_string(i) + "]"; }

::testing::AssertionResult sameState(const ClassicModel& model, const WaveRendererClassic& renderer) {
    BitReport report;
    report.oscillator("commonOscillator", renderer.commonOscillator, model.common);
    report.oscillator("timeOscillator", renderer.timeOscillator, model.time);
    for (int k = 0; k < 2; ++k) {
        report.oscillator(indexed("lineOscillators", k), renderer.lineOscillators[k], model.line[k]);
    }
    report.floats("amplitudeTargets", renderer.amplitudeTargets, model.amplitudeTarget, 2);
    report.floats("amplitudeRests", renderer.amplitudeRests, model.amplitudeRest, 2);
    report.floats("speedTargets", renderer.speedTargets, model.speedTarget, 2);
    report.floats("speedRests", renderer.speedRests, model.speedRest, 2);
    report.floats("aspect", &renderer.aspect, &model.aspect, 1);
    report.floats("cosTable", renderer.cosTable, model.angles.cosines, 11);
    for (int L = 0; L < 4; ++L) {
        report.oscillator(indexed("waveOscillators", L), renderer.waveOscillators[L], model.wave[L]);
        report.oscillator(indexed("amplitudeModulators", L), renderer.amplitudeModulators[L], model.amplitudeMod[L]);
        report.oscillator(indexed("speedModulators", L), renderer.speedModulators[L], model.speedMod[L]);
        report.oscillator(indexed("wavenumberModulators", L), renderer.wavenumberModulators[L], model.wavenumberMod[L]);
        report.line(indexed("waveLines", L), renderer.waveLines[L], model.lines[L]);
    }
    return report.result();
}

// What happens before the update of a given frame.
enum class Event { Ripple, Mode, Intensity, Offset, Step };
struct Scheduled {
    int frame;
    Event event;
    float a, b;
};

const Scheduled kScript[] = {
    {4, Event::Ripple, 0.8f, 0.6f},  // mode 1 (after construction): targets set
    {9, Event::Offset, 0.15f, 0},    {14, Event::Mode, 0, 0},
    {15, Event::Ripple, 0.5f, 0.4f},                                     // mode 0: accumulates, clamped
    {16, Event::Ripple, 0.5f, 0.4f}, {20, Event::Ripple, -2.0f, -2.0f},  // clamped at 0
    {26, Event::Intensity, 0.7f, 0}, {31, Event::Mode, 1, 0},
    {32, Event::Ripple, 2.5f, 3.0f},                              // mode 1: no clamping
    {37, Event::Intensity, 0.0f, 0},                              // back to the default rests, gradually
    {42, Event::Offset, -0.3f, 0},   {45, Event::Step, 0.0f, 0},  // phases stand still for one frame
    {48, Event::Step, 40.0f, 0},                                  // phases wrap by many turns
    {50, Event::Step, -25.0f, 0},                                 // and the other way
};

class ClassicSideBySide : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ClassicSideBySide, RendererMatchesTheModelBitForBitEveryFrame) {
    const auto [width, height] = GetParam();
    auto renderer = std::make_unique<WaveRendererClassic>();
    auto model = std::make_unique<ClassicModel>();
    renderer->loadParameters();
    renderer->setSize(width, height);
    model->loadParameters();
    model->setSize(width, height);
    ASSERT_TRUE(sameState(*model, *renderer)) << "after loading";

    for (int frame = 0; frame < 56; ++frame) {
        float dt = kFrameStep;
        for (const Scheduled& s : kScript) {
            if (s.frame != frame) continue;
            switch (s.event) {
                case Event::Ripple:
                    renderer->generateRipple(s.a, s.b);
                    model->generateRipple(s.a, s.b);
                    break;
                case Event::Mode:
                    renderer->setRippleMode(int(s.a));
                    model->rippleMode = int(s.a);
                    break;
                case Event::Intensity:
                    renderer->setRippleIntensity(s.a);
                    model->setRippleIntensity(s.a);
                    break;
                case Event::Offset:
                    renderer->setOffset(s.a);
                    model->offset = s.a;
                    break;
                case Event::Step: dt = s.a; break;
            }
        }
        renderer->update(dt);
        model->update(dt);
        ASSERT_TRUE(sameState(*model, *renderer)) << "frame " << frame << ", dt " << dt;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ClassicSideBySide,
                         ::testing::Values(std::pair{720, 1280},   // portrait: aspect 0.75, offset x1
                                           std::pair{1280, 720},   // landscape: aspect 1, offset x3
                                           std::pair{1080, 1080},  // square counts as landscape
                                           std::pair{97, 31}));    // odd sizes, widths not a multiple of 16

}  // namespace
}  // namespace luwave::testing

// The Classic simulation next to an independent model of the same steps
// (classic_model.cpp): the whole state and every vertex array must agree to
// the bit, frame after frame, through ripples, mode and intensity changes,
// offsets, a zero step and steps large enough to wrap phases.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "renderers/classic/wave_renderer_classic.h"
#include "tests/classic/classic_model.h"

namespace luwave::testing {
namespace {

// Collects bit-level mismatches and reports the first few with their names.
class BitComparison {
public:
    void same(const std::string& what, float expected, float actual) {
        if (std::bit_cast<std::uint32_t>(expected) == std::bit_cast<std::uint32_t>(actual)) return;
        note(what, expected, actual);
    }
    void same(const std::string& what, int expected, int actual) {
        if (expected != actual) note(what, float(expected), float(actual));
    }
    void same(const std::string& what, const ModelPoint& expected, const Point& actual) {
        same(what + ".x", expected.x, actual.x);
        same(what + ".y", expected.y, actual.y);
    }
    void same(const std::string& what, const ModelOscillator& expected, const Oscillator& actual) {
        same(what + ".base", expected.base, actual.base);
        same(what + ".amplitude", expected.amplitude, actual.amplitude);
        same(what + ".speed", expected.speed, actual.speed);
        same(what + ".wavenumber", expected.wavenumber, actual.wavenumber);
        same(what + ".phase", expected.phase, actual.phase);
    }

    ::testing::AssertionResult result() const {
        if (mismatches_ == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << mismatches_ << " values differ, first:\n" << first_.str();
    }

private:
    void note(const std::string& what, float expected, float actual) {
        if (mismatches_++ < 8) {
            first_.precision(9);
            first_ << "  " << what << ": model " << expected << ", renderer " << actual << "\n";
        }
    }
    int mismatches_ = 0;
    std::ostringstream first_;
};

std::string indexed(const char* name, int i) { return std::string(name) + "[" + std::to_string(i) + "]"; }

::testing::AssertionResult sameState(const ClassicModel& model, const WaveRendererClassic& renderer) {
    BitComparison cmp;
    for (int k = 0; k < 2; ++k) {
        cmp.same(indexed("lineOscillators", k), model.line[k], renderer.lineOscillators[k]);
        cmp.same(indexed("amplitudeTargets", k), model.amplitudeTarget[k], renderer.amplitudeTargets[k]);
        cmp.same(indexed("amplitudeRests", k), model.amplitudeRest[k], renderer.amplitudeRests[k]);
        cmp.same(indexed("speedTargets", k), model.speedTarget[k], renderer.speedTargets[k]);
        cmp.same(indexed("speedRests", k), model.speedRest[k], renderer.speedRests[k]);
    }
    cmp.same("commonOscillator", model.common, renderer.commonOscillator);
    cmp.same("timeOscillator", model.time, renderer.timeOscillator);
    cmp.same("aspect", model.aspect, renderer.aspect);
    for (int m = 0; m < 11; ++m) cmp.same(indexed("cosTable", m), model.cosTable[m], renderer.cosTable[m]);
    for (int L = 0; L < 4; ++L) {
        cmp.same(indexed("waveOscillators", L), model.wave[L], renderer.waveOscillators[L]);
        cmp.same(indexed("amplitudeModulators", L), model.amplitudeMod[L], renderer.amplitudeModulators[L]);
        cmp.same(indexed("speedModulators", L), model.speedMod[L], renderer.speedModulators[L]);
        cmp.same(indexed("wavenumberModulators", L), model.wavenumberMod[L], renderer.wavenumberModulators[L]);

        const ModelLine& want = model.lines[L];
        const WaveLine& got = renderer.waveLines[L];
        const std::string line = indexed("waveLines", L) + ".";
        cmp.same(line + "minX", want.minX, got.minX);
        cmp.same(line + "maxX", want.maxX, got.maxX);
        cmp.same(line + "minY", want.minY, got.minY);
        cmp.same(line + "maxY", want.maxY, got.maxY);
        cmp.same(line + "lineVertexCount", want.lineVertexCount, got.lineVertexCount);
        cmp.same(line + "stripVertexCount", want.stripVertexCount, got.stripVertexCount);
        for (int i = 0; i < 56; ++i) {
            cmp.same(line + indexed("points", i), want.points[i], got.points[i]);
            cmp.same(line + indexed("linePositions", i), want.linePositions[i], got.linePositions[i]);
            cmp.same(line + indexed("lineTexCoords", i), want.lineTexCoords[i], got.lineTexCoords[i]);
            cmp.same(line + indexed("lineValues", i), want.lineValues[i], got.lineValues[i]);
        }
        for (int i = 0; i < 112; ++i) {
            cmp.same(line + indexed("stripPositions", i), want.stripPositions[i], got.stripPositions[i]);
            cmp.same(line + indexed("stripTexCoords", i), want.stripTexCoords[i], got.stripTexCoords[i]);
            cmp.same(line + indexed("stripValues", i), want.stripValues[i], got.stripValues[i]);
        }
    }
    return cmp.result();
}

// What happens before the update of a given frame.
enum class Event { Ripple, Mode, Intensity, Offset, Step };
struct Scheduled {
    int frame;
    Event event;
    float a, b;
};

const Scheduled kScript[] = {
    {4, Event::Ripple, 0.8f, 0.6f},    // mode 1 (after construction): targets set
    {9, Event::Offset, 0.15f, 0},
    {14, Event::Mode, 0, 0},
    {15, Event::Ripple, 0.5f, 0.4f},   // mode 0: accumulates, clamped
    {16, Event::Ripple, 0.5f, 0.4f},
    {20, Event::Ripple, -2.0f, -2.0f},  // clamped at 0
    {26, Event::Intensity, 0.7f, 0},
    {31, Event::Mode, 1, 0},
    {32, Event::Ripple, 2.5f, 3.0f},   // mode 1: no clamping
    {37, Event::Intensity, 0.0f, 0},    // back to the default rests, gradually
    {42, Event::Offset, -0.3f, 0},
    {45, Event::Step, 0.0f, 0},        // phases stand still for one frame
    {48, Event::Step, 40.0f, 0},       // phases wrap by many turns
    {50, Event::Step, -25.0f, 0},      // and the other way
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
                case Event::Step:
                    dt = s.a;
                    break;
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

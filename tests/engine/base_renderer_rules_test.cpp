// The base renderer's rules over this library build's renderers.
#include <string>
#include <type_traits>

#include "renderers/classic/wave_renderer_classic.h"
#include "renderers/original/wave_renderer_original.h"
#include "tests/engine/base_renderer_rules.h"

namespace luwave::testing {
namespace {

// Gives each typed instantiation a readable name in the test output instead of its index in the
// type list.
struct RendererName {
    template <typename Renderer>
    static std::string GetName(int) {
        // Any type other than WaveRendererOriginal is labelled Classic, whatever it is.
        return std::is_same_v<Renderer, WaveRendererOriginal> ? "Original" : "Classic";
    }
};
using Renderers = ::testing::Types<WaveRendererOriginal, WaveRendererClassic>;
INSTANTIATE_TYPED_TEST_SUITE_P(Lu, BaseRenderer, Renderers, RendererName);

}  // namespace
}  // namespace luwave::testing

// The base renderer's rules over this library build's renderers.
#include <string>
#include <type_traits>

#include "renderers/vela/wave_renderer_vela.h"
#include "tests/engine/base_renderer_rules.h"

namespace luwave::testing {
namespace {

struct RendererName {
    template <typename Renderer>
    static std::string GetName(int) {
        return std::is_same_v<Renderer, WaveRendererVela> ? "Vela" : "VelaWp";
    }
};
using Renderers = ::testing::Types<WaveRendererVela, WaveRendererVelaWp>;
INSTANTIATE_TYPED_TEST_SUITE_P(Vela, BaseRenderer, Renderers, RendererName);

}  // namespace
}  // namespace luwave::testing

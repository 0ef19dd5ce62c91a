// Theme colours on pictures whose means are exact: uniform gradients, a band
// over the whole screen (its two triangles share the diagonal, where 64 grid
// samples lie), and a mask that covers everything.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/theme_colors.h"

namespace luwave {
namespace {

struct Case {
    const char* name;
    float corner;      // every corner, every channel
    float bandValue;   // < 0: no band
    bool opaqueMask;   // the background drawn back over everything
    uint32_t primary;  // also secondary and tertiary
    int hints;
};

TEST(ThemeColors, ExactPictures) {
    // A full-screen band as a strip of two triangles, overlay texture
    // coordinates equal to the screen position.
    auto band = std::make_unique<WaveLine>();
    const Point quad[4] = {{-1.0f, 1.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}};
    const Point texCoords[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    std::memcpy(band->stripPositions, quad, sizeof quad);
    std::memcpy(band->stripTexCoords, texCoords, sizeof texCoords);
    band->stripVertexCount = 4;
    const float opaque[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

    // Mix 0.5 over a gradient of 0.2 gives 0.2 (level 51); a band of value 1
    // adds it once: 102 = 0x66. Relative luminance: level 102 is 0.133,
    // 128 is 0.216, 242 is 0.888.
    const Case cases[] = {
        {"black", 0.0f, -1.0f, false, 0xFF000000u, kSupportsDarkTheme},
        {"grey 0.5", 0.5f, -1.0f, false, 0xFF808080u, kSupportsDarkTheme},
        {"white", 1.0f, -1.0f, false, 0xFFFFFFFFu, kSupportsDarkText},
        {"bright 0.95", 0.95f, -1.0f, false, 0xFFF2F2F2u, kSupportsDarkText},
        {"band of 1", 0.2f, 1.0f, false, 0xFF666666u, kSupportsDarkTheme},
        {"band of 0.4", 0.2f, 0.4f, false, 0xFF474747u, kSupportsDarkTheme},  // 51 + 20.4
        {"band under an opaque mask", 0.2f, 1.0f, true, 0xFF333333u, kSupportsDarkTheme},
        {"light grey 0.75", 0.75f, -1.0f, false, 0xFFBFBFBFu, 0},  // neither: luminance 0.52
    };
    for (const Case& c : cases) {
        PictureRecipe recipe;
        for (int k = 0; k < 16; ++k) recipe.background[k] = recipe.overlay[k] = k % 4 == 3 ? 1.0f : c.corner;
        const float mix[4] = {0.5f, 0.5f, 0.5f, 1.0f};
        std::memcpy(recipe.mixColor, mix, sizeof mix);
        for (int v = 0; v < 4; ++v) band->stripValues[v] = c.bandValue;
        recipe.lines = band.get();
        recipe.lineCount = c.bandValue < 0.0f ? 0 : 1;
        recipe.maskColors = c.opaqueMask ? opaque : nullptr;

        const ThemeColors colors = estimateThemeColors(recipe, 480, 800);
        EXPECT_EQ(colors.primary, c.primary) << c.name;
        EXPECT_EQ(colors.secondary, c.primary) << c.name;
        EXPECT_EQ(colors.tertiary, c.primary) << c.name;
        EXPECT_EQ(colors.hints, c.hints) << c.name;
    }
}

}  // namespace
}  // namespace luwave

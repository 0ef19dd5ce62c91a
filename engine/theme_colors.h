// The colours a wallpaper engine hands to the system for theming, worked out
// from a renderer's own arithmetic instead of read back from the screen: the
// gradient and overlay it paints, the light its bands and lines add, and the
// mask some renderers draw over the waves. Plain CPU, no GL; a few hundred
// microseconds, so it can run on every colour change.
#pragma once

#include <cstdint>

#include "engine/flavor.h"
#include "engine/wave_line.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

// How a renderer composes a frame, in the terms the estimate needs. Corners
// are RGBA in the order top-left, top-right, bottom-left, bottom-right.
struct PictureRecipe {
    float background[16];  // painted into the background target and copied to the screen
    float overlay[16];     // the gradient the overlay pass blends mixColor over
    float mixColor[4];
    const WaveLine* lines = nullptr;  // bands first (all lines), then the lines
    int lineCount = 0;
    int bandPower = 1;       // a band adds the overlay colour times value^bandPower
    int linePower = 1;       // a line likewise
    float lineWidth = 1.0f;  // pixels
    // Vertex colours of the background drawn back over the waves through the
    // full-screen quad, blended with alpha min(1.5 a, 1); null: no such pass.
    const float* maskColors = nullptr;
};

// As WallpaperColors takes them: 0xAARRGGBB colours (alpha always 0xFF) and
// its hint bits.
struct ThemeColors {
    uint32_t primary;    // mean of the whole picture
    uint32_t secondary;  // mean of its top half (status bar, clock)
    uint32_t tertiary;   // mean of its bottom half (dock)
    int hints;           // kSupportsDarkText | kSupportsDarkTheme
};

inline constexpr int kSupportsDarkText = 1;   // WallpaperColors.HINT_SUPPORTS_DARK_TEXT
inline constexpr int kSupportsDarkTheme = 2;  // WallpaperColors.HINT_SUPPORTS_DARK_THEME

// The picture a renderer with this recipe draws on a width x height surface,
// sampled on a fixed grid (the lines, thinner than a grid cell, by their area).
ThemeColors estimateThemeColors(const PictureRecipe& recipe, int width, int height);

}  // namespace LUWAVE_BUILD
}  // namespace luwave

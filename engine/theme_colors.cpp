#include "engine/theme_colors.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/float_math.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

namespace {

constexpr int kGrid = 64;  // samples across and down
constexpr int kSamples = kGrid * kGrid;

// WallpaperColors.fromBitmap's thresholds on relative luminance: a mean above
// 0.75 with less than 5% of the picture below 0.45 suits dark text; a mean
// below 0.25 suits a dark theme.
constexpr float kBrightMean = 0.75f;
constexpr float kDarkPixel = 0.45f;
constexpr float kMaxDarkShare = 0.05f;
constexpr float kDarkThemeMean = 0.25f;

// The full-screen quad as the renderers draw it, a strip of top-left,
// top-right, bottom-left, bottom-right.
constexpr Point kQuad[4] = {{-1.0f, 1.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}};

struct Rgb {
    float c[3];
};

// The 8-bit level of a channel, rounded (an integer conversion: libm's
// rounding is a call on baseline x86-64, and this runs ~60 000 times).
int level8Bit(float value) { return static_cast<int>(clampf(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

// What an 8-bit UNORM target keeps of a computed channel.
float stored8Bit(float value) { return level8Bit(value) / 255.0f; }

// The gradient shaders' colour at `across` (0 left .. 1 right) and `up`
// (0 bottom .. 1 top): bilinear between the four corners.
Rgb gradient(const float* corners, float across, float up) {
    Rgb out;
    for (int k = 0; k < 3; ++k) {
        const float left = corners[8 + k] + (corners[k] - corners[8 + k]) * up;
        const float right = corners[12 + k] + (corners[4 + k] - corners[12 + k]) * up;
        out.c[k] = left + (right - left) * across;
    }
    return out;
}

// The overlay shader's blend of the mix colour u over the gradient l.
float overlay(float u, float l) {
    const float e = clampf(500.0f * (l - 0.5f), 0.0f, 1.0f);
    return (1.0f - e) * (u * l / 0.5f) + ((u * ((1.0f - l) / 0.5f)) + (l - (1.0f - l))) * e;
}

// The two render targets as their passes fill them, sampled at texture
// coordinate (s, t), t = 1 being the top row, clamped to the edge.
Rgb backgroundTexel(const PictureRecipe& recipe, float s, float t) {
    Rgb texel = gradient(recipe.background, clampf(s, 0.0f, 1.0f), clampf(t, 0.0f, 1.0f));
    for (float& c : texel.c) c = stored8Bit(c);
    return texel;
}

Rgb overlayTexel(const PictureRecipe& recipe, float s, float t) {
    Rgb texel = gradient(recipe.overlay, clampf(s, 0.0f, 1.0f), clampf(t, 0.0f, 1.0f));
    for (int k = 0; k < 3; ++k) texel.c[k] = stored8Bit(overlay(recipe.mixColor[k], texel.c[k]));
    return texel;
}

// Grid sample centres in normalized device coordinates: columns from the
// left, rows from the top.
float sampleX(int column) { return (2.0f * column + 1.0f) / kGrid - 1.0f; }
float sampleY(int row) { return 1.0f - (2.0f * row + 1.0f) / kGrid; }

// Twice the signed area of (p, q, r); positive when r is left of p -> q.
float edge(Point p, Point q, Point r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); }

// A sample exactly on an edge shared by two triangles belongs to one of them:
// the two walk the edge in opposite directions and only one of the
// directions counts.
bool ownsEdge(Point p, Point q) { return q.y < p.y || (q.y == p.y && q.x < p.x); }

// Calls visit(sample, vertices, weights) for each grid sample inside the
// triangle of positions[v[0..2]], with its barycentric weights.
template <typename Visit>
void coverTriangle(const Point* positions, int v[3], Visit& visit) {
    float area = edge(positions[v[0]], positions[v[1]], positions[v[2]]);
    if (!std::isfinite(area) || area == 0.0f) return;  // degenerate, or wild geometry
    if (area < 0.0f) {
        std::swap(v[1], v[2]);
        area = -area;
    }
    const Point a = positions[v[0]], b = positions[v[1]], c = positions[v[2]];
    const float left = minf(a.x, minf(b.x, c.x)), right = maxf(a.x, maxf(b.x, c.x));
    const float bottom = minf(a.y, minf(b.y, c.y)), top = maxf(a.y, maxf(b.y, c.y));
    const int firstColumn = static_cast<int>(clampf(std::ceil(((left + 1.0f) * kGrid - 1.0f) / 2.0f), 0.0f, kGrid));
    const int lastColumn =
        static_cast<int>(clampf(std::floor(((right + 1.0f) * kGrid - 1.0f) / 2.0f), -1.0f, kGrid - 1));
    const int firstRow = static_cast<int>(clampf(std::ceil(((1.0f - top) * kGrid - 1.0f) / 2.0f), 0.0f, kGrid));
    const int lastRow = static_cast<int>(clampf(std::floor(((1.0f - bottom) * kGrid - 1.0f) / 2.0f), -1.0f, kGrid - 1));
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const Point p = {sampleX(column), sampleY(row)};
            const float wa = edge(b, c, p), wb = edge(c, a, p), wc = edge(a, b, p);
            const bool inside = (wa > 0.0f || (wa == 0.0f && ownsEdge(b, c))) &&
                                (wb > 0.0f || (wb == 0.0f && ownsEdge(c, a))) &&
                                (wc > 0.0f || (wc == 0.0f && ownsEdge(a, b)));
            if (!inside) continue;
            const float weights[3] = {wa / area, wb / area, wc / area};
            visit(row * kGrid + column, v, weights);
        }
    }
}

template <typename Visit>
void coverStrip(const Point* positions, int count, Visit visit) {
    for (int k = 0; k + 2 < count; ++k) {
        int vertices[3] = {k, k + 1, k + 2};
        coverTriangle(positions, vertices, visit);
    }
}

template <typename T>
T interpolate(const T* values, const int v[3], const float w[3]) {
    return values[v[0]] * w[0] + values[v[1]] * w[1] + values[v[2]] * w[2];
}

Point interpolate(const Point* points, const int v[3], const float w[3]) {
    return {points[v[0]].x * w[0] + points[v[1]].x * w[1] + points[v[2]].x * w[2],
            points[v[0]].y * w[0] + points[v[1]].y * w[1] + points[v[2]].y * w[2]};
}

// The light a value adds: value^power, as the fragment output is clamped.
float lightWeight(float value, int power) {
    float weight = 1.0f;
    for (int k = 0; k < power; ++k) weight *= value;
    return clampf(weight, 0.0f, 1.0f);
}

// Relative luminance of an 8-bit sRGB colour, as Android's ColorUtils
// computes it; each channel linearised once, by table.
float luminance(const Rgb& color) {
    static const auto linear = [] {
        std::array<float, 256> table;
        for (int level = 0; level < 256; ++level) {
            const float c = level / 255.0f;
            table[level] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        }
        return table;
    }();
    const auto at = [](float c) { return linear[level8Bit(c)]; };
    return 0.2126f * at(color.c[0]) + 0.7152f * at(color.c[1]) + 0.0722f * at(color.c[2]);
}

uint32_t argb(const Rgb& color) {
    uint32_t packed = 0xFF000000u;
    for (int k = 0; k < 3; ++k) { packed |= static_cast<uint32_t>(level8Bit(color.c[k])) << (16 - 8 * k); }
    return packed;
}

}  // namespace

ThemeColors estimateThemeColors(const PictureRecipe& recipe, int width, int height) {
    // Background copy.
    std::vector<Rgb> canvas(kSamples);
    for (int row = 0; row < kGrid; ++row) {
        for (int column = 0; column < kGrid; ++column) {
            canvas[row * kGrid + column] =
                backgroundTexel(recipe, (column + 0.5f) / kGrid, 1.0f - (row + 0.5f) / kGrid);
        }
    }
    const std::vector<Rgb> background = canvas;

    // Bands: the overlay at the interpolated texture coordinate, added.
    for (int l = 0; l < recipe.lineCount; ++l) {
        const WaveLine& line = recipe.lines[l];
        coverStrip(line.stripPositions, line.stripVertexCount, [&](int sample, const int v[3], const float w[3]) {
            const Point at = interpolate(line.stripTexCoords, v, w);
            const float weight = lightWeight(interpolate(line.stripValues, v, w), recipe.bandPower);
            const Rgb texel = overlayTexel(recipe, at.x, at.y);
            for (int k = 0; k < 3; ++k) canvas[sample].c[k] = minf(canvas[sample].c[k] + weight * texel.c[k], 1.0f);
        });
    }

    // The mask: its alpha and colour per sample, applied after the lines.
    std::vector<float> maskAlpha(kSamples, 0.0f);
    std::vector<Rgb> maskColor(kSamples);
    if (recipe.maskColors != nullptr) {
        coverStrip(kQuad, 4, [&](int sample, const int v[3], const float w[3]) {
            float vertex[4];
            for (int k = 0; k < 4; ++k) {
                vertex[k] = recipe.maskColors[4 * v[0] + k] * w[0] + recipe.maskColors[4 * v[1] + k] * w[1] +
                            recipe.maskColors[4 * v[2] + k] * w[2];
            }
            maskAlpha[sample] = minf(vertex[3] * 1.5f, 1.0f);
            for (int k = 0; k < 3; ++k) maskColor[sample].c[k] = vertex[k] * background[sample].c[k];
        });
    }

    // Lines, a few pixels wide: each segment adds its light over its area
    // (major-axis length times width, as wide lines are rasterized), up to
    // what the pixel under it has left, through the mask. In pixel units.
    Rgb lineLight[2] = {};  // top half, bottom half
    if (width > 0 && height > 0) {
        for (int l = 0; l < recipe.lineCount; ++l) {
            const WaveLine& line = recipe.lines[l];
            for (int n = 0; n + 1 < line.lineVertexCount; ++n) {
                const Point a = line.linePositions[n], b = line.linePositions[n + 1];
                const Point middle = {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
                if (!(std::fabs(middle.x) < 1.0f && std::fabs(middle.y) < 1.0f)) continue;
                const float area =
                    maxf(std::fabs(b.x - a.x) * width, std::fabs(b.y - a.y) * height) * 0.5f * recipe.lineWidth;
                const Point at = {(line.lineTexCoords[n].x + line.lineTexCoords[n + 1].x) * 0.5f,
                                  (line.lineTexCoords[n].y + line.lineTexCoords[n + 1].y) * 0.5f};
                const float weight =
                    lightWeight((line.lineValues[n] + line.lineValues[n + 1]) * 0.5f, recipe.linePower);
                const int column = static_cast<int>(clampf((middle.x + 1.0f) * 0.5f * kGrid, 0.0f, kGrid - 1));
                const int row = static_cast<int>(clampf((1.0f - middle.y) * 0.5f * kGrid, 0.0f, kGrid - 1));
                const int sample = row * kGrid + column;
                const Rgb texel = overlayTexel(recipe, at.x, at.y);
                Rgb& half = lineLight[middle.y > 0.0f ? 0 : 1];
                for (int k = 0; k < 3; ++k) {
                    const float added = minf(weight * texel.c[k], 1.0f - canvas[sample].c[k]);
                    half.c[k] += added * area * (1.0f - maskAlpha[sample]);
                }
            }
        }
    }

    // Mask, then what the window shows, in 8 bits, summed per half.
    Rgb sums[2] = {};
    float luminanceSum = 0.0f;
    int darkSamples = 0;
    for (int sample = 0; sample < kSamples; ++sample) {
        Rgb shown;
        const float alpha = maskAlpha[sample];
        for (int k = 0; k < 3; ++k) {
            shown.c[k] = stored8Bit(alpha * maskColor[sample].c[k] + (1.0f - alpha) * canvas[sample].c[k]);
        }
        Rgb& half = sums[sample < kSamples / 2 ? 0 : 1];
        for (int k = 0; k < 3; ++k) half.c[k] += shown.c[k];
        const float y = luminance(shown);
        luminanceSum += y;
        if (y < kDarkPixel) ++darkSamples;
    }

    const float halfPixels = width > 0 && height > 0 ? 0.5f * static_cast<float>(width) * height : 1.0f;
    Rgb whole, halves[2];
    for (int k = 0; k < 3; ++k) {
        for (int h = 0; h < 2; ++h) halves[h].c[k] = sums[h].c[k] / (kSamples / 2) + lineLight[h].c[k] / halfPixels;
        whole.c[k] = (halves[0].c[k] + halves[1].c[k]) * 0.5f;
    }

    const float meanLuminance = luminanceSum / kSamples;
    int hints = 0;
    if (meanLuminance > kBrightMean && darkSamples < kMaxDarkShare * kSamples) hints |= kSupportsDarkText;
    if (meanLuminance < kDarkThemeMean) hints |= kSupportsDarkTheme;
    return {argb(whole), argb(halves[0]), argb(halves[1]), hints};
}

}  // namespace LUWAVE_BUILD
}  // namespace luwave

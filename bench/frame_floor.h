// The floor of a frame: what its passes cost at the least, from the pixels
// they write and the textures they read, counted in screens (full-screen
// equivalents). Every frame clears the screen and then draws textured passes:
// full-screen quads (one screen each) and bands (their area), each reading a
// texture for every pixel it writes. A screen of such a pass costs what one
// texture copy adds to a cleared frame, so
//   floor = clear frame + screens * (copy frame - clear frame).
// The curves' line strips, a few pixels wide, are left out. The ratio of a
// frame to its floor stays put while the draw path does; it moves when a pass
// gets dearer than its pixels.
#pragma once

namespace luwave::bench {

// Area of a triangle strip whose vertex pairs (2i, 2i + 1) share their x, as
// the wave bands are laid out: xy holds x, y of each vertex in normalized
// device coordinates. Heights are clipped to the screen; in screens (the
// screen is 2 x 2).
double bandScreens(const float* xy, int vertexCount);

double floorMs(double clearFrameMs, double copyFrameMs, double screens);

}  // namespace luwave::bench

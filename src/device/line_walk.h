// SPDX-License-Identifier: GPL-3.0-or-later
// The pixels of a solid one-pixel line: one walk for stroked text and for the
// glyph pixels worked out ahead, so both light exactly the same pixels.
#pragma once

#include <cstdlib>

namespace adv {

// Calls visit(x, y) for each pixel from (x1, y1) to (x2, y2), both ends
// included, in order from the first end (Bresenham's walk).
template <typename Visit>
void WalkLine(int x1, int y1, int x2, int y2, Visit&& visit) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int step_x = x1 < x2 ? 1 : -1, step_y = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    visit(x1, y1);
    if (x1 == x2 && y1 == y2) return;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += step_x;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += step_y;
    }
  }
}

}  // namespace adv

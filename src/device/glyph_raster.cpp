// SPDX-License-Identifier: GPL-3.0-or-later
// Working out the pixels of each glyph of a font, size and direction.
#include "device/glyph_raster.h"

#include <algorithm>

#include "device/graph.h"
#include "device/line_walk.h"

namespace adv {

void GlyphRaster::Build(uint8_t code) {
  RasterGlyph& g = glyphs_[code];
  g.built = true;
  g.advance = CharAdvance(font_, code);
  const StrokeFont& font = *font_.font;
  const FontGlyph& fg = font.glyphs[code];
  if (fg.count > 0 && font.points[fg.first].draw) {
    g.copies = false;
    return;
  }
  // The same line as Graph::StrokeLine draws, both ends lit.
  std::vector<GlyphPixel> lit;
  int px = 0, py = 0;
  for (uint32_t i = 0; i < fg.count; ++i) {
    const FontPoint& p = font.points[fg.first + i];
    int64_t along = 0, down = 0;
    GlyphPoint(font_, p, along, down);
    const int x = static_cast<int>(vertical_ ? down : along);
    const int y = static_cast<int>(vertical_ ? -along : down);
    if (p.draw) {
      WalkLine(px, py, x, y, [&](int sx, int sy) {
        lit.push_back(
            GlyphPixel{static_cast<int16_t>(sx), static_cast<int16_t>(sy), sy * kScreenWidth + sx});
      });
    }
    px = x;
    py = y;
  }
  // Strokes meet at their ends; each pixel once, row by row.
  auto order = [](const GlyphPixel& a, const GlyphPixel& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  };
  std::sort(lit.begin(), lit.end(), order);
  lit.erase(std::unique(
                lit.begin(), lit.end(),
                [](const GlyphPixel& a, const GlyphPixel& b) { return a.x == b.x && a.y == b.y; }),
            lit.end());
  g.first = static_cast<uint32_t>(pixels_.size());
  g.count = static_cast<uint32_t>(lit.size());
  if (!lit.empty()) {
    g.left = g.right = lit.front().x;
    g.top = lit.front().y;
    g.bottom = lit.back().y;
    for (const GlyphPixel& p : lit) {
      g.left = std::min(g.left, p.x);
      g.right = std::max(g.right, p.x);
    }
  }
  pixels_.insert(pixels_.end(), lit.begin(), lit.end());
}

}  // namespace adv

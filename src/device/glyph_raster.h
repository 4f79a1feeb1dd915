// SPDX-License-Identifier: GPL-3.0-or-later
// The pixels the strokes of each glyph light, for one font, size and
// direction, worked out once: a stroke drawn from one point of the glyph to
// the next lights the same pixels wherever the glyph stands, so text is drawn
// by copying them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "device/font.h"

namespace adv {

// A pixel of a glyph, relative to its origin: the pen's position on the
// text's axis and the top of the cell (horizontal text), or the left of the
// cell and the pen's position counted upwards (text running up).
struct GlyphPixel {
  int16_t x, y;
  int32_t at;  // y * screen width + x
};

struct RasterGlyph {
  uint32_t first = 0, count = 0;                       // in GlyphRaster::pixels()
  int16_t left = 0, top = 0, right = -1, bottom = -1;  // the pixels' extent
  int advance = 0;                                     // pixels along the text
  // False for a glyph whose first point draws: its first stroke starts
  // wherever the previous glyph's pen was not, so it is drawn stroke by stroke.
  bool copies = true;
  bool built = false;
};

class GlyphRaster {
 public:
  GlyphRaster(FontChoice font, bool vertical) : font_(font), vertical_(vertical) {}

  bool Is(FontChoice font, bool vertical) const {
    return font.font == font_.font && font.size == font_.size && vertical == vertical_;
  }
  // The glyph of a code, built when first asked for.
  const RasterGlyph& Glyph(uint8_t code) {
    RasterGlyph& g = glyphs_[code];
    if (!g.built) Build(code);
    return g;
  }
  const GlyphPixel* pixels() const { return pixels_.data(); }

 private:
  void Build(uint8_t code);

  FontChoice font_;
  bool vertical_;
  std::array<RasterGlyph, 256> glyphs_{};
  std::vector<GlyphPixel> pixels_;
};

// The glyph's point `i` in cell coordinates: along the text from the pen,
// and down from the top of the cell.
inline void GlyphPoint(const FontChoice& f, const FontPoint& p, int64_t& along, int64_t& down) {
  along = ScaleRound(int64_t{p.x} * f.size, f.font->x_num, f.font->x_den);
  down = ScaleRound(int64_t{p.y} * f.size, f.font->y_num, f.font->y_den);
}

}  // namespace adv

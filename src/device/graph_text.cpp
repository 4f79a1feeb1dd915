// SPDX-License-Identifier: GPL-3.0-or-later
// Stroked text of the graphics layer: style, measuring and drawing.
#include <algorithm>
#include <cstdint>

#include "device/font.h"
#include "device/glyph_raster.h"
#include "device/graph.h"
#include "device/line_walk.h"

namespace adv {

namespace {

FontChoice Current(const TextSettingsType& t) {
  return ChooseFont(t.font, t.charsize);
}

}  // namespace

void Graph::SetTextStyle(int font, int direction, int charsize) {
  text_.font = font;
  text_.direction = direction == VertDir ? VertDir : HorizDir;
  text_.charsize = charsize;
}

void Graph::SetTextJustify(int horiz, int vert) {
  text_.horiz = horiz;
  text_.vert = vert;
}

int Graph::TextWidth(std::string_view text) const {
  return TextWidthOf(Current(text_), text);
}

int Graph::TextHeight(std::string_view) const {
  return CellHeight(Current(text_));
}

GlyphRaster& Graph::Raster(FontChoice font, bool vertical) {
  for (GlyphRaster& r : rasters_) {
    if (r.Is(font, vertical)) return r;
  }
  return rasters_.emplace_back(font, vertical);
}

void Graph::OutTextXY(int x, int y, std::string_view text) {
  if (text_observer_) text_observer_(x + view_.x1, y + view_.y1, text);
  if (blind_) return;
  const FontChoice f = Current(text_);
  const StrokeFont& font = *f.font;
  const bool vertical = text_.direction == VertDir;
  GlyphRaster& raster = Raster(f, vertical);
  int64_t w = 0;
  for (char ch : text) w += raster.Glyph(static_cast<uint8_t>(ch)).advance;
  const int64_t h = CellHeight(f);
  // The box the text covers: w x h, or h x w when it runs upwards.
  const int64_t box_w = vertical ? h : w, box_h = vertical ? w : h;
  int64_t left = int64_t{x} + view_.x1, top = int64_t{y} + view_.y1;
  if (text_.horiz == CenterText) left -= box_w / 2;
  if (text_.horiz == RightText) left -= box_w;
  if (text_.vert == CenterText) top -= box_h / 2;
  if (text_.vert == BottomText) top -= box_h;
  // Nothing to draw when the box lies wholly off the screen (glyphs may
  // reach a little outside their cell).
  const int64_t margin = h + 8;
  if (left > kScreenWidth + margin || top > kScreenHeight + margin || left + box_w < -margin ||
      top + box_h < -margin)
    return;

  // Cell coordinates (along the text, down the cell) to the screen.
  auto to_screen = [&](int64_t along, int64_t down, int& sx, int& sy) {
    if (vertical) {
      sx = static_cast<int>(left + down);
      sy = static_cast<int>(top + box_h - along);
    } else {
      sx = static_cast<int>(left + along);
      sy = static_cast<int>(top + down);
    }
  };
  const auto [lo_x, lo_y, hi_x, hi_y] = ClipBounds();
  const auto colour = static_cast<uint8_t>(color_ & 15);
  // The stretch of the text's axis that falls on the screen; characters
  // outside it are skipped, so a very long text costs no drawing.
  const int64_t seen_lo = vertical ? top + box_h - kScreenHeight - margin : -left - margin;
  const int64_t seen_hi = vertical ? top + box_h + margin : kScreenWidth - left + margin;
  int64_t pen = 0;
  bool drew = false;
  stroked_ = PixelRect{};
  for (char ch : text) {
    const uint8_t code = static_cast<uint8_t>(ch);
    const RasterGlyph& g = raster.Glyph(code);
    const int advance = g.advance;
    if (pen > seen_hi) break;
    if (pen + advance < seen_lo) {
      pen += advance;
      continue;
    }
    if (g.copies) {
      // The glyph's pixels, where it stands: all of them when it lies
      // within the clip, none when it lies outside, else each tested.
      int ox = 0, oy = 0;
      to_screen(pen, 0, ox, oy);
      const int gl = ox + g.left, gt = oy + g.top, gr = ox + g.right, gb = oy + g.bottom;
      pen += advance;
      if (g.count == 0 || gr < lo_x || gl > hi_x || gb < lo_y || gt > hi_y) continue;
      const GlyphPixel* p = raster.pixels() + g.first;
      const GlyphPixel* const end = p + g.count;
      if (gl >= lo_x && gr <= hi_x && gt >= lo_y && gb <= hi_y) {
        uint8_t* const origin = fb_.data() + (static_cast<std::ptrdiff_t>(oy) * kScreenWidth + ox);
        for (; p != end; ++p) origin[p->at] = colour;
        stroked_.Include(gl, gt, gr, gb);
        drew = true;
        continue;
      }
      for (; p != end; ++p) {
        const int sx = ox + p->x, sy = oy + p->y;
        if (sx < lo_x || sx > hi_x || sy < lo_y || sy > hi_y) continue;
        fb_[static_cast<size_t>(sy) * kScreenWidth + static_cast<size_t>(sx)] = colour;
        stroked_.Include(sx, sy, sx, sy);
        drew = true;
      }
      continue;
    }
    const FontGlyph& fg = font.glyphs[code];
    int px = 0, py = 0;
    for (uint32_t i = 0; i < fg.count; ++i) {
      const FontPoint& p = font.points[fg.first + i];
      int64_t along = 0, down = 0;
      GlyphPoint(f, p, along, down);
      int sx = 0, sy = 0;
      to_screen(pen + along, down, sx, sy);
      if (p.draw && StrokeLine(px, py, sx, sy)) drew = true;
      px = sx;
      py = sy;
    }
    pen += advance;
  }
  if (drew) NoteChanged(stroked_);
}

void Graph::OutText(std::string_view text) {
  OutTextXY(cp_x_, cp_y_, text);
  if (text_.direction == HorizDir && text_.horiz == LeftText) cp_x_ += TextWidth(text);
}

// Solid one-pixel line in screen coordinates, both ends drawn; text ignores
// the line style. Clipped once per stroke: a stroke wholly inside the clip
// is plotted without tests, one wholly outside is skipped, only one across
// its edge is tested pixel by pixel. True when it drew anything; the caller
// counts the change once.
bool Graph::StrokeLine(int sx1, int sy1, int sx2, int sy2) {
  // A named rectangle, not a structured binding: the walk's lambda uses it,
  // and the web build's compiler cannot capture bindings.
  const PixelRect clip = ClipBounds();
  const int min_x = std::min(sx1, sx2), max_x = std::max(sx1, sx2);
  const int min_y = std::min(sy1, sy2), max_y = std::max(sy1, sy2);
  if (max_x < clip.left || min_x > clip.right || max_y < clip.top || min_y > clip.bottom) {
    return false;
  }
  stroked_.Include(min_x, min_y, max_x, max_y);
  const bool inside =
      min_x >= clip.left && max_x <= clip.right && min_y >= clip.top && max_y <= clip.bottom;
  const auto colour = static_cast<uint8_t>(color_ & 15);
  bool drew = inside;
  WalkLine(sx1, sy1, sx2, sy2, [&](int sx, int sy) {
    if (inside || (sx >= clip.left && sx <= clip.right && sy >= clip.top && sy <= clip.bottom)) {
      fb_[static_cast<size_t>(sy) * kScreenWidth + static_cast<size_t>(sx)] = colour;
      drew = true;
    }
  });
  return drew;
}

}  // namespace adv

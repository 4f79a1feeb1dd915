// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing primitives and image blocks of our graphics layer. Text lives in
// graph_text.cpp.
#include "device/graph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "device/planar_row.h"

namespace adv {

const std::array<uint32_t, 16> kPaletteRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {

constexpr int kXorPut = 1;
constexpr int kOrPut = 2;
constexpr int kAndPut = 3;

// Each bit is one pixel along the line, the top bit first.
constexpr uint16_t kDottedPattern = 0xCCCC;
constexpr uint16_t kCenterPattern = 0xFC78;
constexpr uint16_t kDashedPattern = 0xF8F8;

// The header keeps width-1 and height-1 in 16 bits, so no side can be longer.
constexpr int64_t kMaxBlockSide = 65536;
constexpr size_t kBlockHeader = 4;
constexpr size_t kBlockSpare = 2;

int ColourIndex(int color) {
  return color & 15;
}

int64_t RowBytes(int64_t width) {
  return (width + 7) / 8;
}

uint16_t ReadWord(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

void WriteWord(std::vector<uint8_t>& b, size_t at, int64_t value) {
  b[at] = static_cast<uint8_t>(value & 0xFF);
  b[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

Graph::Graph() {
  GraphDefaults();
}

void Graph::GraphDefaults() {
  view_ = ViewPortType{};
  color_ = kWhite;
  fill_ = FillSettingsType{};
  line_ = LineSettingsType{};
  text_ = TextSettingsType{};
  ClearDevice();
}

void Graph::Touch(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  ++generation_;
  PixelRect r{static_cast<int>(std::max<int64_t>(left, 0)),
              static_cast<int>(std::max<int64_t>(top, 0)),
              static_cast<int>(std::min<int64_t>(right, kScreenWidth - 1)),
              static_cast<int>(std::min<int64_t>(bottom, kScreenHeight - 1))};
  if (r.Empty()) return;
  // Joined with a rectangle it overlaps or touches (rows of a bar, letters
  // of a text), else kept apart while there is room, else joined with the last.
  for (std::size_t i = 0; i < dirty_count_; ++i) {
    PixelRect& d = dirty_[i];
    if (r.left <= d.right + 1 && r.right + 1 >= d.left && r.top <= d.bottom + 1 &&
        r.bottom + 1 >= d.top) {
      d.Include(r);
      return;
    }
  }
  if (dirty_count_ < kMaxDirty) {
    dirty_[dirty_count_++] = r;
  } else {
    dirty_[kMaxDirty - 1].Include(r);
  }
}

void Graph::ClearDevice() {
  fb_.fill(0);
  Touch(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  cp_x_ = 0;
  cp_y_ = 0;
}

void Graph::SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  // A viewport that is not a rectangle on the screen is refused and the old
  // one stays, as the graphics interface the game was written for did.
  if (x1 < 0 || y1 < 0 || x2 > GetMaxX() || y2 > GetMaxY() || x1 > x2 || y1 > y2) return;
  view_ = ViewPortType{x1, y1, x2, y2, clip};
  cp_x_ = 0;
  cp_y_ = 0;
}

void Graph::MoveTo(int x, int y) {
  cp_x_ = x;
  cp_y_ = y;
}

void Graph::SetColor(int color) {
  color_ = ColourIndex(color);
}

void Graph::SetFillStyle(int pattern, int color) {
  fill_.pattern = pattern;
  fill_.color = ColourIndex(color);
}

void Graph::SetLineStyle(int linestyle, unsigned upattern, int thickness) {
  line_.linestyle = linestyle;
  line_.upattern = upattern;
  line_.thickness = thickness;
}

bool Graph::InClip(int sx, int sy) const {
  if (sx < 0 || sy < 0 || sx >= kScreenWidth || sy >= kScreenHeight) return false;
  if (!view_.clip) return true;
  return sx >= view_.x1 && sx <= view_.x2 && sy >= view_.y1 && sy <= view_.y2;
}

PixelRect Graph::ClipBounds() const {
  // SetViewPort takes only viewports that lie on the screen.
  if (view_.clip) return PixelRect{view_.x1, view_.y1, view_.x2, view_.y2};
  return PixelRect{0, 0, kScreenWidth - 1, kScreenHeight - 1};
}

bool Graph::Plot(int sx, int sy, int color, PixelRect& changed) {
  if (blind_ || !InClip(sx, sy)) return false;
  fb_[static_cast<size_t>(sy) * kScreenWidth + static_cast<size_t>(sx)] =
      static_cast<uint8_t>(ColourIndex(color));
  changed.Include(sx, sy, sx, sy);
  return true;
}

void Graph::NoteChanged(const PixelRect& changed) {
  if (!changed.Empty()) Touch(changed.left, changed.top, changed.right, changed.bottom);
}

void Graph::HLineScreen(int sx1, int sx2, int sy, int color, PixelRect& changed) {
  if (blind_) return;
  if (sx1 > sx2) std::swap(sx1, sx2);
  const auto [lo, top, hi, bottom] = ClipBounds();
  if (sy < top || sy > bottom) return;
  sx1 = std::max(sx1, lo);
  sx2 = std::min(sx2, hi);
  if (sx1 > sx2) return;
  auto row = fb_.begin() + static_cast<std::ptrdiff_t>(sy) * kScreenWidth;
  std::fill(row + sx1, row + sx2 + 1, static_cast<uint8_t>(ColourIndex(color)));
  changed.Include(sx1, sy, sx2, sy);
}

// Screen coordinates. Bresenham from the first end to the second, both ends
// drawn; the style pattern runs along the line from its first pixel.
void Graph::StyledLine(int x1, int y1, int x2, int y2) {
  if (blind_) return;
  uint16_t pattern = 0xFFFF;
  switch (line_.linestyle) {
    case DottedLn:
      pattern = kDottedPattern;
      break;
    case CenterLn:
      pattern = kCenterPattern;
      break;
    case DashedLn:
      pattern = kDashedPattern;
      break;
    case UserBitLn:
      pattern = static_cast<uint16_t>(line_.upattern);
      break;
    default:
      break;
  }
  const bool thick = line_.thickness == ThickWidth;
  if (pattern == 0xFFFF && !thick && (x1 == x2 || y1 == y2)) {
    // A solid thin line along a row or a column (frames, boxes): clipped
    // once, then filled.
    const auto [lo_x, lo_y, hi_x, hi_y] = ClipBounds();
    const int left = std::max(std::min(x1, x2), lo_x), right = std::min(std::max(x1, x2), hi_x);
    const int top = std::max(std::min(y1, y2), lo_y), bottom = std::min(std::max(y1, y2), hi_y);
    if (left > right || top > bottom) return;
    const auto colour = static_cast<uint8_t>(color_ & 15);
    uint8_t* at = fb_.data() + static_cast<std::ptrdiff_t>(top) * kScreenWidth + left;
    if (top == bottom) {
      std::memset(at, colour, static_cast<std::size_t>(right - left + 1));
    } else {
      for (int y = top; y <= bottom; ++y, at += kScreenWidth) *at = colour;
    }
    Touch(left, top, right, bottom);
    return;
  }
  // 64-bit so that no pair of int coordinates can overflow.
  const int64_t dx = std::llabs(int64_t{x2} - x1);
  const int64_t dy = std::llabs(int64_t{y2} - y1);
  const int step_x = x1 < x2 ? 1 : -1;
  const int step_y = y1 < y2 ? 1 : -1;
  const bool steep = dy > dx;  // a thick steep line widens sideways
  int64_t x = x1, y = y1;
  int64_t err = dx - dy;
  PixelRect changed;
  for (unsigned i = 0;; ++i) {
    if ((pattern >> (15 - (i & 15))) & 1) {
      if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) {
        Plot(static_cast<int>(x), static_cast<int>(y), color_, changed);
      }
      if (thick) {
        for (int d : {-1, 1}) {
          const int64_t tx = steep ? x + d : x;
          const int64_t ty = steep ? y : y + d;
          if (tx >= 0 && tx < kScreenWidth && ty >= 0 && ty < kScreenHeight) {
            Plot(static_cast<int>(tx), static_cast<int>(ty), color_, changed);
          }
        }
      }
    }
    if (x == x2 && y == y2) break;
    const int64_t e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += step_x;
    }
    if (e2 < dx) {
      err += dx;
      y += step_y;
    }
  }
  NoteChanged(changed);
}

void Graph::PutPixel(int x, int y, int color) {
  const int64_t sx = int64_t{x} + view_.x1;
  const int64_t sy = int64_t{y} + view_.y1;
  if (sx < 0 || sy < 0 || sx >= kScreenWidth || sy >= kScreenHeight) return;
  PixelRect changed;
  Plot(static_cast<int>(sx), static_cast<int>(sy), color, changed);
  NoteChanged(changed);
}

int Graph::GetPixel(int x, int y) const {
  const int64_t sx = int64_t{x} + view_.x1;
  const int64_t sy = int64_t{y} + view_.y1;
  if (sx < 0 || sy < 0 || sx >= kScreenWidth || sy >= kScreenHeight) return 0;
  return fb_[static_cast<size_t>(sy) * kScreenWidth + static_cast<size_t>(sx)];
}

void Graph::Line(int x1, int y1, int x2, int y2) {
  // The game's coordinates are 16-bit; anything past that is cut there, so
  // the screen offset cannot overflow.
  auto fit = [](int v) { return std::clamp(v, -1000000, 1000000); };
  StyledLine(fit(x1) + view_.x1, fit(y1) + view_.y1, fit(x2) + view_.x1, fit(y2) + view_.y1);
}

void Graph::Rectangle(int left, int top, int right, int bottom) {
  Line(left, top, right, top);
  Line(right, top, right, bottom);
  Line(right, bottom, left, bottom);
  Line(left, bottom, left, top);
}

void Graph::Bar(int left, int top, int right, int bottom) {
  if (blind_) return;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const int color = fill_.pattern == EmptyFill ? kBlack : fill_.color;
  // Cut to the screen and, with clipping, to the viewport, once for all rows.
  const auto [lo_x, lo_y, hi_x, hi_y] = ClipBounds();
  const int64_t sy1 = std::max<int64_t>(int64_t{top} + view_.y1, lo_y);
  const int64_t sy2 = std::min<int64_t>(int64_t{bottom} + view_.y1, hi_y);
  const int64_t sx1 = std::max<int64_t>(int64_t{left} + view_.x1, lo_x);
  const int64_t sx2 = std::min<int64_t>(int64_t{right} + view_.x1, hi_x);
  if (sx1 > sx2 || sy1 > sy2) return;
  const auto width = static_cast<std::size_t>(sx2 - sx1 + 1);
  uint8_t* row = fb_.data() + sy1 * kScreenWidth + sx1;
  for (int64_t sy = sy1; sy <= sy2; ++sy, row += kScreenWidth) {
    std::memset(row, ColourIndex(color), width);
  }
  Touch(sx1, sy1, sx2, sy2);
}

void Graph::Bar3D(int left, int top, int right, int bottom, int depth, bool top_on) {
  Bar(left, top, right, bottom);
  Rectangle(left, top, right, bottom);
  if (depth == 0) return;
  if (top_on) {
    Line(left, top, left + depth, top - depth);
    Line(left + depth, top - depth, right + depth, top - depth);
    Line(right, top, right + depth, top - depth);
  }
  Line(right + depth, top - depth, right + depth, bottom - depth);
  Line(right, bottom, right + depth, bottom - depth);
}

void Graph::DrawPoly(std::span<const PointType> points) {
  for (size_t i = 1; i < points.size(); ++i) {
    Line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
  }
  if (points.size() == 1) Line(points[0].x, points[0].y, points[0].x, points[0].y);
}

void Graph::FillPoly(std::span<const PointType> points) {
  if (blind_) return;
  if (points.empty()) return;
  const int color = fill_.pattern == EmptyFill ? kBlack : fill_.color;
  const size_t n = points.size();
  auto sx = [&](size_t i) { return int64_t{points[i % n].x} + view_.x1; };
  auto sy = [&](size_t i) { return int64_t{points[i % n].y} + view_.y1; };

  // Scanlines through the interior: each edge counts on [lower y, upper y) so
  // that a vertex shared by two edges is met once.
  int64_t min_y = sy(0), max_y = sy(0);
  for (size_t i = 1; i < n; ++i) {
    min_y = std::min(min_y, sy(i));
    max_y = std::max(max_y, sy(i));
  }
  min_y = std::max<int64_t>(min_y, 0);
  max_y = std::min<int64_t>(max_y, kScreenHeight - 1);
  std::vector<double> crossings;
  PixelRect changed;
  for (int64_t y = min_y; y <= max_y; ++y) {
    crossings.clear();
    for (size_t i = 0; i < n; ++i) {
      const int64_t ya = sy(i), yb = sy(i + 1);
      if (ya == yb) continue;
      const int64_t lo = std::min(ya, yb), hi = std::max(ya, yb);
      if (y < lo || y >= hi) continue;
      const double t = static_cast<double>(y - ya) / static_cast<double>(yb - ya);
      crossings.push_back(static_cast<double>(sx(i)) + t * static_cast<double>(sx(i + 1) - sx(i)));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      const double a = std::clamp(std::round(crossings[k]), -1.0, double{kScreenWidth});
      const double b = std::clamp(std::round(crossings[k + 1]), -1.0, double{kScreenWidth});
      HLineScreen(static_cast<int>(a), static_cast<int>(b), static_cast<int>(y), color, changed);
    }
  }
  NoteChanged(changed);

  // The edges themselves belong to the fill, so a styled outline shows the
  // fill colour in its gaps, then the outline goes over them.
  const LineSettingsType saved_line = line_;
  const int saved_color = color_;
  line_ = LineSettingsType{};
  color_ = color;
  for (size_t i = 0; i < n; ++i) {
    Line(points[i].x, points[i].y, points[(i + 1) % n].x, points[(i + 1) % n].y);
  }
  line_ = saved_line;
  color_ = saved_color;
  for (size_t i = 0; i < n; ++i) {
    Line(points[i].x, points[i].y, points[(i + 1) % n].x, points[(i + 1) % n].y);
  }
}

uint32_t Graph::ImageSize(int left, int top, int right, int bottom) {
  const int64_t w = std::llabs(int64_t{right} - left) + 1;
  const int64_t h = std::llabs(int64_t{bottom} - top) + 1;
  if (w > kMaxBlockSide || h > kMaxBlockSide) return 0;
  const int64_t size = int64_t{kBlockHeader + kBlockSpare} + 4 * RowBytes(w) * h;
  return size > 65535 ? 0 : static_cast<uint32_t>(size);
}

// A rectangle whose block would pass 65535 bytes (ImageSize 0) still gets a
// block, of exactly header and rows; one with a side beyond 65536 pixels
// cannot be described by a header and gives an empty block.
void Graph::GetImage(int left, int top, int right, int bottom, std::vector<uint8_t>& block) const {
  if (blind_) {
    block.clear();
    return;
  }
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const int64_t w = int64_t{right} - left + 1;
  const int64_t h = int64_t{bottom} - top + 1;
  if (w > kMaxBlockSide || h > kMaxBlockSide) {
    block.clear();
    return;
  }
  const int64_t row_bytes = RowBytes(w);
  const size_t data = static_cast<size_t>(4 * row_bytes * h);
  const uint32_t sized = ImageSize(left, top, right, bottom);
  block.assign(sized != 0 ? sized : kBlockHeader + data, 0);
  WriteWord(block, 0, w - 1);
  WriteWord(block, 2, h - 1);
  const int64_t sx0 = int64_t{left} + view_.x1;
  const int64_t sy0 = int64_t{top} + view_.y1;
  for (int64_t r = 0; r < h; ++r) {
    const int64_t sy = sy0 + r;
    if (sy < 0 || sy >= kScreenHeight) continue;
    const size_t row_at = kBlockHeader + static_cast<size_t>(4 * row_bytes * r);
    // Only the columns that are on the screen; the rest stays 0.
    const int64_t c_lo = std::max<int64_t>(0, -sx0);
    const int64_t c_hi = std::min<int64_t>(w, kScreenWidth - sx0);
    for (int64_t c = c_lo; c < c_hi; ++c) {
      const int colour = fb_[static_cast<size_t>(sy * kScreenWidth + sx0 + c)];
      const auto bit = static_cast<uint8_t>(0x80 >> (c & 7));
      for (int plane = 3; plane >= 0; --plane) {
        if ((colour >> plane) & 1) {
          const size_t run = static_cast<size_t>((3 - plane) * row_bytes);
          block[row_at + run + static_cast<size_t>(c >> 3)] |= bit;
        }
      }
    }
  }
}

void Graph::PutImage(int x, int y, std::span<const uint8_t> block, int mode) {
  if (blind_ || block.size() < kBlockHeader) return;
  const int64_t w = int64_t{ReadWord(block, 0)} + 1;
  const int64_t h = int64_t{ReadWord(block, 2)} + 1;
  const int64_t sx0 = int64_t{x} + view_.x1;
  const int64_t sy0 = int64_t{y} + view_.y1;
  if (sx0 < 0 || sy0 < 0 || sx0 + w - 1 > GetMaxX()) return;
  const int64_t row_bytes = RowBytes(w);
  const auto row_size = static_cast<size_t>(4 * row_bytes);
  // Whole rows only, as far as both the screen and the block go.
  const int64_t rows_in_block = static_cast<int64_t>((block.size() - kBlockHeader) / row_size);
  const int64_t rows = std::min({h, rows_in_block, kScreenHeight - sy0});
  if (rows <= 0) return;
  const auto width = static_cast<int>(w);  // at most the screen's width here
  // Modes the block does not know put the pixels as they are.
  const bool plain = mode != NotPut && mode != kXorPut && mode != kOrPut && mode != kAndPut;
  const uint8_t* in = block.data() + kBlockHeader;
  uint8_t* out = fb_.data() + static_cast<size_t>(sy0 * kScreenWidth + sx0);
  // Each mode its own loop over a decoded row, so the loops vectorise.
  std::array<uint8_t, kScreenWidth> decoded;
  uint8_t* const d = decoded.data();
  for (int64_t r = 0; r < rows; ++r, in += row_size, out += kScreenWidth) {
    if (plain) {
      PlanarRowToChunky(in, static_cast<size_t>(row_bytes), width, out);
      continue;
    }
    PlanarRowToChunky(in, static_cast<size_t>(row_bytes), width, d);
    switch (mode) {
      case NotPut:
        for (int c = 0; c < width; ++c) out[c] = static_cast<uint8_t>(d[c] ^ 15);
        break;
      case kXorPut:
        for (int c = 0; c < width; ++c) out[c] = static_cast<uint8_t>(out[c] ^ d[c]);
        break;
      case kOrPut:
        for (int c = 0; c < width; ++c) out[c] = static_cast<uint8_t>(out[c] | d[c]);
        break;
      default:  // kAndPut
        for (int c = 0; c < width; ++c) out[c] = static_cast<uint8_t>(out[c] & d[c]);
        break;
    }
  }
  Touch(sx0, sy0, sx0 + w - 1, sy0 + rows - 1);
}

void Graph::InvertImage(int left, int top, int right, int bottom) {
  if (left > right || top > bottom) {
    // The block is taken from the ordered rectangle but put at (left, top):
    // a copy, not an inversion in place.
    std::vector<uint8_t> block;
    GetImage(left, top, right, bottom, block);
    PutImage(left, top, block, NotPut);
    return;
  }
  const int64_t w = int64_t{right} - left + 1;
  const int64_t h = int64_t{bottom} - top + 1;
  if (w > kMaxBlockSide || h > kMaxBlockSide) return;  // no block describes it
  const int64_t sx0 = int64_t{left} + view_.x1;
  const int64_t sy0 = int64_t{top} + view_.y1;
  if (sx0 < 0 || sy0 < 0 || sx0 + w - 1 > GetMaxX()) return;
  const int64_t rows = std::min<int64_t>(h, kScreenHeight - sy0);
  if (rows <= 0) return;
  uint8_t* row = fb_.data() + static_cast<size_t>(sy0 * kScreenWidth + sx0);
  const auto width = static_cast<std::size_t>(w);  // at most the screen's width here
  constexpr uint64_t kFifteens = 0x0F0F0F0F0F0F0F0FULL;
  for (int64_t r = 0; r < rows; ++r, row += kScreenWidth) {
    // Eight pixels a word.
    std::size_t c = 0;
    for (; c + 8 <= width; c += 8) {
      uint64_t eight;
      std::memcpy(&eight, row + c, 8);
      eight ^= kFifteens;
      std::memcpy(row + c, &eight, 8);
    }
    for (; c < width; ++c) row[c] = static_cast<uint8_t>(row[c] ^ 15);
  }
  Touch(sx0, sy0, sx0 + w - 1, sy0 + rows - 1);
}

}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
// The screen as 32-bit colours for a display: a kept frame that follows the
// framebuffer, converting only the areas drawn on since its last update, and
// the conversion of colour indices itself (sixteen pixels a shuffle where
// the processor has SSSE3, checked at run time; two pixels a lookup elsewhere). Any backend
// can keep one and present the areas it reports.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "device/graph.h"

namespace adv {

// Colour indices to colours through a 16-entry palette.
class IndexConverter {
 public:
  explicit IndexConverter(const std::array<uint32_t, 16>& palette);
  const std::array<uint32_t, 16>& palette() const { return palette_; }
  // `count` pixels from `in` to `out`; `portable` leaves out the SIMD path
  // (so a test can hold the two against each other).
  void Convert(const uint8_t* in, std::size_t count, uint32_t* out, bool portable = false) const;

 private:
  std::array<uint32_t, 16> palette_;
  std::array<uint64_t, 256> pairs_;  // two indices (first in the low nibble) to two colours
  // Byte b of each palette colour, in memory order, for a lookup by shuffle.
  uint8_t byte_planes_[4][16];
};

class RgbFrame {
 public:
  // Colours as the display wants them (0xRRGGBB by default; a canvas may
  // give its own byte order and alpha).
  explicit RgbFrame(const std::array<uint32_t, 16>& palette = kPaletteRgb);

  // Brings the frame up to date with `graph`: the areas drawn on since the
  // last update (everything the first time, or after Invalidate) are
  // converted, and graph's record of them is cleared. Returns those areas,
  // valid until the next call. Makes no allocation.
  std::span<const PixelRect> Update(Graph& graph);
  void Invalidate() { whole_ = true; }

  // 640 x 480 colours, row-major, without the cursor.
  const uint32_t* pixels() const { return rgb_.data(); }
  const IndexConverter& converter() const { return converter_; }

 private:
  IndexConverter converter_;
  std::vector<uint32_t> rgb_;
  bool whole_ = true;
  std::array<PixelRect, 8> changed_{};
};

}  // namespace adv

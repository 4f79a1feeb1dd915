// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/rgb_frame.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace adv {

IndexConverter::IndexConverter(const std::array<uint32_t, 16>& palette) : palette_(palette) {
  for (unsigned i = 0; i < 256; ++i) {
    const uint64_t first = palette[i & 15], second = palette[i >> 4];
    // As two words lie in memory: the first pixel's colour first.
    pairs_[i] =
        std::endian::native == std::endian::little ? first | second << 32 : second | first << 32;
  }
}

void IndexConverter::Convert(const uint8_t* in, std::size_t count, uint32_t* out) const {
  std::size_t i = 0;
  for (; i + 2 <= count; i += 2) {
    const uint64_t two = pairs_[(in[i] & 15) | (in[i + 1] & 15) << 4];
    std::memcpy(out + i, &two, sizeof two);
  }
  if (i < count) out[i] = palette_[in[i] & 15];
}

RgbFrame::RgbFrame(const std::array<uint32_t, 16>& palette)
    : converter_(palette), rgb_(static_cast<std::size_t>(kScreenWidth) * kScreenHeight) {}

std::span<const PixelRect> RgbFrame::Update(Graph& graph) {
  std::size_t n = 0;
  if (whole_) {
    changed_[n++] = PixelRect{0, 0, kScreenWidth - 1, kScreenHeight - 1};
    whole_ = false;
  } else {
    for (const PixelRect& r : graph.dirty()) {
      if (n < changed_.size()) {
        changed_[n++] = r;
      } else {
        PixelRect& last = changed_.back();
        last = PixelRect{std::min(last.left, r.left), std::min(last.top, r.top),
                         std::max(last.right, r.right), std::max(last.bottom, r.bottom)};
      }
    }
  }
  graph.ClearDirty();
  const auto& fb = graph.pixels();
  for (std::size_t k = 0; k < n; ++k) {
    const PixelRect& r = changed_[k];
    const auto width = static_cast<std::size_t>(r.right - r.left + 1);
    for (int y = r.top; y <= r.bottom; ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth + r.left;
      converter_.Convert(fb.data() + at, width, rgb_.data() + at);
    }
  }
  return {changed_.data(), n};
}

}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/rgb_frame.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// Defined only for x86-64 under GCC or Clang; even then the SSSE3 path runs only after HasSsse3
// has confirmed the processor supports it.
#define ADV_SSSE3_PATH 1
#endif

namespace adv {

namespace {

#if defined(ADV_SSSE3_PATH)
// Sixteen pixels a step: each byte of the colours looked up for sixteen
// indices at once by a shuffle of that byte's sixteen palette entries, then
// the bytes interleaved into colours. Returns the pixels done.
__attribute__((target("ssse3"))) std::size_t ConvertSsse3(const uint8_t* in, std::size_t count,
                                                          uint32_t* out,
                                                          const uint8_t (&planes)[4][16]) {
  // Each register holds byte b of all sixteen palette colours, so a byte shuffle by an index 0..15
  // yields that byte of the index's colour.
  const __m128i p0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(planes[0]));
  const __m128i p1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(planes[1]));
  const __m128i p2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(planes[2]));
  const __m128i p3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(planes[3]));
  // Only the low nibble of each index is kept, so every shuffle index stays in 0..15, as the
  // portable path's `& 15` does.
  const __m128i low = _mm_set1_epi8(15);
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i idx =
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), low);
    const __m128i b0 = _mm_shuffle_epi8(p0, idx), b1 = _mm_shuffle_epi8(p1, idx);
    const __m128i b2 = _mm_shuffle_epi8(p2, idx), b3 = _mm_shuffle_epi8(p3, idx);
    // Interleaving bytes 0 with 1 and 2 with 3, then those pairs by 16 bits, puts each colour's
    // four bytes back together in memory order; the four stores hold pixels 0-3, 4-7, 8-11 and
    // 12-15.
    const __m128i lo01 = _mm_unpacklo_epi8(b0, b1), hi01 = _mm_unpackhi_epi8(b0, b1);
    const __m128i lo23 = _mm_unpacklo_epi8(b2, b3), hi23 = _mm_unpackhi_epi8(b2, b3);
    auto* o = reinterpret_cast<__m128i*>(out + i);
    _mm_storeu_si128(o, _mm_unpacklo_epi16(lo01, lo23));
    _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(lo01, lo23));
    _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(hi01, hi23));
    _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(hi01, hi23));
  }
  // A multiple of 16 no larger than count: for count 37 it returns 32, and the pair loop finishes
  // the other 5.
  return i;
}

// The CPU check runs once, on the first call; later calls return the cached answer.
bool HasSsse3() {
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
  return ssse3;
}
#endif

}  // namespace

IndexConverter::IndexConverter(const std::array<uint32_t, 16>& palette) : palette_(palette) {
  for (int k = 0; k < 16; ++k) {
    for (int b = 0; b < 4; ++b) {
      const uint32_t colour = palette[static_cast<std::size_t>(k)];
      // byte_planes_[b][k] is byte b of colour k, lowest byte first.
      byte_planes_[b][k] = static_cast<uint8_t>(colour >> (8 * b));
    }
  }
  for (unsigned i = 0; i < 256; ++i) {
    // The low nibble indexes the first pixel and the high nibble the second: for i = 0x3A, first
    // is palette[10] and second is palette[3].
    const uint64_t first = palette[i & 15], second = palette[i >> 4];
    // As two words lie in memory: the first pixel's colour first.
    pairs_[i] =
        std::endian::native == std::endian::little ? first | second << 32 : second | first << 32;
  }
}

void IndexConverter::Convert(const uint8_t* in, std::size_t count, uint32_t* out,
                             [[maybe_unused]] bool portable) const {
  std::size_t i = 0;
#if defined(ADV_SSSE3_PATH)
  // Below 16 pixels there is no full SSSE3 block, so the call is skipped.
  if (!portable && count >= 16 && HasSsse3()) i = ConvertSsse3(in, count, out, byte_planes_);
#endif
  // Two pixels per table lookup, written as one 8-byte copy.
  for (; i + 2 <= count; i += 2) {
    const uint64_t two = pairs_[(in[i] & 15) | (in[i + 1] & 15) << 4];
    std::memcpy(out + i, &two, sizeof two);
  }
  // An odd count leaves one last pixel, looked up alone.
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
      // changed_ holds at most eight areas; each further area is merged into the last one, so
      // nothing drawn is missed, though more may be converted.
      if (n < changed_.size()) {
        changed_[n++] = r;
      } else {
        changed_.back().Include(r);
      }
    }
  }
  // The dirty record is copied above before it is cleared, since clearing it discards the list
  // that the loop read.
  graph.ClearDirty();
  const auto& fb = graph.pixels();
  for (std::size_t k = 0; k < n; ++k) {
    const PixelRect& r = changed_[k];
    // Rectangle edges are inclusive: left 10 and right 19 give 10 pixels.
    const auto width = static_cast<std::size_t>(r.right - r.left + 1);
    for (int y = r.top; y <= r.bottom; ++y) {
      // The framebuffer and rgb_ share the same row-major layout with a stride of kScreenWidth, so
      // one offset serves both.
      const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth + r.left;
      converter_.Convert(fb.data() + at, width, rgb_.data() + at);
    }
  }
  // The span points into changed_, which the next call overwrites.
  return {changed_.data(), n};
}

}  // namespace adv

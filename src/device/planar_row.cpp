// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/planar_row.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace adv {

namespace {

// For each byte, its eight bits spread over the eight bytes of a word as
// they lie in memory, the top bit first: the pixels of one plane.
constexpr std::array<uint64_t, 256> MakeSpread() {
  std::array<uint64_t, 256> t{};
  for (unsigned b = 0; b < 256; ++b) {
    uint64_t v = 0;
    for (unsigned i = 0; i < 8; ++i) {
      if (!((b >> (7 - i)) & 1)) continue;
      const unsigned byte = std::endian::native == std::endian::little ? i : 7 - i;
      v |= uint64_t{1} << (8 * byte);
    }
    t[b] = v;
  }
  return t;
}
constexpr std::array<uint64_t, 256> kSpread = MakeSpread();

inline uint64_t EightPixels(uint8_t p3, uint8_t p2, uint8_t p1, uint8_t p0) {
  return kSpread[p3] << 3 | kSpread[p2] << 2 | kSpread[p1] << 1 | kSpread[p0];
}

#if defined(__SSE2__)
// 32 pixels from four bytes of each plane: every byte copied over eight
// lanes by unpacking, each lane testing its own bit, the planes weighted and
// joined.
inline void Pixels32(const uint8_t* row, std::size_t rb, std::size_t at, uint8_t* out) {
  const __m128i bits = _mm_set_epi8(1, 2, 4, 8, 16, 32, 64, static_cast<char>(128), 1, 2, 4, 8, 16,
                                    32, 64, static_cast<char>(128));
  __m128i first = _mm_setzero_si128();   // pixels 0..15
  __m128i second = _mm_setzero_si128();  // pixels 16..31
  auto plane = [&](const uint8_t* p, int weight) {
    int32_t four;
    std::memcpy(&four, p + at, 4);
    __m128i v = _mm_cvtsi32_si128(four);
    v = _mm_unpacklo_epi8(v, v);
    v = _mm_unpacklo_epi16(v, v);  // each byte four times
    const __m128i w = _mm_set1_epi8(static_cast<char>(weight));
    const __m128i a = _mm_unpacklo_epi32(v, v);  // bytes 0, 1 eight times each
    const __m128i b = _mm_unpackhi_epi32(v, v);  // bytes 2, 3
    first = _mm_or_si128(first, _mm_and_si128(_mm_cmpeq_epi8(_mm_and_si128(a, bits), bits), w));
    second = _mm_or_si128(second, _mm_and_si128(_mm_cmpeq_epi8(_mm_and_si128(b, bits), bits), w));
  };
  plane(row, 8);
  plane(row + rb, 4);
  plane(row + 2 * rb, 2);
  plane(row + 3 * rb, 1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), first);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), second);
}
#endif

}  // namespace

void PlanarRowToChunky(const uint8_t* row, std::size_t row_bytes, int width, uint8_t* out) {
  const std::size_t w = static_cast<std::size_t>(width);
  const uint8_t* p3 = row;
  const uint8_t* p2 = row + row_bytes;
  const uint8_t* p1 = row + 2 * row_bytes;
  const uint8_t* p0 = row + 3 * row_bytes;
  std::size_t c = 0;  // byte of each plane
#if defined(__SSE2__)
  for (; 8 * (c + 4) <= w; c += 4) Pixels32(row, row_bytes, c, out + 8 * c);
#endif
  for (; 8 * (c + 1) <= w; ++c) {
    const uint64_t v = EightPixels(p3[c], p2[c], p1[c], p0[c]);
    std::memcpy(out + 8 * c, &v, 8);
  }
  if (8 * c < w) {
    const uint64_t v = EightPixels(p3[c], p2[c], p1[c], p0[c]);
    uint8_t last[8];
    std::memcpy(last, &v, 8);
    std::memcpy(out + 8 * c, last, w - 8 * c);
  }
}

}  // namespace adv

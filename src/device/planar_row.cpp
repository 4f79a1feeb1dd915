// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/planar_row.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ADV_AVX2_PATH 1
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

#if defined(ADV_AVX2_PATH)
// One plane's four bytes spread over eight lanes each by one shuffle, each
// lane testing its own bit: `weight` where it is set.
__attribute__((target("avx2"), always_inline)) inline __m256i PlaneAvx2(const uint8_t* p,
                                                                        __m256i weight) {
  const __m256i bits =
      _mm256_set_epi8(1, 2, 4, 8, 16, 32, 64, static_cast<char>(128), 1, 2, 4, 8, 16, 32, 64,
                      static_cast<char>(128), 1, 2, 4, 8, 16, 32, 64, static_cast<char>(128), 1, 2,
                      4, 8, 16, 32, 64, static_cast<char>(128));
  // Lane 0 takes bytes 0 and 1, lane 1 bytes 2 and 3, eight times each.
  const __m256i spread = _mm256_set_epi8(3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1,
                                         1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0);
  int32_t four;
  std::memcpy(&four, p, 4);
  const __m256i v = _mm256_shuffle_epi8(_mm256_set1_epi32(four), spread);
  return _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_and_si256(v, bits), bits), weight);
}

// 32 pixels a step in one 256-bit register; returns the plane bytes done.
__attribute__((target("avx2"))) std::size_t Pixels32Avx2(const uint8_t* row, std::size_t rb,
                                                         std::size_t w, uint8_t* out) {
  const __m256i w8 = _mm256_set1_epi8(8), w4 = _mm256_set1_epi8(4), w2 = _mm256_set1_epi8(2),
                w1 = _mm256_set1_epi8(1);
  std::size_t c = 0;
  for (; 8 * (c + 4) <= w; c += 4) {
    const __m256i px = _mm256_or_si256(
        _mm256_or_si256(PlaneAvx2(row + c, w8), PlaneAvx2(row + rb + c, w4)),
        _mm256_or_si256(PlaneAvx2(row + 2 * rb + c, w2), PlaneAvx2(row + 3 * rb + c, w1)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * c), px);
  }
  return c;
}

bool HasAvx2() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}
#endif

}  // namespace

void PlanarRowToChunky(const uint8_t* row, std::size_t row_bytes, int width, uint8_t* out,
                       [[maybe_unused]] SimdPath path) {
  const std::size_t w = static_cast<std::size_t>(width);
  const uint8_t* p3 = row;
  const uint8_t* p2 = row + row_bytes;
  const uint8_t* p1 = row + 2 * row_bytes;
  const uint8_t* p0 = row + 3 * row_bytes;
  std::size_t c = 0;  // byte of each plane
#if defined(ADV_AVX2_PATH)
  if (path == SimdPath::kBest && HasAvx2()) c = Pixels32Avx2(row, row_bytes, w, out);
#endif
#if defined(__SSE2__)
  if (path != SimdPath::kPortable) {
    for (; 8 * (c + 4) <= w; c += 4) Pixels32(row, row_bytes, c, out + 8 * c);
  }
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

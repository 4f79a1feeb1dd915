// SPDX-License-Identifier: GPL-3.0-or-later
// The SIMD paths of the picture decoder and the colour conversion against
// their portable paths and a plain loop written here, on random rows of
// every width up to the screen's and at odd offsets, so the paths this
// processor does not take by default are held to the same results.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "device/graph.h"
#include "device/planar_row.h"
#include "device/rgb_frame.h"

namespace adv {
namespace {

TEST(SimdPaths, PlanarRowsDecodeAlikeOnEveryPath) {
  std::mt19937 random(14);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int width = 1; width <= kScreenWidth; width += (width < 80 ? 1 : 37)) {
    const std::size_t row_bytes = (static_cast<std::size_t>(width) + 7) / 8;
    // One spare byte in front, so the row starts at an odd address.
    std::vector<uint8_t> block(1 + 4 * row_bytes);
    for (uint8_t& b : block) b = static_cast<uint8_t>(byte(random));
    const uint8_t* row = block.data() + 1;
    std::vector<uint8_t> want(static_cast<std::size_t>(width));
    for (int c = 0; c < width; ++c) {
      int colour = 0;
      for (int plane = 3; plane >= 0; --plane) {
        if (row[(3 - plane) * row_bytes + static_cast<std::size_t>(c / 8)] & (0x80 >> (c % 8))) {
          colour |= 1 << plane;
        }
      }
      want[static_cast<std::size_t>(c)] = static_cast<uint8_t>(colour);
    }
    for (SimdPath path : {SimdPath::kBest, SimdPath::kSse2, SimdPath::kPortable}) {
      // A sentinel after the row: exactly `width` pixels are written.
      std::vector<uint8_t> got(static_cast<std::size_t>(width) + 1, 0xAA);
      PlanarRowToChunky(row, row_bytes, width, got.data(), path);
      EXPECT_EQ(got.back(), 0xAA) << "width " << width;
      got.pop_back();
      EXPECT_EQ(got, want) << "width " << width << " path " << static_cast<int>(path);
    }
  }
}

TEST(SimdPaths, ColoursConvertAlikeOnEveryPath) {
  // A palette whose four bytes all differ, as a canvas's byte order gives.
  std::array<uint32_t, 16> palette{};
  for (uint32_t k = 0; k < 16; ++k) palette[k] = 0xFF000000u | (k * 0x00010203u + 0x00403020u);
  const IndexConverter converter(palette);
  std::mt19937 random(737);
  std::uniform_int_distribution<int> byte(0, 255);  // the top nibble is ignored
  std::vector<uint8_t> in(kScreenWidth + 3);
  for (uint8_t& b : in) b = static_cast<uint8_t>(byte(random));
  for (std::size_t offset : {0u, 1u, 3u}) {
    for (std::size_t count : {0u, 1u, 15u, 16u, 17u, 33u, 321u, 640u}) {
      std::vector<uint32_t> want(count);
      for (std::size_t i = 0; i < count; ++i) want[i] = palette[in[offset + i] & 15];
      for (bool portable : {false, true}) {
        std::vector<uint32_t> got(count + 1, 0xDEADBEEF);
        converter.Convert(in.data() + offset, count, got.data(), portable);
        EXPECT_EQ(got.back(), 0xDEADBEEF) << count;
        got.pop_back();
        EXPECT_EQ(got, want) << "offset " << offset << " count " << count << " portable "
                             << portable;
      }
    }
  }
}

}  // namespace
}  // namespace adv

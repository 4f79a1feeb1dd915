// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/world_error.h"

namespace adv {
namespace {

Picture Pattern(int w, int h) {
  Picture p;
  p.width = w;
  p.height = h;
  p.pixels.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.pixels[static_cast<std::size_t>(y) * w + x] = (x * 7 + y * 3) % 16;
  return p;
}

TEST(Picture, StripArithmetic) {
  struct Case {
    int w, h, strips, step;
  };
  std::vector<Case> cases = {
      {322, 200, 1, 321},    {130967, 1, 1, 130966},  // one pixel short of the bound: one strip
      {130968, 1, 2, 65483},                          // exactly the bound: two strips
      {641, 480, 3, 213},    {640, 480, 3, 213},      // strips at x 0, 213 and 426
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StripCount(c.w, c.h), c.strips) << c.w << "x" << c.h;
    EXPECT_EQ(ComputeLayout(c.w, c.h, 4 + 3000).strip_step, c.step) << c.w << "x" << c.h;
  }
  // Trailing bytes fewer than the strip count are dropped from L.
  EXPECT_EQ(ComputeLayout(640, 480, 4 + 3 * 100 + 2).strip_bytes, 100u);
}

TEST(Picture, ImageBlockLayout) {
  // 10 pixels wide: 2 bytes per plane run, MSB leftmost, planes 3,2,1,0.
  std::vector<uint8_t> px(10, 0);
  px[0] = 15;  // all planes
  px[1] = 8;   // plane 3
  px[9] = 1;   // plane 0, second byte
  auto b = EncodeImageBlock(10, 1, px);
  std::vector<uint8_t> want = {9, 0, 0, 0, 0xC0, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x40};
  EXPECT_EQ(b, want);
  int w = 0, h = 0;
  std::vector<uint8_t> back;
  ASSERT_TRUE(DecodeImageBlock(b, w, h, back));
  EXPECT_EQ(back, px);
  b.pop_back();
  EXPECT_FALSE(DecodeImageBlock(b, w, h, back));
}

TEST(Picture, YblRoundTripAndStripPlacement) {
  for (auto [w, h] : std::vector<std::pair<int, int>>{{322, 200}, {640, 480}, {255, 56}}) {
    Picture p = Pattern(w, h);
    auto bytes = EncodeYbl(p);
    const int n = StripCount(w, h);
    EXPECT_EQ((bytes.size() - 4) % n, 0u);
    // Trailing bytes fewer than n change nothing.
    auto padded = bytes;
    padded.resize(padded.size() + n - 1, 0xEE);
    for (const auto& b : {bytes, padded}) {
      Picture q = DecodeYbl(b, "pic.ybl");
      EXPECT_EQ(q.width, w);
      EXPECT_EQ(q.height, h);
      EXPECT_EQ(q.pixels, p.pixels) << w << "x" << h;
    }
  }
  // The strips of a 640x480 file carry their own widths: 213, 213 and 214.
  auto bytes = EncodeYbl(Pattern(640, 480));
  auto l = ComputeLayout(640, 480, bytes.size());
  std::vector<int> widths;
  for (int i = 0; i < 3; ++i) {
    std::size_t off = 4 + static_cast<std::size_t>(i) * l.strip_bytes;
    widths.push_back((bytes[off] | (bytes[off + 1] << 8)) + 1);
  }
  EXPECT_EQ(widths, (std::vector<int>{213, 213, 214}));
}

TEST(Picture, MalformedFilesRefused) {
  auto good = EncodeYbl(Pattern(20, 10));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string message;
  };
  auto negative = good;
  negative[1] = 0xFF;  // W-1 negative
  auto truncated = good;
  truncated.resize(good.size() - 3);
  // The player never takes a strip longer than one image block can be.
  auto long_strip = good;
  long_strip.resize(4 + 65536);
  std::vector<Case> cases = {
      {"header cut", {1, 0, 1}, "pic.ybl: shorter than its 4-byte header"},
      {"negative width", negative, "pic.ybl: negative picture size in the header"},
      {"strip cut", truncated, "pic.ybl: strip 1 of 1 is shorter than its image block"},
      {"strip too long", long_strip, "pic.ybl: strips longer than 65535 bytes"},
      {"absurd size",
       {0xff, 0x7f, 0xff, 0x7f, 0, 0, 0, 0},
       "pic.ybl: the header's 32768x32768 pixels cannot fit in 8 bytes"},
  };
  for (const auto& c : cases) {
    try {
      DecodeYbl(c.bytes, "pic.ybl");
      ADD_FAILURE() << c.what << ": no error";
    } catch (const WorldError& e) {
      EXPECT_EQ(e.what(), c.message) << c.what;
    }
  }
}

}  // namespace
}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures through advtool: PNG to .ybl and back, and the palette mapping.
#include "world/picture.h"

#include <gtest/gtest.h>

#include "authoring/image_io.h"
#include "device/headless/headless_device.h"
#include "gui/mygraph.h"
#include "support/test_world.h"
#include "tool_support.h"

namespace adv::authoring {
namespace {

// A 640x480 picture in the 16 palette colours goes PNG to .ybl and must decode to the same pixels,
// then .ybl back to PNG and must quantise to the same indices; a missing input must fail.
TEST(Pictures, PngToYblReadsBackPixelForPixel) {
  auto dir = adv::testing::FreshDir("authoring-pic");
  Picture p;
  p.width = 640;
  p.height = 480;  // three strips
  p.pixels.resize(640 * 480);
  // Bands that touch every colour: pixel (10, 3) gets (2 + 1) % 16 = 3.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      p.pixels[y * 640 + x] = static_cast<uint8_t>((x / 5 + y / 3) % 16);
  std::string error;
  ASSERT_TRUE(WritePicturePng(dir / "in.png", p, &error)) << error;
  auto run = testing::Advtool(
      {"picture", "to-ybl", (dir / "in.png").string(), (dir / "out.ybl").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  Picture back = DecodeYbl(testing::FileBytes(dir / "out.ybl"), "out.ybl");
  EXPECT_EQ(back.width, 640);
  EXPECT_EQ(back.height, 480);
  EXPECT_EQ(back.pixels, p.pixels);

  run = testing::Advtool(
      {"picture", "to-png", (dir / "out.ybl").string(), (dir / "again.png").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  auto img = ReadImage(dir / "again.png", &error);
  ASSERT_TRUE(img);
  // The PNG holds exact palette colours, so quantising without dithering gives back the original
  // indices.
  EXPECT_EQ(Quantize(*img, Dither::kNone).pixels, p.pixels);

  run = testing::Advtool(
      {"picture", "to-png", (dir / "missing.ybl").string(), (dir / "x.png").string()});
  // A .ybl input that does not exist makes advtool exit with status 1.
  EXPECT_EQ(run.status, 1);
}

// What advtool writes is what the player paints: a picture of two strips,
// converted from PNG and drawn by the player's own picture reader.
TEST(Pictures, PlayerPaintsTheConvertedPicturePixelForPixel) {
  auto dir = adv::testing::FreshDir("authoring-paint");
  Picture p;
  p.width = 400;
  p.height = 350;  // 140 000 pixels: two strips
  p.pixels.resize(400 * 350);
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 400; ++x) p.pixels[y * 400 + x] = static_cast<uint8_t>((x ^ y) % 16);
  std::string error;
  ASSERT_TRUE(WritePicturePng(dir / "in.png", p, &error)) << error;
  auto run = testing::Advtool(
      {"picture", "to-ybl", (dir / "in.png").string(), (dir / "out.ybl").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(StripCount(400, 350), 2);

  HeadlessDevice dev;
  ASSERT_TRUE(dev.OpenGraphics());
  // The picture is drawn with its top-left corner at (100, 50), inside a box reaching to (639,
  // 479); xdim and ydim are the width and height less one.
  PictureResult r = READBLOCKGRAPH(dev, 100, 50, 639, 479, (dir / "out.ybl").string());
  ASSERT_TRUE(r.infileok);
  EXPECT_EQ(r.xdim, 399);
  EXPECT_EQ(r.ydim, 349);
  // Counts the screen pixels that differ from the source picture at the same offset.
  int wrong = 0;
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 400; ++x)
      wrong += dev.graph().GetPixel(100 + x, 50 + y) != p.pixels[y * 400 + x];
  EXPECT_EQ(wrong, 0);
}

TEST(Pictures, SvgIsRasterised) {
  auto dir = adv::testing::FreshDir("authoring-svg");
  testing::WriteFile(dir / "in.svg",
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\" "
                     "shape-rendering=\"crispEdges\"><rect width=\"20\" height=\"10\" "
                     "fill=\"#AA0000\"/><rect width=\"10\" height=\"10\" fill=\"#FFFF55\"/></svg>");
  // The 20x10 SVG is rasterised at 40x20, doubling each side.
  auto run = testing::Advtool({"picture", "to-ybl", (dir / "in.svg").string(),
                               (dir / "out.ybl").string(), "--width", "40", "--height", "20"});
  ASSERT_EQ(run.status, 0) << run.err;
  Picture back = DecodeYbl(testing::FileBytes(dir / "out.ybl"), "out.ybl");
  EXPECT_EQ(back.width, 40);
  // The yellow rectangle is drawn after the red one over the left half, so scaled column 0 is
  // yellow and column 39, in the right half, stays red.
  EXPECT_EQ(back.pixels[0], 14);  // yellow
  EXPECT_EQ(back.pixels[39], 4);  // red
}

TEST(Pictures, DitheringMixesNeighbouringColours) {
  RgbImage grey;
  grey.width = grey.height = 16;
  grey.rgb.assign(16 * 16 * 3, 0x80);  // between dark grey 0x55 and light grey 0xAA
  for (Dither d : {Dither::kNone, Dither::kOrdered, Dither::kFloydSteinberg}) {
    auto pic = Quantize(grey, d);
    int light = static_cast<int>(std::count(pic.pixels.begin(), pic.pixels.end(), 7));
    int dark = static_cast<int>(std::count(pic.pixels.begin(), pic.pixels.end(), 8));
    EXPECT_EQ(light + dark, 256);
    if (d == Dither::kNone) {
      // Without dithering, every pixel maps to the same grey.
      EXPECT_TRUE(light == 0 || dark == 0);
    } else {
      // 0x80 lies about halfway between the two greys.
      EXPECT_GT(light, 80) << static_cast<int>(d);
      // With either kind of dithering, each grey takes more than 80 of the 256 pixels.
      EXPECT_GT(dark, 80) << static_cast<int>(d);
    }
  }
}

}  // namespace
}  // namespace adv::authoring

// SPDX-License-Identifier: GPL-3.0-or-later
// The bundled worlds' main screens: every area the player draws text into or
// erases is one flat colour, so no frame is cut and every erase matches.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_world.h"
#include "tool_support.h"
#include "world/picture.h"

namespace adv::authoring {
namespace {

struct Area {
  const char* name;
  int x1, y1, x2, y2;  // screen pixels, inclusive
};

// Text erases to the pixel one column left of where it starts, so the areas
// whose text starts at their left edge include that column.
constexpr Area kAreas[] = {
    {"picture", 289, 28, 610, 227},    {"name strip", 278, 8, 618, 20},
    {"text area", 328, 280, 570, 429}, {"command line", 31, 204, 253, 229},
    {"verb list", 24, 250, 145, 466},  {"object lists", 24, 250, 265, 394},
    {"inventory", 24, 237, 265, 460},  {"save box", 31, 260, 253, 285},
    {"load list", 24, 250, 205, 394},
};

// Removes the folder when the test ends, passed or not.
class BundledScreen : public ::testing::TestWithParam<const char*> {};

TEST_P(BundledScreen, ErasedAreasAreFlat) {
  const std::filesystem::path src =
      std::filesystem::path(ADV_TEST_DATA_DIR) / "../worlds" / GetParam() / "pictures/screen.svg";
  const adv::testing::TempDir dir(std::string("bundled-screen-") + GetParam());
  const auto ybl = dir / "screen.ybl";
  auto run = testing::Advtool({"picture", "to-ybl", src.string(), ybl.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const Picture pic = DecodeYbl(testing::FileBytes(ybl), "screen.ybl");
  // The main screen is painted at (6, 4).
  auto at = [&](int x, int y) { return pic.pixels[(y - 4) * pic.width + (x - 6)]; };
  for (const Area& a : kAreas) {
    ASSERT_LT(a.x2 - 6, pic.width) << a.name;
    ASSERT_LT(a.y2 - 4, pic.height) << a.name;
    const int colour = at(a.x1, a.y1);
    int stray = 0;
    for (int y = a.y1; y <= a.y2; ++y)
      for (int x = a.x1; x <= a.x2; ++x) stray += at(x, y) != colour;
    EXPECT_EQ(stray, 0) << GetParam() << ": " << a.name << " is not one flat colour";
  }
}

INSTANTIATE_TEST_SUITE_P(Worlds, BundledScreen, ::testing::Values("demo", "greek"));

}  // namespace
}  // namespace adv::authoring

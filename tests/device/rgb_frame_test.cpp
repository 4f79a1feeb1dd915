// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/rgb_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "device/graph.h"

namespace adv {
namespace {

// The kept frame, updated only where the graph says it drew, must always
// equal a conversion of the whole framebuffer.
void ExpectFrameFollows(const RgbFrame& frame, const Graph& g, const std::string& what) {
  // Every pixel is compared with its palette colour. Only the first stale pixel is reported, with
  // x = i mod width and y = i / width, so one bad step gives one failure.
  for (std::size_t i = 0; i < g.pixels().size(); ++i) {
    if (frame.pixels()[i] != kPaletteRgb[g.pixels()[i]]) {
      ADD_FAILURE() << what << ": stale at (" << i % kScreenWidth << "," << i / kScreenWidth << ")";
      return;
    }
  }
}

TEST(RgbFrame, FollowsEveryKindOfDrawingThroughTheAreasDrawnOn) {
  // The frame starts from a first Update that converts the whole screen.
  Graph g;
  RgbFrame frame;
  frame.Update(g);
  std::vector<uint8_t> block;
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"pixel", [&] { g.PutPixel(3, 4, kRed); }},
      {"line",
       [&] {
         g.SetColor(kYellow);
         g.Line(10, 300, 600, 20);
       }},
      {"thick dashed line",
       [&] {
         g.SetLineStyle(DashedLn, 0, ThickWidth);
         g.Line(5, 5, 5, 400);
       }},
      {"bar",
       [&] {
         g.SetFillStyle(SolidFill, kBlue);
         g.Bar(100, 100, 300, 200);
       }},
      {"bar3d", [&] { g.Bar3D(400, 300, 500, 400, 10, TopOn); }},
      {"polygon",
       [&] {
         const PointType pts[] = {{50, 50}, {200, 80}, {120, 230}};
         g.FillPoly(pts);
       }},
      {"text",
       [&] {
         g.SetTextStyle(TriplexFont, HorizDir, 3);
         g.OutTextXY(20, 400, "Gull");
       }},
      {"vertical text",
       [&] {
         g.SetTextStyle(SmallFont, VertDir, 5);
         g.OutTextXY(620, 300, "Rock");
       }},
      {"image",
       [&] {
         g.GetImage(100, 100, 180, 140, block);
         g.PutImage(500, 10, block, NormalPut);
         g.PutImage(510, 30, block, 1);
       }},
      {"inversion", [&] { g.InvertImage(0, 0, 639, 20); }},
      {"viewport",
       [&] {
         g.SetViewPort(289, 28, 610, 227, true);
         g.SetFillStyle(SolidFill, kGreen);
         // A bar starting at negative viewport coordinates is clipped to the viewport, so only
         // part of it changes.
         g.Bar(-10, -10, 50, 50);
         g.SetViewPort(0, 0, 639, 479, true);
       }},
      {"many places at once",
       [&] {
         // Twenty scattered pixels give many separate small areas at once.
         for (int i = 0; i < 20; ++i) g.PutPixel(30 * i, 23 * i, i);
       }},
      {"clear", [&] { g.ClearDevice(); }},
  };
  // After each kind of drawing, the frame must match the whole screen again. Update must also
  // leave the graph's dirty list empty, so each area is handed over once.
  for (const auto& [what, draw] : steps) {
    draw();
    frame.Update(g);
    ExpectFrameFollows(frame, g, what);
    EXPECT_TRUE(g.dirty().empty()) << what;
  }
}

TEST(RgbFrame, ReportsOnlyTheAreasDrawnOn) {
  Graph g;
  RgbFrame frame;
  // The first Update reports one area, the whole screen. With nothing drawn since, the next one
  // reports none.
  EXPECT_EQ(frame.Update(g).size(), 1u);  // the whole screen the first time
  EXPECT_TRUE(frame.Update(g).empty());
  g.SetFillStyle(SolidFill, kWhite);
  // The bar's corners are inclusive, so the area reported is exactly 10,20 to 29,24.
  g.Bar(10, 20, 29, 24);
  const auto areas = frame.Update(g);
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].left, 10);
  EXPECT_EQ(areas[0].top, 20);
  EXPECT_EQ(areas[0].right, 29);
  EXPECT_EQ(areas[0].bottom, 24);
  // Invalidate makes the next Update report the whole screen again, out to column kScreenWidth -
  // 1.
  frame.Invalidate();
  EXPECT_EQ(frame.Update(g)[0].right, kScreenWidth - 1);
}

}  // namespace
}  // namespace adv

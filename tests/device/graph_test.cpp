// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing primitives, clipping and image blocks of the graphics layer.
#include "device/graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace adv {
namespace {

// Screen pixel, whatever the viewport.
int At(const Graph& g, int sx, int sy) {
  // Indexes the framebuffer row by row with kScreenWidth as the stride, so it reads absolute
  // screen coordinates and ignores the viewport origin that GetPixel applies.
  return g.pixels()[static_cast<size_t>(sy) * kScreenWidth + static_cast<size_t>(sx)];
}

int CountColour(const Graph& g, int colour) {
  int n = 0;
  // Counts matching pixels over the whole screen. Comparing the count of colour 0 with
  // kScreenWidth * kScreenHeight proves that nothing at all was drawn.
  for (uint8_t p : g.pixels()) n += p == colour;
  return n;
}

// A block of w x h pixels all of one colour, built from the layout.
std::vector<uint8_t> SolidBlock(int w, int h, int colour) {
  // Bytes per plane row is the width rounded up to whole bytes, so w = 8 gives 1 and w = 10 gives
  // 2.
  const int run = (w + 7) / 8;
  // The header holds width-1 and height-1, each as a little-endian 16-bit value. For example, w =
  // 8 and h = 4 give 7, 0, 3, 0.
  std::vector<uint8_t> b = {
      static_cast<uint8_t>((w - 1) & 0xFF), static_cast<uint8_t>((w - 1) >> 8),
      static_cast<uint8_t>((h - 1) & 0xFF), static_cast<uint8_t>((h - 1) >> 8)};
  for (int r = 0; r < h; ++r) {
    // Each row stores its planes from 3 down to 0, the same order that kHandBlock spells out. The
    // block is therefore 4 + h * 4 * run bytes with nothing after the last row.
    for (int plane = 3; plane >= 0; --plane) {
      for (int i = 0; i < run; ++i) {
        int bits = 0;
        // The leftmost pixel of each byte is its high bit 0x80. Only columns inside the width are
        // set, so for w = 10 the second byte is 0xC0 and its padding bits stay clear.
        for (int c = i * 8; c < std::min(w, i * 8 + 8); ++c) bits |= 0x80 >> (c - i * 8);
        // A plane byte carries the column mask only when that bit of the colour is set. For colour
        // 3, planes 1 and 0 get the mask and planes 3 and 2 get zero.
        b.push_back(((colour >> plane) & 1) ? static_cast<uint8_t>(bits) : 0);
      }
    }
  }
  return b;
}

TEST(GraphTest, DefaultsAndStateAfterReset) {
  Graph g;
  g.SetColor(3);
  g.SetFillStyle(EmptyFill, 4);
  g.SetLineStyle(DashedLn, 0, ThickWidth);
  g.SetViewPort(10, 20, 30, 40, false);
  g.MoveTo(5, 6);
  g.PutPixel(0, 0, 9);
  // GraphDefaults restores the drawing state and also clears the framebuffer, which is why the
  // pixel put at (0, 0) is gone when all pixels are counted as 0.
  g.GraphDefaults();
  EXPECT_EQ(g.GetColor(), kWhite);
  EXPECT_EQ(g.GetFillSettings().pattern, SolidFill);
  EXPECT_EQ(g.GetFillSettings().color, kWhite);
  EXPECT_EQ(g.GetLineSettings().linestyle, SolidLn);
  EXPECT_EQ(g.GetLineSettings().thickness, NormWidth);
  const ViewPortType v = g.GetViewSettings();
  EXPECT_EQ(v.x1, 0);
  EXPECT_EQ(v.y1, 0);
  EXPECT_EQ(v.x2, 639);
  EXPECT_EQ(v.y2, 479);
  EXPECT_TRUE(v.clip);
  EXPECT_EQ(g.GetX(), 0);
  EXPECT_EQ(g.GetY(), 0);
  EXPECT_EQ(g.GetTextSettings().font, DefaultFont);
  EXPECT_EQ(g.GetTextSettings().charsize, 1);
  EXPECT_EQ(g.GetTextSettings().horiz, LeftText);
  EXPECT_EQ(g.GetTextSettings().vert, TopText);
  EXPECT_EQ(CountColour(g, 0), kScreenWidth * kScreenHeight);
  EXPECT_EQ(kPaletteRgb[kBrown], 0xAA5500u);
  EXPECT_EQ(kPaletteRgb[kLightBlue], 0x5555FFu);
}

// Drawing never moves the current position. SetViewPort puts it back to 0, and ClearDevice puts it
// back to 0 but keeps the viewport.
TEST(GraphTest, PositionMovesOnlyByMoveToViewPortAndClear) {
  Graph g;
  g.MoveTo(7, 8);
  g.Line(0, 0, 50, 50);
  g.Rectangle(1, 1, 9, 9);
  g.Bar3D(1, 1, 9, 9, 0, TopOn);
  const PointType tri[] = {{0, 0}, {9, 0}, {5, 5}, {0, 0}};
  g.FillPoly(tri);
  EXPECT_EQ(g.GetX(), 7);
  EXPECT_EQ(g.GetY(), 8);
  g.SetViewPort(100, 100, 200, 200, true);
  EXPECT_EQ(g.GetX(), 0);
  g.MoveTo(3, 4);
  g.ClearDevice();
  EXPECT_EQ(g.GetX(), 0);
  EXPECT_EQ(g.GetY(), 0);
  EXPECT_EQ(g.GetViewSettings().x1, 100);  // the viewport stays
  // A viewport that is not a rectangle on the screen is refused.
  for (auto [x1, y1, x2, y2] : {std::array{-1, 0, 10, 10}, std::array{0, 0, 640, 10},
                                std::array{20, 0, 10, 10}, std::array{0, 0, 10, 480}}) {
    // Each rectangle has a negative corner, a corner past the screen or reversed corners. The
    // earlier viewport (100..200) must survive every one of them.
    g.SetViewPort(x1, y1, x2, y2, true);
    EXPECT_EQ(g.GetViewSettings().x1, 100);
    EXPECT_EQ(g.GetViewSettings().x2, 200);
  }
}

TEST(GraphTest, EveryDrawingOperationRaisesGeneration) {
  const PointType tri[] = {{0, 0}, {9, 0}, {5, 5}, {0, 0}};
  const std::vector<uint8_t> block = SolidBlock(8, 2, 3);
  const std::vector<std::function<void(Graph&)>> ops = {
      [](Graph& g) { g.PutPixel(1, 1, 4); },
      [](Graph& g) { g.Line(0, 0, 10, 3); },
      [](Graph& g) { g.Rectangle(2, 2, 8, 8); },
      [](Graph& g) { g.Bar(2, 2, 8, 8); },
      [](Graph& g) { g.Bar3D(2, 2, 8, 8, 0, TopOn); },
      [&](Graph& g) { g.FillPoly(tri); },
      [&](Graph& g) { g.DrawPoly(tri); },
      [&](Graph& g) { g.PutImage(0, 0, block, NormalPut); },
      [](Graph& g) { g.ClearDevice(); },
  };
  for (size_t i = 0; i < ops.size(); ++i) {
    // A fresh Graph for each operation measures that operation alone. Even ClearDevice on an
    // already blank screen must raise the counter.
    Graph g;
    const uint64_t before = g.generation();
    ops[i](g);
    EXPECT_GT(g.generation(), before) << "operation " << i;
  }
}

// A 10x2 block made byte by byte: row 0 holds colours 15, 1 at the left and
// 8, 6 at columns 8 and 9; row 1 holds 4 at the left and 9 at column 9.
const std::vector<uint8_t> kHandBlock = {
    0x09, 0x00, 0x01, 0x00,                          // width-1, height-1
    0x80, 0x80, 0x80, 0x40, 0x80, 0x40, 0xC0, 0x00,  // row 0: planes 3, 2, 1, 0
    0x00, 0x40, 0x80, 0x00, 0x00, 0x00, 0x00, 0x40,  // row 1
    0x00, 0x00,                                      // spare
};

TEST(GraphTest, HandMadeBlockDrawsItsPixelsAndReadsBackTheSame) {
  Graph g;
  g.SetViewPort(20, 10, 300, 200, true);
  // The viewport origin (20, 10) plus the position (80, 40) puts the block's corner at screen
  // (100, 50).
  g.PutImage(80, 40, kHandBlock, NormalPut);  // screen (100, 50)
  const int want[2][10] = {{15, 1, 0, 0, 0, 0, 0, 0, 8, 6}, {4, 0, 0, 0, 0, 0, 0, 0, 0, 9}};
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 10; ++c) {
      EXPECT_EQ(At(g, 100 + c, 50 + r), want[r][c]) << "row " << r << " column " << c;
      // GetPixel takes viewport-relative coordinates, so the same pixels read back at (80 + c, 40
      // + r).
      EXPECT_EQ(g.GetPixel(80 + c, 40 + r), want[r][c]);
    }
  }
  // Exactly the six non-zero entries of want are drawn, and every other pixel stays 0.
  EXPECT_EQ(CountColour(g, 0), kScreenWidth * kScreenHeight - 6);
  // ImageSize for the 10x2 rectangle is 4 + 2 rows * 4 planes * 2 bytes + 2 = 22, which counts the
  // two spare bytes at the end.
  EXPECT_EQ(Graph::ImageSize(80, 40, 89, 41), kHandBlock.size());
  std::vector<uint8_t> back;
  g.GetImage(80, 40, 89, 41, back);
  // GetImage rebuilds the identical bytes, spare bytes included.
  EXPECT_EQ(back, kHandBlock);
  // Padding bits past the last pixel are ignored when drawing.
  std::vector<uint8_t> padded = kHandBlock;
  // Byte 5 is the second plane-3 byte of row 0. Its low six bits stand for columns 10 to 15, which
  // lie past the block's width of 10.
  padded[5] |= 0x3F;
  g.ClearDevice();
  g.PutImage(80, 40, padded, NormalPut);
  EXPECT_EQ(At(g, 110, 50), 0);
  EXPECT_EQ(CountColour(g, 0), kScreenWidth * kScreenHeight - 6);
}

TEST(GraphTest, GetImageReadsOffScreenAsZero) {
  Graph g;
  g.SetFillStyle(SolidFill, kYellow);
  g.Bar(0, 0, 639, 479);
  std::vector<uint8_t> block;
  // Columns -4..3 and rows 478..481 give an 8x4 block. Only columns 0..3 of rows 478 and 479 lie
  // on the screen, and everything else is stored as colour 0.
  g.GetImage(-4, 478, 3, 481, block);  // 8x4, only the right half of 2 rows on screen
  ASSERT_EQ(block.size(), Graph::ImageSize(-4, 478, 3, 481));
  Graph h;
  h.PutImage(100, 100, block, NormalPut);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 8; ++c) {
      EXPECT_EQ(At(h, 100 + c, 100 + r), (r < 2 && c >= 4) ? kYellow : 0) << r << "," << c;
    }
  }
}

TEST(GraphTest, NotPutInvertsAndTwiceRestores) {
  Graph g;
  for (int y = 0; y < 9; ++y) {
    // Colours vary by column and row, for example x = 2, y = 4 gives 10. NotPut should then leave
    // 15 - 10 = 5.
    for (int x = 0; x < 21; ++x) g.PutPixel(300 + x, 200 + y, (x * 3 + y) % 16);
  }
  const auto original = g.pixels();
  std::vector<uint8_t> block;
  g.GetImage(300, 200, 320, 208, block);
  g.PutImage(300, 200, block, NotPut);
  for (int x = 0; x < 21; ++x) EXPECT_EQ(At(g, 300 + x, 204), 15 - (x * 3 + 4) % 16);
  // The screen now holds the inverted pixels, so it is read again before a second inversion
  // restores the original.
  g.GetImage(300, 200, 320, 208, block);
  g.PutImage(300, 200, block, NotPut);
  EXPECT_EQ(g.pixels(), original);
}

TEST(GraphTest, ViewportClipsDrawingOnlyWhenClipIsOn) {
  for (bool clip : {true, false}) {
    SCOPED_TRACE(clip ? "clip on" : "clip off");
    Graph g;
    g.SetViewPort(100, 100, 199, 199, clip);
    g.SetColor(kRed);
    // With the viewport origin at 100 the line covers screen columns 50..250 on row 150. That is
    // 201 pixels, or 100 (columns 100..199) when clipped.
    g.Line(-50, 50, 150, 50);  // screen row 150, columns 50..250
    g.SetFillStyle(SolidFill, kGreen);
    g.Bar(-10, -10, 10, 10);  // screen 90..110
    g.PutPixel(-1, 20, kBlue);
    g.PutPixel(120, 20, kBlue);
    EXPECT_EQ(At(g, 100, 150), kRed);
    EXPECT_EQ(At(g, 199, 150), kRed);
    EXPECT_EQ(At(g, 99, 150), clip ? 0 : kRed);
    EXPECT_EQ(At(g, 200, 150), clip ? 0 : kRed);
    EXPECT_EQ(At(g, 100, 100), kGreen);
    EXPECT_EQ(At(g, 95, 95), clip ? 0 : kGreen);
    EXPECT_EQ(At(g, 99, 120), clip ? 0 : kBlue);
    EXPECT_EQ(At(g, 220, 120), clip ? 0 : kBlue);
    EXPECT_EQ(CountColour(g, kRed), clip ? 100 : 201);
    // Reading is relative to the viewport and never clipped by it.
    EXPECT_EQ(g.GetPixel(0, 50), kRed);
    // Viewport (-1, 50) is screen (99, 150), a pixel that only the unclipped line reached.
    EXPECT_EQ(g.GetPixel(-1, 50), clip ? 0 : kRed);
    EXPECT_EQ(g.GetPixel(-1000, 0), 0);
    EXPECT_EQ(g.GetPixel(0, 100000), 0);
  }
  // Clip off still stops at the screen edge.
  Graph g;
  // With clipping off, the bar spans screen 600..700 but stops at 639 and 479, which leaves a
  // 40x40 square.
  g.SetViewPort(600, 440, 639, 479, false);
  g.SetFillStyle(SolidFill, kCyan);
  g.Bar(0, 0, 100, 100);
  EXPECT_EQ(CountColour(g, kCyan), 40 * 40);
}

struct PutCase {
  const char* name;
  ViewPortType view;
  int x, y;
  int drawn;   // pixels of the 8x4 block that land, 0 when refused
  int sx, sy;  // screen corner when drawn
};

// PutImage ignores viewport clipping but applies the viewport origin. A block that starts off the
// screen or runs past the right edge is refused whole, while one that runs past the bottom loses
// only its lower rows.
TEST(GraphTest, PutImageEdgeRules) {
  const std::vector<uint8_t> block = SolidBlock(8, 4, kMagenta);
  // Column 632 + 7 = 639 still fits but 633 does not. Row 478 leaves 2 of the 4 rows, 16 pixels.
  // 600 + 33 = 633 is refused like the plain case.
  const PutCase cases[] = {
      {"inside", {}, 10, 10, 32, 10, 10},
      {"touching right edge", {}, 632, 0, 32, 632, 0},
      {"one past right edge", {}, 633, 0, 0, 0, 0},
      {"left of screen", {}, -1, 0, 0, 0, 0},
      {"above screen", {}, 0, -1, 0, 0, 0},
      {"cut at bottom", {}, 0, 478, 16, 0, 478},
      {"below screen", {}, 0, 480, 0, 0, 0},
      {"not clipped by viewport", {100, 100, 102, 101, true}, 0, 0, 32, 100, 100},
      {"viewport origin counts", {10, 10, 639, 479, true}, -5, -5, 32, 5, 5},
      {"viewport shifts past right edge", {600, 0, 639, 479, true}, 33, 0, 0, 0, 0},
  };
  for (const PutCase& c : cases) {
    SCOPED_TRACE(c.name);
    Graph g;
    g.SetViewPort(c.view.x1, c.view.y1, c.view.x2, c.view.y2, c.view.clip);
    g.PutImage(c.x, c.y, block, NormalPut);
    EXPECT_EQ(CountColour(g, kMagenta), c.drawn);
    if (c.drawn > 0) {
      EXPECT_EQ(At(g, c.sx, c.sy), kMagenta);
      // The last drawn row is sy + drawn / 8 - 1, for example 478 + 16 / 8 - 1 = 479 for the cut
      // case.
      EXPECT_EQ(At(g, c.sx + 7, c.sy + c.drawn / 8 - 1), kMagenta);
    }
  }
}

TEST(GraphTest, ShortBlockDrawsOnlyTheWholeRowsItHolds) {
  const std::vector<uint8_t> full = SolidBlock(8, 4, kMagenta);  // header, then 4 rows of 4 bytes
  const std::pair<size_t, int> cases[] = {{0, 0},  {3, 0},   {7, 0},   {8, 8},
                                          {11, 8}, {12, 16}, {19, 24}, {20, 32}};
  for (auto [size, drawn] : cases) {
    Graph g;
    // Only whole 4-byte rows after the 4-byte header are drawn. For example, 11 bytes hold one row
    // (8 pixels) and 19 hold three (24 pixels), while fewer than 8 bytes draw nothing.
    g.PutImage(0, 0, std::span(full.data(), size), NormalPut);
    EXPECT_EQ(CountColour(g, kMagenta), drawn) << size << " bytes";
  }
}

TEST(GraphTest, ImageSizeAndBigBlocks) {
  const struct {
    int l, t, r, b;
    uint32_t size;
  } cases[] = {
      {0, 0, 0, 0, 10},        {0, 0, 7, 0, 10},    {0, 0, 8, 0, 14},    {5, 5, 14, 6, 22},
      {0, 0, 639, 203, 65286}, {0, 0, 639, 204, 0}, {0, 0, 639, 479, 0}, {10, 10, 9, 9, 14},
  };
  // Sizes follow 4 + rows * 4 * bytes-per-row + 2. A 640x204 rectangle gives 4 + 204 * 320 + 2 =
  // 65286, one more row overflows and yields 0, and reversed corners (10, 10, 9, 9) size like a
  // 2x2 rectangle.
  for (const auto& c : cases) {
    EXPECT_EQ(Graph::ImageSize(c.l, c.t, c.r, c.b), c.size)
        << c.l << "," << c.t << "," << c.r << "," << c.b;
  }
  // A rectangle too big for ImageSize still copies, header and rows exactly.
  Graph g;
  g.PutPixel(639, 204, kLightRed);
  g.PutPixel(0, 0, kLightGreen);
  std::vector<uint8_t> block;
  g.GetImage(0, 0, 639, 204, block);
  // GetImage returns 205 rows of 4 planes * 80 bytes after the header, without the two spare bytes
  // that ImageSize counts.
  ASSERT_EQ(block.size(), 4u + 4u * 80u * 205u);
  EXPECT_EQ(block[0] | block[1] << 8, 639);
  EXPECT_EQ(block[2] | block[3] << 8, 204);
  g.ClearDevice();
  // Drawn at row 100, the 205 rows end at row 304, so pixel (639, 204) lands at (639, 304).
  g.PutImage(0, 100, block, NormalPut);
  EXPECT_EQ(At(g, 0, 100), kLightGreen);
  EXPECT_EQ(At(g, 639, 304), kLightRed);
}

TEST(GraphTest, BarFillsWithoutOutlineAndBar3DOutlines) {
  Graph g;
  g.SetColor(kYellow);
  g.SetFillStyle(SolidFill, kGreen);
  g.Bar(10, 10, 20, 15);
  EXPECT_EQ(At(g, 10, 10), kGreen);
  EXPECT_EQ(At(g, 20, 15), kGreen);
  EXPECT_EQ(At(g, 21, 15), 0);
  // Bar covers its corners inclusively, 11 columns by 6 rows, and draws no outline in the line
  // colour.
  EXPECT_EQ(CountColour(g, kGreen), 11 * 6);
  g.Bar3D(30, 10, 40, 15, 0, TopOn);
  EXPECT_EQ(At(g, 30, 10), kYellow);
  EXPECT_EQ(At(g, 40, 12), kYellow);
  EXPECT_EQ(At(g, 35, 15), kYellow);
  EXPECT_EQ(At(g, 35, 12), kGreen);
  EXPECT_EQ(At(g, 41, 9), 0);  // depth 0: nothing beside the front
  // Bar3D outlines in the line colour: top and bottom rows of 11 each plus 4 inner pixels on each
  // side.
  EXPECT_EQ(CountColour(g, kYellow), 2 * 11 + 2 * 4);
  // Empty fill clears to colour 0 whatever the fill colour.
  g.SetFillStyle(EmptyFill, kRed);
  // This bar also covers the Bar3D at 30..40, so the whole screen returns to 0.
  g.Bar(10, 10, 40, 15);
  EXPECT_EQ(CountColour(g, 0), kScreenWidth * kScreenHeight);
}

TEST(GraphTest, FillPolyFillsInsideAndOutlines) {
  Graph g;
  g.SetViewPort(100, 100, 400, 400, true);
  g.SetColor(kWhite);
  g.SetFillStyle(SolidFill, kBlue);
  // The scrolling list's up arrow: apex at the top, base below, closed.
  const PointType up[] = {{30, 10}, {20, 30}, {40, 30}, {30, 10}};
  // The viewport origin (100, 100) puts the apex at screen (130, 110) and the base on row 130.
  g.FillPoly(up);
  EXPECT_EQ(At(g, 130, 110), kWhite);  // apex
  EXPECT_EQ(At(g, 120, 130), kWhite);  // base corners and base edge
  EXPECT_EQ(At(g, 140, 130), kWhite);
  EXPECT_EQ(At(g, 130, 130), kWhite);
  EXPECT_EQ(At(g, 130, 120), kBlue);
  EXPECT_EQ(At(g, 130, 129), kBlue);
  EXPECT_EQ(At(g, 130, 109), 0);
  EXPECT_EQ(At(g, 130, 131), 0);
  EXPECT_EQ(At(g, 121, 112), 0);
  // No hole between fill and outline on any row.
  for (int y = 110; y <= 130; ++y) {
    int first = -1, last = -1;
    for (int x = 115; x <= 145; ++x) {
      if (At(g, x, y) != 0) {
        if (first < 0) first = x;
        last = x;
      }
    }
    // Every pixel between the first and last coloured pixel on a row is coloured, so fill and
    // outline meet without a gap.
    for (int x = first; x <= last; ++x) EXPECT_NE(At(g, x, y), 0) << x << "," << y;
  }
  // A styled outline shows the fill in its gaps: the edges belong to the fill.
  Graph d;
  d.SetColor(kWhite);
  d.SetFillStyle(SolidFill, kBlue);
  d.SetLineStyle(DottedLn, 0, NormWidth);
  const PointType square[] = {{10, 10}, {30, 10}, {30, 20}, {10, 20}, {10, 10}};
  d.FillPoly(square);
  int white = 0;
  for (int x = 10; x <= 30; ++x) {
    EXPECT_NE(At(d, x, 10), 0);
    white += At(d, x, 10) == kWhite;
  }
  EXPECT_GT(white, 0);
  // The dotted top edge is white in places and blue elsewhere, yet never 0. The fill reaches the
  // edge pixels underneath the outline's gaps.
  EXPECT_LT(white, 21);
  // DrawPoly outlines only.
  Graph p;
  p.DrawPoly(square);
  EXPECT_EQ(At(p, 20, 10), kWhite);
  EXPECT_EQ(At(p, 20, 15), 0);
}

TEST(GraphTest, LineStylesRepeatTheirPatternFromTheFirstEnd) {
  const struct {
    int style;
    unsigned user;
    uint16_t bits;
  } cases[] = {
      {SolidLn, 0, 0xFFFF},  {DottedLn, 0, 0xCCCC},       {CenterLn, 0, 0xFC78},
      {DashedLn, 0, 0xF8F8}, {UserBitLn, 0x8001, 0x8001},
  };
  for (const auto& c : cases) {
    for (bool reversed : {false, true}) {
      Graph g;
      g.SetLineStyle(c.style, c.user, NormWidth);
      if (reversed) {
        // Drawn from 139 leftwards, the pattern must start at column 139, so a reversed line
        // mirrors the forward one.
        g.Line(139, 50, 100, 50);
      } else {
        g.Line(100, 50, 139, 50);
      }
      for (int i = 0; i < 40; ++i) {
        const int sx = reversed ? 139 - i : 100 + i;
        // Pixel i uses bit 15 - i % 16. For DottedLn (0xCCCC), pixels 0 and 1 are lit and pixels 2
        // and 3 are dark.
        const int want = ((c.bits >> (15 - i % 16)) & 1) ? kWhite : 0;
        EXPECT_EQ(At(g, sx, 50), want) << "style " << c.style << " pixel " << i;
      }
      EXPECT_EQ(At(g, 99, 50), 0);
      EXPECT_EQ(At(g, 140, 50), 0);
    }
  }
}

TEST(GraphTest, LinesAreInclusiveAndThickLinesThreeWide) {
  Graph g;
  g.Line(10, 10, 15, 13);
  EXPECT_EQ(At(g, 10, 10), kWhite);
  EXPECT_EQ(At(g, 15, 13), kWhite);
  // A line that is 5 across and 3 down lights one pixel per column, both ends included: 6 pixels.
  EXPECT_EQ(CountColour(g, kWhite), 6);  // one pixel per column
  g.ClearDevice();
  g.SetLineStyle(SolidLn, 0, ThickWidth);
  g.Line(10, 10, 20, 10);  // horizontal: widened up and down
  g.Line(50, 10, 50, 20);  // vertical: widened left and right
  // Each thick line is 11 pixels long and 3 wide, 33 pixels each.
  EXPECT_EQ(CountColour(g, kWhite), 33 + 33);
  EXPECT_EQ(At(g, 15, 9), kWhite);
  EXPECT_EQ(At(g, 15, 11), kWhite);
  EXPECT_EQ(At(g, 49, 15), kWhite);
  EXPECT_EQ(At(g, 51, 15), kWhite);
  // Lines far off the screen are cut, not wrapped or crashed on.
  g.ClearDevice();
  g.SetLineStyle(SolidLn, 0, NormWidth);
  g.SetViewPort(0, 0, 639, 479, false);
  g.Line(-30000, 5, 30000, 5);
  // With clipping off, only the screen bounds apply, so the line keeps exactly its 640 on-screen
  // pixels.
  EXPECT_EQ(CountColour(g, kWhite), 640);
}

TEST(GraphTest, ExtremeCoordinatesDrawNothingOffScreen) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const PointType far_poly[] = {{kMax, kMax}, {kMin, kMax}, {kMax - 1, kMax}, {kMax, kMax}};
  const std::vector<uint8_t> block = SolidBlock(8, 4, kMagenta);
  const std::vector<std::function<void(Graph&)>> ops = {
      [](Graph& g) { g.Bar(kMax - 5, 0, kMax, 10); },
      [](Graph& g) { g.Bar(kMin, kMax, kMin + 5, kMax); },
      [](Graph& g) { g.Line(kMin, kMin, kMin, kMax); },
      [](Graph& g) { g.PutPixel(kMax, kMin, 3); },
      [&](Graph& g) { g.FillPoly(far_poly); },
      [&](Graph& g) { g.PutImage(kMax, 0, block, NormalPut); },
      [&](Graph& g) { g.PutImage(0, kMax, block, NormalPut); },
  };
  for (size_t i = 0; i < ops.size(); ++i) {
    Graph g;
    // Clipping is off so that only the screen bounds could stop drawing, and every operation must
    // still leave all pixels 0.
    g.SetViewPort(600, 400, 639, 479, false);
    ops[i](g);
    EXPECT_EQ(CountColour(g, 0), kScreenWidth * kScreenHeight) << "operation " << i;
    EXPECT_EQ(g.GetPixel(kMin, kMax), 0);
  }
  // With corners at the extremes of int, ImageSize still reports 0 rather than a wrapped size.
  EXPECT_EQ(Graph::ImageSize(kMin, kMin, kMax, kMax), 0u);
}

}  // namespace
}  // namespace adv

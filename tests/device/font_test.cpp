// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in stroked fonts: metrics, coverage of code page 737, and text
// drawing through the graphics layer (justification, direction, clipping).
#include "device/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "device/graph.h"

namespace adv {
namespace {

struct Box {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  bool empty() const { return left > right; }
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

// Bounding box of every lit pixel on the screen.
Box Ink(const Graph& g) {
  Box b;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (g.pixels()[static_cast<size_t>(y) * kScreenWidth + static_cast<size_t>(x)] != 0) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

// A fresh black screen with the text style set.
Graph Styled(int font, int size, int direction = HorizDir) {
  Graph g;
  g.GraphDefaults();
  g.SetTextStyle(font, direction, size);
  return g;
}

std::string Code(int c) {
  return std::string(1, static_cast<char>(c));
}

TEST(FontMetrics, WidthOfWAndCellHeightScaleWithTheSize) {
  struct Case {
    int font, size, w_width, height;
  };
  const Case cases[] = {
      {SmallFont, 1, 2, 2},     {SmallFont, 4, 8, 8},       {SmallFont, 5, 10, 10},
      {SmallFont, 7, 14, 14},   {SmallFont, 10, 20, 20},    {TriplexFont, 1, 8, 14},
      {TriplexFont, 2, 16, 28}, {TriplexFont, 10, 80, 140}, {DefaultFont, 1, 8, 8},
      {DefaultFont, 2, 16, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("font " + std::to_string(c.font) + " size " + std::to_string(c.size));
    Graph g = Styled(c.font, c.size);
    EXPECT_EQ(g.TextWidth("W"), c.w_width);
    EXPECT_EQ(g.TextHeight("W"), c.height);
    // The height is the cell's, whatever the text.
    for (const char* s : {"", "gjpqy", "\x80\x98\xE1", "...", "\xDB\xDB"})
      EXPECT_EQ(g.TextHeight(s), c.height) << s;
  }
}

TEST(FontMetrics, WidthIsTheSumOfAdvancesAndNearlyLinearInSize) {
  const std::string a = "Proportional text, ", b = "\x80\x81\x98\x99\xE0 and 0123456789!";
  for (int font : {SmallFont, TriplexFont}) {
    for (int size = 1; size <= 10; ++size) {
      Graph g = Styled(font, size);
      EXPECT_EQ(g.TextWidth(a + b), g.TextWidth(a) + g.TextWidth(b));
      EXPECT_EQ(g.TextWidth(""), 0);
      // Each character rounds on its own, so doubling the size doubles the
      // width to within one pixel per character.
      if (size <= 5) {
        Graph g2 = Styled(font, 2 * size);
        const int n = static_cast<int>((a + b).size());
        EXPECT_NEAR(g2.TextWidth(a + b), 2 * g.TextWidth(a + b), n) << size;
      }
    }
  }
  // Proportional: an i is narrower than an m.
  Graph g = Styled(SmallFont, 4);
  EXPECT_LT(g.TextWidth("i"), g.TextWidth("m"));
}

TEST(FontMetrics, GameMessagesFitTheTextAreaAtSmallFour) {
  Graph g = Styled(SmallFont, 4);
  for (const char* s :
       {"You put the golden key to the wooden che", "Too heavy. You must drop something...",
        "or put something into something else...", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"})
    EXPECT_LE(g.TextWidth(s), 241) << s;
  const int lower = g.TextWidth("abcdefghijklmnopqrstuvwxyz");
  EXPECT_GE(lower, 5 * 26);
  EXPECT_LE(lower, 6 * 26);
}

TEST(FontMetrics, TriplexAtSizeOneFitsEightyCharactersOnALine) {
  Graph g = Styled(TriplexFont, 1);
  int widest = 0;
  for (int c = 0; c < 256; ++c) widest = std::max(widest, g.TextWidth(Code(c)));
  EXPECT_EQ(widest, 8);
  EXPECT_LE(g.TextWidth(std::string(80, 'm')), 640);
}

TEST(FontMetrics, ControlCodesHaveNoWidthAndDrawNothing) {
  for (int font : {SmallFont, TriplexFont}) {
    Graph g = Styled(font, 4);
    std::string controls;
    for (int c = 0; c < 32; ++c) controls += Code(c);
    EXPECT_EQ(g.TextWidth(controls), 0);
    g.OutTextXY(100, 100, controls);
    EXPECT_TRUE(Ink(g).empty());
    EXPECT_EQ(g.TextWidth("A" + controls + "B"), g.TextWidth("AB"));
  }
}

// Every printable code draws something, inside the rows of its cell and
// within a pixel of its advance, so erasing the measured box removes it.
TEST(FontGlyphs, EveryPrintableCodeDrawsInsideItsCell) {
  struct Case {
    int font, size;
  };
  for (const Case& c : {Case{SmallFont, 4}, Case{SmallFont, 5}, Case{SmallFont, 10},
                        Case{TriplexFont, 1}, Case{TriplexFont, 3}}) {
    for (int code = 32; code < 256; ++code) {
      SCOPED_TRACE("font " + std::to_string(c.font) + " size " + std::to_string(c.size) + " code " +
                   std::to_string(code));
      Graph g = Styled(c.font, c.size);
      const std::string s = Code(code);
      g.OutTextXY(200, 200, s);
      const Box ink = Ink(g);
      if (code == 32 || code == 255) {
        EXPECT_TRUE(ink.empty());
        EXPECT_GT(g.TextWidth(s), 0);
        continue;
      }
      ASSERT_FALSE(ink.empty());
      EXPECT_GE(ink.top, 200);
      EXPECT_LE(ink.bottom, 200 + g.TextHeight(s));
      EXPECT_GE(ink.left, 199);
      EXPECT_LE(ink.right, 200 + g.TextWidth(s) + 1);
    }
  }
}

// Pixels of one character drawn at a fixed place.
std::vector<uint8_t> Picture(int font, int size, int code) {
  Graph g = Styled(font, size);
  g.OutTextXY(10, 10, Code(code));
  return {g.pixels().begin(), g.pixels().begin() + kScreenWidth * 40};
}

TEST(FontGlyphs, GreekLettersAndAccentsAreTheirOwnShapes) {
  const std::pair<int, int> differ[] = {
      {145, 'E'},  // Σ
      {131, 'A'},  // Δ
      {152, 'a'},  // α
      {170, 's'},  // ς
      {168, 170},  // σ and ς
      {225, 152},  // ά and α
      {228, 160},  // ϊ and ι
      {229, 160},  // ί and ι
      {232, 172},  // ϋ and υ
      {234, 128},  // Ά and Α
      {244, 136},  // Ϊ and Ι
      {245, 147},  // Ϋ and Υ
      {205, 196},  // ═ and ─
      {176, 178},  // ░ and ▓
  };
  for (int font : {SmallFont, TriplexFont})
    for (const auto& [a, b] : differ)
      EXPECT_NE(Picture(font, 4, a), Picture(font, 4, b)) << font << ": " << a << " " << b;
}

TEST(FontGlyphs, BoxDrawingLinesJoinAcrossCharacters) {
  for (int font : {SmallFont, TriplexFont}) {
    Graph g = Styled(font, font == SmallFont ? 4 : 1);
    const std::string line(5, static_cast<char>(196));  // ─────
    g.OutTextXY(100, 100, line);
    const Box ink = Ink(g);
    ASSERT_FALSE(ink.empty());
    EXPECT_EQ(ink.height(), 1);
    EXPECT_EQ(ink.left, 100);
    EXPECT_EQ(ink.right, 100 + g.TextWidth(line));
    // Full block: every pixel of its cell.
    Graph b = Styled(font, font == SmallFont ? 4 : 1);
    b.OutTextXY(100, 100, Code(219));
    const Box block = Ink(b);
    EXPECT_EQ(block.width(), b.TextWidth(Code(219)) + 1);
    EXPECT_EQ(block.height(), b.TextHeight("") + 1);
    int lit = 0;
    for (int y = block.top; y <= block.bottom; ++y)
      for (int x = block.left; x <= block.right; ++x)
        lit += b.pixels()[static_cast<size_t>(y) * kScreenWidth + static_cast<size_t>(x)] != 0;
    EXPECT_EQ(lit, block.width() * block.height());
  }
}

TEST(TextDrawing, JustificationPlacesTheCellRelativeToThePoint) {
  const std::string s = "Hello\xDB";  // ends in a full block: the ink reaches the cell's edges
  Graph ref = Styled(SmallFont, 5);
  ref.OutTextXY(300, 200, s);
  const Box base = Ink(ref);
  const int w = ref.TextWidth(s), h = ref.TextHeight(s);
  struct Case {
    int horiz, vert, dx, dy;
  };
  const Case cases[] = {
      {LeftText, TopText, 0, 0},
      {CenterText, TopText, -w / 2, 0},
      {RightText, TopText, -w, 0},
      {LeftText, CenterText, 0, -h / 2},
      {LeftText, BottomText, 0, -h},
      {RightText, BottomText, -w, -h},
      {CenterText, CenterText, -w / 2, -h / 2},
  };
  for (const Case& c : cases) {
    Graph g = Styled(SmallFont, 5);
    g.SetTextJustify(c.horiz, c.vert);
    g.OutTextXY(300, 200, s);
    const Box ink = Ink(g);
    EXPECT_EQ(ink.left, base.left + c.dx) << c.horiz << "," << c.vert;
    EXPECT_EQ(ink.top, base.top + c.dy) << c.horiz << "," << c.vert;
    EXPECT_EQ(ink.width(), base.width());
  }
  // Top-justified text starts at the given row; the block ends on the last.
  EXPECT_EQ(base.top, 200);
  EXPECT_EQ(base.bottom, 200 + h);
  EXPECT_EQ(base.right, 300 + w);
}

TEST(TextDrawing, VerticalTextRunsUpwardsInATallBox) {
  const std::string s = "Upwards";
  Graph g = Styled(SmallFont, 5, VertDir);
  Graph flat = Styled(SmallFont, 5);
  EXPECT_EQ(g.TextWidth(s), flat.TextWidth(s));
  EXPECT_EQ(g.TextHeight(s), flat.TextHeight(s));
  const int w = g.TextWidth(s), h = g.TextHeight(s);
  g.OutTextXY(300, 100, s);
  const Box ink = Ink(g);
  ASSERT_FALSE(ink.empty());
  EXPECT_GT(ink.height(), 2 * ink.width());
  EXPECT_GE(ink.left, 300);
  EXPECT_LE(ink.right, 300 + h);
  EXPECT_GE(ink.top, 100);
  EXPECT_LE(ink.bottom, 100 + w);
  // Reads bottom to top: the first letter is at the bottom end, lying on its
  // side (an upright 'U' is taller than wide).
  Graph u = Styled(SmallFont, 5, VertDir);
  u.OutTextXY(300, 100 + w - u.TextWidth("U"), "U");
  const Box ub = Ink(u);
  EXPECT_EQ(ub.bottom, ink.bottom);
  EXPECT_GT(ub.width(), ub.height());
}

TEST(TextDrawing, ClippedToTheViewportWhenClippingIsOn) {
  for (bool clip : {true, false}) {
    Graph g = Styled(TriplexFont, 1);
    g.SetViewPort(100, 100, 150, 110, clip);
    g.OutTextXY(-5, -5, "A long line of text that runs far beyond");
    const Box ink = Ink(g);
    ASSERT_FALSE(ink.empty());
    if (clip) {
      EXPECT_GE(ink.left, 100);
      EXPECT_LE(ink.right, 150);
      EXPECT_GE(ink.top, 100);
      EXPECT_LE(ink.bottom, 110);
    } else {
      EXPECT_GT(ink.right, 300);
      EXPECT_LT(ink.top, 100);
    }
  }
}

TEST(TextDrawing, ColourGenerationObserverAndCurrentPosition) {
  Graph g = Styled(SmallFont, 4);
  g.SetViewPort(20, 30, 639, 479, true);
  std::vector<std::tuple<int, int, std::string>> seen;
  g.SetTextObserver([&](int x, int y, std::string_view t) { seen.emplace_back(x, y, t); });
  g.SetColor(kYellow);
  const uint64_t before = g.generation();
  g.MoveTo(5, 6);
  g.OutText("Hi");
  EXPECT_GT(g.generation(), before);
  EXPECT_EQ(g.GetX(), 5 + g.TextWidth("Hi"));
  EXPECT_EQ(g.GetY(), 6);
  const Box ink = Ink(g);
  EXPECT_EQ(ink.top, 36);
  bool yellow = false;
  for (uint8_t p : g.pixels()) yellow |= p == kYellow;
  EXPECT_TRUE(yellow);
  // Centred or vertical text leaves the position where it was.
  g.SetTextJustify(CenterText, TopText);
  g.OutText("Hi");
  EXPECT_EQ(g.GetX(), 5 + g.TextWidth("Hi"));
  g.OutTextXY(1, 2, "\x80");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_tuple(25, 36, std::string("Hi")));
  EXPECT_EQ(seen[2], std::make_tuple(21, 32, std::string("\x80")));
}

TEST(TextDrawing, FarOffAndHugeTextsDrawNothingAndReturn) {
  Graph g = Styled(SmallFont, 10);
  const std::string huge(2'000'000, 'W');
  g.OutTextXY(INT_MAX - 10, INT_MAX - 10, huge);
  g.OutTextXY(INT_MIN + 10, 5, huge);
  g.SetTextStyle(SmallFont, VertDir, 10);
  g.OutTextXY(5, INT_MIN + 10, huge);
  EXPECT_TRUE(Ink(g).empty());
  // A huge text that starts on the screen draws only what falls on it.
  g.SetTextStyle(SmallFont, HorizDir, 10);
  g.OutTextXY(0, 0, huge);
  EXPECT_FALSE(Ink(g).empty());
  // Sizes outside 1..10 are taken as the nearest allowed.
  Graph s = Styled(SmallFont, 0);
  EXPECT_EQ(s.TextWidth("W"), 2);
  s.SetTextStyle(SmallFont, HorizDir, 99);
  EXPECT_EQ(s.TextWidth("W"), 20);
}

}  // namespace
}  // namespace adv

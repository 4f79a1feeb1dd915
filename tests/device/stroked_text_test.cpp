// SPDX-License-Identifier: GPL-3.0-or-later
// Stroked text against a plain version written here, which draws every
// stroke of every glyph pixel by pixel with a clip test for each pixel: every
// font, size, direction and justification, at odd positions, across the
// screen's edges and inside a viewport with clipping on and off.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "device/font.h"
#include "device/graph.h"

namespace adv {
namespace {

using Screen = std::array<uint8_t, kScreenWidth * kScreenHeight>;

// OutTextXY as a plain loop: each stroke a line of pixels, both ends lit, each
// pixel kept when it lies on the screen and, with clipping, in the viewport.
void PlainText(Screen& fb, const ViewPortType& view, const TextSettingsType& t, int colour, int x,
               int y, std::string_view text) {
  const FontChoice f = ChooseFont(t.font, t.charsize);
  const bool vertical = t.direction == VertDir;
  const long long w = TextWidthOf(f, text), h = CellHeight(f);
  const long long box_w = vertical ? h : w, box_h = vertical ? w : h;
  long long left = x + view.x1, top = y + view.y1;
  if (t.horiz == CenterText) left -= box_w / 2;
  if (t.horiz == RightText) left -= box_w;
  if (t.vert == CenterText) top -= box_h / 2;
  if (t.vert == BottomText) top -= box_h;
  auto lit = [&](long long sx, long long sy) {
    if (sx < 0 || sy < 0 || sx >= kScreenWidth || sy >= kScreenHeight) return;
    if (view.clip && (sx < view.x1 || sx > view.x2 || sy < view.y1 || sy > view.y2)) return;
    fb[static_cast<std::size_t>(sy * kScreenWidth + sx)] = static_cast<uint8_t>(colour & 15);
  };
  long long pen = 0;
  for (char ch : text) {
    const auto code = static_cast<uint8_t>(ch);
    const FontGlyph& g = f.font->glyphs[code];
    long long px = 0, py = 0;  // a first point that draws starts at the screen's corner
    for (uint32_t i = 0; i < g.count; ++i) {
      const FontPoint& p = f.font->points[g.first + i];
      const long long along = pen + ScaleRound(p.x * f.size, f.font->x_num, f.font->x_den);
      const long long down = ScaleRound(p.y * f.size, f.font->y_num, f.font->y_den);
      const long long sx = vertical ? left + down : left + along;
      const long long sy = vertical ? top + box_h - along : top + down;
      if (p.draw) {
        const long long dx = std::llabs(sx - px), dy = -std::llabs(sy - py);
        const int step_x = px < sx ? 1 : -1, step_y = py < sy ? 1 : -1;
        long long err = dx + dy, cx = px, cy = py;
        for (;;) {
          lit(cx, cy);
          if (cx == sx && cy == sy) break;
          const long long e2 = 2 * err;
          if (e2 >= dy) {
            err += dy;
            cx += step_x;
          }
          if (e2 <= dx) {
            err += dx;
            cy += step_y;
          }
        }
      }
      px = sx;
      py = sy;
    }
    pen += CharAdvance(f, code);
  }
}

std::string EveryCharacter() {
  std::string s;
  for (int c = 32; c < 256; ++c) s += static_cast<char>(c);
  return s;
}

TEST(StrokedText, DrawsAsStrokePixelByPixelWithEveryClip) {
  struct Style {
    int font, size, direction, horiz, vert;
  };
  const Style styles[] = {
      {DefaultFont, 1, HorizDir, LeftText, TopText},
      {DefaultFont, 2, VertDir, CenterText, CenterText},
      {SmallFont, 4, HorizDir, LeftText, TopText},
      {SmallFont, 5, HorizDir, RightText, BottomText},
      {SmallFont, 7, VertDir, LeftText, TopText},
      {TriplexFont, 1, HorizDir, CenterText, BottomText},
      {TriplexFont, 3, VertDir, RightText, CenterText},
      {TriplexFont, 10, HorizDir, LeftText, TopText},
  };
  const ViewPortType views[] = {
      {0, 0, kScreenWidth - 1, kScreenHeight - 1, true},
      {101, 47, 333, 211, true},
      {101, 47, 333, 211, false},
      {600, 441, kScreenWidth - 1, kScreenHeight - 1, true},
  };
  // Viewport-relative positions: inside, across every edge of the viewport
  // and of the screen, and far off.
  const std::pair<int, int> places[] = {{0, 0},     {3, 5},     {-7, 13},    {117, -9},
                                        {-61, 101}, {211, 171}, {-600, 430}, {631, 473},
                                        {45, 470},  {-3, -200}, {30001, 7},  {-30001, -30001}};
  const std::string texts[] = {EveryCharacter(), "Hello, world!", "\x80\x81\x82 \xe0\xe1", "W"};

  int cases = 0, drawn_cases = 0;
  for (const Style& style : styles) {
    for (const ViewPortType& view : views) {
      for (const auto& [x, y] : places) {
        for (const std::string& text : texts) {
          Graph g;
          g.SetViewPort(view.x1, view.y1, view.x2, view.y2, view.clip);
          g.SetTextStyle(style.font, style.direction, style.size);
          g.SetTextJustify(style.horiz, style.vert);
          g.SetColor(13);
          g.ClearDirty();
          const uint64_t generation = g.generation();
          g.OutTextXY(x, y, text);

          Screen want{};
          PlainText(want, view, g.GetTextSettings(), 13, x, y, text);
          const std::string where =
              "font " + std::to_string(style.font) + " size " + std::to_string(style.size) +
              " dir " + std::to_string(style.direction) + " view " + std::to_string(view.x1) + "," +
              std::to_string(view.y1) + (view.clip ? " clip" : " no clip") + " at " +
              std::to_string(x) + "," + std::to_string(y) + " text of " +
              std::to_string(text.size());
          ASSERT_EQ(g.pixels(), want) << where;
          ++cases;
          // What changed lies in the areas noted, and is counted.
          bool any = false;
          for (int sy = 0; sy < kScreenHeight; ++sy) {
            for (int sx = 0; sx < kScreenWidth; ++sx) {
              if (want[static_cast<std::size_t>(sy * kScreenWidth + sx)] == 0) continue;
              any = true;
              bool covered = false;
              for (const PixelRect& r : g.dirty()) {
                covered =
                    covered || (sx >= r.left && sx <= r.right && sy >= r.top && sy <= r.bottom);
              }
              ASSERT_TRUE(covered) << where << ": pixel " << sx << "," << sy;
            }
          }
          if (any) {
            ++drawn_cases;
            EXPECT_GT(g.generation(), generation) << where;
          }
        }
      }
    }
  }
  // The table reaches both texts that draw and texts wholly clipped away.
  EXPECT_GT(drawn_cases, cases / 3);
  EXPECT_LT(drawn_cases, cases);
}

// Text drawn over text: the later text's pixels win, the rest stay.
TEST(StrokedText, DrawsOverWhatIsThere) {
  Graph g;
  g.SetTextStyle(TriplexFont, HorizDir, 2);
  g.SetColor(4);
  g.OutTextXY(10, 10, "Overlap");
  g.SetColor(9);
  g.OutTextXY(14, 12, "Overlap");
  Screen want{};
  const ViewPortType whole{};
  TextSettingsType t = g.GetTextSettings();
  PlainText(want, whole, t, 4, 10, 10, "Overlap");
  PlainText(want, whole, t, 9, 14, 12, "Overlap");
  EXPECT_EQ(g.pixels(), want);
}

}  // namespace
}  // namespace adv

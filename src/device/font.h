// SPDX-License-Identifier: GPL-3.0-or-later
// The two stroked fonts built into the program, Small and Triplex, and the
// metrics of every font number the graphics layer accepts.
//
// Both fonts cover the codes 32..255 of code page 737 (Latin, Greek with its
// accented letters, box drawing, signs). Codes 0..31 draw nothing and have no
// width. The glyph tables are generated at build time from the Hershey font
// files (tools/fontgen); nothing is read at run time.
//
// Metrics, for a size (charsize) of 1..10, all in whole pixels computed
// exactly from integers:
//   Small:   'W' is 2*size wide; TextHeight is 2*size (the cell runs from the
//            cap line to the bottom of the descenders). Proportional, small
//            letters average about 1.4*size.
//   Triplex: 'W' is 8*size wide and no character is wider; TextHeight is
//            14*size.
//   Default (font 0): drawn and measured as Small at four times the size,
//            so its cell is 8*size high like an 8x8 font's.
// A text's width is the sum of its characters' advances at that size; its
// height is the cell height whatever the characters.
#pragma once

#include <cstdint>
#include <string_view>

namespace adv {

// A stroke vertex in font units: x from the glyph's left edge, y down from the
// top of the cell. `draw` 0 lifts the pen and moves here; 1 draws a line here.
struct FontPoint {
  int16_t x, y;
  uint8_t draw;
};

struct FontGlyph {
  uint32_t first;   // index of the first point in the font's point table
  uint16_t count;   // number of points
  int16_t advance;  // font units
};

struct StrokeFont {
  const FontGlyph* glyphs;  // 256 entries, one per code
  const FontPoint* points;
  // Pixels per font unit at size 1: x_num/x_den across, y_num/y_den down.
  int x_num, x_den, y_num, y_den;
  int cell_height;  // font units
};

extern const StrokeFont kSmallFont;
extern const StrokeFont kTriplexFont;

// The font and the effective size used for a font number and a charsize;
// unknown font numbers are treated as the default font, sizes are clamped to
// 1..10.
struct FontChoice {
  const StrokeFont* font;
  int size;
};
FontChoice ChooseFont(int font, int charsize);

// value * num / den rounded to the nearest integer, halves upwards (den > 0).
constexpr int ScaleRound(int64_t value, int64_t num, int64_t den) {
  const int64_t a = 2 * value * num + den, b = 2 * den;
  return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b));
}

// Advance of one character in pixels.
int CharAdvance(const FontChoice& f, uint8_t code);
// Sum of the advances of the text's characters.
int TextWidthOf(const FontChoice& f, std::string_view text);
// Height of the cell in pixels.
int CellHeight(const FontChoice& f);

}  // namespace adv

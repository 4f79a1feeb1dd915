// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/font.h"

#include <algorithm>

#include "device/graph.h"

namespace adv {

// Turns a font number and charsize into a stroke font and effective size, then measures text in
// pixels by scaling font units with ScaleRound; the measuring functions take the FontChoice it
// returns.
FontChoice ChooseFont(int font, int charsize) {
  const int size = std::clamp(charsize, 1, 10);
  switch (font) {
    case TriplexFont:
      return {&kTriplexFont, size};
    case SmallFont:
      return {&kSmallFont, size};
    default:
      // Unknown numbers, font 0 included, use Small at four times the clamped size: charsize 2
      // gives size 8.
      return {&kSmallFont, 4 * size};
  }
}

int CharAdvance(const FontChoice& f, uint8_t code) {
  return ScaleRound(int64_t{f.font->glyphs[code].advance} * f.size, f.font->x_num, f.font->x_den);
}

int TextWidthOf(const FontChoice& f, std::string_view text) {
  int w = 0;
  // The cast keeps codes 128..255 from indexing the glyph table negatively.
  for (char c : text) w += CharAdvance(f, static_cast<uint8_t>(c));
  return w;
}

int CellHeight(const FontChoice& f) {
  return ScaleRound(int64_t{f.font->cell_height} * f.size, f.font->y_num, f.font->y_den);
}

}  // namespace adv

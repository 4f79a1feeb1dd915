// Temporary stand-in until the stroked fonts land: measures only.
#include "device/graph.h"

namespace adv {

void Graph::SetTextStyle(int font, int direction, int charsize) {
  text_.font = font;
  text_.direction = direction;
  text_.charsize = charsize;
}
void Graph::SetTextJustify(int horiz, int vert) {
  text_.horiz = horiz;
  text_.vert = vert;
}
void Graph::OutTextXY(int x, int y, std::string_view text) {
  if (text_observer_) text_observer_(x + view_.x1, y + view_.y1, text);
}
void Graph::OutText(std::string_view text) { OutTextXY(cp_x_, cp_y_, text); }
int Graph::TextWidth(std::string_view text) const {
  return static_cast<int>(text.size()) * 2 * text_.charsize;
}
int Graph::TextHeight(std::string_view) const { return 2 * text_.charsize; }

}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
// Push buttons and the scrolling selection list.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "device/device.h"
#include "world/records.h"

namespace adv {

class MouseObj;

inline constexpr int maxbyte = 128;

// A list of 128 short entries, indexed 1..128 through at().
struct MenuSelections {
  std::array<Str20, maxbyte> entries{};
  Str20& at(int i) { return entries.at(static_cast<std::size_t>(i - 1)); }
  const Str20& at(int i) const { return entries.at(static_cast<std::size_t>(i - 1)); }
  void Clear() {
    for (auto& e : entries) e.clear();
  }
};

// An invisible push button over a screen rectangle; a hit flashes it.
class CtrlButtonObj {
 public:
  void Init(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t bkcol,
            uint16_t capcol, uint16_t borcol, uint16_t borthick, uint16_t fnt, uint16_t fntsize,
            std::string cap);
  // Flips the enabled state and inverts the rectangle.
  void Toggle_Enable(Device& dev, MouseObj& mouse);
  // True when the pointer is on the enabled button; flashes it for 100 ms.
  bool Pressed(Device& dev, MouseObj& mouse);
  // The same for a key bound to the button, wherever the pointer is.
  bool PressedByKey(Device& dev, MouseObj& mouse);

  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint16_t bkcolor = 0, captioncolor = 0, bordercolor = 0, borderthickness = 0, font = 0,
           fontsize = 0;
  std::string caption;
  bool enabled = false;
};

struct ScrollSelectParams {
  int xloc = 0, yloc = 0;
  int cols = 0, rows = 0;
  int fillcolor = 0, bordercolor = 0, charcolor = 0, arrowcolor = 0, arrowbkcolor = 0;
  int font = 2, fontsize = 5;
  int maxlist = 0;
};

// Shows the list and returns the entry the player clicks (modal; no cancel).
// The caller's list is not changed; the drawing state is restored on exit and
// the list box stays on the screen. Keys typed meanwhile stay queued.
std::string SCROLLSELECT(Device& dev, MouseObj& mouse, const ScrollSelectParams& p,
                         const MenuSelections& lista);

// The added list controls: the list takes every key while open (keys it
// does not bind are dropped). Up/Down move a highlight bar, PgUp/PgDn/
// Home/End jump, Enter picks the bar's entry, a typed character jumps to the
// next entry starting with it (the bar's entry is announced to the device),
// the wheel scrolls, F9 toggles the device's speech, F1 or `?` calls `help`,
// and Escape or a right click leave with nothing chosen (nullopt).
struct ListComforts {
  std::function<void()> help;
};
std::optional<std::string> ScrollSelectWithComforts(Device& dev, MouseObj& mouse,
                                                    const ScrollSelectParams& p,
                                                    const MenuSelections& lista,
                                                    const ListComforts& comforts);

}  // namespace adv

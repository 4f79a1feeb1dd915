// SPDX-License-Identifier: GPL-3.0-or-later
// The popup window stack: framed windows that save and restore what lies
// beneath them, nesting at most ten deep.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "device/device.h"

namespace adv {

inline constexpr int numwindows = 10;
inline constexpr int threed = 10;

struct GraphicsWindow {
  int vleft = 0, vtop = 0, vright = 0, vbottom = 0;
  bool vclip = true;
  int cpx = 0, cpy = 0;
  std::vector<uint8_t> savearea1;
  std::vector<uint8_t> savearea2;
  int drawcolor = 0;
  int bt = 0, bc = 0, bft = 0, bfc = 0;
};

class GWindows {
 public:
  explicit GWindows(Device& dev) : dev_(dev) {}
  virtual ~GWindows() = default;
  void Init() { gwindowptr = 1; }
  // Opens a window over the inclusive screen rectangle; afterwards the
  // viewport is the window. Throws ProgramExit{1, "Failed to open window..."}
  // when ten are open or a saved half would exceed 65535 bytes.
  void GPopup(int left, int top, int right, int bottom, int bordertype, int bordercolor,
              int backfill, int fillcolor);
  // Closes the top window (nothing when none is open).
  void GUnpop();
  int gwindowptr = 1;

 protected:
  void SaveWindow(int left, int top, int right, int bottom);
  virtual void PaintWindow(int left, int top, int right, int bottom);
  [[noreturn]] void WindowError();
  Device& dev_;
  std::array<std::unique_ptr<GraphicsWindow>, numwindows + 1> wstack_;  // 1..10
};

}  // namespace adv

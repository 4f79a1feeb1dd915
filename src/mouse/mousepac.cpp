// SPDX-License-Identifier: GPL-3.0-or-later
#include "mouse/mousepac.h"

namespace adv {

namespace {

// Rows 0..15 of the AND mask and the XOR mask, and the hot spot.
constexpr GCursor MakeCursor(std::array<uint16_t, 16> screen, std::array<uint16_t, 16> cursor,
                             int hot_x, int hot_y) {
  GCursor c;
  c.screen_mask = screen;
  c.cursor_mask = cursor;
  c.hot_x = hot_x;
  c.hot_y = hot_y;
  return c;
}

}  // namespace

// clang-format off
const GCursor arrow = MakeCursor(
    {0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F, 0x003F,
     0x001F, 0x003F, 0x01FF, 0x01FF, 0xE0FF, 0xF0FF, 0xF8FF, 0xF8FF},
    {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
     0x7F80, 0x7C00, 0x4C00, 0x0600, 0x0600, 0x0300, 0x0300, 0x0000},
    1, 1);
const GCursor glove = MakeCursor(
    {0xF3FF, 0xE1FF, 0xE1FF, 0xE1FF, 0xE1FF, 0xE049, 0xE000, 0x8000,
     0x0000, 0x0000, 0x07FC, 0x07F8, 0x9FF9, 0x8FF1, 0xC003, 0xE007},
    {0x0C00, 0x1200, 0x1200, 0x1200, 0x1200, 0x13B6, 0x1249, 0x7249,
     0x9249, 0x9001, 0x9001, 0x8001, 0x4002, 0x4002, 0x2004, 0x1FF8},
    4, 0);
const GCursor check = MakeCursor(
    {0xFFF0, 0xFFE0, 0xFFC0, 0xFF81, 0xFF03, 0x0607, 0x000F, 0x001F,
     0x803F, 0xC07F, 0xE0FF, 0xF1FF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {0x0000, 0x0006, 0x000C, 0x0018, 0x0030, 0x0060, 0x70C0, 0x3980,
     0x1F00, 0x0E00, 0x0400, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000},
    5, 16);  // the hot spot row lies one below the shape; kept as defined
const GCursor cross = MakeCursor(
    {0xF01F, 0xE00F, 0xC007, 0x8003, 0x0441, 0x0C61, 0x0381, 0x0381,
     0x0381, 0x0C61, 0x0441, 0x8003, 0xC007, 0xE00F, 0xF01F, 0xFFFF},
    {0x0000, 0x07C0, 0x0920, 0x1110, 0x2108, 0x4004, 0x4004, 0x783C,
     0x4004, 0x4004, 0x2108, 0x1110, 0x0920, 0x07C0, 0x0000, 0x0000},
    7, 7);
const GCursor ibeam = MakeCursor(
    {0xE187, 0xE007, 0xF81F, 0xFC3F, 0xFC3F, 0xFC3F, 0xFC3F, 0xFC3F,
     0xFC3F, 0xFC3F, 0xFC3F, 0xFC3F, 0xFC3F, 0xF81F, 0xE007, 0xE187},
    {0x0C30, 0x0240, 0x0180, 0x0180, 0x0180, 0x0180, 0x0180, 0x0180,
     0x0180, 0x0180, 0x0180, 0x0180, 0x0180, 0x0180, 0x0240, 0x0C30},
    7, 7);
const GCursor sword = MakeCursor(
    {0xFFFC, 0xFFF9, 0xFFF3, 0xFFF7, 0xFFCF, 0xFF9F, 0xFF3F, 0xFE7F,
     0x9CFF, 0x99FF, 0xC7FF, 0xC1FF, 0x89FF, 0x1FFF, 0x3FFF, 0xFFFF},
    {0x0003, 0x0006, 0x000C, 0x0018, 0x0030, 0x0060, 0x00C0, 0x0180,
     0x6300, 0x6600, 0x3800, 0x3E00, 0x7600, 0xE000, 0xC000, 0x0000},
    15, 0);
const GCursor torch = MakeCursor(
    {0x0FFF, 0x0FFF, 0x87FF, 0x807F, 0xC53F, 0xEABF, 0xC51F, 0xCA8F,
     0xE50F, 0xF047, 0xFC23, 0xFE13, 0xFF89, 0xFFC0, 0xFFF0, 0xFFFF},
    {0x0000, 0x6000, 0x2000, 0x3900, 0x1A80, 0x0500, 0x0AC0, 0x1540,
     0x0AE0, 0x03B0, 0x01D8, 0x0068, 0x0034, 0x000E, 0x0006, 0x0000},
    2, 2);
// clang-format on

bool MouseObj::Reset() {
  return dev_.MouseReset();
}

// The video-mode fix-up of the old driver has no counterpart here: the
// screen is always in its one graphics mode when the mouse is set up.
bool MouseObj::Setup() {
  if (!Reset()) return false;
  mousexists = true;
  Show();
  return true;
}

void MouseObj::SetCursor(const GCursor& curs) {
  dev_.SetCursorShape(curs);
}
void MouseObj::Hide() {
  dev_.MouseHide();
}
void MouseObj::Show() {
  dev_.MouseShow();
}

// The screen is always 640 pixels wide, so the driver's coordinates are used
// as they come.
void MouseObj::GetCoords() {
  cx = static_cast<int16_t>(dev_.MouseX());
  cy = static_cast<int16_t>(dev_.MouseY());
}

void MouseObj::SetLimits(int xleft, int ytop, int xright, int ybottom) {
  dev_.MouseSetLimits(xleft, ytop, xright, ybottom);
}

void MouseObj::Move(int xloc, int yloc) {
  dev_.MouseMoveTo(xloc, yloc);
}

bool MouseObj::TestButton(int testtype, int whichbutton) {
  if (testtype == checkbuttonpress) return dev_.MousePressCount(whichbutton) != 0;
  if (testtype == checkbuttonrelease) return dev_.MouseReleaseCount(whichbutton) != 0;
  return false;
}

bool MouseObj::ButtonReleased(int whichbutton) {
  return TestButton(checkbuttonrelease, whichbutton);
}
bool MouseObj::ButtonPressed(int whichbutton) {
  return TestButton(checkbuttonpress, whichbutton);
}

int MouseObj::GetInput(int whichbutton) {
  // The keyboard is served before the mouse.
  if (dev_.KeyPressed()) return dev_.ReadKey();
  if (ButtonPressed(whichbutton)) {
    // A click counts once the button is up again.
    while (!ButtonReleased(whichbutton)) dev_.WaitForEvent();
    return -1;
  }
  // A release whose press was taken by another query still counts.
  if (ButtonReleased(whichbutton)) return -1;
  return 0;
}

bool MouseObj::InBox(int left, int top, int right, int bottom) {
  GetCoords();
  return left <= cx && cx <= right && top <= cy && cy <= bottom;
}

int MouseObj::WaitForInput(int whichbutton) {
  for (;;) {
    int code = GetInput(whichbutton);
    if (code != 0) return code;
    // The zero of an extended key leaves its second code waiting: take it
    // without waiting for further input.
    if (!dev_.KeyPressed()) dev_.WaitForEvent();
  }
}

}  // namespace adv

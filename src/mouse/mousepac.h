// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse object: cursor shapes, hide/show, pointer tests and one stream
// of input codes from the keyboard and the mouse buttons.
#pragma once

#include <array>
#include <cstdint>

#include "device/device.h"

namespace adv {

using GCursor = CursorShape;

extern const GCursor arrow, glove, check, cross, ibeam, sword, torch;

inline constexpr int leftbutton = kLeftButton;
inline constexpr int rightbutton = kRightButton;

// Driver function numbers.
inline constexpr int resetmouse = 0;
inline constexpr int showmouse = 1;
inline constexpr int hidemouse = 2;
inline constexpr int getmousestatus = 3;
inline constexpr int setmousecoord = 4;
inline constexpr int checkbuttonpress = 5;
inline constexpr int checkbuttonrelease = 6;
inline constexpr int sethorlimit = 7;
inline constexpr int setverlimit = 8;
inline constexpr int setcursortype = 9;
inline constexpr int getmousemovement = 11;

class MouseObj {
 public:
  explicit MouseObj(Device& dev) : dev_(dev) {}
  virtual ~MouseObj() = default;
  void Init() { mousexists = false; }
  virtual bool Reset();
  virtual bool Setup();
  virtual void SetCursor(const GCursor& curs);
  virtual void Hide();
  virtual void Show();
  virtual void SetLimits(int xleft, int ytop, int xright, int ybottom);
  virtual void GetCoords();
  virtual void Move(int xloc, int yloc);
  virtual bool ButtonReleased(int whichbutton);
  virtual bool ButtonPressed(int whichbutton);
  // 0 nothing, -1 a click of `whichbutton`, 1..255 a key (extended keys
  // deliver their second code on the following call).
  virtual int GetInput(int whichbutton);
  // True when the driver's count for `testtype` (checkbuttonpress or
  // checkbuttonrelease) of the button is not 0; the query clears it.
  bool TestButton(int testtype, int whichbutton);
  bool InBox(int left, int top, int right, int bottom);
  // Waits (blocking in the device, never spinning) until GetInput is not 0.
  int WaitForInput(int whichbutton);

  int16_t cx = 0, cy = 0;
  bool mousexists = false;

 private:
  Device& dev_;
};

}  // namespace adv

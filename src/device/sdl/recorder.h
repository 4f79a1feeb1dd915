// SPDX-License-Identifier: GPL-3.0-or-later
// Writes what the player does in the window as a replay script, so that a
// played walkthrough can be run again headless. Clicks are named by what
// they hit (a row of the open list, a panel button, the picture), so the
// script reads as the player's choices rather than coordinates. A press on
// a scroll arrow keeps its timing, since the list scrolls for as long as the
// button is held; but when the scrolling ends in a pick of a row that can be
// named, the pick is written as `choose TEXT` alone (a replay's `choose`
// scrolls by itself), so the script does not depend on the list's layout.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "device/device.h"

namespace adv {

class Recorder {
 public:
  // `comforts`: the game runs with the added controls, so the script's
  // first line is `classic off` (a script without it replays the original
  // controls).
  Recorder(std::ostream& out, std::map<std::string, ScreenRect> named_buttons, ScreenRect look_area,
           bool comforts = false);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // A key the game received; the pointer is at screen (x, y) and `list` is
  // the open list (or null).
  void Key(const KeyStroke& stroke, int x, int y, const OpenListInfo* list);
  // The wheel turned `steps` (positive: down a list) with the pointer at (x, y).
  void Wheel(int steps, int x, int y, const OpenListInfo* list);
  // Mouse button `button` went down / up at screen (x, y), at `now_ms`.
  void Press(int button, int x, int y, uint64_t now_ms, const OpenListInfo* list);
  void Release(int button, int x, int y, uint64_t now_ms);
  // The help opened by itself at the world's first start.
  void FirstStart();
  // The program ended by itself (not by the player closing the window): the
  // script ends by expecting that.
  void ProgramEnded();
  // Writes out whatever is still pending (typed text, a held button).
  void Finish();

 private:
  enum class Target { kNone, kListRow, kArrow, kButton, kLook };
  struct Hit {
    Target target = Target::kNone;
    std::string name;  // the button's name, or the list entry (UTF-8)
    int index = -1;    // list row or arrow (0 up, 1 down)
    int x = 0, y = 0;  // where a replay would click for it
  };
  Hit Classify(int x, int y, const OpenListInfo* list) const;
  void Line(const std::string& line);
  // Holds a line of list scrolling until it is known whether a named pick
  // follows it.
  void ScrollLine(const std::string& line);
  void FlushScrolling();
  void FlushText();
  void MoveIfNeeded(int x, int y, const OpenListInfo* list);

  std::ostream& out_;
  std::map<std::string, ScreenRect> named_buttons_;
  ScreenRect look_area_;
  std::string text_;                    // printable keys not yet written (UTF-8)
  std::vector<std::string> scrolling_;  // scroll lines held back
  // Where the pointer is when the script is replayed.
  int replay_x_ = 0, replay_y_ = 0;
  // The left button's press being recorded, until its release.
  bool pressed_ = false;
  Hit press_hit_;
  int press_x_ = 0, press_y_ = 0;
  uint64_t press_ms_ = 0;
  bool finished_ = false;
};

}  // namespace adv

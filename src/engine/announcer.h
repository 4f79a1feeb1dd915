// SPDX-License-Identifier: GPL-3.0-or-later
// Tells the device what each text the game draws is (room name, text area
// line, command line, other), and copies the name strip and the text area
// into the text log. The one place that knows which part of the screen a
// text belongs to, so the game's drawing code stays as it is.
#pragma once

#include <optional>
#include <string_view>

#include "device/device.h"

namespace adv {

class TextLog;

// The channel of a text drawn at screen position (x, y) of its top-left
// corner; nullopt for the rows of an open list, which are read out through
// its highlight instead.
std::optional<TextChannel> ClassifyText(const Graph& g, const OpenListInfo* list, int x, int y);

// While it lives, every text drawn on the device's screen is announced to
// the device (and, when given, written to `log`). Chains in front of the
// text observer already in place and puts it back when destroyed.
class Announcer {
 public:
  Announcer(Device& dev, TextLog* log);
  ~Announcer();
  Announcer(const Announcer&) = delete;
  Announcer& operator=(const Announcer&) = delete;

 private:
  void OnText(int x, int y, std::string_view text);

  Device& dev_;
  TextLog* log_;
  Graph::TextObserver previous_;
};

}  // namespace adv

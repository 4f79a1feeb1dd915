// SPDX-License-Identifier: GPL-3.0-or-later
// The text log (--log FILE): the room names and the text area's lines,
// appended as UTF-8 so that a person or a screen reader can re-read and
// quote the game. Each room name is a heading; each time the text area
// starts afresh, a new paragraph.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "device/device.h"

namespace adv {

class TextLog {
 public:
  // Opens `path` for appending and writes the session's heading `title`;
  // nullptr and a one-line `error` when the file cannot be written.
  static std::unique_ptr<TextLog> Open(const std::filesystem::path& path, std::string_view title,
                                       std::string* error);

  // A text the game showed. Room names and text area lines are kept, the
  // rest is not; `fresh` = the first line of a cleared text area.
  void Note(TextChannel channel, bool fresh, std::string_view cp737_text);

 private:
  explicit TextLog(std::ofstream out) : out_(std::move(out)) {}

  std::ofstream out_;
  bool lines_since_break_ = false;
};

}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the text log.
#include "engine/text_log.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "device/cp737.h"

namespace adv {

std::unique_ptr<TextLog> TextLog::Open(const std::filesystem::path& path, std::string_view title,
                                       std::string* error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    if (error) *error = "cannot write the log " + path.string() + ": it is a folder";
    return nullptr;
  }
  const bool had_text = std::filesystem::file_size(path, ec) > 0 && !ec;
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) {
    if (error) *error = "cannot write the log " + path.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  // Sessions appended to one file stay apart.
  if (had_text) out << "\n";
  out << "# " << title << "\n";
  out.flush();
  return std::unique_ptr<TextLog>(new TextLog(std::move(out)));
}

void TextLog::Note(TextChannel channel, bool fresh, std::string_view cp737_text) {
  if (channel == TextChannel::kRoomName) {
    out_ << "\n## " << Cp737ToUtf8(cp737_text) << "\n";
    lines_since_break_ = false;
  } else if (channel == TextChannel::kTextArea) {
    if (fresh && lines_since_break_) out_ << "\n";
    out_ << Cp737ToUtf8(cp737_text) << "\n";
    lines_since_break_ = true;
  } else {
    return;
  }
  // Kept on disk line by line: the log is read while playing, and survives
  // a session cut short.
  out_.flush();
}

}  // namespace adv

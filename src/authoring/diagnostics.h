// SPDX-License-Identifier: GPL-3.0-or-later
// Findings of the authoring tool: each tied to a file and line (for binary
// files, the record number), printed as "file:line: severity: message".
#pragma once

#include <string>
#include <vector>

#include "device/cp737.h"

namespace adv::authoring {

struct Pos {
  std::string file;
  int line = 0;  // 0: the file as a whole
};

// A note tells the author something that is not a fault (it is not counted).
enum class Severity { kError, kWarning, kNote };

struct Finding {
  Severity severity = Severity::kError;
  Pos pos;
  std::string message;
  bool utf8 = false;  // the message quotes UTF-8 (a source), not code page 737
};

class Diagnostics {
 public:
  void Error(const Pos& pos, std::string message) {
    findings_.push_back({Severity::kError, pos, std::move(message), utf8_});
  }
  void Warning(const Pos& pos, std::string message) {
    findings_.push_back({Severity::kWarning, pos, std::move(message), utf8_});
  }
  void Note(const Pos& pos, std::string message) {
    findings_.push_back({Severity::kNote, pos, std::move(message), utf8_});
  }
  // Messages from now on quote UTF-8 text (while reading a source) rather
  // than the code page 737 bytes of game files.
  void SetQuotesUtf8(bool utf8) { utf8_ = utf8; }
  bool HasErrors() const {
    for (const auto& f : findings_)
      if (f.severity == Severity::kError) return true;
    return false;
  }
  const std::vector<Finding>& findings() const { return findings_; }

  // One line, whatever bytes the files held: see Cp737ForMessage.
  static std::string Format(const Finding& f) {
    std::string out = Utf8ForMessage(f.pos.file);
    if (f.pos.line > 0) out += ":" + std::to_string(f.pos.line);
    out += f.severity == Severity::kError     ? ": error: "
           : f.severity == Severity::kWarning ? ": warning: "
                                              : ": note: ";
    return out + (f.utf8 ? Utf8ForMessage(f.message) : Cp737ForMessage(f.message));
  }

 private:
  std::vector<Finding> findings_;
  bool utf8_ = false;
};

}  // namespace adv::authoring

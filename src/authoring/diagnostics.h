// SPDX-License-Identifier: GPL-3.0-or-later
// Findings of the authoring tool: each tied to a file and line (for binary
// files, the record number), printed as "file:line: severity: message".
#pragma once

#include <string>
#include <vector>

namespace adv::authoring {

struct Pos {
  std::string file;
  int line = 0;  // 0: the file as a whole
};

enum class Severity { kError, kWarning };

struct Finding {
  Severity severity = Severity::kError;
  Pos pos;
  std::string message;
};

class Diagnostics {
 public:
  void Error(const Pos& pos, std::string message) {
    findings_.push_back({Severity::kError, pos, std::move(message)});
  }
  void Warning(const Pos& pos, std::string message) {
    findings_.push_back({Severity::kWarning, pos, std::move(message)});
  }
  bool HasErrors() const {
    for (const auto& f : findings_)
      if (f.severity == Severity::kError) return true;
    return false;
  }
  const std::vector<Finding>& findings() const { return findings_; }

  static std::string Format(const Finding& f) {
    std::string out = f.pos.file;
    if (f.pos.line > 0) out += ":" + std::to_string(f.pos.line);
    out += f.severity == Severity::kError ? ": error: " : ": warning: ";
    return out + f.message;
  }

 private:
  std::vector<Finding> findings_;
};

}  // namespace adv::authoring

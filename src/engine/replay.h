// Headless replay: runs a program (by default the game) on the headless
// device, feeding it the steps of a script when it asks for input, and
// checks the script's expectations against what it drew.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "device/device.h"

namespace adv {

struct ReplayOptions {
  std::filesystem::path game_dir = ".";
  std::optional<std::filesystem::path> transcript_path;   // written when set
  std::optional<std::filesystem::path> screenshots_dir;   // default: current directory
};

struct ReplayResult {
  int status = 0;                 // 0 all expectations held, 3 one failed, 2 malformed script
  std::string error;              // "script:LINE: message" for status 2 or 3
  std::optional<int> exit_code;   // the program's exit code when it ended
  bool waiting_for_input = false; // the script ran out while the program waited
  std::string transcript;         // the whole transcript text (UTF-8)
  std::string stdout_text;        // what the program wrote to standard output
};

using ReplayProgram = std::function<void(Device&)>;

// Runs `script` (the text of a replay script). With no `program`, runs the
// game in options.game_dir.
ReplayResult RunReplay(std::string_view script, const ReplayOptions& options,
                       const ReplayProgram& program = nullptr);

}  // namespace adv

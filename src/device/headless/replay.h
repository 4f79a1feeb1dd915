// Headless replay: runs a program on the headless device, feeding it the
// steps of a script when it asks for input, and checks the script's
// expectations against what it drew. The screen's named places (panel
// buttons, the picture area) come from the caller, so the harness knows
// nothing of the game.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "device/device.h"

namespace adv {

struct ReplayOptions {
  std::filesystem::path game_dir = ".";
  // `button NAME` / `button N` targets (centre of the rectangle) and the
  // `look` target.
  std::map<std::string, ScreenRect> named_buttons;
  ScreenRect look_area;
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

// Runs `program` on a fresh headless device fed by `script` (the text of a
// replay script). `script_name` prefixes error messages.
ReplayResult RunReplay(std::string_view script, const ReplayOptions& options,
                       const ReplayProgram& program, std::string_view script_name = "script");

}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
// Headless replay: runs a program on the headless device, feeding it the
// steps of a script when it asks for input, and checks the script's
// expectations against what it drew. The screen's named places (panel
// buttons, the picture area) come from the caller, so the harness knows
// nothing of the game.
//
// Script format: see device/headless/replay_script.h. Steps are handed over
// only when the program asks for input (see device.h), one input step at a
// time; expectations and screenshots ahead of it are dealt with first.
//
// Transcript, one UTF-8 line per event in order:
//   text X Y TEXT        a text drawn at screen position (X, Y)
//   picture NAME         a picture file painted
//   tone HZ Nms          a tone, with its length on the virtual clock
//   speak TEXT           a text read aloud (with --speak); "speech off" after F9
//   > STEP               an input step handed over, as written in the script
//   choose: ...          what a `choose` step did (hold an arrow, release, click)
//   screenshot NAME.png  a screenshot saved
//   failed: SCRIPT:LINE: MESSAGE   the expectation or step that failed
// and the ending: "stdout MESSAGE" (when the program wrote one) then
// "exit CODE", or "waiting for input" (the script ran out), or "stopped"
// (a failed step cut the run short).
#pragma once

#include <filesystem>
#include <functional>
#include <istream>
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
  std::optional<std::filesystem::path> transcript_path;  // written as the run goes, when set
  // Whether ReplayResult::transcript holds the transcript; a long run
  // writing it to a file may do without, so that its memory stays flat.
  bool keep_transcript = true;
  std::optional<std::filesystem::path> screenshots_dir;  // default: current directory
  // --speak: what would be read aloud goes into the transcript as "speak TEXT".
  bool speak = false;
};

struct ReplayResult {
  int status = 0;                  // 0 all expectations held, 3 one failed, 2 malformed script
  std::string error;               // "script:LINE: message" for status 2 or 3
  std::optional<int> exit_code;    // the program's exit code when it ended
  bool waiting_for_input = false;  // the script ran out while the program waited
  std::string transcript;          // the whole transcript text (UTF-8), when kept
  std::string stdout_text;         // what the program wrote to standard output
};

using ReplayProgram = std::function<void(Device&)>;

// Runs `program` on a fresh headless device fed by `script` (the text of a
// replay script). `script_name` prefixes error messages. The program ends by
// returning (exit code 0) or throwing ProgramExit; any other exception it
// lets escape ends it with exit code 1 and its message on standard output.
ReplayResult RunReplay(std::string_view script, const ReplayOptions& options,
                       const ReplayProgram& program, std::string_view script_name = "script");
// The same with the script read from a stream, which must be able to go back
// to its start: every line is checked first, then the steps are read as the
// run needs them, so memory stays flat however long the script.
ReplayResult RunReplay(std::istream& script, const ReplayOptions& options,
                       const ReplayProgram& program, std::string_view script_name = "script");

}  // namespace adv

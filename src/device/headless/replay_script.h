// SPDX-License-Identifier: GPL-3.0-or-later
// The replay script: one step a line, `#` starts a comment line, blank lines
// are skipped. A run checks every line before it starts, so a malformed line
// is reported without running anything, then reads the steps one at a time as
// it goes, so a long script costs no more memory than its longest line. A line
// may be at most kMaxScriptLineBytes long.
//
//   key NAME          a key by its name in the key table (enter, esc, up,
//                     f5, kp8, kpup, kp+, ...; see device/key_table.cpp),
//                     or one character
//   wheel N           turn the mouse wheel N steps (positive: down a list)
//   classic off|on    the added comforts on (off: the original controls; a
//                     script without `classic off` runs with the original)
//   first-start       the run is the world's first start (with the comforts,
//                     the help opens by itself before the first move)
//   type TEXT         each character a key
//   move X Y          move the pointer
//   click X Y         move, then press and release the left button
//   rclick X Y        the same with the right button
//   press X Y         move and hold the left button down
//   release           let the left button go
//   wait MS           the following steps come due MS ms after the previous one
//   button N|NAME     click the centre of a named screen place
//   look              click the centre of the look area
//   choose TEXT       pick the entry TEXT of the open scrolling list
//   expect TEXT       some text drawn since the last input step contains TEXT
//   expect-not TEXT   no text drawn since the last input step contains TEXT
//   expect-speak TEXT      some text spoken since the last input step contains TEXT
//   expect-not-speak TEXT  no text spoken since the last input step contains TEXT
//   expect-exit [N]   the program has ended (with exit code N)
//   screenshot F.png  save the screen as a PNG
//
// Texts are UTF-8 in the script and code page 737 in the steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "device/device.h"

namespace adv {

enum class StepKind {
  kKeys,        // key, type
  kMove,        // move
  kClick,       // click, button, look
  kRightClick,  // rclick
  kPress,       // press
  kRelease,     // release
  kWheel,       // wheel
  kClassic,     // classic on|off: read before the run, nothing to hand over
  kFirstStart,  // first-start: read before the run
  kWait,
  kChoose,
  kExpect,
  kExpectNot,
  kExpectSpeak,
  kExpectNotSpeak,
  kExpectExit,
  kScreenshot,
};

struct ReplayStep {
  StepKind kind = StepKind::kKeys;
  int line = 0;                  // 1-based line in the script
  std::string source;            // the line as written, trimmed (UTF-8)
  std::vector<KeyStroke> keys;   // kKeys: the keys, in order
  int wheel_steps = 0;           // kWheel
  bool classic = true;           // kClassic
  int x = 0, y = 0;              // pointer steps
  uint32_t wait_ms = 0;          // kWait
  std::string text;              // kChoose and the text expectations: code page 737
  std::optional<int> exit_code;  // kExpectExit
  std::string file;              // kScreenshot: the file name as written

  // Steps that hand input to the program (the rest are checks and notes).
  bool IsInput() const;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// Named places the `button` and `look` steps click.
struct ScriptPlaces {
  std::map<std::string, ScreenRect> named_buttons;
  ScreenRect look_area;
};

// Long enough for a `type` step of a few megabytes of text.
inline constexpr std::size_t kMaxScriptLineBytes = std::size_t{4} << 20;

// One line of a script: its step, nothing (a blank or comment line), or what
// is wrong with it. `line_no` is 1-based.
std::variant<std::monostate, ReplayStep, ScriptError> ParseReplayLine(std::string_view line,
                                                                      int line_no,
                                                                      const ScriptPlaces& places);

// The steps of a script, or the first malformed line.
std::variant<std::vector<ReplayStep>, ScriptError> ParseReplayScript(std::string_view script,
                                                                     const ScriptPlaces& places);

// Reads a script's steps one by one from a stream (the stream is not owned).
class ReplayScriptReader {
 public:
  ReplayScriptReader(std::istream& in, ScriptPlaces places);
  // The next step; nullopt at the end of the script or at a malformed line
  // (then error() says which).
  std::optional<ReplayStep> Next();
  const std::optional<ScriptError>& error() const { return error_; }
  // Back to the first line; false when the stream cannot go back.
  bool Rewind();

 private:
  std::istream& in_;
  ScriptPlaces places_;
  int line_no_ = 0;
  std::string line_;
  std::optional<ScriptError> error_;
};

// Reads one line (without its newline) into `line`, keeping at most
// kMaxScriptLineBytes + 1 bytes of it; false at the end of the stream.
bool ReadScriptLine(std::istream& in, std::string& line);

// The stroke of a key name (see above); nullopt when unknown.
std::optional<KeyStroke> KeyStrokeForName(std::string_view name);

// What a script says about the run, read from a stream to its end.
// Malformed lines are left to ParseReplayScript.
struct ScriptSwitches {
  bool comforts = false;     // the added comforts: its last `classic` line says `off`
  bool first_start = false;  // it has a `first-start` line
};
ScriptSwitches ReadScriptSwitches(std::istream& in);

}  // namespace adv

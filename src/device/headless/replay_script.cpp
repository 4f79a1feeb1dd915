// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/headless/replay_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>
#include <string>

#include "device/cp737.h"

namespace adv {

namespace {

// Strips leading and trailing whitespace. Each byte is cast to unsigned char first, because UTF-8
// bytes above 0x7F are negative as plain char, and std::isspace is undefined for negative values
// other than EOF.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Lowers byte by byte. The command words, key names, button names and switch values are all
// compared in this lowered form.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Splits on runs of whitespace, so "  click 10  20 " gives {"click", "10", "20"}, and an empty or
// all-space input gives no words. The views point into `s`, which must outlive them.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  while (true) {
    s = Trim(s);
    if (s.empty()) return words;
    std::size_t end = 0;
    while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
    words.push_back(s.substr(0, end));
    s.remove_prefix(end);
  }
}

// std::from_chars rejects a leading '+', so it is skipped here by hand. The whole view must be
// consumed: "+5" gives 5 and "-3" gives -3, but "5x", "", "+" and values outside long long give
// nullopt.
std::optional<long long> ParseInt(std::string_view s) {
  long long value = 0;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  if (first != last && *first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last || first == last) return std::nullopt;
  return value;
}

}  // namespace

// True only for the eight kinds handed to the program when it asks for input. Waits, switches,
// expectations and screenshots are not input steps.
bool ReplayStep::IsInput() const {
  switch (kind) {
    case StepKind::kKeys:
    case StepKind::kMove:
    case StepKind::kClick:
    case StepKind::kRightClick:
    case StepKind::kPress:
    case StepKind::kRelease:
    case StepKind::kWheel:
    case StepKind::kChoose:
      return true;
    default:
      return false;
  }
}

// A name that decodes as exactly one UTF-8 character is that character's code page 737 byte,
// without lowering, so Greek letters work too. Such a character with no code page 737 byte is
// unknown; it never falls through to the name table.
std::optional<KeyStroke> KeyStrokeForName(std::string_view name) {
  // One character stands for itself (so "key a" and "key A" differ).
  std::optional<Utf8Char> ch = DecodeUtf8(name);
  if (ch && ch->length == name.size()) {
    std::optional<uint8_t> byte = UnicodeToCp737(ch->code_point);
    if (!byte) return std::nullopt;
    return CharStroke(*byte);
  }
  const std::string lower = Lower(name);
  // A lone byte that is not a whole UTF-8 character stops here. For that reason
  // StrokeForReplayName never receives a one-byte name from this function.
  if (lower.size() < 2) return std::nullopt;
  return StrokeForReplayName(lower);
}

// Scans every line without validating it, and the last `classic` line wins. `classic off` sets
// comforts to true. It reads the stream to its end, so a caller that then parses the same stream
// has to rewind it.
ScriptSwitches ReadScriptSwitches(std::istream& in) {
  ScriptSwitches switches;
  for (std::string line; ReadScriptLine(in, line);) {
    const std::vector<std::string_view> words = Words(line);
    // A `first-start` with extra words is not counted here; ParseReplayLine reports it instead.
    if (words.size() == 1 && Lower(words[0]) == "first-start") switches.first_start = true;
    if (words.size() == 2 && Lower(words[0]) == "classic") {
      const std::string value = Lower(words[1]);
      if (value == "off") switches.comforts = true;
      if (value == "on") switches.comforts = false;
    }
  }
  return switches;
}

std::variant<std::monostate, ReplayStep, ScriptError> ParseReplayLine(std::string_view raw,
                                                                      int line_no,
                                                                      const ScriptPlaces& places) {
  // A UTF-8 byte order mark is dropped, and only on the first line.
  if (line_no == 1 && raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
  // ReadScriptLine keeps up to one byte past the cap. An over-long line therefore arrives here one
  // byte too long and is caught, even though its tail was dropped.
  if (raw.size() > kMaxScriptLineBytes) {
    return ScriptError{line_no,
                       "line longer than " + std::to_string(kMaxScriptLineBytes) + " bytes"};
  }
  const std::string_view line = Trim(raw);
  // Only a '#' as the first non-space character starts a comment; a '#' later in a text stays part
  // of it.
  if (line.empty() || line.front() == '#') return std::monostate{};

  auto fail = [&](std::string message) -> ScriptError { return ScriptError{line_no, message}; };
  std::size_t cmd_end = 0;
  while (cmd_end < line.size() && !std::isspace(static_cast<unsigned char>(line[cmd_end])))
    ++cmd_end;
  // The command word matches in any case, but `rest` keeps its case, so texts and single-character
  // keys stay as written.
  const std::string command = Lower(line.substr(0, cmd_end));
  const std::string_view rest = Trim(line.substr(cmd_end));
  const std::vector<std::string_view> args = Words(rest);

  ReplayStep step;
  step.line = line_no;
  step.source = std::string(line);

  // Takes all of `rest`, inner spaces included, and converts it from UTF-8 to code page 737.
  // `step.text` is set only when the conversion succeeds.
  auto need_text = [&](std::string_view what) -> std::optional<ScriptError> {
    if (rest.empty()) return fail(command + " needs " + std::string(what));
    std::optional<std::string> text = Utf8ToCp737(rest);
    if (!text)
      return fail("text has a character outside code page 737: " + QuoteForMessage(rest, 80));
    step.text = *text;
    return std::nullopt;
  };
  // Needs exactly two integers with 0 <= X < kScreenWidth and 0 <= Y < kScreenHeight. For example,
  // "click 640 10" fails because X must stay below the width.
  auto need_point = [&]() -> std::optional<ScriptError> {
    if (args.size() != 2) return fail(command + " needs X Y");
    std::optional<long long> x = ParseInt(args[0]);
    std::optional<long long> y = ParseInt(args[1]);
    if (!x || !y) return fail(command + " needs whole numbers X Y");
    if (*x < 0 || *x >= kScreenWidth || *y < 0 || *y >= kScreenHeight)
      return fail("point outside the 640x480 screen: " + std::string(rest));
    step.x = static_cast<int>(*x);
    step.y = static_cast<int>(*y);
    return std::nullopt;
  };
  // `button` and `look` become a plain kClick at the rectangle's centre, so later stages cannot
  // tell them apart from `click X Y`.
  auto click_centre = [&](const ScreenRect& r) {
    step.kind = StepKind::kClick;
    step.x = r.CentreX();
    step.y = r.CentreY();
  };

  std::optional<ScriptError> error;
  if (command == "key") {
    step.kind = StepKind::kKeys;
    if (rest.empty()) {
      error = fail("key needs a key name");
    } else if (std::optional<KeyStroke> stroke = KeyStrokeForName(rest)) {
      step.keys.push_back(*stroke);
    } else {
      error = fail("unknown key: " + QuoteForMessage(rest, 80));
    }
  } else if (command == "type") {
    step.kind = StepKind::kKeys;
    error = need_text("a text");
    // Each code page 737 byte becomes a main-key character stroke. The text is then cleared
    // because kKeys carries only keys. If the conversion failed, the text is empty, no keys are
    // added and the error is returned.
    for (char c : step.text) step.keys.push_back(CharStroke(static_cast<uint8_t>(c)));
    step.text.clear();
  } else if (command == "wheel") {
    step.kind = StepKind::kWheel;
    std::optional<long long> n = args.size() == 1 ? ParseInt(args[0]) : std::nullopt;
    // Zero is rejected, and the count is limited to the range -1000 to 1000.
    if (!n || *n == 0 || *n < -1000 || *n > 1000) {
      error = fail("wheel needs a number of steps (not 0)");
    } else {
      step.wheel_steps = static_cast<int>(*n);
    }
  } else if (command == "first-start") {
    step.kind = StepKind::kFirstStart;
    if (!args.empty()) error = fail("first-start takes nothing");
  } else if (command == "classic") {
    step.kind = StepKind::kClassic;
    const std::string value = args.size() == 1 ? Lower(args[0]) : std::string();
    if (value != "on" && value != "off") {
      error = fail("classic needs on or off");
    } else {
      step.classic = value == "on";
    }
  } else if (command == "move" || command == "click" || command == "rclick" || command == "press") {
    step.kind = command == "move"    ? StepKind::kMove
                : command == "click" ? StepKind::kClick
                : command == "press" ? StepKind::kPress
                                     : StepKind::kRightClick;
    error = need_point();
  } else if (command == "release") {
    step.kind = StepKind::kRelease;
    if (!args.empty()) error = fail("release takes nothing");
  } else if (command == "wait") {
    step.kind = StepKind::kWait;
    std::optional<long long> ms = args.size() == 1 ? ParseInt(args[0]) : std::nullopt;
    // Accepts 0 to 86400000 ms, a range that fits in uint32_t.
    if (!ms || *ms < 0 || *ms > 86400000) {
      error = fail("wait needs a number of milliseconds");
    } else {
      step.wait_ms = static_cast<uint32_t>(*ms);
    }
  } else if (command == "button") {
    if (args.size() != 1) {
      error = fail("button needs a number or a name");
    } else {
      // The exact name is tried first, then its lower-cased form. A map key stored in lower case
      // therefore matches any spelling, while a mixed-case key matches only as written.
      auto it = places.named_buttons.find(std::string(args[0]));
      if (it == places.named_buttons.end()) it = places.named_buttons.find(Lower(args[0]));
      if (it == places.named_buttons.end()) {
        error = fail("unknown button: " + QuoteForMessage(args[0], 80));
      } else {
        click_centre(it->second);
      }
    }
  } else if (command == "look") {
    if (!args.empty()) {
      error = fail("look takes nothing");
    } else if (places.look_area.right < places.look_area.left ||
               places.look_area.bottom < places.look_area.top) {
      error = fail("look: no look area is known");
    } else {
      click_centre(places.look_area);
    }
  } else if (command == "choose") {
    step.kind = StepKind::kChoose;
    error = need_text("the text of an entry");
  } else if (command == "expect") {
    step.kind = StepKind::kExpect;
    error = need_text("a text");
  } else if (command == "expect-not") {
    step.kind = StepKind::kExpectNot;
    error = need_text("a text");
  } else if (command == "expect-speak") {
    step.kind = StepKind::kExpectSpeak;
    error = need_text("a text");
  } else if (command == "expect-not-speak") {
    step.kind = StepKind::kExpectNotSpeak;
    error = need_text("a text");
  } else if (command == "expect-exit") {
    step.kind = StepKind::kExpectExit;
    // With no argument, `exit_code` stays empty.
    if (args.size() > 1) {
      error = fail("expect-exit takes at most one exit code");
    } else if (args.size() == 1) {
      std::optional<long long> code = ParseInt(args[0]);
      // The accepted range is symmetric, so INT_MIN itself is refused.
      if (!code || *code < -2147483647LL || *code > 2147483647LL) {
        error = fail("expect-exit needs a whole number");
      } else {
        step.exit_code = static_cast<int>(*code);
      }
    }
  } else if (command == "screenshot") {
    step.kind = StepKind::kScreenshot;
    if (args.size() != 1) {
      error = fail("screenshot needs one file name");
    } else if (args[0].size() < 5 || Lower(args[0].substr(args[0].size() - 4)) != ".png") {
      error = fail("screenshot file must end in .png: " + QuoteForMessage(args[0], 80));
    } else {
      step.file = std::string(args[0]);
    }
  } else {
    error = fail("unknown step: " + QuoteForMessage(command, 80));
  }
  if (error) return *error;
  return step;
}

// Wraps the text in a stream and drains a ReplayScriptReader, so whole-text parsing and streamed
// parsing share one path. On a malformed line the steps collected so far are discarded.
std::variant<std::vector<ReplayStep>, ScriptError> ParseReplayScript(std::string_view script,
                                                                     const ScriptPlaces& places) {
  std::istringstream in{std::string(script)};
  ReplayScriptReader reader(in, places);
  std::vector<ReplayStep> steps;
  while (std::optional<ReplayStep> step = reader.Next()) steps.push_back(std::move(*step));
  if (reader.error()) return *reader.error();
  return steps;
}

// Reads byte by byte from the stream buffer, so an over-long line never grows past the cap in
// memory. A trailing '\r' is kept and later removed by Trim. An empty line returns true with an
// empty string. A last line without a newline returns true and sets eofbit.
bool ReadScriptLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buf = in.rdbuf();
  // Once eofbit is set, good() is false, so the call after a final unterminated line returns
  // false.
  if (!buf || !in.good()) return false;
  using Traits = std::char_traits<char>;
  bool any = false;
  for (;;) {
    const Traits::int_type c = buf->sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) {
      in.setstate(std::ios::eofbit);
      return any;
    }
    any = true;
    if (c == '\n') return true;
    // Past the cap the rest of the line is dropped; the cap itself is
    // reported by the parser.
    if (line.size() <= kMaxScriptLineBytes) line.push_back(Traits::to_char_type(c));
  }
}

ReplayScriptReader::ReplayScriptReader(std::istream& in, ScriptPlaces places)
    : in_(in), places_(std::move(places)) {}

// Blank and comment lines are skipped, but every physical line still advances `line_no_`. After an
// error, each later call returns nullopt without reading.
std::optional<ReplayStep> ReplayScriptReader::Next() {
  while (!error_ && ReadScriptLine(in_, line_)) {
    auto parsed = ParseReplayLine(line_, ++line_no_, places_);
    if (ScriptError* e = std::get_if<ScriptError>(&parsed)) {
      error_ = std::move(*e);
      return std::nullopt;
    }
    if (ReplayStep* step = std::get_if<ReplayStep>(&parsed)) return std::move(*step);
  }
  // bad() separates a failed read from an ordinary end. The error names the line that could not be
  // read.
  if (!error_ && in_.bad()) error_ = ScriptError{line_no_ + 1, "cannot read the script"};
  return std::nullopt;
}

// clear() comes first so that state flags left by the previous pass do not make seekg fail.
// Resetting `line_no_` and the error lets a second pass number lines from 1 again.
bool ReplayScriptReader::Rewind() {
  in_.clear();
  in_.seekg(0);
  line_no_ = 0;
  error_.reset();
  // Returns false when the stream cannot seek, as with a pipe.
  return !in_.fail();
}

}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/sdl/recorder.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "device/cp737.h"
#include "device/sdl/sdl_input.h"

namespace adv {

namespace {

bool IsNumber(const std::string& s) {
  // An empty string does not count as a number.
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A list entry can be picked by its text only when a script line carries
// that text unchanged (no edge spaces, no control codes) and no other entry
// has it.
bool Choosable(const std::vector<std::string>& entries, std::size_t index) {
  const std::string& e = entries[index];
  if (e.empty() || e.front() == ' ' || e.back() == ' ') return false;
  if (std::any_of(e.begin(), e.end(), [](unsigned char c) { return c < 32 || c == 127; })) {
    return false;
  }
  // Text shared by two entries would be ambiguous, so such a row is left unnamed.
  return std::count(entries.begin(), entries.end(), e) == 1;
}

}  // namespace

Recorder::Recorder(std::ostream& out, std::map<std::string, ScreenRect> named_buttons,
                   ScreenRect look_area, bool comforts)
    : out_(out), named_buttons_(std::move(named_buttons)), look_area_(look_area) {
  // The `classic off` line is written before the header, and only when `comforts` is set.
  if (comforts) Line("classic off");
  Line("# recorded by advrun --record");
}

Recorder::~Recorder() {
  // Finish writes out pending text, held scroll lines and a held press; it does nothing if the
  // script has already finished.
  Finish();
}

void Recorder::Line(const std::string& line) {
  // Held scroll lines go out first so that the script keeps the order of events; flushing after
  // every line leaves the file complete up to the last event.
  FlushScrolling();
  out_ << line << '\n';
  out_.flush();
}

void Recorder::FlushScrolling() {
  for (const std::string& held : scrolling_) out_ << held << '\n';
  scrolling_.clear();
  out_.flush();
}

void Recorder::ScrollLine(const std::string& line) {
  scrolling_.push_back(line);
}

void Recorder::FlushText() {
  if (text_.empty()) return;
  Line("type " + text_);
  text_.clear();
}

Recorder::Hit Recorder::Classify(int x, int y, const OpenListInfo* list) const {
  Hit hit;
  hit.x = x;
  hit.y = y;
  if (list) {
    // Neighbouring rows share a line, where the lower row is the one picked.
    for (std::size_t i = list->row_rects.size(); i-- > 0;) {
      const ScreenRect& r = list->row_rects[i];
      if (!r.Contains(x, y)) continue;
      hit.target = Target::kListRow;
      hit.index = static_cast<int>(i);
      // Row i shows entry start - 1 + i: with start 5, row 2 is entry 6. An entry that is out of
      // range or not choosable keeps an empty name and the raw pointer position.
      long entry = static_cast<long>(list->start) - 1 + static_cast<long>(i);
      if (entry >= 0 && entry < static_cast<long>(list->entries.size()) &&
          Choosable(list->entries, static_cast<std::size_t>(entry))) {
        hit.name = Cp737ToUtf8(list->entries[static_cast<std::size_t>(entry)]);
        hit.x = r.CentreX();
        hit.y = r.CentreY();
      }
      return hit;
    }
    if (list->up_arrow.Contains(x, y) || list->down_arrow.Contains(x, y)) {
      hit.target = Target::kArrow;
      hit.index = list->up_arrow.Contains(x, y) ? 0 : 1;
      return hit;
    }
  }
  const std::string* best = nullptr;
  for (const auto& [name, rect] : named_buttons_) {
    if (!rect.Contains(x, y)) continue;
    // A non-numeric name replaces a numeric one; otherwise the first match in the map's key order
    // is kept.
    if (!best || (IsNumber(*best) && !IsNumber(name))) best = &name;
  }
  if (best) {
    const ScreenRect& r = named_buttons_.at(*best);
    hit.target = Target::kButton;
    hit.name = *best;
    hit.x = r.CentreX();
    hit.y = r.CentreY();
    return hit;
  }
  if (look_area_.Contains(x, y)) {
    hit.target = Target::kLook;
    hit.x = look_area_.CentreX();
    hit.y = look_area_.CentreY();
  }
  return hit;
}

// What the game does with a key may depend on where the pointer rests (the
// picture describes itself), so a replay's pointer is moved along when it
// would rest somewhere else than the player's.
void Recorder::MoveIfNeeded(int x, int y, const OpenListInfo* list) {
  Hit now = Classify(x, y, list);
  Hit replay = Classify(replay_x_, replay_y_, list);
  // Moves within the same target write nothing; only a change in what a key would act on does.
  if (now.target == replay.target && now.index == replay.index && now.name == replay.name) {
    return;
  }
  FlushText();
  const std::string move = "move " + std::to_string(x) + " " + std::to_string(y);
  // While scroll lines are held, the move joins them so the order stays intact.
  if (scrolling_.empty()) {
    Line(move);
  } else {
    ScrollLine(move);  // needless if the scrolling ends in a named pick
  }
  replay_x_ = x;
  replay_y_ = y;
}

void Recorder::Key(const KeyStroke& stroke, int x, int y, const OpenListInfo* list) {
  if (finished_) return;
  MoveIfNeeded(x, y, list);
  const uint8_t c = stroke.code;
  // Printable main-keyboard characters (space, control codes and extended keys excluded) build up
  // into one `type` line; everything else becomes a `key` line.
  if (stroke.origin == KeyOrigin::kMain && !stroke.IsExtended() && c > 32 && c != 127) {
    text_ += Cp737ToUtf8(std::string(1, static_cast<char>(c)));
    return;
  }
  FlushText();
  std::string name = ReplayNameForStroke(stroke);
  if (!name.empty()) {
    Line("key " + name);
  } else {
    Line("# key with no script name: " + std::to_string(c) + " " + std::to_string(stroke.scan));
  }
}

void Recorder::Wheel(int steps, int x, int y, const OpenListInfo* list) {
  if (finished_ || steps == 0) return;
  MoveIfNeeded(x, y, list);
  FlushText();
  // With a list open, the wheel line is held back, to be dropped if a named pick follows.
  if (list) {
    ScrollLine("wheel " + std::to_string(steps));
  } else {
    Line("wheel " + std::to_string(steps));
  }
}

void Recorder::Press(int button, int x, int y, uint64_t now_ms, const OpenListInfo* list) {
  // Only the left button is tracked from its press; a right click is written whole at its release.
  if (finished_ || button != kLeftButton) return;
  pressed_ = true;
  press_hit_ = Classify(x, y, list);
  press_x_ = x;
  press_y_ = y;
  press_ms_ = now_ms;
}

void Recorder::Release(int button, int x, int y, uint64_t now_ms) {
  if (finished_) return;
  FlushText();
  std::string at = std::to_string(x) + " " + std::to_string(y);
  if (button == kRightButton) {
    Line("rclick " + at);
    replay_x_ = x;
    replay_y_ = y;
    return;
  }
  if (button != kLeftButton || !pressed_) return;
  pressed_ = false;
  const Hit& hit = press_hit_;
  std::string press_at = std::to_string(press_x_) + " " + std::to_string(press_y_);
  // If the clock reads earlier than the press, the held time is taken as zero.
  uint64_t held_ms = now_ms >= press_ms_ ? now_ms - press_ms_ : 0;
  replay_x_ = hit.x;
  replay_y_ = hit.y;
  if (hit.target == Target::kArrow) {
    // A scroll-arrow press keeps its duration, since the list scrolls for as long as the button is
    // held.
    ScrollLine("press " + press_at);
    ScrollLine("wait " + std::to_string(held_ms));
    ScrollLine("release");
  } else if (hit.target == Target::kListRow && !hit.name.empty()) {
    scrolling_.clear();  // the pick scrolls to its row by itself
    Line("choose " + hit.name);
  } else if (hit.target == Target::kButton) {
    Line("button " + hit.name);
  } else if (hit.target == Target::kLook) {
    Line("look");
  } else {
    // An unnamed target is clicked at the press position, not at the release position.
    Line("click " + press_at);
    replay_x_ = press_x_;
    replay_y_ = press_y_;
  }
}

void Recorder::FirstStart() {
  if (finished_) return;
  FlushText();
  Line("first-start");
}

void Recorder::ProgramEnded() {
  if (finished_) return;
  FlushText();
  pressed_ = false;  // the program no longer waits for that release
  Line("expect-exit");
  finished_ = true;
}

void Recorder::Finish() {
  if (finished_) return;
  FlushText();
  FlushScrolling();
  // A button still held at the end is written as a bare press, so the replay ends with it down.
  if (pressed_) {
    Line("press " + std::to_string(press_x_) + " " + std::to_string(press_y_));
    pressed_ = false;
  }
  finished_ = true;
}

}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
// The step function: a device that answers the game from a plan of list
// picks, the encoding of states, and the expansion of a state into every
// command the game's own lists offer.
#include "engine/stepper.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>

#include "device/cp737.h"
#include "device/device.h"
#include "engine/game.h"
#include "engine/layout.h"
#include "world/world_error.h"

namespace adv {

namespace {

// A list opened with no pick left in the plan: what it offers.
struct ListFork {
  // The rows of the list as the game built them, in code page 737; Explore tries each distinct
  // non-empty one as the next pick.
  std::vector<std::string> entries;
};

// The game asked for more input than any command needs (a question the
// plan cannot answer).
struct StepStuck {};

// Blocking waits allowed for one command, counted from Begin; a game that keeps waiting past 64
// ends the command with StepStuck instead of looping.
constexpr int kMaxRequests = 64;

// Answers the game the way a player giving one command would: the planned
// list picks (clicking the row, holding an arrow first when it is scrolled
// away), Space for the first key the command asks for when it is a verb
// (the confirmation), Enter for every other key (the waits for Enter).
class StepDevice : public Device {
 public:
  // Always succeeds, so Game::Start never takes its graphics-failure exit; the drawing state
  // starts from its defaults.
  bool OpenGraphics() override {
    graph().GraphDefaults();
    return true;
  }
  // A virtual clock: delays cost no real time, and NowMs still sees them pass.
  void Delay(uint32_t delay_ms) override { now_ms_ += delay_ms; }
  uint64_t NowMs() const override { return now_ms_; }
  void Sound(uint16_t) override {}
  void NoSound() override {}
  // Every blocking wait of the game is answered by one planned input from Pump.
  void WaitForEvent() override { Pump(true); }
  bool ShowsPictures() const override { return pictures_; }

  void set_pictures(bool on) { pictures_ = on; }

  // A new command: nothing left over from the one before.
  void Begin(const std::vector<std::string>* picks, bool confirm) {
    while (KeyPressed()) ReadKey();
    // A scroll arrow still held from the command before is let go first, so the new command starts
    // with the button up.
    if (holding_) SetButtonUp();
    // The press and release counts are read and their values dropped, as the leftover keys above
    // are.
    MousePressCount(kLeftButton);
    MouseReleaseCount(kLeftButton);
    picks_ = picks;
    next_pick_ = 0;
    scrolled_for_ = 0;
    // Only the first key asked for becomes Space; Run passes true for verbs only, so a direction
    // command gets Enter for every key.
    confirm_pending_ = confirm;
    requests_ = 0;
    inputs_.clear();
  }
  const std::vector<ReplayLine>& inputs() const { return inputs_; }
  std::vector<ReplayLine> TakeInputs() { return std::move(inputs_); }

 protected:
  // Holding an arrow, the button is released once the target row shows, the list has closed, or
  // the game blocks. Otherwise non-blocking polls get nothing. Each blocking wait is answered in
  // this order: a list pick, the pending Space, then Enter.
  void Pump(bool block) override {
    if (holding_) {
      const OpenListInfo* list = open_list();
      if (!list || Visible(*list, target_) || block) SetButtonUp();
      return;
    }
    if (!block) return;
    if (++requests_ > kMaxRequests) throw StepStuck{};
    if (const OpenListInfo* list = open_list()) {
      Pick(*list);
      return;
    }
    if (confirm_pending_) {
      confirm_pending_ = false;
      inputs_.push_back("key space");
      PushKey(32);
      return;
    }
    inputs_.push_back("key enter");
    PushKey(13);
  }

 private:
  // `start` is the 1-based first row shown and `index` is 0-based: with start 3 and 5 rows,
  // indices 2 to 6 are visible.
  static bool Visible(const OpenListInfo& list, std::size_t index) {
    const long long first = list.start - 1;
    const auto i = static_cast<long long>(index);
    return i >= first && i < first + list.rows;
  }

  // No pick left throws ListFork so Explore can branch on the entries; a pick the list does not
  // offer throws StepStuck. A visible row is clicked at its centre; otherwise the matching arrow
  // is pressed and held.
  void Pick(const OpenListInfo& list) {
    if (!picks_ || next_pick_ >= picks_->size()) throw ListFork{list.entries};
    const std::string& want = (*picks_)[next_pick_];
    const auto it = std::find(list.entries.begin(), list.entries.end(), want);
    if (it == list.entries.end()) throw StepStuck{};
    const auto index = static_cast<std::size_t>(it - list.entries.begin());
    if (Visible(list, index)) {
      // row_rects counts from the first row shown: with start 3, index 4 is rect 2.
      const ScreenRect& row = list.row_rects[index - static_cast<std::size_t>(list.start - 1)];
      SetMousePosition(row.CentreX(), row.CentreY());
      PushMouseButton(kLeftButton, true);
      PushMouseButton(kLeftButton, false);
      inputs_.push_back("choose " + Cp737ToUtf8(want));
      ++next_pick_;
      return;
    }
    // scrolled_for_ stores next_pick_ + 1 so that 0 means no scroll yet. A second scroll for the
    // same pick means the held arrow did not bring the row into view.
    if (scrolled_for_ == next_pick_ + 1) throw StepStuck{};  // the arrow got nowhere
    scrolled_for_ = next_pick_ + 1;
    // The row is not visible here, so an index at or past the first row shown lies below the
    // window.
    const bool down = static_cast<long long>(index) >= list.start - 1;
    const ScreenRect& arrow = down ? list.down_arrow : list.up_arrow;
    SetMousePosition(arrow.CentreX(), arrow.CentreY());
    PushMouseButton(kLeftButton, true);
    // The button stays down; Pump releases it once target_ becomes visible.
    holding_ = true;
    target_ = index;
  }

  void SetButtonUp() {
    PushMouseButton(kLeftButton, false);
    holding_ = false;
  }

  bool pictures_ = true;
  uint64_t now_ms_ = 0;
  const std::vector<std::string>* picks_ = nullptr;
  std::size_t next_pick_ = 0;
  std::size_t scrolled_for_ = 0;
  bool confirm_pending_ = false;
  bool holding_ = false;
  std::size_t target_ = 0;
  int requests_ = 0;
  std::vector<ReplayLine> inputs_;
};

// Little-endian: 0x1234 is written as 0x34, 0x12, and GetU16 reads it back in that order.
void PutU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}

uint16_t GetU16(const std::string& s, std::size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) |
                               (static_cast<uint8_t>(s[at + 1]) << 8));
}

// Byte offsets of a state.
constexpr std::size_t kLocation = 0;
// The flags byte is bit 0, set while a creature is counted present.
constexpr std::size_t kFlags = 2;
// The two counters are zero whenever the flag is clear, so states that differ only there fold
// together.
constexpr std::size_t kTurnsInRoom = 3;
constexpr std::size_t kFightTurns = 5;
constexpr std::size_t kWeight = 7;
constexpr std::size_t kSize = 9;
// Header = 2 location + 1 flags + 4 counters + 2 weight + 2 size = 11 bytes.
constexpr std::size_t kHeader = 11;
// Each object: its place (2 bytes), a byte with on 1, closed 2, locked 4, and shots left (1 byte).
constexpr std::size_t kNounBytes = 4;
constexpr std::size_t kCreatureBytes = 2;

}  // namespace

// Picks {"put","coin","box"} give "put coin in box"; with any other verb the third pick is joined
// by " with ".
std::string Command::Name() const {
  if (direction != 0) return kPanelButtonNames[static_cast<std::size_t>(direction)];
  std::string out;
  for (std::size_t i = 0; i < picks.size(); ++i) {
    if (i == 1) out += " ";
    if (i == 2) out += picks[0] == "put" ? " in " : " with ";
    out += Cp737ToUtf8(picks[i]);
  }
  return out;
}

class Stepper::Impl {
 public:
  // The start is answered with Enter only, with no picks and no confirmation, and its inputs are
  // kept as start_inputs. The text resource is copied for Recover, since an ending drops it.
  Impl(const std::filesystem::path& dir, StepperOptions options)
      : options_(options), game_(dev_, dir) {
    dev_.Begin(nullptr, false);
    game_.Start();
    start_inputs_ = dev_.TakeInputs();
    if (!game_.txt) throw WorldError("text.res: cannot be opened");
    text_ = *game_.txt;
    dev_.set_pictures(options_.pictures);
    dev_.graph().SetBlind(!options_.pictures);
    Note();
    start_ = Capture();
  }

  const std::string& start() const { return start_; }
  const std::vector<ReplayLine>& start_inputs() const { return start_inputs_; }

  // Objects are numbered from 1: object 1 sits at byte 11 and object 2 at byte 15. With 10
  // objects, creature 1 sits at byte 51, and the score follows the last creature.
  std::size_t NounAt(int i) const { return kHeader + kNounBytes * static_cast<std::size_t>(i - 1); }
  std::size_t CreatureAt(int i) const {
    return NounAt(game_.nounno + 1) + kCreatureBytes * static_cast<std::size_t>(i - 1);
  }
  std::size_t ScoreAt() const { return CreatureAt(game_.creatno + 1); }

  // Visited flags are packed eight rooms to a byte, lowest bit first: room 9 is bit 0 of the
  // second byte, and a partly filled last byte is still written.
  std::string Capture() const {
    const Game& g = game_;
    std::string s;
    s.reserve(ScoreAt() + 2 + 25);
    PutU16(s, g.mylocation.index);
    s.push_back(g.creatureinroom ? 1 : 0);
    PutU16(s, g.creatureinroom ? g.turnsinroom : 0);
    PutU16(s, g.creatureinroom ? g.fightturns : 0);
    PutU16(s, g.totweight);
    PutU16(s, g.totsize);
    for (int i = 1; i <= g.nounno; ++i) {
      const NounType& n = g.noun[i];
      PutU16(s, n.location);
      s.push_back(static_cast<char>((n.on ? 1 : 0) | (n.closed ? 2 : 0) | (n.locked ? 4 : 0)));
      s.push_back(static_cast<char>(n.num_shots));
    }
    for (int i = 1; i <= g.creatno; ++i) PutU16(s, g.creat[i].location);
    if (options_.keep_score) {
      PutU16(s, g.score);
      uint8_t bits = 0;
      for (int i = 1; i <= g.roomno; ++i) {
        if (g.room[i].visited) bits = static_cast<uint8_t>(bits | (1 << ((i - 1) % 8)));
        if (i % 8 == 0 || i == g.roomno) {
          s.push_back(static_cast<char>(bits));
          bits = 0;
        }
      }
    }
    return s;
  }

  // A location missing from the table leaves mylocation as it was. The round count and
  // roomvisitcount are folded, so they are reset to 1.
  void Restore(const std::string& s) {
    Game& g = game_;
    const uint16_t here = GetU16(s, kLocation);
    if (const RoomType* r = g.FindRoom(here)) g.mylocation = *r;
    g.turnsinroom = GetU16(s, kTurnsInRoom);
    g.fightturns = GetU16(s, kFightTurns);
    g.totweight = GetU16(s, kWeight);
    g.totsize = GetU16(s, kSize);
    g.totturns = 1;
    g.roomvisitcount = 1;
    for (int i = 1; i <= g.nounno; ++i) {
      NounType& n = g.noun[i];
      const std::size_t at = NounAt(i);
      n.location = GetU16(s, at);
      const auto bits = static_cast<uint8_t>(s[at + 2]);
      n.on = (bits & 1) != 0;
      n.closed = (bits & 2) != 0;
      n.locked = (bits & 4) != 0;
      n.num_shots = static_cast<uint8_t>(s[at + 3]);
    }
    // Creature places must be in place before the presence search below reads them.
    for (int i = 1; i <= g.creatno; ++i) g.creat[i].location = GetU16(s, CreatureAt(i));
    // The creature counted present is the first one in the room: the one
    // the room's entry found, since creatures only ever leave.
    g.creatureinroom = false;
    if (s[kFlags] & 1) {
      for (int i = 1; i <= g.creatno; ++i) {
        if (g.creat[i].location == here) {
          g.mycreature = g.creat[i];
          g.creatureinroom = true;
          break;
        }
      }
    }
    // The one game object serves every state, so its popup stack is the
    // one the state before left: take it down and show the creature the
    // way the game shows it in this state (with pictures only; drawing
    // nothing, the game opens no popup).
    while (g.win.gwindowptr > 1) g.win.GUnpop();
    // GUnpop restores the viewport its caller had, so the whole screen is set again before the
    // creature is drawn.
    g.g.SetViewPort(0, 0, g.g.GetMaxX(), g.g.GetMaxY(), true);
    if (g.creatureinroom) g.DisplayCreatureImage();
    if (options_.keep_score) {
      g.score = GetU16(s, ScoreAt());
      for (int i = 1; i <= g.roomno; ++i) {
        const auto byte =
            static_cast<uint8_t>(s[ScoreAt() + 2 + static_cast<std::size_t>((i - 1) / 8)]);
        g.room[i].visited = (byte >> ((i - 1) % 8)) & 1;
      }
    } else {
      // Without keep_score the state holds no score bytes, so the score restarts at 0 for every
      // step.
      g.score = 0;
    }
  }

  // Gives one command. Throws ListFork when a list opens that the command
  // has no pick for.
  StepResult Run(const std::string& state, const Command& command,
                 const std::function<void(Game&)>& before = {}) {
    // Restore comes first so `before` sees the given state, and Begin must follow it so that the
    // picks and the Space apply to this command alone.
    Restore(state);
    if (before) before(game_);
    dev_.Begin(&command.picks, command.direction == 0);
    StepResult result;
    ++steps_;
    try {
      if (command.direction != 0) {
        result.inputs.push_back("button " + command.Name());
        game_.Exec_ButtonChoice(command.direction);
      } else {
        result.inputs.push_back("key space");
        // The Space recorded here is the key that starts a command; the pending confirmation
        // answers the verb's first question.
        game_.GetCommand();
      }
      Note();
      if (game_.GAME_WIN()) {
        result.outcome = Outcome::kWon;
        result.state = Capture();
        const std::vector<ReplayLine> given = dev_.TakeInputs();
        result.inputs.insert(result.inputs.end(), given.begin(), given.end());
        result.inputs.push_back("expect Congratulations!");
        // The ending's waits get Enter; MainLoopStep shows the win and quits, which lands in the
        // handler below.
        dev_.Begin(nullptr, false);
        game_.MainLoopStep();  // the ending: throws ProgramExit
      }
    } catch (const ProgramExit&) {
      if (result.outcome != Outcome::kWon) {
        result.outcome = Outcome::kLost;
        result.state = Capture();  // where the game ended
      }
      Recover();
    } catch (...) {
      // ListFork and StepStuck also pass through here, so the game is usable again before Explore
      // or Step catches them.
      Recover();
      throw;
    }
    const std::vector<ReplayLine> rest = dev_.TakeInputs();
    result.inputs.insert(result.inputs.end(), rest.begin(), rest.end());
    if (result.outcome == Outcome::kGoesOn) result.state = Capture();
    // Compared byte for byte, so two states that fold the same count as unchanged.
    result.changed = result.state != state;
    return result;
  }

  // An ending left the game without its text and the screen in any state.
  void Recover() {
    // Quit and Abort reset txt; the copy from the constructor puts it back, and the drawing state
    // is set as Intro leaves it.
    game_.txt = text_;
    Graph& g = game_.g;
    g.SetViewPort(0, 0, g.GetMaxX(), g.GetMaxY(), true);
    g.SetColor(kWhite);
    g.SetFillStyle(SolidFill, kBlack);
    g.SetTextStyle(SmallFont, HorizDir, 4);
    game_.win.Init();
  }

  // Sampled after the start and after each command that does not end the game.
  void Note() { deepest_popup_ = std::max(deepest_popup_, game_.win.gwindowptr); }

  // Restore is needed only to read the location's exits; each Run restores the state again.
  // Directions without an exit are never tried.
  std::vector<std::pair<Command, StepResult>> Expand(const std::string& state) {
    std::vector<std::pair<Command, StepResult>> out;
    Restore(state);
    const RoomType here = game_.mylocation;
    for (int k = 1; k <= 12; ++k) {
      if (here.direction[k] == none) continue;
      Command c;
      c.direction = k;
      out.emplace_back(c, Run(state, c));
    }
    for (int v = 1; v <= maxverb; ++v) {
      Command c;
      c.picks.push_back(verb[v]);
      Explore(state, c, out);
    }
    return out;
  }

  // A depth-first search: each fork adds one entry to the picks, recurses, and removes it again,
  // so `c` is back as it was on return. Duplicate and empty entries are skipped.
  void Explore(const std::string& state, Command& c,
               std::vector<std::pair<Command, StepResult>>& out) {
    std::optional<ListFork> fork;
    try {
      StepResult r = Run(state, c);
      out.emplace_back(c, std::move(r));
      return;
    } catch (const ListFork& f) {
      fork = f;
    } catch (const StepStuck&) {
      return;  // a command no player could finish this way
    }
    std::set<std::string> seen;
    for (const std::string& entry : fork->entries) {
      if (entry.empty() || !seen.insert(entry).second) continue;
      c.picks.push_back(entry);
      Explore(state, c, out);
      c.picks.pop_back();
    }
  }

  StepperOptions options_;
  StepDevice dev_;
  Game game_;
  TextResource text_ = TextResource::FromLines({});
  std::string start_;
  std::vector<ReplayLine> start_inputs_;
  int deepest_popup_ = 1;
  uint64_t steps_ = 0;
};

Stepper::Stepper(const std::filesystem::path& game_dir, StepperOptions options)
    : impl_(std::make_unique<Impl>(game_dir, options)) {}
Stepper::~Stepper() = default;

const std::string& Stepper::start() const {
  return impl_->start();
}
const std::vector<ReplayLine>& Stepper::start_inputs() const {
  return impl_->start_inputs();
}

std::vector<Command> Stepper::Commands(const std::string& state) {
  std::vector<Command> out;
  for (auto& [c, r] : impl_->Expand(state)) out.push_back(c);
  return out;
}

std::vector<std::pair<Command, StepResult>> Stepper::Expand(const std::string& state) {
  return impl_->Expand(state);
}

StepResult Stepper::Step(const std::string& state, const Command& command,
                         const std::function<void(Game&)>& before) {
  // Run has already recovered the game before rethrowing, so an incomplete step leaves it ready
  // for the next call.
  try {
    return impl_->Run(state, command, before);
  } catch (const ListFork&) {
  } catch (const StepStuck&) {
  }
  StepResult r;
  r.state = state;
  r.completed = false;
  return r;
}

uint16_t Stepper::Location(const std::string& state) const {
  return GetU16(state, kLocation);
}
uint16_t Stepper::Score(const std::string& state) const {
  // Without keep_score no score bytes exist, so 0 is returned instead of reading past the
  // creatures.
  return impl_->options_.keep_score ? GetU16(state, impl_->ScoreAt()) : 0;
}
bool Stepper::CreaturePresent(const std::string& state) const {
  return (state[kFlags] & 1) != 0;
}
// Exits come from the room table, not the state: rooms' exits are not stored in states.
std::vector<int> Stepper::Exits(const std::string& state) const {
  std::vector<int> out;
  if (const RoomType* r = impl_->game_.FindRoomConst(GetU16(state, kLocation))) {
    for (int k = 1; k <= 12; ++k) {
      if (r->direction[k] != none) out.push_back(k);
    }
  }
  return out;
}
std::pair<uint16_t, uint16_t> Stepper::Counters(const std::string& state) const {
  return {GetU16(state, kTurnsInRoom), GetU16(state, kFightTurns)};
}
std::string Stepper::WithoutCounters(const std::string& state) const {
  std::string s = state;
  // Zeroes bytes 3 to 6, the two counters, so states that differ only in them compare equal.
  std::fill(s.begin() + kTurnsInRoom, s.begin() + kFightTurns + 2, '\0');
  return s;
}
uint16_t Stepper::ObjectPlace(const std::string& state, int i) const {
  return GetU16(state, impl_->NounAt(i));
}
uint16_t Stepper::CreaturePlace(const std::string& state, int i) const {
  return GetU16(state, impl_->CreatureAt(i));
}
int Stepper::object_count() const {
  return impl_->game_.nounno;
}
int Stepper::creature_count() const {
  return impl_->game_.creatno;
}
int Stepper::deepest_popup() const {
  return impl_->deepest_popup_;
}
uint64_t Stepper::steps() const {
  return impl_->steps_;
}

}  // namespace adv

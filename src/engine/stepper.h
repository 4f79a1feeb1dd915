// SPDX-License-Identifier: GPL-3.0-or-later
// The game as a step function: one command given from a state through the
// game's own routines, on a device that shows no pictures and answers the
// game's questions from a plan, with the world files read once. Tools search
// worlds with it; every step is the player's own rules.
//
// A state is what the saved-game record holds plus what play changes that
// the record leaves out, less what decides nothing:
//   kept:   the location, carried weight and size, every object's place,
//           light, lid and lock, every creature's place; shots left (play
//           changes them, the record has no field for them); whether the
//           creature of the location is still counted as present (two
//           creatures in one room: after the first dies the second stays
//           unseen until the room is entered again, which a load would not
//           reproduce);
//   folded: the round count and `roomvisitcount` (only shown); the score and
//           the rooms' visited flags (they decide only the score; kept with
//           `keep_score`); the turns in the room and fight rounds while no
//           creature is present (only a creature's threshold reads them, and
//           entering a room sets both anew).
// The creature popup is never part of a state: it is drawn and taken down
// but decides nothing, and it never stacks more than one deep (tested);
// restoring a state rebuilds it from the state.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace adv {

class Game;

// One input of a command as the replay language writes it: "button north",
// "key space", "choose lamp" (UTF-8).
using ReplayLine = std::string;

// A command a player gives: a direction button, or a verb with the list
// picks that follow it, confirmed.
struct Command {
  int direction = 0;               // 1..12, or 0 for a verb
  std::vector<std::string> picks;  // verb, then object labels (code page 737)
  // How a tool names it: "north", "eat fish", "put coin in box" is written
  // "put coin, box".
  std::string Name() const;
  bool operator==(const Command&) const = default;
};

enum class Outcome { kGoesOn, kWon, kLost };

struct StepResult {
  Outcome outcome = Outcome::kGoesOn;
  std::string state;  // the next state; after a loss, the state the game ended in
  // Every input handed over, in order; a win adds the check of its
  // "Congratulations!" before the key that ends the game.
  std::vector<ReplayLine> inputs;
  bool changed = false;  // the state differs from the one given
  // False when the command could not be given as planned (a pick its list
  // does not offer, or too few picks); the state is then the one given.
  bool completed = true;
};

struct StepperOptions {
  bool keep_score = false;  // keep the score and visited flags in states
  bool pictures = false;    // draw pictures (slower; for tests of the popup)
};

class Stepper {
 public:
  // Reads the world in `game_dir` and starts the game; throws WorldError
  // when the world cannot be played, ProgramExit when it ends at once.
  explicit Stepper(const std::filesystem::path& game_dir, StepperOptions options = {});
  ~Stepper();
  Stepper(const Stepper&) = delete;
  Stepper& operator=(const Stepper&) = delete;

  // The state when the player first can act, and the inputs from program
  // start to that moment.
  const std::string& start() const;
  const std::vector<ReplayLine>& start_inputs() const;

  // The commands a player can give in `state`: the enabled directions and
  // each verb with every object its lists offer, as the game builds them.
  std::vector<Command> Commands(const std::string& state);
  // Gives `command` in `state`. `before`, when set, may change the game
  // once the state is in place (tests of the foldings).
  StepResult Step(const std::string& state, const Command& command,
                  const std::function<void(Game&)>& before = {});
  // Every command of Commands() with what it does.
  std::vector<std::pair<Command, StepResult>> Expand(const std::string& state);

  // Reading a state.
  uint16_t Location(const std::string& state) const;
  uint16_t Score(const std::string& state) const;  // 0 unless keep_score
  bool CreaturePresent(const std::string& state) const;
  // The directions (1..12) the location has exits for.
  std::vector<int> Exits(const std::string& state) const;
  // The creature's two counters (turns in the room, fight rounds), and the
  // state without them. The counters decide only when the creature strikes
  // (once one passes its threshold), so of two states that differ only in
  // them, the one with both counters no higher can do all the other can:
  // a search may skip the other.
  std::pair<uint16_t, uint16_t> Counters(const std::string& state) const;
  std::string WithoutCounters(const std::string& state) const;
  // Object and creature places, by table position 1..count.
  uint16_t ObjectPlace(const std::string& state, int i) const;
  uint16_t CreaturePlace(const std::string& state, int i) const;
  int object_count() const;
  int creature_count() const;
  // The deepest the popup stack has been since the start (1: the screen).
  int deepest_popup() const;
  // Commands given so far.
  uint64_t steps() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace adv

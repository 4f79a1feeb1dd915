// SPDX-License-Identifier: GPL-3.0-or-later
// Searching a world with the game's own step function: the shortest win (in
// commands that change the world), the best-scoring win, the states from
// which no win can be reached any more, and the proof of a walkthrough.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/stepper.h"

namespace adv::authoring {

struct SearchProgress {
  uint64_t states = 0;
  uint64_t queued = 0;
  double seconds = 0;
};

struct SolveOptions {
  uint64_t max_states = 1'000'000;
  double max_seconds = 0;  // 0: no limit
  bool best_score = false;
  // Keep every edge, for the dead-end analysis of check.
  bool keep_graph = false;
  // Called about once a second.
  std::function<void(const SearchProgress&)> progress;
};

// One command on a way through the world, with the inputs that give it.
struct PathStep {
  Command command;
  std::vector<ReplayLine> inputs;
  bool walk = false;  // a move that changes nothing but the location
};

enum class Verdict { kWon, kUnwinnable, kBound };

// A state from which no win can be reached any more. It is a dead end when
// the game can still go on in it for ever (a command that changes nothing,
// or a round of commands back to a state seen); it is doomed when every way
// on ends in a death (a hostile creature barring every exit and counting
// down): a death still to come, which is not a dead end.
struct DeadEnd {
  std::vector<PathStep> way_in;  // the shortest way from the start
};

struct SolveResult {
  Verdict verdict = Verdict::kBound;
  uint64_t states = 0;
  double seconds = 0;
  bool exhaustive = false;         // every reachable state was expanded
  std::vector<PathStep> win;       // from the start (kWon)
  int world_changing = 0;          // commands on `win` that are not walks
  int score = -1;                  // of the win, with best_score
  std::vector<DeadEnd> dead_ends;  // with keep_graph: the first state of each
  uint64_t dead_states = 0;        // with keep_graph: every dead-end state
  std::vector<DeadEnd> doomed;     // with keep_graph: the first doomed state of each
  uint64_t doomed_states = 0;      // with keep_graph: every doomed state
  // With keep_graph: rooms where every state reached can no longer win, and
  // some of them are dead ends / all of them are doomed (sorted).
  std::vector<uint16_t> dead_end_rooms, doomed_rooms;
  std::vector<uint16_t> rooms_reached;       // room numbers, sorted
  std::vector<std::string> objects_offered;  // labels a list offered (code page 737)
  std::vector<int> objects_carried;          // object table positions 1..
  std::vector<int> creatures_killed;         // creature table positions 1..
};

SolveResult Solve(Stepper& stepper, const SolveOptions& options);

// The replay script of a win, from program start.
std::string WinReplay(const Stepper& stepper, const std::vector<PathStep>& win,
                      const std::string& world_name);

// The commands of a walkthrough script (button steps and verb commands; the
// Enter keys are left to the step function). Throws std::runtime_error with
// "LINE: message" when a step cannot be read as part of a command.
std::vector<Command> WalkthroughCommands(const std::string& script_text);

struct WalkthroughResult {
  bool wins = false;
  std::string failure;          // when it does not win: why
  std::vector<PathStep> steps;  // the commands given
  uint64_t states = 0;          // states looked at around it
  uint64_t undecided = 0;       // states whose search hit the bound
  uint64_t expanded = 0;        // states whose every command was given
  double seconds = 0;
  std::vector<DeadEnd> dead_ends;            // within the depth of the walkthrough
  std::vector<DeadEnd> doomed;               // doomed states met, the first of each way
  std::vector<DeadEnd> undecided_ways;       // the ways into states left undecided
  std::vector<uint16_t> rooms_reached;       // along it, the room that wins included; sorted
  std::vector<std::string> objects_offered;  // labels it picks (code page 737)
};

// Plays the walkthrough and looks for dead ends within `depth` commands of
// every state along it (each decided by the rest of the walkthrough, else by
// a search of at most `max_states_each` states not yet expanded).
WalkthroughResult CheckWalkthrough(Stepper& stepper, const std::vector<Command>& commands,
                                   int depth, uint64_t max_states_each,
                                   const std::function<void(const SearchProgress&)>& progress);

// "get fish, eat fish"; the exits 9..12 by the names a source gives them.
std::string WayText(const std::vector<PathStep>& way,
                    const std::array<std::string, 4>& exit_names = {});

}  // namespace adv::authoring

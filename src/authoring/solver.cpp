// SPDX-License-Identifier: GPL-3.0-or-later
// Breadth-first search over the states of a world, a walk counting as one
// step; dead ends found from the edges kept; walkthroughs replayed and
// searched around.
#include "authoring/solver.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <deque>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "device/cp737.h"
#include "device/headless/replay_script.h"
#include "engine/layout.h"
#include "world/records.h"

namespace adv::authoring {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The bytes of a state a walk may change: the location, whether a creature
// is present and its two counters (see engine/stepper.cpp).
constexpr std::size_t kWalkBytes = 7;

// A walk reaches another room; a move the game refuses (a creature barring
// the way) still ticks the creature's counters and is a command of its own.
bool OnlyWalked(const std::string& from, const std::string& to) {
  return from.size() == to.size() && (from[0] != to[0] || from[1] != to[1]) &&
         std::equal(from.begin() + kWalkBytes, from.end(), to.begin() + kWalkBytes);
}

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

// The states found, the tree of shortest ways to them, and (when asked) every
// edge backwards.
struct StateGraph {
  std::unordered_map<std::string, uint32_t> ids;
  std::vector<const std::string*> key;
  std::vector<uint32_t> parent, via, dist;
  std::vector<uint8_t> expanded, can_win;
  std::vector<std::vector<uint32_t>> preds;
  std::vector<PathStep> steps;  // interned
  std::map<std::vector<ReplayLine>, uint32_t> step_ids;

  std::pair<uint32_t, bool> Add(const std::string& s) {
    auto [it, inserted] = ids.try_emplace(s, static_cast<uint32_t>(key.size()));
    if (inserted) {
      key.push_back(&it->first);
      parent.push_back(kNone);
      via.push_back(kNone);
      dist.push_back(std::numeric_limits<uint32_t>::max());
      expanded.push_back(0);
      can_win.push_back(0);
      preds.emplace_back();
    }
    return {it->second, inserted};
  }

  uint32_t Intern(const Command& c, const std::vector<ReplayLine>& inputs, bool walk) {
    auto [it, inserted] = step_ids.try_emplace(inputs, static_cast<uint32_t>(steps.size()));
    if (inserted) steps.push_back(PathStep{c, inputs, walk});
    return it->second;
  }

  std::vector<PathStep> WayTo(uint32_t node) const {
    std::vector<PathStep> way;
    for (uint32_t n = node; parent[n] != kNone; n = parent[n]) way.push_back(steps[via[n]]);
    std::reverse(way.begin(), way.end());
    return way;
  }
};

int CountChanging(const std::vector<PathStep>& way) {
  return static_cast<int>(
      std::count_if(way.begin(), way.end(), [](const PathStep& s) { return !s.walk; }));
}

}  // namespace

std::string WayText(const std::vector<PathStep>& way) {
  std::string out;
  for (const PathStep& s : way) {
    if (!out.empty()) out += ", ";
    out += s.command.Name();
  }
  return out;
}

SolveResult Solve(Stepper& stepper, const SolveOptions& options) {
  const Clock::time_point start = Clock::now();
  SolveResult result;
  StateGraph graph;
  std::deque<uint32_t> queue;
  const uint32_t root = graph.Add(stepper.start()).first;
  graph.dist[root] = 0;
  queue.push_back(root);

  uint32_t best_cost = std::numeric_limits<uint32_t>::max();
  int best_score = -1;
  uint32_t win_from = kNone, win_step = kNone;
  std::set<std::string> offered;
  std::set<uint16_t> ended_in;  // rooms where the game ended: reached too
  bool cut_off = false;
  uint64_t expanded_count = 0;
  Clock::time_point last_report = start;
  const bool stop_at_win = !options.best_score && !options.keep_graph;

  while (!queue.empty()) {
    const uint32_t u = queue.front();
    queue.pop_front();
    if (graph.expanded[u]) continue;
    if (stop_at_win && graph.dist[u] >= best_cost) break;
    if (expanded_count >= options.max_states ||
        (options.max_seconds > 0 && SecondsSince(start) > options.max_seconds)) {
      cut_off = true;
      queue.push_front(u);
      break;
    }
    graph.expanded[u] = 1;
    ++expanded_count;
    if (options.progress && (expanded_count & 63) == 0 && SecondsSince(last_report) >= 1.0) {
      last_report = Clock::now();
      options.progress({graph.key.size(), queue.size(), SecondsSince(start)});
    }
    const std::string state = *graph.key[u];
    for (auto& [command, r] : stepper.Expand(state)) {
      for (std::size_t i = 1; i < command.picks.size(); ++i) offered.insert(command.picks[i]);
      if (r.outcome == Outcome::kLost) ended_in.insert(stepper.Location(r.state));
      if (!r.completed || r.outcome == Outcome::kLost) continue;
      const bool walk = command.direction != 0 && OnlyWalked(state, r.state);
      const uint32_t cost = graph.dist[u] + (walk ? 0 : 1);
      if (r.outcome == Outcome::kWon) {
        graph.can_win[u] = 1;
        ended_in.insert(stepper.Location(r.state));
        const int score = stepper.Score(r.state);
        const bool better = options.best_score
                                ? (score > best_score || (score == best_score && cost < best_cost))
                                : cost < best_cost;
        if (better) {
          best_cost = cost;
          best_score = score;
          win_from = u;
          win_step = graph.Intern(command, r.inputs, walk);
        }
        continue;
      }
      if (!r.changed) continue;
      const auto [v, added] = graph.Add(r.state);
      if (options.keep_graph) graph.preds[v].push_back(u);
      if (graph.expanded[v] || cost >= graph.dist[v]) continue;
      graph.dist[v] = cost;
      graph.parent[v] = u;
      graph.via[v] = graph.Intern(command, r.inputs, walk);
      if (walk) {
        queue.push_front(v);
      } else {
        queue.push_back(v);
      }
    }
  }

  result.states = graph.key.size();
  result.seconds = SecondsSince(start);
  // An early stop at the win may leave states unexpanded in the queue.
  result.exhaustive = !cut_off && std::all_of(queue.begin(), queue.end(),
                                              [&](uint32_t n) { return graph.expanded[n] != 0; });
  if (win_from != kNone) {
    result.verdict = Verdict::kWon;
    result.win = graph.WayTo(win_from);
    result.win.push_back(graph.steps[win_step]);
    result.world_changing = CountChanging(result.win);
    if (options.best_score) result.score = best_score;
  } else {
    result.verdict = result.exhaustive ? Verdict::kUnwinnable : Verdict::kBound;
  }

  std::set<uint16_t> rooms = ended_in;
  std::set<int> carried, killed;
  for (const std::string* s : graph.key) {
    rooms.insert(stepper.Location(*s));
    for (int i = 1; i <= stepper.object_count(); ++i) {
      const uint16_t at = stepper.ObjectPlace(*s, i);
      if (at == carrying || at == wearing) carried.insert(i);
    }
    for (int i = 1; i <= stepper.creature_count(); ++i) {
      if (stepper.CreaturePlace(*s, i) == no_place &&
          stepper.CreaturePlace(stepper.start(), i) != no_place) {
        killed.insert(i);
      }
    }
  }
  result.rooms_reached.assign(rooms.begin(), rooms.end());
  result.objects_offered.assign(offered.begin(), offered.end());
  result.objects_carried.assign(carried.begin(), carried.end());
  result.creatures_killed.assign(killed.begin(), killed.end());

  if (options.keep_graph) {
    // A state may still win when it wins at once, was never expanded (the
    // bound), or leads to one that may.
    const std::size_t n = graph.key.size();
    std::vector<uint8_t> may_win(n, 0);
    std::vector<uint32_t> work;
    for (uint32_t i = 0; i < n; ++i) {
      if (graph.can_win[i] || !graph.expanded[i]) {
        may_win[i] = 1;
        work.push_back(i);
      }
    }
    while (!work.empty()) {
      const uint32_t v = work.back();
      work.pop_back();
      for (uint32_t p : graph.preds[v]) {
        if (!may_win[p]) {
          may_win[p] = 1;
          work.push_back(p);
        }
      }
    }
    std::vector<uint32_t> entries;
    for (uint32_t i = 0; i < n; ++i) {
      if (may_win[i]) continue;
      ++result.dead_states;
      if (graph.parent[i] == kNone || may_win[graph.parent[i]]) entries.push_back(i);
    }
    // Shortest first: by commands that change the world, then by all.
    std::vector<std::pair<uint32_t, std::vector<PathStep>>> ways;
    for (uint32_t e : entries) ways.emplace_back(e, graph.WayTo(e));
    std::stable_sort(ways.begin(), ways.end(), [&](const auto& a, const auto& b) {
      if (graph.dist[a.first] != graph.dist[b.first]) {
        return graph.dist[a.first] < graph.dist[b.first];
      }
      return a.second.size() < b.second.size();
    });
    for (auto& [e, way] : ways) result.dead_ends.push_back(DeadEnd{std::move(way)});
  }
  return result;
}

std::string WinReplay(const Stepper& stepper, const std::vector<PathStep>& win,
                      const std::string& world_name) {
  std::string out = "# A shortest win of " + world_name + ", found by advtool solve:\n";
  out += "#   advrun --replay win.replay GAME_DIR\n";
  for (const ReplayLine& line : stepper.start_inputs()) out += line + "\n";
  for (const PathStep& step : win) {
    out += "# " + step.command.Name() + "\n";
    for (const ReplayLine& line : step.inputs) out += line + "\n";
  }
  out += "expect-exit 1\n";
  return out;
}

std::vector<Command> WalkthroughCommands(const std::string& script_text) {
  std::vector<Command> out;
  ScriptPlaces places;
  for (int k = 1; k <= 16; ++k) {
    places.named_buttons[kPanelButtonNames[static_cast<std::size_t>(k)]] =
        kPanelButtons[static_cast<std::size_t>(k)];
    places.named_buttons[std::to_string(k)] = kPanelButtons[static_cast<std::size_t>(k)];
  }
  places.look_area = kPictureArea;
  auto parsed = ParseReplayScript(script_text, places);
  if (const auto* e = std::get_if<ScriptError>(&parsed)) {
    throw std::runtime_error(std::to_string(e->line) + ": " + e->message);
  }
  const auto* steps = &std::get<std::vector<ReplayStep>>(parsed);
  // A verb command begun with Space (a flag beside the command, since GCC
  // warns falsely about an optional holding vectors here).
  Command verb;
  bool in_verb = false;
  bool confirmed_possible = false;
  auto finish = [&] {
    if (in_verb && !verb.picks.empty()) out.push_back(verb);
    verb = Command{};
    in_verb = false;
  };
  for (const ReplayStep& step : *steps) {
    const std::string& src = step.source;
    if (step.kind == StepKind::kChoose) {
      if (!in_verb) {
        throw std::runtime_error(std::to_string(step.line) + ": a list pick outside a command");
      }
      verb.picks.push_back(step.text);
      confirmed_possible = true;
      continue;
    }
    if (src.rfind("button ", 0) == 0) {
      finish();
      std::string name = src.substr(7);
      for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      int k = 0;
      for (int i = 1; i <= 12; ++i) {
        if (name == kPanelButtonNames[static_cast<std::size_t>(i)]) k = i;
      }
      if (k == 0) {
        throw std::runtime_error(std::to_string(step.line) + ": not a direction: " + name);
      }
      Command c;
      c.direction = k;
      out.push_back(c);
      continue;
    }
    if (src == "key space") {
      if (in_verb && confirmed_possible) {
        finish();  // the confirmation
      } else {
        finish();
        in_verb = true;
        confirmed_possible = false;
      }
      continue;
    }
    // A look at the picture only writes the room's or creature's description.
    if (src == "look") {
      finish();
      continue;
    }
    // Enter only answers the game's waits for a key.
    if (step.kind == StepKind::kKeys && step.keys == std::vector<KeyStroke>{CharStroke('\r')}) {
      continue;
    }
    if (step.kind == StepKind::kExpect || step.kind == StepKind::kExpectNot ||
        step.kind == StepKind::kExpectExit || step.kind == StepKind::kScreenshot ||
        step.kind == StepKind::kWait) {
      continue;
    }
    throw std::runtime_error(std::to_string(step.line) + ": not part of a command: " + src);
  }
  finish();
  return out;
}

WalkthroughResult CheckWalkthrough(Stepper& stepper, const std::vector<Command>& commands,
                                   int depth, uint64_t max_states_each,
                                   const std::function<void(const SearchProgress&)>& progress) {
  const Clock::time_point start = Clock::now();
  WalkthroughResult result;
  std::vector<std::string> along{stepper.start()};
  std::set<uint16_t> rooms{stepper.Location(stepper.start())};
  std::set<std::string> offered;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const StepResult r = stepper.Step(along.back(), commands[i]);
    if (!r.completed) {
      result.failure = "command " + std::to_string(i + 1) + " (" + commands[i].Name() +
                       ") cannot be given there";
      return result;
    }
    result.steps.push_back(PathStep{commands[i], r.inputs, false});
    if (r.outcome == Outcome::kLost) {
      result.failure = "the game ends without a win at command " + std::to_string(i + 1) + " (" +
                       commands[i].Name() + ")";
      return result;
    }
    for (std::size_t k = 1; k < commands[i].picks.size(); ++k) {
      offered.insert(commands[i].picks[k]);
    }
    rooms.insert(stepper.Location(r.state));
    if (r.outcome == Outcome::kWon) {
      result.wins = true;
      break;
    }
    along.push_back(r.state);
  }
  if (!result.wins) {
    result.failure = "the walkthrough ends before the game is won";
    return result;
  }

  // Known answers: 1 a win can still be reached, 2 it cannot.
  std::unordered_map<std::string, uint8_t> known;
  for (const std::string& s : along) known[s] = 1;

  // Whether a win can be reached from `s`: first by the rest of the
  // walkthrough, else by a bounded search for a known answer.
  auto decide = [&](const std::string& s, std::size_t from) -> uint8_t {
    if (auto it = known.find(s); it != known.end()) return it->second;
    std::string cur = s;
    for (std::size_t i = from; i < commands.size(); ++i) {
      const StepResult r = stepper.Step(cur, commands[i]);
      if (!r.completed) continue;
      if (r.outcome == Outcome::kLost) break;
      if (r.outcome == Outcome::kWon) return known[s] = 1;
      cur = r.state;
    }
    std::unordered_map<std::string, std::string> parent{{s, ""}};
    std::deque<std::string> queue{s};
    std::string found;
    while (!queue.empty() && found.empty()) {
      if (parent.size() > max_states_each) return 0;
      const std::string x = queue.front();
      queue.pop_front();
      for (auto& [c, r] : stepper.Expand(x)) {
        if (!r.completed || r.outcome == Outcome::kLost || !r.changed) continue;
        if (r.outcome == Outcome::kWon) {
          found = x;
          break;
        }
        if (auto it = known.find(r.state); it != known.end() && it->second == 1) {
          found = x;
          break;
        }
        if (parent.emplace(r.state, x).second) queue.push_back(r.state);
      }
    }
    if (found.empty()) {
      for (const auto& [x, p] : parent) known[x] = 2;  // nothing reached from them wins
      return 2;
    }
    for (std::string x = found; !x.empty(); x = parent[x]) known[x] = 1;
    return 1;
  };

  std::set<std::string> reported;
  Clock::time_point last_report = start;
  for (std::size_t i = 0; i < along.size(); ++i) {
    std::unordered_map<std::string, std::pair<std::string, PathStep>> parent;
    parent.emplace(along[i], std::pair<std::string, PathStep>{});
    std::vector<std::string> level{along[i]};
    for (int d = 0; d < depth; ++d) {
      std::vector<std::string> next;
      for (const std::string& x : level) {
        for (auto& [c, r] : stepper.Expand(x)) {
          for (std::size_t k = 1; k < c.picks.size(); ++k) offered.insert(c.picks[k]);
          if (!r.state.empty()) rooms.insert(stepper.Location(r.state));
          if (!r.completed || r.outcome != Outcome::kGoesOn || !r.changed) continue;
          if (!parent.emplace(r.state, std::pair{x, PathStep{c, r.inputs, false}}).second) continue;
          ++result.states;
          const uint8_t answer = decide(r.state, i);
          if (answer == 0) ++result.undecided;
          if (answer == 2) {
            // Report where the way first turns into a dead end.
            if (known[x] == 2 || !reported.insert(r.state).second) continue;
            std::vector<PathStep> way(result.steps.begin(),
                                      result.steps.begin() + static_cast<long>(i));
            std::vector<PathStep> tail;
            for (std::string y = r.state; y != along[i]; y = parent[y].first) {
              tail.push_back(parent[y].second);
            }
            way.insert(way.end(), tail.rbegin(), tail.rend());
            result.dead_ends.push_back(DeadEnd{way});
            continue;  // nothing past a dead end is a new finding
          }
          next.push_back(r.state);
        }
        if (progress && SecondsSince(last_report) >= 1.0) {
          last_report = Clock::now();
          progress({result.states, next.size(), SecondsSince(start)});
        }
      }
      level = std::move(next);
    }
  }
  result.rooms_reached.assign(rooms.begin(), rooms.end());
  result.objects_offered.assign(offered.begin(), offered.end());
  result.seconds = SecondsSince(start);
  return result;
}

}  // namespace adv::authoring

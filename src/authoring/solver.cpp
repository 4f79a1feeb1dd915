// SPDX-License-Identifier: GPL-3.0-or-later
// Breadth-first search over the states of a world, a walk counting as one
// step; dead ends found from the edges kept; walkthroughs replayed and
// searched around.
#include "authoring/solver.h"

#include <algorithm>
#include <array>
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
  std::vector<uint8_t> expanded, can_win, self_loop;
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
      self_loop.push_back(0);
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

// Among states from which no win can be reached, those that cannot go on
// for ever: no command leaves them as they are and every command that
// changes them leads to another such state, so every way on is finite and
// ends in a death. `succ(i, f)` calls f for each edge from dead state i
// (to states that are dead too); `sink(j)` is 1 for a dead state known to
// go on for ever, 2 for one known doomed, 0 for one among `dead`.
template <typename Succ, typename Sink>
std::vector<uint8_t> Doomed(const std::vector<uint32_t>& dead,
                            const std::vector<uint8_t>& self_loop, Succ succ, Sink sink) {
  // Peel states whose every edge leads to a doomed state; what is left
  // reaches a cycle or a state that changes nothing.
  std::unordered_map<uint32_t, uint32_t> local;
  for (uint32_t i = 0; i < dead.size(); ++i) local.emplace(dead[i], i);
  std::vector<uint32_t> left(dead.size(), 0);
  std::vector<std::vector<uint32_t>> preds(dead.size());
  std::vector<uint8_t> doomed(dead.size(), 0);
  for (uint32_t i = 0; i < dead.size(); ++i) {
    succ(dead[i], [&](uint32_t j) {
      const auto it = local.find(j);
      if (it == local.end()) {
        if (sink(j) != 2) ++left[i];  // one that goes on for ever, or unknown
        return;
      }
      ++left[i];
      preds[it->second].push_back(i);
    });
  }
  std::vector<uint32_t> work;
  for (uint32_t i = 0; i < dead.size(); ++i) {
    if (left[i] == 0 && !self_loop[i]) work.push_back(i);
  }
  while (!work.empty()) {
    const uint32_t i = work.back();
    work.pop_back();
    doomed[i] = 1;
    for (uint32_t p : preds[i]) {
      if (--left[p] == 0 && !self_loop[p]) work.push_back(p);
    }
  }
  return doomed;
}

int CountChanging(const std::vector<PathStep>& way) {
  return static_cast<int>(
      std::count_if(way.begin(), way.end(), [](const PathStep& s) { return !s.walk; }));
}

}  // namespace

std::string WayText(const std::vector<PathStep>& way,
                    const std::array<std::string, 4>& exit_names) {
  std::string out;
  for (const PathStep& s : way) {
    if (!out.empty()) out += ", ";
    const int k = s.command.direction;
    if (k >= 9 && k <= 12 && !exit_names[static_cast<std::size_t>(k - 9)].empty()) {
      out += exit_names[static_cast<std::size_t>(k - 9)];
    } else {
      out += s.command.Name();
    }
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
      if (!r.changed) {
        graph.self_loop[u] = 1;  // the game goes on as it is
        continue;
      }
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
    std::vector<uint32_t> dead;
    std::vector<uint8_t> dead_loop;
    for (uint32_t i = 0; i < n; ++i) {
      if (may_win[i]) continue;
      dead.push_back(i);
      dead_loop.push_back(graph.self_loop[i]);
    }
    // Successors from the edges kept backwards.
    std::vector<std::vector<uint32_t>> succ(n);
    for (uint32_t v : dead) {
      for (uint32_t p : graph.preds[v]) {
        if (!may_win[p]) succ[p].push_back(v);
      }
    }
    const std::vector<uint8_t> doomed = Doomed(
        dead, dead_loop,
        [&](uint32_t i, const auto& f) {
          for (uint32_t j : succ[i]) f(j);
        },
        [](uint32_t) { return 0; });
    std::vector<uint8_t> fate(n, 0);  // 0 may win, 1 dead end, 2 doomed
    for (std::size_t k = 0; k < dead.size(); ++k) fate[dead[k]] = doomed[k] ? 2 : 1;
    std::vector<uint32_t> entries, doomed_entries;
    for (uint32_t i : dead) {
      const bool first = graph.parent[i] == kNone || fate[graph.parent[i]] != fate[i];
      if (fate[i] == 2) {
        ++result.doomed_states;
        if (graph.parent[i] == kNone || may_win[graph.parent[i]]) doomed_entries.push_back(i);
      } else {
        ++result.dead_states;
        if (first) entries.push_back(i);
      }
    }
    // Shortest first: by commands that change the world, then by all.
    auto ways_to = [&](const std::vector<uint32_t>& to) {
      std::vector<std::pair<uint32_t, std::vector<PathStep>>> ways;
      for (uint32_t e : to) ways.emplace_back(e, graph.WayTo(e));
      std::stable_sort(ways.begin(), ways.end(), [&](const auto& a, const auto& b) {
        if (graph.dist[a.first] != graph.dist[b.first]) {
          return graph.dist[a.first] < graph.dist[b.first];
        }
        return a.second.size() < b.second.size();
      });
      std::vector<DeadEnd> out;
      for (auto& [e, way] : ways) out.push_back(DeadEnd{std::move(way)});
      return out;
    };
    result.dead_ends = ways_to(entries);
    result.doomed = ways_to(doomed_entries);
    // Rooms by the fates of the states in them.
    std::map<uint16_t, std::array<uint64_t, 3>> by_room;
    for (uint32_t i = 0; i < n; ++i) ++by_room[stepper.Location(*graph.key[i])][fate[i]];
    for (const auto& [room, count] : by_room) {
      if (count[0] != 0) continue;
      (count[1] != 0 ? result.dead_end_rooms : result.doomed_rooms).push_back(room);
    }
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

namespace {

// The states met around a walkthrough, each expanded at most once (the
// engine's steps are the cost; walking the edges kept is cheap), with what
// is known of each: whether a win can still be reached from it.
class Around {
 public:
  enum Answer : uint8_t { kUnknown, kWins, kDeadEnd, kDoomed };

  // `rooms_at[i]`: where the walkthrough gives its command i.
  Around(Stepper& stepper, const std::vector<Command>& walkthrough, std::vector<uint16_t> rooms_at)
      : stepper_(stepper), walkthrough_(walkthrough), rooms_at_(std::move(rooms_at)) {}

  uint32_t Add(const std::string& s) {
    auto [it, inserted] = ids_.try_emplace(s, static_cast<uint32_t>(key_.size()));
    if (inserted) {
      key_.push_back(&it->first);
      answer_.push_back(kUnknown);
      expanded_.push_back(0);
      self_loop_.push_back(0);
      edges_.emplace_back();
    }
    return it->second;
  }
  uint8_t answer(uint32_t id) const { return answer_[id]; }
  void set_answer(uint32_t id, uint8_t a) { answer_[id] = a; }
  const Command& command(uint32_t id) const { return commands_[id]; }
  uint64_t expanded() const { return expanded_count_; }

  // Every command that changes the state and lets the game go on, as
  // (state, command); expands the state the first time.
  const std::vector<std::pair<uint32_t, uint32_t>>& Edges(uint32_t id) {
    if (!expanded_[id]) Expand(id);
    return edges_[id];
  }

  // Whether a win can still be reached from `id`, whose way left the
  // walkthrough after its command `from`: first by the rest of the
  // walkthrough, else by a search of at most `budget` new states.
  uint8_t Decide(uint32_t id, std::size_t from, uint64_t budget) {
    if (answer_[id] != kUnknown) return answer_[id];
    if (RestWins(id, from)) return answer_[id] = kWins;
    return Search(id, from, budget);
  }

  std::set<uint16_t> rooms;
  std::set<std::string> offered;

 private:
  void Expand(uint32_t id) {
    expanded_[id] = 1;
    ++expanded_count_;
    const std::string state = *key_[id];
    std::vector<std::pair<uint32_t, uint32_t>> edges;
    for (auto& [c, r] : stepper_.Expand(state)) {
      for (std::size_t k = 1; k < c.picks.size(); ++k) offered.insert(c.picks[k]);
      if (!r.state.empty()) rooms.insert(stepper_.Location(r.state));
      if (!r.completed || r.outcome == Outcome::kLost) continue;
      if (r.outcome == Outcome::kWon) {
        answer_[id] = kWins;
        continue;
      }
      if (!r.changed) {
        self_loop_[id] = 1;
        continue;
      }
      edges.emplace_back(Add(r.state), Intern(c));
    }
    edges_[id] = std::move(edges);
  }

  uint32_t Intern(const Command& c) {
    auto [it, inserted] =
        command_ids_.try_emplace(std::to_string(c.direction) + c.Name(), commands_.size());
    if (inserted) commands_.push_back(c);
    return it->second;
  }

  // Plays the rest of the walkthrough from the state, skipping commands
  // that cannot be given; before each command, walks to the room where the
  // walkthrough gives it (a way that left by a walk, or did things in
  // another order, is still in step). Stops early at a state known to win.
  bool RestWins(uint32_t id, std::size_t from) {
    std::string cur = *key_[id];
    for (std::size_t i = from; i < walkthrough_.size(); ++i) {
      if (i < rooms_at_.size() && stepper_.Location(cur) != rooms_at_[i]) {
        Walk(cur, rooms_at_[i]);
      }
      const StepResult r = stepper_.Step(cur, walkthrough_[i]);
      if (!r.completed) continue;
      if (r.outcome == Outcome::kLost) return false;
      if (r.outcome == Outcome::kWon) return true;
      if (!r.changed) continue;
      cur = r.state;
      if (const auto it = ids_.find(cur); it != ids_.end()) {
        if (answer_[it->second] == kWins) return true;
        if (answer_[it->second] != kUnknown) return false;
      }
    }
    return false;
  }

  // Walks `state` to `room` by the fewest moves that change nothing but the
  // location; leaves it as it is when there is no such way.
  void Walk(std::string& state, uint16_t room) {
    std::unordered_map<std::string, std::string> from{{state, ""}};
    std::deque<std::string> queue{state};
    while (!queue.empty() && from.size() < 256) {
      const std::string x = queue.front();
      queue.pop_front();
      for (int k : stepper_.Exits(x)) {
        Command c;
        c.direction = k;
        const StepResult r = stepper_.Step(x, c);
        if (!r.completed || r.outcome != Outcome::kGoesOn || !OnlyWalked(x, r.state)) continue;
        if (!from.emplace(r.state, x).second) continue;
        if (stepper_.Location(r.state) == room) {
          state = r.state;
          return;
        }
        queue.push_back(r.state);
      }
    }
  }

  // Breadth-first through the states reachable from `id` for one known to
  // win. States known dead are not searched again: nothing reached from
  // them wins. A state that only differs from one already met by higher
  // creature counters is covered by it (see Stepper::Counters): without
  // this, a creature's countdown multiplies its room's states by every
  // order of the commands given in it.
  uint8_t Search(uint32_t id, std::size_t from, uint64_t budget) {
    std::unordered_map<uint32_t, uint32_t> parent{{id, kNone}};
    std::deque<uint32_t> queue{id};
    std::vector<uint32_t> seen{id};
    std::unordered_map<std::string, std::vector<uint32_t>> met;  // creature present, by the rest
    std::vector<std::pair<uint32_t, uint32_t>> covered;          // (state, the one covering it)
    auto covering = [&](uint32_t y) -> uint32_t {
      const std::string& s = *key_[y];
      if (!stepper_.CreaturePresent(s)) return kNone;
      const auto [turns, fights] = stepper_.Counters(s);
      std::vector<uint32_t>& same = met[stepper_.WithoutCounters(s)];
      for (uint32_t z : same) {
        const auto [t, f] = stepper_.Counters(*key_[z]);
        if (t <= turns && f <= fights) return z;
      }
      same.push_back(y);
      return kNone;
    };
    covering(id);
    uint64_t spent = 0;
    uint32_t found = kNone;
    constexpr int kTries = 32;
    int tries = 0;
    while (!queue.empty() && found == kNone) {
      const uint32_t x = queue.front();
      queue.pop_front();
      if (answer_[x] == kDeadEnd || answer_[x] == kDoomed) continue;
      if (!expanded_[x]) {
        if (spent >= budget) {
          return kUnknown;
        }
        ++spent;
        Expand(x);
      }
      if (answer_[x] == kWins) {
        found = x;
        break;
      }
      for (const auto& [y, c] : edges_[x]) {
        if (!parent.emplace(y, x).second) continue;
        // The rest of the walkthrough from the first states around: one
        // command may be all it takes to get back in step (a creature that
        // bars the way beaten first, where the walkthrough beats it later).
        if (answer_[y] == kUnknown && tries < kTries) {
          ++tries;
          if (RestWins(y, from)) answer_[y] = kWins;
        }
        if (answer_[y] == kWins) {
          found = y;
          break;
        }
        if (const uint32_t z = covering(y); z != kNone) {
          covered.emplace_back(y, z);
          continue;
        }
        seen.push_back(y);
        queue.push_back(y);
      }
    }
    if (found != kNone) {
      for (uint32_t x = found; x != kNone; x = parent[x]) answer_[x] = kWins;
      return kWins;
    }
    // Nothing reached wins: each is a dead end or doomed.
    std::vector<uint32_t> dead;
    std::vector<uint8_t> loops;
    std::unordered_map<uint32_t, std::size_t> at;
    for (uint32_t x : seen) {
      if (answer_[x] != kUnknown) continue;
      at.emplace(x, dead.size());
      dead.push_back(x);
      loops.push_back(self_loop_[x]);
    }
    // A covered state is doomed when the one covering it is (it can do no
    // more); first taken as doomed, then as going on for ever wherever the
    // one covering it turns out to, until nothing changes.
    std::unordered_map<uint32_t, uint32_t> cover(covered.begin(), covered.end());
    std::set<uint32_t> goes_on;
    std::vector<uint8_t> doomed;
    auto is_doomed = [&](uint32_t z) {
      if (const auto it = at.find(z); it != at.end()) return doomed[it->second] != 0;
      return answer_[z] == kDoomed;
    };
    for (;;) {
      doomed = Doomed(
          dead, loops,
          [&](uint32_t x, const auto& f) {
            for (const auto& [y, c] : edges_[x]) f(y);
          },
          [&](uint32_t y) -> int {
            if (cover.count(y)) return goes_on.count(y) ? 1 : 2;
            return answer_[y] == kDoomed ? 2 : 1;
          });
      bool changed = false;
      for (const auto& [y, z] : covered) {
        if (!goes_on.count(y) && !is_doomed(z)) changed = goes_on.insert(y).second || changed;
      }
      if (!changed) break;
    }
    for (std::size_t k = 0; k < dead.size(); ++k) {
      answer_[dead[k]] = doomed[k] ? kDoomed : kDeadEnd;
    }
    // A covered state left as it is may still be a dead end or doomed.
    for (const auto& [y, z] : covered) {
      if (!goes_on.count(y) && answer_[y] == kUnknown) answer_[y] = kDoomed;
    }
    return answer_[id];
  }

  Stepper& stepper_;
  const std::vector<Command>& walkthrough_;
  std::vector<uint16_t> rooms_at_;
  std::unordered_map<std::string, uint32_t> ids_;
  std::vector<const std::string*> key_;
  std::vector<uint8_t> answer_, expanded_, self_loop_;
  std::vector<std::vector<std::pair<uint32_t, uint32_t>>> edges_;
  std::vector<Command> commands_;
  std::unordered_map<std::string, uint32_t> command_ids_;
  uint64_t expanded_count_ = 0;
};

}  // namespace

WalkthroughResult CheckWalkthrough(Stepper& stepper, const std::vector<Command>& commands,
                                   int depth, uint64_t max_states_each,
                                   const std::function<void(const SearchProgress&)>& progress) {
  const Clock::time_point start = Clock::now();
  WalkthroughResult result;
  std::vector<std::string> along{stepper.start()};
  std::vector<uint16_t> rooms_at;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    rooms_at.push_back(stepper.Location(along.back()));
    const StepResult r = stepper.Step(along.back(), commands[i]);
    if (!r.completed || r.outcome != Outcome::kGoesOn) break;
    along.push_back(r.state);
  }
  along.resize(1);
  Around around(stepper, commands, rooms_at);
  around.rooms.insert(stepper.Location(stepper.start()));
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
      around.offered.insert(commands[i].picks[k]);
    }
    around.rooms.insert(stepper.Location(r.state));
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

  // Breadth-first from every state along the walkthrough at once, so each
  // state is met once, by its shortest way from the walkthrough.
  struct Way {
    uint32_t parent = kNone, command = kNone;
    uint32_t from = 0;  // the state of the walkthrough it leaves
  };
  std::unordered_map<uint32_t, Way> ways;
  std::vector<uint32_t> level;
  for (std::size_t i = 0; i < along.size(); ++i) {
    const uint32_t id = around.Add(along[i]);
    around.set_answer(id, Around::kWins);
    if (ways.emplace(id, Way{kNone, kNone, static_cast<uint32_t>(i)}).second) level.push_back(id);
  }
  auto way_to = [&](uint32_t id) {
    std::vector<PathStep> tail;
    uint32_t x = id;
    for (; ways[x].parent != kNone; x = ways[x].parent) {
      tail.push_back(PathStep{around.command(ways[x].command), {}, false});
    }
    std::vector<PathStep> way(result.steps.begin(),
                              result.steps.begin() + static_cast<long>(ways[x].from));
    way.insert(way.end(), tail.rbegin(), tail.rend());
    return way;
  };
  Clock::time_point last_report = start;
  for (int d = 0; d < depth; ++d) {
    std::vector<uint32_t> next;
    for (const uint32_t x : level) {
      const std::vector<std::pair<uint32_t, uint32_t>> edges = around.Edges(x);
      for (const auto& [y, c] : edges) {
        if (!ways.emplace(y, Way{x, c, ways[x].from}).second) continue;
        ++result.states;
        const uint8_t answer = around.Decide(y, ways[y].from, max_states_each);
        if (answer == Around::kUnknown) {
          // Past a state left undecided every search would hit the bound
          // again (the states it reaches are among those it would search).
          ++result.undecided;
          result.undecided_ways.push_back(DeadEnd{way_to(y)});
          continue;
        }
        if (answer == Around::kDeadEnd) {
          // Where the way first turns into a dead end; nothing past it is
          // a new finding.
          if (around.answer(x) != Around::kDeadEnd) result.dead_ends.push_back(DeadEnd{way_to(y)});
          continue;
        }
        if (answer == Around::kDoomed) {
          if (around.answer(x) != Around::kDoomed) result.doomed.push_back(DeadEnd{way_to(y)});
          continue;
        }
        next.push_back(y);
      }
      if (progress && SecondsSince(last_report) >= 1.0) {
        last_report = Clock::now();
        progress({result.states, next.size(), SecondsSince(start)});
      }
    }
    level = std::move(next);
  }
  result.expanded = around.expanded();
  result.rooms_reached.assign(around.rooms.begin(), around.rooms.end());
  result.objects_offered.assign(around.offered.begin(), around.offered.end());
  result.seconds = SecondsSince(start);
  return result;
}

}  // namespace adv::authoring

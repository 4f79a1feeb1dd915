// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/solve_command.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "authoring/solver.h"
#include "authoring/source.h"
#include "device/cp737.h"
#include "device/device.h"
#include "engine/stepper.h"
#include "world/world_error.h"

namespace adv::authoring {

namespace fs = std::filesystem;

// The exit statuses listed here are the ones SolveCommand returns. A usage error also returns 1,
// the same status as no win within the bound.
const char* const kSolveHelp =
    "usage: advtool solve GAME_DIR|SRC_DIR [-o win.replay] [--max-states N]\n"
    "                     [--max-seconds S] [--best-score] [--stats]\n"
    "       advtool solve GAME_DIR|SRC_DIR --walkthrough FILE [--depth D] [--stats]\n"
    "\n"
    "Plays the world with the player's own rules, breadth-first over every state\n"
    "the player can bring about, a walk to any room that changes nothing else\n"
    "counting as one step, and writes the shortest win (in commands that change\n"
    "the world) as a replay script from program start: to FILE with -o, else to\n"
    "standard output. --best-score looks for the highest score among wins instead.\n"
    "The search stops after N states (default 1000000) or S seconds.\n"
    "Exit status: 0 a win was found, 1 none within the bound, 2 the world cannot\n"
    "be won (every reachable state searched).\n"
    "\n"
    "--walkthrough FILE proves that the replay script FILE wins, then looks for\n"
    "dead ends within D commands (default 3) of every state along it; each is\n"
    "decided by the rest of the walkthrough, else by a search of at most N states\n"
    "not yet searched (--max-states, default 5000 here).\n"
    "Progress goes to standard error when it is a terminal. --stats writes the\n"
    "commands given, the time and the rate (commands/s) to standard error at the\n"
    "end, terminal or not.\n";

namespace {

// A folder of game files for the step function: the folder itself, or the
// source compiled into a temporary folder removed afterwards.
class PlayableFolder {
 public:
  // Uses a game folder as it stands. A source is taken from `loaded`, or compiled here, where the
  // first error finding throws. The result is written to a temporary folder named from the process
  // id and a per-process counter, so two folders made in one run never share a name.
  PlayableFolder(const fs::path& dir, const WorldData* loaded) {
    if (!IsSourceDir(dir)) {
      path_ = dir;
      return;
    }
    // Declared at this scope so that `loaded` can point at it until WriteGameDir has finished.
    WorldData compiled;
    if (!loaded) {
      Diagnostics diag;
      compiled = LoadSourceDir(dir, diag, true);
      for (const Finding& f : diag.findings()) {
        if (f.severity == Severity::kError) throw std::runtime_error(Diagnostics::Format(f));
      }
      loaded = &compiled;
    }
    // Set only for sources; for a game folder the names stay empty, so WayText falls back to the
    // command names.
    exit_names_ = loaded->exit_names;
    static int counter = 0;
    tmp_ = fs::temp_directory_path() /
           ("advtool-solve-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    WriteGameDir(*loaded, tmp_);
    path_ = tmp_;
  }
  // Removes only a folder this object created (tmp_ is empty for game folders). The error_code
  // keeps the destructor from throwing.
  ~PlayableFolder() {
    std::error_code ec;
    if (!tmp_.empty()) fs::remove_all(tmp_, ec);
  }
  // No copies, so two objects can never remove the same temporary folder.
  PlayableFolder(const PlayableFolder&) = delete;
  PlayableFolder& operator=(const PlayableFolder&) = delete;
  const fs::path& path() const { return path_; }
  const std::array<std::string, 4>& exit_names() const { return exit_names_; }

 private:
  fs::path path_, tmp_;
  std::array<std::string, 4> exit_names_;
};

std::string Seconds(double s) {
  char buf[32];
  // Keeps one decimal place: 20.14 is shown as "20.1".
  std::snprintf(buf, sizeof buf, "%.1f", s);
  return buf;
}

std::string Plural(uint64_t n, const std::string& word) {
  // 1 gives "1 command"; 0 and 2 give "0 commands" and "2 commands".
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// Progress on standard error when it is a terminal: one line rewritten.
struct Progress {
  bool on = false;
  // The rate is zero before any time has passed, which avoids a division by zero. The trailing
  // spaces cover the tail of a longer line written before.
  void operator()(const SearchProgress& p) const {
    if (!on) return;
    std::cerr << "\r" << p.states << " states, " << p.queued << " queued, "
              << static_cast<uint64_t>(p.seconds > 0 ? p.states / p.seconds : 0) << " states/s   "
              << std::flush;
  }
  void Done() const {
    // Blanks 60 columns and returns to the line start, so the next output starts on a clean line.
    if (on) std::cerr << "\r" << std::string(60, ' ') << "\r" << std::flush;
  }
};

// "123456 commands given in 20.1 s: 6142 commands/s"
void Rate(std::ostream& err, uint64_t steps, double seconds) {
  // The rate is truncated to a whole number.
  err << Plural(steps, "command") << " given in " << Seconds(seconds)
      << " s: " << static_cast<uint64_t>(seconds > 0 ? static_cast<double>(steps) / seconds : 0)
      << " commands/s\n";
}

// Reads the whole file as bytes; returns false only when it cannot be opened.
bool ReadFile(const fs::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

}  // namespace

// Parses the arguments, opens the game, then either checks a walkthrough or searches for a win.
// Every failure before the search returns 1.
int SolveCommand(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  std::string dir, output, walkthrough;
  SolveOptions options;
  int depth = 3;
  bool bad = false;
  bool stats = false;
  bool max_states_given = false;
  // Stops at the first bad argument, so later ones are not looked at.
  for (std::size_t i = 0; i < a.size() && !bad; ++i) {
    // Consumes the next argument as this option's value; when there is none, marks the call bad.
    auto value = [&]() -> std::string {
      if (i + 1 >= a.size()) {
        bad = true;
        return "";
      }
      return a[++i];
    };
    // The whole value must parse and be at least `lo`. "10k" fails because only 2 of its 3
    // characters are used; "--max-seconds 0" fails because its floor is 0.001; "--depth 0" passes.
    auto number = [&](double lo) -> double {
      const std::string v = value();
      try {
        std::size_t used = 0;
        const double n = std::stod(v, &used);
        if (used == v.size() && n >= lo) return n;
      } catch (...) {
      }
      bad = true;
      return 0;
    };
    if (a[i] == "-o") {
      output = value();
    } else if (a[i] == "--max-states") {
      // The cast truncates, so 2.9 becomes 2.
      options.max_states = static_cast<uint64_t>(number(1));
      max_states_given = true;
    } else if (a[i] == "--max-seconds") {
      options.max_seconds = number(0.001);
    } else if (a[i] == "--stats") {
      stats = true;
    } else if (a[i] == "--best-score") {
      options.best_score = true;
    } else if (a[i] == "--walkthrough") {
      walkthrough = value();
    } else if (a[i] == "--depth") {
      depth = static_cast<int>(number(0));
    } else if (dir.empty() && !a[i].empty() && a[i][0] != '-') {
      dir = a[i];
    } else {
      bad = true;
    }
  }
  if (bad || dir.empty()) {
    err << kSolveHelp;
    return 1;
  }
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    err << dir << ": no such folder\n";
    return 1;
  }
  // Shows progress only when writing to the real standard error and that is a terminal, so streams
  // passed in elsewhere never get the rewritten lines.
  Progress progress{&err == &std::cerr && isatty(STDERR_FILENO) != 0};
  options.progress = progress;

  // Built inside the try but used after it. The folder is declared first, so the stepper is
  // destroyed before the temporary folder is removed.
  std::optional<PlayableFolder> folder;
  std::optional<Stepper> stepper;
  try {
    folder.emplace(dir, nullptr);
    stepper.emplace(folder->path(), StepperOptions{options.best_score, false});
  } catch (const ProgramExit& e) {
    err << dir << ": the game ends before the player can act"
        << (e.message.empty() ? "" : ": " + e.message) << "\n";
    return 1;
  } catch (const std::exception& e) {
    err << e.what() << "\n";
    return 1;
  }

  if (!walkthrough.empty()) {
    std::string text;
    if (!ReadFile(walkthrough, text)) {
      err << walkthrough << ": cannot be read\n";
      return 1;
    }
    std::vector<Command> commands;
    try {
      commands = WalkthroughCommands(text);
    } catch (const std::exception& e) {
      err << walkthrough << ":" << e.what() << "\n";
      return 1;
    }
    // Checks around the walkthrough with 5000 states for each search unless --max-states was
    // given.
    const WalkthroughResult r = CheckWalkthrough(
        *stepper, commands, depth, max_states_given ? options.max_states : 5000, progress);
    progress.Done();
    // The rate is written whenever progress was shown, not only with --stats.
    if (stats || progress.on) Rate(err, stepper->steps(), r.seconds);
    if (!r.wins) {
      out << walkthrough << ": does not win: " << r.failure << "\n";
      return 1;
    }
    out << walkthrough << ": wins in " << Plural(r.steps.size(), "command") << "\n";
    for (const DeadEnd& d : r.dead_ends) {
      out << "dead end after: " << WayText(d.way_in, folder->exit_names())
          << " \u2014 the game can no longer be won\n";
    }
    // Shows at most five undecided ways; the full count appears on the summary line.
    for (std::size_t i = 0; i < r.undecided_ways.size() && i < 5; ++i) {
      out << "undecided within the bound after: "
          << WayText(r.undecided_ways[i].way_in, folder->exit_names()) << "\n";
    }
    // Shows only the first doomed way, as a note rather than a dead end.
    if (!r.doomed.empty()) {
      out << "deaths still to come (not dead ends), the first after: "
          << WayText(r.doomed[0].way_in, folder->exit_names()) << "\n";
    }
    out << "looked at " << Plural(r.states, "state") << " within " << Plural(depth, "command")
        << " of it (" << r.expanded << " expanded) in " << Seconds(r.seconds)
        << " s: " << Plural(r.dead_ends.size(), "dead end");
    if (r.undecided > 0) out << ", " << r.undecided << " undecided within the bound";
    out << "\n";
    return 0;
  }

  const SolveResult r = Solve(*stepper, options);
  progress.Done();
  const std::string searched =
      "searched " + Plural(r.states, "state") + " in " + Seconds(r.seconds) + " s";
  if (stats || progress.on) Rate(err, stepper->steps(), r.seconds);
  // Status 1 means the bound was hit; 2 means every reachable state was searched without a win.
  if (r.verdict == Verdict::kBound) {
    out << searched << ", no win found within the bound\n";
    return 1;
  }
  if (r.verdict == Verdict::kUnwinnable) {
    out << searched << ": proven unwinnable, no state the player can reach leads to a win\n";
    return 2;
  }
  std::string summary = searched + ": a win in " +
                        Plural(static_cast<uint64_t>(r.world_changing), "command") +
                        " that change the world (" + Plural(r.win.size(), "command") + " in all)";
  if (options.best_score) summary += ", scoring " + std::to_string(r.score);
  // The replay begins with the summary as a comment line, followed by the script from WinReplay
  // named after the folder's last component.
  const std::string replay =
      "# " + summary + "\n" + WinReplay(*stepper, r.win, fs::path(dir).filename().string());
  if (output.empty()) {
    out << replay;
    return 0;
  }
  std::ofstream f(output, std::ios::binary);
  f << replay;
  // Closed before the check, so a failure to flush the file is reported too.
  f.close();
  if (!f) {
    err << output << ": cannot be written\n";
    return 1;
  }
  out << summary << "\nwrote " << output << "\n";
  return 0;
}

std::string SearchFindings(const fs::path& dir, const WorldData& world, Diagnostics& diag,
                           uint64_t max_states) {
  // Everything said here is built as UTF-8 (names are converted as they are
  // quoted), so the findings must not be converted a second time.
  struct QuotesUtf8 {
    Diagnostics& diag;
    // Guard object: its destructor turns UTF-8 quoting off again on every return, including the
    // early "no search" one.
    explicit QuotesUtf8(Diagnostics& d) : diag(d) { diag.SetQuotesUtf8(true); }
    ~QuotesUtf8() { diag.SetQuotesUtf8(false); }
  } quotes_utf8(diag);
  std::optional<PlayableFolder> folder;
  std::optional<Stepper> stepper;
  try {
    folder.emplace(dir, &world);
    stepper.emplace(folder->path());
  } catch (...) {
    return "no search: the game does not start";
  }
  SolveOptions options;
  options.max_states = max_states;
  // Keeping the graph gives dead ends and doomed states. It also stops Solve from halting at the
  // first win, so the search runs until it is exhausted or reaches the bound.
  options.keep_graph = true;
  const SolveResult r = Solve(*stepper, options);
  // Findings with no place of their own are reported at the room file.
  const Pos pos = world.room_file;
  const std::string states = Plural(r.states, "state");

  // Keyed by the text of the way, so a dead end found by both the search and the walkthrough is
  // reported once.
  std::set<std::string> reported;
  auto dead_end = [&](const std::vector<PathStep>& way) {
    const std::string text = WayText(way, world.exit_names);
    if (!reported.insert(text).second) return;
    diag.Warning(pos, "after: " + text + " \u2014 the game can no longer be won");
  };
  constexpr std::size_t kShown = 5;
  // Dead ends are listed only when a win was found. Only the first five are shown, and the rest
  // are counted, so with 8 the warning reads "3 more dead ends".
  if (r.verdict == Verdict::kWon) {
    for (std::size_t i = 0; i < r.dead_ends.size() && i < kShown; ++i) {
      dead_end(r.dead_ends[i].way_in);
    }
    if (r.dead_ends.size() > kShown) {
      diag.Warning(pos, std::to_string(r.dead_ends.size() - kShown) + " more dead ends");
    }
  }
  // States from which every way on ends in a death are no fault, but an
  // author may want to know where they begin.
  std::vector<std::vector<PathStep>> doomed;
  for (const DeadEnd& d : r.doomed) doomed.push_back(d.way_in);

  // Along the walkthrough beside a source.
  const fs::path walk = dir / "walkthrough.replay";
  std::string text;
  bool walkthrough_wins = false;
  WalkthroughResult walked;
  // Only a source folder with a readable walkthrough.replay is checked, at depth 1 and at most
  // 2000 states for each search.
  if (IsSourceDir(dir) && ReadFile(walk, text)) {
    const Pos wpos{"walkthrough.replay", 0};
    try {
      const WalkthroughResult w =
          CheckWalkthrough(*stepper, WalkthroughCommands(text), 1, 2000, {});
      if (!w.wins) {
        diag.Error(wpos, "does not win: " + w.failure);
      } else {
        walkthrough_wins = true;
        walked = w;
        for (const DeadEnd& d : w.dead_ends) dead_end(d.way_in);
        for (const DeadEnd& d : w.doomed) doomed.push_back(d.way_in);
      }
    } catch (const std::exception& e) {
      diag.Error(wpos, std::string("cannot be followed: line ") + e.what());
    }
  }

  if (!doomed.empty()) {
    // Stable, so the shortest way comes first and ways of equal length keep the order they were
    // found in. With three doomed ways, the note reads "(2 more ways like it)".
    std::stable_sort(doomed.begin(), doomed.end(),
                     [](const auto& a, const auto& b) { return a.size() < b.size(); });
    std::string m = "after: " + WayText(doomed[0], world.exit_names) +
                    " \u2014 every way on ends in a death, which is not a dead end";
    if (doomed.size() > 1) m += " (" + std::to_string(doomed.size() - 1) + " more ways like it)";
    diag.Note(pos, m);
  }

  // An unwinnable verdict stands only when the walkthrough does not win: a
  // search that expanded every state would have found its win.
  if (r.verdict == Verdict::kUnwinnable) {
    diag.Error(pos, "the game cannot be won: no win from any of the " + states +
                        " the player can bring about");
  } else if (r.verdict == Verdict::kBound && !walkthrough_wins) {
    diag.Warning(pos, "no way to win found within " + states);
  }

  // What the search never reached, nor the walkthrough.
  std::set<uint16_t> rooms(r.rooms_reached.begin(), r.rooms_reached.end());
  rooms.insert(walked.rooms_reached.begin(), walked.rooms_reached.end());
  std::set<std::string> offered(r.objects_offered.begin(), r.objects_offered.end());
  offered.insert(walked.objects_offered.begin(), walked.objects_offered.end());
  std::set<int> carried(r.objects_carried.begin(), r.objects_carried.end());
  std::set<int> killed(r.creatures_killed.begin(), r.creatures_killed.end());
  std::vector<std::string> missed;
  // After an exhaustive search each miss is a warning of its own, with any points lost. Otherwise
  // misses are only gathered into one "not reached" line.
  auto never = [&](const Pos& at, const std::string& what, int points, const std::string& how) {
    if (r.exhaustive) {
      std::string m = what + " is never " + how;
      if (points > 0)
        m += ": its " + Plural(static_cast<uint64_t>(points), "point") + " are never scored";
      diag.Warning(at, m);
    } else {
      missed.push_back(what);
    }
  };
  for (const auto& e : world.rooms) {
    if (!rooms.count(e.rec.index)) {
      never(e.pos,
            "room " + std::to_string(e.rec.index) + " (" + Cp737ToUtf8(e.rec.name.str()) + ")",
            e.rec.points, "reached");
    }
  }
  for (std::size_t i = 0; i < world.nouns.size(); ++i) {
    const NounType& n = world.nouns[i].rec;
    const std::string what =
        "object " + std::to_string(n.index) + " (" + Cp737ToUtf8(n.ait.str()) + ")";
    // Objects are matched by name against the picks offered, so nouns with the same name count as
    // reached together. Carried indices are 1-based, hence i + 1.
    if (!offered.count(n.ait.str())) {
      never(world.nouns[i].pos, what, n.points, "within reach");
    } else if (n.points > 0 && !carried.count(static_cast<int>(i) + 1) && r.exhaustive) {
      diag.Warning(world.nouns[i].pos, what + " is never taken: its " + Plural(n.points, "point") +
                                           " are never scored");
    }
  }
  for (std::size_t i = 0; i < world.creatures.size(); ++i) {
    const CreatureType& c = world.creatures[i].rec;
    // Only creatures that start somewhere and are worth points are checked, and only after an
    // exhaustive search.
    if (c.points > 0 && c.location != no_place && !killed.count(static_cast<int>(i) + 1) &&
        r.exhaustive) {
      diag.Warning(world.creatures[i].pos, "creature " + std::to_string(c.index) + " (" +
                                               Cp737ToUtf8(c.name.str()) +
                                               ") is never defeated: its " +
                                               Plural(c.points, "point") + " are never scored");
    }
  }
  // For example: "not reached within 5000 states: room 3 (Hall), object 2 (lamp)".
  if (!missed.empty()) {
    std::string m = "not reached within " + states + ":";
    for (std::size_t i = 0; i < missed.size(); ++i) m += (i ? ", " : " ") + missed[i];
    diag.Warning(pos, m);
  }
  return r.exhaustive ? "search exhaustive: " + states
                      : "search cut off at " + states + ", not exhaustive";
}

// Runs the same kind of bounded search as SearchFindings and keeps only the rooms with no state
// that may still win.
RoomFates SearchRoomFates(const fs::path& dir, const WorldData& world, uint64_t max_states) {
  RoomFates fates;
  try {
    PlayableFolder folder(dir, &world);
    Stepper stepper(folder.path());
    SolveOptions options;
    options.max_states = max_states;
    options.keep_graph = true;
    const SolveResult r = Solve(stepper, options);
    fates.dead_end.insert(r.dead_end_rooms.begin(), r.dead_end_rooms.end());
    fates.doomed.insert(r.doomed_rooms.begin(), r.doomed_rooms.end());
  } catch (...) {
    // A game that does not start has no states to mark.
  }
  return fates;
}

}  // namespace adv::authoring

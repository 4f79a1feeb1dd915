// SPDX-License-Identifier: GPL-3.0-or-later
// The real programs against malformed inputs: world files that are FIFOs,
// /dev/zero or a gigabyte long, pictures with over-long strips, names full of
// control bytes, a replay script that is a folder, a megabyte typed at the
// Filename: prompt. Each case runs `advrun --replay` or `advtool check` in a
// child process under a watchdog: ten seconds and (outside sanitizer builds)
// 512 MB of address space, so a hang or runaway memory fails the case
// instead of the machine. Each case gives the expected status and a line the
// output must hold.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine_world.h"
#include "support/temp_dir.h"
#include "world/picture.h"
#include "world/save_temps.h"
#include "world/saved_game.h"

namespace adv::testing {
namespace {

namespace fs = std::filesystem;

// Long enough for advtool check's bounded search on a machine busy with
// other tests (a few seconds alone); a hang still ends the case.
constexpr auto kWatchdogTime = std::chrono::seconds(60);
constexpr rlim_t kAddressSpace = rlim_t{512} << 20;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves terabytes of address space up front.
constexpr bool kLimitAddressSpace = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLimitAddressSpace = false;
#else
constexpr bool kLimitAddressSpace = true;
#endif
#else
constexpr bool kLimitAddressSpace = true;
#endif

struct Outcome {
  int status = -1;      // exit status; -1 when killed or crashed
  std::string output;   // standard output, then standard error
  std::string failure;  // what the watchdog saw, empty when the run ended by itself
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs `args` in the folder `work`, with `stdin_text` coming through a
// pipe, under the watchdog.
Outcome RunWatched(const std::vector<std::string>& args, const fs::path& work,
                   const std::string& stdin_text = "") {
  const fs::path out = work / "stdout.txt";
  const fs::path err = work / "stderr.txt";
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return {-1, "", "cannot make a pipe"};
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (kLimitAddressSpace) {
      const rlimit limit{kAddressSpace, kAddressSpace};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out_fd < 0 || err_fd < 0 || ::chdir(work.c_str()) != 0) ::_exit(126);
    ::dup2(pipe_fds[0], 0);
    ::close(pipe_fds[1]);
    ::dup2(out_fd, 1);
    ::dup2(err_fd, 2);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipe_fds[0]);
  // Small texts only: they fit the pipe, so this never waits for the child.
  if (pid > 0 && !stdin_text.empty()) {
    (void)!::write(pipe_fds[1], stdin_text.data(), stdin_text.size());
  }
  ::close(pipe_fds[1]);
  Outcome o;
  if (pid < 0) {
    o.failure = "cannot fork";
    return o;
  }
  const auto deadline = std::chrono::steady_clock::now() + kWatchdogTime;
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &wstatus, 0);
      o.failure = "still running after " + std::to_string(kWatchdogTime.count()) + " s";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (o.failure.empty()) {
    if (WIFEXITED(wstatus)) {
      o.status = WEXITSTATUS(wstatus);
    } else {
      o.failure = "ended by signal " + std::to_string(WTERMSIG(wstatus)) +
                  " (a crash, or memory past the limit)";
    }
  }
  o.output = ReadAll(out) + ReadAll(err);
  return o;
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// `head`, then zeros up to `size` bytes, without using the disk for them.
void SparseFile(const fs::path& path, uint64_t size, const std::string& head = "") {
  WriteText(path, head);
  fs::resize_file(path, size);
}

std::string YblBytes(int w, int h) {
  Picture p;
  p.width = w;
  p.height = h;
  p.pixels.assign(static_cast<std::size_t>(w) * h, 3);
  const std::vector<uint8_t> bytes = EncodeYbl(p);
  return std::string(bytes.begin(), bytes.end());
}

std::string SaveIn(uint16_t room) {
  SaveRecType rec;
  rec.smylocation = room;
  for (std::size_t i = 0; i < rec.snounloc.size(); ++i) rec.snounloc[i] = 0;
  const std::vector<uint8_t> bytes = EncodeSave(rec);
  return std::string(bytes.begin(), bytes.end());
}

void Fifo(const fs::path& path) {
  fs::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

void Link(const fs::path& target, const fs::path& path) {
  fs::remove(path);
  fs::create_symlink(target, path);
}

// Through the logo, the title and the introduction into the hall.
constexpr const char* kStart = "key enter\nkey enter\nkey enter\n";

enum class Program { kPlayer, kCheck };

struct Case {
  const char* name;
  Program program;
  std::function<void(const fs::path& world)> damage;
  std::string script;  // the replay script (player only)
  int status;
  std::string expected;  // a line (or part of one) the output holds
  std::function<void(const fs::path& world, const Outcome&)> more = nullptr;  // further checks
};

std::string Fixed(std::size_t n, char c) {
  return std::string(n, c);
}

std::vector<Case> Cases() {
  const uint64_t kGiB = uint64_t{1} << 30;
  return {
      // The player: world files that cannot be opened end the game with
      // the line for a missing file.
      {"player: room.res is a FIFO", Program::kPlayer,
       [](const fs::path& w) { Fifo(w / "room.res"); }, std::string(kStart) + "expect-exit 1\n", 0,
       "Game file(s) not found."},
      {"player: object.res is /dev/zero", Program::kPlayer,
       [](const fs::path& w) { Link("/dev/zero", w / "object.res"); },
       std::string(kStart) + "expect-exit 1\n", 0, "Game file(s) not found."},
      {"player: text.res is a FIFO", Program::kPlayer,
       [](const fs::path& w) { Fifo(w / "text.res"); }, "key enter\nkey enter\nexpect-exit 1\n", 0,
       "Game file(s) not found."},
      {"player: firm.ybl is a FIFO", Program::kPlayer,
       [](const fs::path& w) { Fifo(w / "firm.ybl"); }, "expect-exit 1\n", 0,
       "One of the program files is missing."},
      {"player: a room picture that is a FIFO is not painted", Program::kPlayer,
       [](const fs::path& w) { Fifo(w / "hall.ybl"); }, std::string(kStart) + "expect Hall\n", 0,
       "",
       [](const fs::path&, const Outcome& o) {
         EXPECT_EQ(o.output.find("picture hall.ybl"), std::string::npos);
       }},
      // Files far longer than their format allows.
      {"player: a 1 GB room.res", Program::kPlayer,
       [kGiB](const fs::path& w) { SparseFile(w / "room.res", kGiB); },
       std::string(kStart) + "expect-exit 1\n", 0,
       "room.res: more than 199 records, the table holds 198"},
      {"player: a room picture with strips over 65535 bytes", Program::kPlayer,
       [kGiB](const fs::path& w) { SparseFile(w / "hall.ybl", kGiB, YblBytes(322, 200)); },
       std::string(kStart) + "expect-exit 1\n", 0, "hall.ybl: strips longer than 65535 bytes"},
      {"player: a 1 GB saved game loads from its first 914 bytes", Program::kPlayer,
       [kGiB](const fs::path& w) { SparseFile(w / "garden.sav", kGiB, SaveIn(4)); },
       std::string(kStart) + "button load\nkey y\nchoose garden.sav\nexpect Garden\n", 0, ""},
      {"player: text.res over 64 MiB is read from disk", Program::kPlayer,
       [](const fs::path& w) {
         const uint64_t size = fs::file_size(w / "text.res");
         const uint64_t big = ((uint64_t{65} << 20) / 81 + 1) * 81;
         // Zero bytes are empty records: the sections are still found.
         ASSERT_LT(size, big);
         fs::resize_file(w / "text.res", big);
       },
       std::string(kStart) + "expect A grand hall.\n", 0, ""},
      // A megabyte at the Filename: prompt: only eight characters count.
      {"player: a megabyte typed at Filename:", Program::kPlayer, nullptr,
       std::string(kStart) + "button save\ntype " + Fixed(1 << 20, 'a') +
           "\nkey enter\nexpect Game saved.\n",
       0, "",
       [](const fs::path& w, const Outcome&) { EXPECT_TRUE(fs::exists(w / "aaaaaaaa.sav")); }},
      {"player: old save temporaries are swept away at start", Program::kPlayer,
       [](const fs::path& w) {
         WriteText(w / ".save-old123", "x");
         WriteText(w / ".save-new123", "x");
         fs::last_write_time(w / ".save-old123",
                             fs::file_time_type::clock::now() - std::chrono::minutes(11));
       },
       "key enter\n", 0, "",
       [](const fs::path& w, const Outcome&) {
         EXPECT_FALSE(fs::exists(w / ".save-old123"));
         EXPECT_TRUE(fs::exists(w / ".save-new123"));
       }},
      // Replay scripts.
      {"replay: an unknown step with control bytes and a long line", Program::kPlayer, nullptr,
       "key enter\nbogus\x01\\" + Fixed(200, 'x') + "\n", 2,
       "replay:2: unknown step: bogus\\x01\\\\" + Fixed(73, 'x') + "..."},

      // advtool check: what the player refuses, check reports, once.
      {"check: object.res is a FIFO", Program::kCheck,
       [](const fs::path& w) { Fifo(w / "object.res"); }, "", 1,
       "object.res: error: cannot be opened (not a regular file): the player stops with \"Game "
       "file(s) not found.\""},
      {"check: a 10 MB room.res is reported once", Program::kCheck,
       [](const fs::path& w) { SparseFile(w / "room.res", 10u << 20); }, "", 1,
       "room.res: error: more than 199 records, the table holds 198: the player refuses it",
       [](const fs::path&, const Outcome& o) {
         std::istringstream lines(o.output);
         int room_lines = 0;
         for (std::string line; std::getline(lines, line);) {
           if (line.rfind("room.res", 0) == 0) ++room_lines;
         }
         EXPECT_LT(room_lines, 400);  // at most one line per record the table holds
         EXPECT_EQ(o.output.find("records, the table"), o.output.rfind("records, the table"));
       }},
      {"check: a 1 GB room.res", Program::kCheck,
       [kGiB](const fs::path& w) { SparseFile(w / "room.res", kGiB); }, "", 1,
       "room.res: error: more than 199 records"},
      {"check: a picture strip over 65535 bytes", Program::kCheck,
       [](const fs::path& w) {
         std::string bytes = YblBytes(40, 30);
         bytes.resize(4 + 65536);
         WriteText(w / "cat.ybl", bytes);
       },
       "", 1, "cat.ybl: error: strips longer than 65535 bytes"},
      {"check: a symbolic-link loop is an ordinary finding", Program::kCheck,
       [](const fs::path& w) { Link("loop.ybl", w / "loop.ybl"); }, "", 1,
       "loop.ybl: error: cannot be opened (Too many levels of symbolic links)",
       [](const fs::path&, const Outcome& o) {
         EXPECT_EQ(o.output.find("filesystem error"), std::string::npos);
       }},
      {"check: record text with NUL, line feed and backslash is escaped", Program::kCheck,
       [](const fs::path& w) {
         std::vector<std::string> lines = EngineWorld().text;
         lines.push_back(std::string("ROOM_DESCR x\0y\nz\\\x97", 18));
         lines.push_back("END_ROOM_DESCR");
         WriteTextFile(w / "text.res", lines);
       },
       "", 0, "warning: 'x\\x00y\\x0az\\\\Ω' is not a plain number"},
      {"check: warns about save temporaries", Program::kCheck,
       [](const fs::path& w) { WriteText(w / ".save-abc123", "x"); }, "", 0,
       ".save-abc123: warning: left behind by a save that was cut short"},
  };
}

TEST(MalformedInputs, EachEndsAsItShouldWithinTheWatchdog) {
  const std::string advrun = std::string(ADV_BINARY_DIR) + "/apps/advrun";
  const std::string advtool = std::string(ADV_BINARY_DIR) + "/apps/advtool";
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const TempDir work("malformed");
    const fs::path world = work / "world";
    EngineWorld().Write(world);
    if (c.damage) c.damage(world);
    std::vector<std::string> args;
    if (c.program == Program::kPlayer) {
      // A relative name, as the messages quote it.
      WriteText(work / "replay", c.script);
      args = {advrun, "--replay", "replay", "--transcript", "transcript", world.string()};
    } else {
      args = {advtool, "check", world.string()};
    }
    Outcome o = RunWatched(args, work);
    if (c.program == Program::kPlayer) o.output += ReadAll(work / "transcript");
    ASSERT_EQ(o.failure, "");
    EXPECT_EQ(o.status, c.status) << o.output.substr(0, 2000);
    if (!c.expected.empty()) {
      EXPECT_NE(o.output.find(c.expected), std::string::npos) << o.output.substr(0, 2000);
    }
    if (c.more) c.more(world, o);
  }
}

// A folder as the replay script is refused; a pipe is a fine script.
TEST(MalformedInputs, ReplayScriptFolderRefusedPipeAccepted) {
  const std::string advrun = std::string(ADV_BINARY_DIR) + "/apps/advrun";
  const TempDir work("replay-source");
  EngineWorld().Write(work / "world");
  const Outcome folder =
      RunWatched({advrun, "--replay", work.string(), (work / "world").string()}, work);
  EXPECT_EQ(folder.failure, "");
  EXPECT_EQ(folder.status, 2);
  EXPECT_NE(folder.output.find("advrun: cannot read " + work.string()), std::string::npos)
      << folder.output;

  const Outcome piped = RunWatched({advrun, "--replay", "/dev/stdin", (work / "world").string()},
                                   work, std::string(kStart) + "expect Hall\n");
  EXPECT_EQ(piped.failure, "");
  EXPECT_EQ(piped.status, 0) << piped.output;
}

}  // namespace
}  // namespace adv::testing

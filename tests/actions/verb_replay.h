// SPDX-License-Identifier: GPL-3.0-or-later
// Replays of verb commands on small test worlds: script builders for the
// usual command shapes and a runner that reports the transcript on failure.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "device/headless/replay.h"
#include "engine/run.h"
#include "support/test_world.h"

namespace adv::testing {

// Past the logo, the title and the introduction.
inline const std::string kStart = "key enter\nkey enter\nkey enter\n";

// A verb with one object, confirmed.
inline std::string Do(const std::string& verb, const std::string& obj) {
  return "key space\nchoose " + verb + "\nchoose " + obj + "\nkey space\n";
}
// A verb with two objects, confirmed.
inline std::string Do2(const std::string& verb, const std::string& obj, const std::string& obj2) {
  return "key space\nchoose " + verb + "\nchoose " + obj + "\nchoose " + obj2 + "\nkey space\n";
}
// A verb whose object is chosen, before any confirmation.
inline std::string Pick(const std::string& verb, const std::string& obj) {
  return "key space\nchoose " + verb + "\nchoose " + obj + "\n";
}
// Only the verb.
inline std::string Verb(const std::string& verb) {
  return "key space\nchoose " + verb + "\n";
}
inline std::string Expect(const std::string& text) {
  return "expect " + text + "\n";
}
inline std::string ExpectNot(const std::string& text) {
  return "expect-not " + text + "\n";
}

// The inventory's figures, closed by picking `close_with` from its list
// (or by Enter when nothing is carried: pass "").
inline std::string Inventory(int weight, int size, int score, const std::string& close_with) {
  std::string s = "button inventory\n";
  s += Expect("Weight carried: " + std::to_string(weight));
  s += Expect("Size carried: " + std::to_string(size));
  s += Expect("You have scored " + std::to_string(score) + "/");
  s += close_with.empty() ? "key enter\n" : "choose " + close_with + "\n";
  return s;
}

struct ReplayRun {
  ReplayResult result;
  std::string script;
};

// Writes `world` into a fresh folder and replays kStart + `script` there.
inline ReplayRun Replay(const TestWorld& world, const std::string& name,
                        const std::string& script) {
  auto dir = FreshDir("actions-" + name);
  world.Write(dir);
  ReplayRun run;
  run.script = kStart + script;
  run.result = RunReplay(run.script, GameReplayOptions(dir), GameProgram(dir), name);
  return run;
}

// Every expectation of the script holds.
inline void ExpectReplayPasses(const TestWorld& world, const std::string& name,
                               const std::string& script) {
  SCOPED_TRACE(name);
  auto run = Replay(world, name, script);
  EXPECT_EQ(run.result.status, 0) << run.result.error << "\n--- transcript ---\n"
                                  << run.result.transcript;
}

// How often `needle` occurs in `hay`.
inline int Count(const std::string& hay, const std::string& needle) {
  int n = 0;
  for (auto p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
  return n;
}

// A table row: a named script run on the family's world.
struct VerbCase {
  std::string name;
  std::string script;
};
inline void PrintTo(const VerbCase& row, std::ostream* os) {
  *os << row.name;
}
inline std::string CaseName(const ::testing::TestParamInfo<VerbCase>& row) {
  return row.param.name;
}

}  // namespace adv::testing

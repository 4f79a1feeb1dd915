// SPDX-License-Identifier: GPL-3.0-or-later
// Turns of the main loop: the game started on the headless device and
// walked through ten turns (rooms entered, pictures painted, texts looked
// up), from the logo screen on.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "device/headless/replay.h"
#include "engine/engine_world.h"
#include "engine/run.h"

namespace adv::testing {
namespace {

const std::string kStart = "key enter\nkey enter\nkey enter\n";
const std::string kTurns =
    "button east\nbutton west\nbutton north\nbutton south\nlook\n"
    "button east\nclick 570 50\nbutton west\nbutton south\nbutton north\n";
constexpr int kTurnCount = 10;

const std::filesystem::path& World() {
  static const TempDir dir = [] {
    TempDir d = FreshDir("bench-game");
    EngineWorld().Write(d);
    return d;
  }();
  return dir.path();
}

void Run(benchmark::State& state, const std::string& script) {
  const auto options = GameReplayOptions(World());
  const auto program = GameProgram(World());
  for (auto _ : state) {
    const ReplayResult r = RunReplay(script, options, program, "bench");
    if (r.status != 0 || !r.waiting_for_input) state.SkipWithError(r.error.c_str());
  }
}

void BM_GameStartUp(benchmark::State& state) {
  Run(state, kStart);
}
BENCHMARK(BM_GameStartUp)->Unit(benchmark::kMillisecond);

// The start-up is in this one too; the difference to the one above is the
// cost of the ten turns.
void BM_GameTenTurns(benchmark::State& state) {
  Run(state, kStart + kTurns);
  state.counters["turns"] = kTurnCount;
}
BENCHMARK(BM_GameTenTurns)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace adv::testing

// SPDX-License-Identifier: GPL-3.0-or-later
// Turns of the main loop: the game started on the headless device and
// walked through ten turns (rooms entered, pictures painted, texts looked
// up), from the logo screen on. The reference is a memcpy of the whole
// 640x480 framebuffer for each step of the script: the most a step could
// redraw.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "device/headless/replay.h"
#include "engine/engine_world.h"
#include "engine/run.h"
#include "paired.h"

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
  const auto steps = static_cast<int>(std::count(script.begin(), script.end(), '\n'));
  bench::MemcpyReference copy(kScreenWidth * kScreenHeight, steps);
  bench::Paired(
      state,
      [&] {
        const ReplayResult r = RunReplay(script, options, program, "bench");
        if (r.status != 0 || !r.waiting_for_input) state.SkipWithError(r.error.c_str());
      },
      copy);
  state.counters["steps"] = steps;
}

void BM_GameStartUp(benchmark::State& state) {
  Run(state, kStart);
}
BENCHMARK(BM_GameStartUp)->Unit(benchmark::kMillisecond)->UseManualTime();

// The start-up is in this one too; the difference to the one above is the
// cost of the ten turns.
void BM_GameTenTurns(benchmark::State& state) {
  Run(state, kStart + kTurns);
  state.counters["turns"] = kTurnCount;
}
BENCHMARK(BM_GameTenTurns)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace adv::testing

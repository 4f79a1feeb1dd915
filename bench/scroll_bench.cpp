// SPDX-License-Identifier: GPL-3.0-or-later
// SCROLLSELECT redraws: a list of 120 entries in 18 rows, scrolled from the
// top to the last entry with the down arrow held (one redraw per step), then
// the entry clicked. Driven by the headless replay's `choose`. The reference
// is a memcpy of the list's box (rows and scroll bar) for each redraw.
#include <benchmark/benchmark.h>

#include <string>

#include "device/headless/replay.h"
#include "gui/gtools.h"
#include "mouse/mousepac.h"
#include "paired.h"

namespace adv {
namespace {

constexpr int kEntries = 120;
constexpr int kRows = 18;

void PickOnce(Device& dev) {
  dev.OpenGraphics();
  MouseObj mouse(dev);
  mouse.Init();
  mouse.Setup();
  mouse.SetCursor(torch);
  MenuSelections menu;
  menu.Clear();
  for (int i = 1; i <= kEntries; ++i) menu.at(i).assign("Entry " + std::to_string(i));
  const ScrollSelectParams p{.xloc = 25,
                             .yloc = 250,
                             .cols = 10,
                             .rows = kRows,
                             .fillcolor = 7,
                             .bordercolor = 14,
                             .charcolor = 0,
                             .arrowcolor = 0,
                             .arrowbkcolor = 7,
                             .font = SmallFont,
                             .fontsize = 5,
                             .maxlist = kEntries};
  const std::string picked = SCROLLSELECT(dev, mouse, p, menu);
  throw ProgramExit{picked == "Entry " + std::to_string(kEntries) ? 0 : 1, picked};
}

void BM_ScrollSelectToTheEnd(benchmark::State& state) {
  const std::string script = "choose Entry " + std::to_string(kEntries) + "\n";
  // The box as the list lays it out: ten 'W's and a bar a tenth as wide,
  // each row the text's height and two pixels.
  Graph g;
  g.SetTextStyle(SmallFont, HorizDir, 5);
  const int width = g.TextWidth("W") * 10 + 3;
  const int box = (width + width / 10) * (g.TextHeight("W") + 2) * kRows;
  bench::MemcpyReference copy(static_cast<std::size_t>(box), kEntries - kRows);
  bench::Paired(
      state,
      [&] {
        const ReplayResult r = RunReplay(script, ReplayOptions{}, PickOnce, "bench");
        if (r.status != 0 || r.exit_code != 0) state.SkipWithError(r.error.c_str());
      },
      copy);
  state.counters["box_px"] = box;
  // One redraw of the rows for each step down.
  state.counters["redraws/s"] =
      benchmark::Counter(kEntries - kRows, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ScrollSelectToTheEnd)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace adv

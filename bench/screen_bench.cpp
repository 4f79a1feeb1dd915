// SPDX-License-Identifier: GPL-3.0-or-later
// The screen's per-frame and per-draw costs, each against a memcpy of the
// bytes it writes: the framebuffer converted to RGB with the cursor over it
// (a whole frame changed), a button flashed by HIGHLIGHT, and a line of
// stroked text.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "device/headless/headless_device.h"
#include "gui/mygraph.h"
#include "paired.h"

namespace adv {
namespace {

void Stripes(Graph& g) {
  for (int y = 0; y < kScreenHeight; y += 8) {
    g.SetFillStyle(SolidFill, (y / 8) % 16);
    g.Bar(0, y, kScreenWidth - 1, y + 7);
  }
}

// A screen of stripes with a visible arrow cursor in the middle.
void PrepareScreen(HeadlessDevice& dev) {
  dev.OpenGraphics();
  Stripes(dev.graph());
  dev.MouseReset();
  CursorShape arrow;
  for (int r = 0; r < 16; ++r) {
    arrow.screen_mask[r] = static_cast<uint16_t>(0xFFFF >> (r + 1));
    arrow.cursor_mask[r] = static_cast<uint16_t>(0x8000 >> r);
  }
  dev.SetCursorShape(arrow);
  dev.MouseShow();
  dev.MovePointer(320, 240);
}

// The whole frame changed since the last one (the worst case of a frame).
void BM_ComposeRgbFullFrame(benchmark::State& state) {
  HeadlessDevice dev;
  PrepareScreen(dev);
  bench::MemcpyReference copy(kScreenWidth * kScreenHeight * sizeof(uint32_t));
  std::vector<uint32_t> rgb(kScreenWidth * kScreenHeight);
  const std::size_t allocations_before = bench::AllocationCount();
  bench::PairedWithSetup(
      state, [&] { dev.graph().ClearDevice(); },  // every pixel changed, untimed
      [&] {
        dev.ComposeRgb(rgb);
        benchmark::DoNotOptimize(rgb.data());
      },
      copy);
  state.counters["allocs/frame"] =
      static_cast<double>(bench::AllocationCount() - allocations_before) /
      static_cast<double>(state.iterations());
}
BENCHMARK(BM_ComposeRgbFullFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();

// A panel button flashed on and off again: 100 x 24 pixels, twice.
void BM_HighlightButton(benchmark::State& state) {
  Graph g;
  Stripes(g);
  bench::MemcpyReference copy(2 * 100 * 24);
  bench::Paired(
      state,
      [&] {
        HIGHLIGHT(g, 500, 300, 599, 323);
        HIGHLIGHT(g, 500, 300, 599, 323);
      },
      copy);
}
BENCHMARK(BM_HighlightButton)->Unit(benchmark::kMicrosecond)->UseManualTime();

// A line of the text area in the Small font at the game's size, against a
// memcpy of the box it covers.
void BM_StrokedTextLine(benchmark::State& state) {
  Graph g;
  Stripes(g);
  g.SetTextStyle(SmallFont, HorizDir, 4);
  g.SetColor(kWhite);
  const std::string line = "The keeper's cottage stands by the jetty, its door shut.";
  const std::size_t box =
      static_cast<std::size_t>(g.TextWidth(line)) * static_cast<std::size_t>(g.TextHeight(line));
  bench::MemcpyReference copy(box);
  bench::Paired(
      state, [&] { g.OutTextXY(10, 400, line); }, copy);
  state.counters["box_px"] = static_cast<double>(box);
}
BENCHMARK(BM_StrokedTextLine)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace adv

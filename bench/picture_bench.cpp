// SPDX-License-Identifier: GPL-3.0-or-later
// Painting pictures from their files: a full-screen title of three strips
// (against a memcpy of its pixels),
// a room picture in the picture area, and how much heap a full-screen paint
// holds at its peak (one strip at a time, against the whole decoded picture).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "alloc_counter.h"
#include "device/headless/headless_device.h"
#include "gui/mygraph.h"
#include "paired.h"
#include "support/test_world.h"
#include "world/byte_io.h"
#include "world/input_file.h"
#include "world/picture.h"

namespace adv::testing {
namespace {

namespace fs = std::filesystem;

// A picture of stripes, so that the planes are not all alike.
fs::path WritePicture(const std::string& name, int w, int h) {
  static const TempDir dir = FreshDir("bench-pictures");
  Picture p;
  p.width = w;
  p.height = h;
  p.pixels.resize(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = (i / 5 + i / w) % 16;
  const auto bytes = EncodeYbl(p);
  detail::WriteWholeFile(dir / name, bytes);
  return dir / name;
}

const fs::path& TitlePicture() {
  static const fs::path path = WritePicture("title.ybl", 640, 480);
  return path;
}

const fs::path& RoomPicture() {
  static const fs::path path = WritePicture("room.ybl", 322, 200);
  return path;
}

// Against a memcpy of the 307,200 pixels the picture fills.
void BM_PaintFullScreenPicture(benchmark::State& state) {
  HeadlessDevice dev;
  dev.OpenGraphics();
  const std::string file = TitlePicture().string();
  bench::MemcpyReference copy(640 * 480);
  bench::Paired(
      state,
      [&] {
        const PictureResult r = READBLOCKGRAPH(dev, 0, 0, 640, 480, file);
        if (!r.infileok) state.SkipWithError("the picture was not painted");
      },
      copy);
  state.counters["strips"] = StripCount(640, 480);
}
BENCHMARK(BM_PaintFullScreenPicture)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_PaintRoomPicture(benchmark::State& state) {
  HeadlessDevice dev;
  dev.OpenGraphics();
  const std::string file = RoomPicture().string();
  for (auto _ : state) {
    const PictureResult r = READBLOCKGRAPH(dev, 289, 28, 321, 200, file);
    if (!r.infileok) state.SkipWithError("the picture was not painted");
  }
}
BENCHMARK(BM_PaintRoomPicture)->Unit(benchmark::kMicrosecond);

// Peak heap of one full-screen paint, measured on a device made beforehand.
void BM_PaintFullScreenPeakHeap(benchmark::State& state) {
  const std::string file = TitlePicture().string();
  std::size_t peak = 0;
  for (auto _ : state) {
    HeadlessDevice dev;
    dev.OpenGraphics();
    bench::ResetPeakHeapBytes();
    READBLOCKGRAPH(dev, 0, 0, 640, 480, file);
    peak = bench::PeakHeapBytesSinceReset();
  }
  const auto size = fs::file_size(file);
  const uint32_t strip = ComputeLayout(640, 480, size).strip_bytes;
  state.counters["peak_heap_bytes"] = static_cast<double>(peak);
  state.counters["file_bytes"] = static_cast<double>(size);
  state.counters["strip_bytes"] = static_cast<double>(strip);
  if (peak >= 2 * std::size_t{strip}) state.SkipWithError("more than one strip held at a time");
}
BENCHMARK(BM_PaintFullScreenPeakHeap)->Unit(benchmark::kMicrosecond)->Iterations(20);

// For comparison: decoding the whole picture at once, as the tools do.
void BM_DecodeFullScreenPeakHeap(benchmark::State& state) {
  const auto bytes = ReadFileCapped(TitlePicture(), std::size_t{1} << 20);
  std::size_t peak = 0;
  for (auto _ : state) {
    bench::ResetPeakHeapBytes();
    const Picture p = DecodeYbl(bytes->bytes, "title.ybl");
    benchmark::DoNotOptimize(p.pixels.data());
    peak = bench::PeakHeapBytesSinceReset();
  }
  state.counters["peak_heap_bytes"] = static_cast<double>(peak);
}
BENCHMARK(BM_DecodeFullScreenPeakHeap)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
}  // namespace adv::testing

// SPDX-License-Identifier: GPL-3.0-or-later
// Text section lookup in a text.res of a few thousand records: the lookup
// the game does on its open resource, and opening the file for every lookup
// (the whole file read each time). Each against a raw scan for the section's
// header: of the bytes in memory, and of the file read afresh.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "paired.h"
#include "support/test_world.h"
#include "world/text_resource.h"

namespace adv::testing {
namespace {

constexpr int kSections = 1000;  // three records each: about 3000 records

const std::filesystem::path& BigTextFile() {
  // The folder lives as long as the program: it is removed when its
  // TempDir goes.
  static const TempDir dir = FreshDir("bench-text");
  static const std::filesystem::path path = [] {
    std::vector<std::string> lines;
    for (int i = 0; i < kSections; ++i) {
      lines.push_back("ROOM_DESCR " + std::to_string(i));
      lines.push_back("A room of the benchmark, number " + std::to_string(i) + ".");
      lines.push_back("END_ROOM_DESCR");
    }
    WriteTextFile(dir / "text.res", lines);
    return dir / "text.res";
  }();
  return path;
}

// The last section: every record is looked at before it is found.
const std::string kLastHeader = "ROOM_DESCR " + std::to_string(kSections - 1);

std::string FileBytes() {
  std::ifstream in(BigTextFile(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void BM_TextLookupOpenResource(benchmark::State& state) {
  const auto txt = TextResource::Open(BigTextFile());
  if (!txt) {
    state.SkipWithError("the text file is missing");
    return;
  }
  std::size_t got = 0;
  const std::string bytes = FileBytes();
  bench::Paired(
      state,
      [&] {
        txt->ReadText(
            kLastHeader, "END_ROOM_DESCR", [] {}, [&](const std::string& l) { got += l.size(); });
        benchmark::DoNotOptimize(got);
      },
      [&] { benchmark::DoNotOptimize(bytes.find(kLastHeader)); });
  state.counters["records"] = static_cast<double>(txt->lines().size());
}
BENCHMARK(BM_TextLookupOpenResource)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_TextLookupReadingTheFile(benchmark::State& state) {
  std::size_t got = 0;
  bench::Paired(
      state,
      [&] {
        const auto txt = TextResource::Open(BigTextFile());
        if (!txt) return state.SkipWithError("the text file is missing");
        txt->ReadText(
            kLastHeader, "END_ROOM_DESCR", [] {}, [&](const std::string& l) { got += l.size(); });
        benchmark::DoNotOptimize(got);
      },
      [&] { benchmark::DoNotOptimize(FileBytes().find(kLastHeader)); });
}
BENCHMARK(BM_TextLookupReadingTheFile)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace adv::testing

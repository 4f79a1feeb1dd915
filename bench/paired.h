// SPDX-License-Identifier: GPL-3.0-or-later
// A benchmark that times its figure and its reference in the same run: every
// iteration does the operation, then the reference (typically a memcpy of
// the bytes the operation fills), so both see the same machine load. Times
// are the thread's CPU time, so that time spent waiting for a core on a busy
// machine does not count. The benchmark's time is the operation's; the
// counters `ref_us` and `x_ref` give the reference's time and how many times
// slower the operation is.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <ctime>
#include <vector>

namespace adv::bench {

inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// `setup` runs untimed before each operation (to make a whole frame
// change, say).
template <class Setup, class Figure, class Reference>
void PairedWithSetup(benchmark::State& state, Setup&& setup, Figure&& figure,
                     Reference&& reference) {
  double figure_s = 0, reference_s = 0;
  for (auto _ : state) {
    setup();
    const double t0 = ThreadSeconds();
    figure();
    const double t1 = ThreadSeconds();
    reference();
    const double t2 = ThreadSeconds();
    figure_s += t1 - t0;
    reference_s += t2 - t1;
    state.SetIterationTime(t1 - t0);
  }
  const auto n = static_cast<double>(state.iterations());
  if (n == 0) return;
  state.counters["ref_us"] = 1e6 * reference_s / n;
  state.counters["x_ref"] = reference_s > 0 ? figure_s / reference_s : 0;
}

template <class Figure, class Reference>
void Paired(benchmark::State& state, Figure&& figure, Reference&& reference) {
  PairedWithSetup(
      state, [] {}, figure, reference);
}

// A memcpy of `bytes` bytes between two buffers of that size, kept from
// being optimised away.
class MemcpyReference {
 public:
  // `times` copies of `bytes` bytes (a copy for each thing the operation
  // draws, when it draws several).
  explicit MemcpyReference(std::size_t bytes, int times = 1)
      : from_(bytes, 1), to_(bytes), times_(times) {}
  void operator()() {
    for (int i = 0; i < times_; ++i) {
      std::memcpy(to_.data(), from_.data(), from_.size());
      benchmark::DoNotOptimize(to_.data());
      benchmark::ClobberMemory();
    }
  }

 private:
  std::vector<unsigned char> from_, to_;
  int times_;
};

}  // namespace adv::bench

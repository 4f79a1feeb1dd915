// SPDX-License-Identifier: GPL-3.0-or-later
#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Kept for the whole program: live is the bytes held now, peak the most held at once, base what
// was held at the last reset, and count every allocation ever made, which is never reset.
std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};
std::atomic<std::size_t> base{0};
std::atomic<std::size_t> count{0};

// Each block carries its size in front, so delete knows what it gives back.
constexpr std::size_t kHeader = alignof(std::max_align_t);

// The header is max_align_t wide, so the pointer handed out keeps malloc's alignment. The loop
// retries until peak is at least `now`, and each failed exchange reloads `old`.
void* Take(std::size_t n) {
  void* p = std::malloc(n + kHeader);
  if (!p) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = n;
  count.fetch_add(1);
  const std::size_t now = live.fetch_add(n) + n;
  std::size_t old = peak.load();
  while (now > old && !peak.compare_exchange_weak(old, now)) {
  }
  return static_cast<char*>(p) + kHeader;
}

// The size comes from the header, not from the caller.
void Give(void* p) noexcept {
  if (!p) return;
  char* block = static_cast<char*>(p) - kHeader;
  live.fetch_sub(*reinterpret_cast<std::size_t*>(block));
  std::free(block);
}

}  // namespace

void* operator new(std::size_t n) {
  return Take(n);
}
void* operator new[](std::size_t n) {
  return Take(n);
}
// The nothrow forms turn malloc's failure into a null return.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Take(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Take(n);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept {
  Give(p);
}
void operator delete[](void* p) noexcept {
  Give(p);
}
// The size given to sized delete is ignored; the header is what counts.
void operator delete(void* p, std::size_t) noexcept {
  Give(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Give(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  Give(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  Give(p);
}

namespace adv::bench {

std::size_t LiveHeapBytes() {
  return live.load();
}

void ResetPeakHeapBytes() {
  base = live.load();
  peak = base.load();
}

// For example, with 1000 bytes held at the reset and a peak of 1500 since then, this gives 500.
std::size_t PeakHeapBytesSinceReset() {
  return peak.load() - base.load();
}

std::size_t AllocationCount() {
  return count.load();
}

}  // namespace adv::bench

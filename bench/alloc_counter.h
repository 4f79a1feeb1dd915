// SPDX-License-Identifier: GPL-3.0-or-later
// Counts the heap bytes the bench program holds, through its own global
// operator new/delete: the peak since a reset tells how much one operation
// needed at most.
#pragma once

#include <cstddef>

namespace adv::bench {

std::size_t LiveHeapBytes();
// Starts a new peak at the bytes held now.
void ResetPeakHeapBytes();
// The most bytes held at once since the last reset, less what was held then.
std::size_t PeakHeapBytesSinceReset();
// Allocations made since the program started.
std::size_t AllocationCount();

}  // namespace adv::bench

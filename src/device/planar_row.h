// SPDX-License-Identifier: GPL-3.0-or-later
// One row of an image block turned from bit planes into colour indices,
// eight pixels at a time: AVX2 where the processor has it (checked at run
// time), SSE2 where the compiler targets it (the amd64 baseline), a table of
// spread bits everywhere else (the web build).
#pragma once

#include <cstddef>
#include <cstdint>

namespace adv {

// `row` holds the planes 3, 2, 1, 0 of `row_bytes` bytes each, the leftmost
// pixel in the top bit; writes exactly `width` colour indices (width <=
// 8 * row_bytes) to `out`.
// Which way: the widest the processor has (kBest), or a narrower one, so a
// test can hold each against the others.
enum class SimdPath { kBest, kSse2, kPortable };
void PlanarRowToChunky(const uint8_t* row, std::size_t row_bytes, int width, uint8_t* out,
                       SimdPath path = SimdPath::kBest);

}  // namespace adv

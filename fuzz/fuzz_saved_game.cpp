// SPDX-License-Identifier: GPL-3.0-or-later
// Saved games: any 914 bytes decode, shorter input is refused, and a decoded
// record encodes back to 914 bytes that decode to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "world/saved_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const auto rec = adv::DecodeSave(std::span<const uint8_t>(data, size));
  if (!rec) {
    if (size >= adv::kSaveRecordSize) std::abort();
    return 0;
  }
  if (size < adv::kSaveRecordSize) std::abort();
  const auto bytes = adv::EncodeSave(*rec);
  if (bytes.size() != adv::kSaveRecordSize) std::abort();
  const auto again = adv::DecodeSave(bytes);
  if (!again || !(*again == *rec)) std::abort();
  return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// room.res, object.res and creature.res: every whole record decodes, and a
// decoded record encodes back to a record of the right size that decodes to
// the same record.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "support/temp_dir.h"
#include "world/record_files.h"
#include "world/world_error.h"

namespace {

template <typename Decode, typename Encode>
void RoundTrip(std::span<const uint8_t> bytes, std::size_t size, Decode decode, Encode encode) {
  if (bytes.size() < size) return;
  const auto rec = decode(bytes.first(size));
  const auto again = encode(rec);
  if (again.size() != size) std::abort();
  if (!(decode(std::span<const uint8_t>(again)) == rec)) std::abort();
}

// The file readers add the length and table checks.
void ReadAsFiles(std::span<const uint8_t> bytes) {
  // Removed when the fuzzer ends; scripts/fuzz.sh removes its whole
  // temporary folder even when it ends on a finding.
  static const adv::testing::TempDir dir("fuzz-records");
  static const std::string path = (dir / "file.res").string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  try {
    (void)adv::ReadRoomFile(path);
  } catch (const adv::WorldError&) {
  }
  try {
    (void)adv::ReadNounFile(path);
  } catch (const adv::WorldError&) {
  }
  try {
    (void)adv::ReadCreatureFile(path);
  } catch (const adv::WorldError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const auto rooms = adv::DecodeRoomRecords(bytes);
  const auto nouns = adv::DecodeNounRecords(bytes);
  const auto creatures = adv::DecodeCreatureRecords(bytes);
  if (rooms.size() != size / adv::kRoomRecordSize) std::abort();
  if (nouns.size() != size / adv::kNounRecordSize) std::abort();
  if (creatures.size() != size / adv::kCreatureRecordSize) std::abort();
  RoundTrip(bytes, adv::kRoomRecordSize, adv::DecodeRoom, adv::EncodeRoom);
  RoundTrip(bytes, adv::kNounRecordSize, adv::DecodeNoun, adv::EncodeNoun);
  RoundTrip(bytes, adv::kCreatureRecordSize, adv::DecodeCreature, adv::EncodeCreature);
  ReadAsFiles(bytes);
  return 0;
}

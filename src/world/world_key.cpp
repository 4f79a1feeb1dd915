// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/world_key.h"

#include <cstdio>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "world/game_files.h"
#include "world/input_file.h"
#include "world/records.h"

namespace adv {

namespace {

// Hashes at most `limit` bytes of the file; a file that cannot be opened
// (missing, a folder, a FIFO) adds nothing.
uint32_t HashFile(const std::filesystem::path& path, std::size_t limit, uint32_t hash) {
  const std::optional<CappedBytes> data = ReadFileCapped(path, limit);
  if (!data) return hash;
  return Fnv1a32(data->bytes, hash);
}

std::string FolderName(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(dir, ec);
  if (ec) abs = dir;
  abs = abs.lexically_normal();
  // "demo/" normalises to "demo/", whose file name is empty.
  if (abs.filename().empty()) abs = abs.parent_path();
  return abs.filename().string();
}

}  // namespace

uint32_t Fnv1a32(std::span<const uint8_t> bytes, uint32_t hash) {
  for (uint8_t b : bytes) {
    hash ^= b;
    hash *= 16777619u;
  }
  return hash;
}

std::string WorldKey(const std::filesystem::path& dir) {
  struct RecordFile {
    std::string_view name;
    std::size_t max_bytes;
  };
  constexpr RecordFile kFiles[] = {
      {"room.res", maxroomno * kRoomRecordSize},
      {"object.res", maxnounno * kNounRecordSize},
      {"creature.res", maxcreatno * kCreatureRecordSize},
  };
  uint32_t hash = kFnv1aBasis;
  for (const RecordFile& file : kFiles) {
    hash = HashFile(FindFileIgnoringCase(dir, file.name), file.max_bytes, hash);
  }
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(hash));
  return FolderName(dir) + "-" + hex;
}

}  // namespace adv

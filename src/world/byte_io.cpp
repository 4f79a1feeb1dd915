// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/byte_io.h"

namespace adv::detail {

// Truncates any existing file; an empty span skips fwrite, and a failing fclose also returns
// false, since buffered bytes may not have reached the disk.
bool WriteWholeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

}  // namespace adv::detail

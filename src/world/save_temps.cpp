// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/save_temps.h"

#include <string>
#include <system_error>

namespace adv {

std::vector<std::filesystem::path> FindSaveTemps(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec), end;
  // An error opening or advancing the iterator ends the scan quietly, keeping what was found so
  // far.
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The name must be the prefix plus exactly six characters, 12 in all; ".save-ab" and longer
    // names are skipped.
    if (name.size() != kSaveTempPrefix.size() + 6 || name.rfind(kSaveTempPrefix, 0) != 0) continue;
    std::error_code type_ec;
    if (it->is_regular_file(type_ec) && !it->is_symlink(type_ec)) out.push_back(it->path());
  }
  return out;
}

int RemoveStaleSaveTemps(const std::filesystem::path& dir, std::chrono::seconds age) {
  int removed = 0;
  const auto now = std::filesystem::file_time_type::clock::now();
  for (const std::filesystem::path& path : FindSaveTemps(dir)) {
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(path, ec);
    // Files whose time cannot be read are kept, and the age test is strict, so a file exactly 10
    // minutes old survives the default.
    if (ec || now - written <= age) continue;
    if (std::filesystem::remove(path, ec) && !ec) ++removed;
  }
  return removed;
}

}  // namespace adv

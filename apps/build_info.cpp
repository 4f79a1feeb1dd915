// SPDX-License-Identifier: GPL-3.0-or-later
// The version line and the installed demo world's folder, from the header the
// build writes (packaging/build_info.cmake).
#include "build_info.h"

#include <system_error>

#include "adv_build_info.h"

namespace adv {

std::string VersionLine(std::string_view program) {
  std::string line = std::string(program) + " " + ADV_VERSION;
  if (std::string_view(ADV_GIT_COMMIT).empty()) return line;
  return line + " (git " + ADV_GIT_COMMIT + ")";
}

std::filesystem::path InstalledDemoWorld() {
  const std::filesystem::path world = std::filesystem::path("advrun") / "worlds" / "demo";
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path beside =
        (exe.parent_path() / ADV_BIN_TO_DATA / world).lexically_normal();
    if (std::filesystem::is_directory(beside, ec)) return beside;
  }
  return std::filesystem::path(ADV_FULL_DATADIR) / world;
}

}  // namespace adv

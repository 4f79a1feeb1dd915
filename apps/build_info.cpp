// SPDX-License-Identifier: GPL-3.0-or-later
// The version line and the installed demo world's folder, from the header the
// build writes (packaging/build_info.cmake).
#include "build_info.h"

#include <algorithm>
#include <system_error>

#include "adv_build_info.h"

namespace adv {

// The commit suffix is added only when the build put a non-empty commit into the header; otherwise
// the line is the program name, a space and the version.
std::string VersionLine(std::string_view program) {
  std::string line = std::string(program) + " " + ADV_VERSION;
  if (std::string_view(ADV_GIT_COMMIT).empty()) return line;
  return line + " (git " + ADV_GIT_COMMIT + ")";
}

namespace {

// A relative tail, joined to a data folder below; WorldsBesideProgram and the configured prefix
// both use it.
const std::filesystem::path kWorlds = std::filesystem::path("advrun") / "worlds";

// share/advrun/worlds beside the running program, or empty.
std::filesystem::path WorldsBesideProgram() {
  std::error_code ec;
  // Fails where /proc is absent, and the empty result then makes the callers fall back to the
  // configured prefix alone.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return (exe.parent_path() / ADV_BIN_TO_DATA / kWorlds).lexically_normal();
}

// Compares whole path components, not characters, so a sibling such as worlds2 is not inside
// worlds, and the folder itself counts as inside. `dir` must already be canonical; a folder that
// cannot be resolved holds nothing.
bool Inside(const std::filesystem::path& dir, const std::filesystem::path& folder) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::canonical(folder, ec);
  if (ec) return false;
  auto [end_base, end_dir] = std::mismatch(base.begin(), base.end(), dir.begin(), dir.end());
  return end_base == base.end();
}

}  // namespace

std::filesystem::path InstalledDemoWorld() {
  std::error_code ec;
  const std::filesystem::path beside = WorldsBesideProgram() / "demo";
  // The path under the configured prefix is returned even when it does not exist, so a message
  // always has a folder to name.
  if (std::filesystem::is_directory(beside, ec)) return beside;
  return std::filesystem::path(ADV_FULL_DATADIR) / kWorlds / "demo";
}

bool IsInstalledWorld(const std::filesystem::path& dir) {
  std::error_code ec;
  // A folder that does not exist cannot be resolved, so it never counts as installed.
  const std::filesystem::path real = std::filesystem::canonical(dir, ec);
  if (ec) return false;
  const std::filesystem::path beside = WorldsBesideProgram();
  return (!beside.empty() && Inside(real, beside)) ||
         Inside(real, std::filesystem::path(ADV_FULL_DATADIR) / kWorlds);
}

}  // namespace adv

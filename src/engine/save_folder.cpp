// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/save_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "world/world_key.h"

namespace adv {

namespace {

// Finds the per-user data folder. XDG_DATA_HOME is used when it is an absolute path. Otherwise
// .local/share is appended to HOME, to the password database's home directory, or to the current
// directory, tried in that order. UserSavesDir adds advrun/saves and the world's key, and
// FolderWritable asks access() for write and search permission.
std::filesystem::path DataHome() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return xdg;
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0] != '\0') {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  }
  return std::filesystem::path(home.empty() ? "." : home) / ".local" / "share";
}

}  // namespace

std::filesystem::path UserSavesDir(const std::filesystem::path& world_dir) {
  return DataHome() / "advrun" / "saves" / WorldKey(world_dir);
}

bool FolderWritable(const std::filesystem::path& dir) {
  return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

}  // namespace adv

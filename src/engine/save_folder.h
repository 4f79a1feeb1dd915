// SPDX-License-Identifier: GPL-3.0-or-later
// Where a world's saved games live when not in the world folder itself: a
// per-user folder named by the world's key, so that rebuilding or
// reinstalling a world never deletes its saves.
#pragma once

#include <filesystem>

namespace adv {

// $XDG_DATA_HOME/advrun/saves/<WorldKey(world_dir)>; $XDG_DATA_HOME, when
// unset, empty or relative, is ~/.local/share. Not created here.
std::filesystem::path UserSavesDir(const std::filesystem::path& world_dir);

// Can this process create files in `dir` (permission bits, read-only
// mounts)? False when it does not exist.
bool FolderWritable(const std::filesystem::path& dir);

}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a file of a game folder by name, whatever its letter case on disk.
#pragma once

#include <filesystem>
#include <string_view>

namespace adv {

// `dir / name` when that exists; otherwise an entry of `dir` whose name
// differs only in ASCII letter case; otherwise `dir / name` again.
std::filesystem::path FindFileIgnoringCase(const std::filesystem::path& dir, std::string_view name);

}  // namespace adv

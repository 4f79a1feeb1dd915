// SPDX-License-Identifier: GPL-3.0-or-later
// The temporary files a save writes before renaming them over the saved
// game (".save-" and six characters). One is left behind only when a save
// was cut short; the player sweeps old ones away when it starts.
#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>
#include <vector>

namespace adv {

inline constexpr std::string_view kSaveTempPrefix = ".save-";
// Old enough that no save still running can own it.
inline constexpr std::chrono::minutes kStaleSaveTempAge{10};

// The save temporaries in `dir` (regular files only), in no particular order.
std::vector<std::filesystem::path> FindSaveTemps(const std::filesystem::path& dir);
// Removes those last written more than `age` ago; how many went.
int RemoveStaleSaveTemps(const std::filesystem::path& dir,
                         std::chrono::seconds age = kStaleSaveTempAge);

}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
// What the programs say about their own build: the version line and where the
// installed demo world lies.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace adv {

// "advrun 0.1.0", with " (git 1a2b3c4d5e6f)" when built from a checkout.
std::string VersionLine(std::string_view program);

// The demo world installed beside this program (bin/../share/advrun/worlds/demo,
// so a staged or relocated install finds its own), else where the configured
// install prefix puts it.
std::filesystem::path InstalledDemoWorld();

// Whether `dir` lies in an installed worlds folder (share/advrun/worlds beside
// this program, or under the configured prefix). Such a folder belongs to the
// package manager: nothing is written there, even by a user who could.
bool IsInstalledWorld(const std::filesystem::path& dir);

}  // namespace adv

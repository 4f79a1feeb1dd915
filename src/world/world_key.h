// SPDX-License-Identifier: GPL-3.0-or-later
// The key that names a world's saved games outside its folder: the folder's
// name and a hash of its three record files. The window player uses it for
// the per-user save folder and the web player for its stored saves, so the
// same world finds the same saves whichever way it is played or rebuilt.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace adv {

// FNV-1a, 32 bits, continued from `hash` (start with kFnv1aBasis).
inline constexpr uint32_t kFnv1aBasis = 2166136261u;
uint32_t Fnv1a32(std::span<const uint8_t> bytes, uint32_t hash = kFnv1aBasis);

// "<folder name>-<8 lower-case hex digits>": the hash runs over the bytes of
// room.res, object.res and creature.res in that order (each read no further
// than the largest file its format allows; a missing file adds nothing).
// The folder name is that of the absolute, normalised path, so "." and
// "demo/" name the folder itself.
std::string WorldKey(const std::filesystem::path& dir);

}  // namespace adv

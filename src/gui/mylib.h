// SPDX-License-Identifier: GPL-3.0-or-later
// String and file utilities.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "gui/gtools.h"

namespace adv {

// Decimal form of value, padded on the left with spaces to `digit` characters.
std::string N2S(int32_t value, uint8_t digit);
// Upper case of Latin and Greek (code page 737) letters; same length.
std::string UPPER(std::string_view instring);
// The save-name rule, answering both "valid?" and "why not": a name is one or
// more printable ASCII characters, none of them one that a file name cannot
// carry (space, full stop, wildcards, separators), and not the name the
// autosave keeps for itself (in any letter case). There is no length rule:
// the name field itself stops at kSaveNameLength characters.
inline constexpr uint8_t kSaveNameLength = 8;  // what the name field takes
inline constexpr std::string_view kReservedSaveName = "autosave";
enum class SaveNameFault { kNone, kEmpty, kCharacter, kReserved };
struct SaveNameCheck {
  SaveNameFault fault = SaveNameFault::kNone;
  uint8_t character = 0;  // kCharacter: the first character refused
  bool ok() const { return fault == SaveNameFault::kNone; }
};
SaveNameCheck CheckSaveName(std::string_view name);
// Is `filename` acceptable as a save name: CheckSaveName(filename).ok().
bool VALIDDOSNAME(std::string_view filename);
// Does any entry of `dir` match the name or wildcard pattern ('*', '?'),
// case-insensitively.
bool FILEXISTS(const std::filesystem::path& dir, std::string_view filename);
// Stores the names (as on disk) of the entries of `dir` matching `filespec`
// into katalog[filenum], katalog[filenum+1], ... raising filenum; stops at
// entry 128.
void FILESELECT(const std::filesystem::path& dir, std::string_view filespec,
                MenuSelections& katalog, int& filenum);

}  // namespace adv

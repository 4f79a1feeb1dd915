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
// Is `filename` acceptable as a save name (no extension, printable ASCII).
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

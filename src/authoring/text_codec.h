// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 at the source side, code page 737 inside: conversions that say
// which character is the trouble, and hex for raw bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace adv::authoring {

// UTF-8 to code page 737; on failure nullopt and `problem` names the
// character ("'€' (U+20AC) is not in code page 737", "invalid UTF-8").
std::optional<std::string> ToCp737(std::string_view utf8, std::string* problem);

// Code page 737 to UTF-8 for a line of text.txt: control codes that would
// break the line (all below 32 but tab) become U+FFFD.
std::string LineToUtf8(std::string_view cp737);
// True when LineToUtf8 keeps every byte.
bool LineIsPlain(std::string_view cp737);

std::string ToHex(const std::vector<uint8_t>& bytes);
std::optional<std::vector<uint8_t>> FromHex(std::string_view hex);

}  // namespace adv::authoring

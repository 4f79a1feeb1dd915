// SPDX-License-Identifier: GPL-3.0-or-later
// Upper case in code page 737 (Latin and Greek letters). Accented small
// vowels become the plain capital; every other code stays as it is, so the
// length of a string never changes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace adv {

constexpr uint8_t Cp737Upper(uint8_t c) {
  if (c >= 97 && c <= 122) return static_cast<uint8_t>(c - 32);
  if (c >= 152 && c <= 169) return static_cast<uint8_t>(c - 24);
  if (c >= 171 && c <= 175) return static_cast<uint8_t>(c - 25);
  switch (c) {
    case 170:
      return 145;  // final sigma
    case 224:
      return 151;
    case 225:
      return 128;
    case 226:
      return 132;
    case 227:
      return 134;
    case 228:
    case 229:
      return 136;
    case 230:
      return 142;
    case 231:
    case 232:
      return 147;
    case 233:
      return 151;
    default:
      return c;
  }
}

inline std::string Cp737UpperString(std::string_view s) {
  std::string out(s);
  for (char& ch : out) ch = static_cast<char>(Cp737Upper(static_cast<uint8_t>(ch)));
  return out;
}

}  // namespace adv

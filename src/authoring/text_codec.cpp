// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/text_codec.h"

#include <cstdio>

#include "device/cp737.h"

namespace adv::authoring {

// Converts one code point at a time and stops at the first that fails. Offsets count from 1:
// invalid UTF-8 starting at the third byte reports "byte 3".
std::optional<std::string> ToCp737(std::string_view utf8, std::string* problem) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    auto ch = DecodeUtf8(utf8.substr(i));
    if (!ch) {
      *problem = "invalid UTF-8 at byte " + std::to_string(i + 1);
      return std::nullopt;
    }
    auto b = UnicodeToCp737(ch->code_point);
    if (!b) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch->code_point));
      *problem = "'" + std::string(utf8.substr(i, ch->length)) + "' (" + code +
                 ") is not in code page 737";
      return std::nullopt;
    }
    out.push_back(static_cast<char>(*b));
    i += ch->length;
  }
  return out;
}

// Uses the same test as LineToUtf8, so true means no byte becomes U+FFFD.
bool LineIsPlain(std::string_view cp737) {
  for (char c : cp737) {
    auto b = static_cast<uint8_t>(c);
    if (b < 32 && b != 9) return false;
  }
  return true;
}

std::string LineToUtf8(std::string_view cp737) {
  std::string out;
  for (char c : cp737) {
    auto b = static_cast<uint8_t>(c);
    // Tab is kept. Other control bytes become U+FFFD so each record stays on one line of text.txt,
    // though the original byte is lost.
    if (b < 32 && b != 9) {
      AppendUtf8(0xFFFD, out);
    } else {
      out += Cp737ToUtf8(std::string_view(&c, 1));
    }
  }
  return out;
}

// Writes two lower-case digits per byte: {0x0A, 0xFF} gives "0aff".
std::string ToHex(const std::vector<uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

// Spaces and newlines are skipped only between pairs. "a b" and an odd digit count both fail, and
// an empty string gives no bytes.
std::optional<std::vector<uint8_t>> FromHex(std::string_view hex) {
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::vector<uint8_t> out;
  std::size_t i = 0;
  while (i < hex.size()) {
    if (hex[i] == ' ' || hex[i] == '\n') {
      ++i;
      continue;
    }
    if (i + 1 >= hex.size()) return std::nullopt;
    int hi = nibble(hex[i]);
    int lo = nibble(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    i += 2;
  }
  return out;
}

}  // namespace adv::authoring

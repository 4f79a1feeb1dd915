// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/cp737.h"

#include <array>

namespace adv {

namespace {

// Code points of bytes 128..255.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397, 0x0398,  // 80
    0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F, 0x03A0,  // 88
    0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7, 0x03A8, 0x03A9,  // 90
    0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7, 0x03B8,  // 98
    0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF, 0x03C0,  // A0
    0x03C1, 0x03C3, 0x03C2, 0x03C4, 0x03C5, 0x03C6, 0x03C7, 0x03C8,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03C9, 0x03AC, 0x03AD, 0x03AE, 0x03CA, 0x03AF, 0x03CC, 0x03CD,  // E0
    0x03CB, 0x03CE, 0x0386, 0x0388, 0x0389, 0x038A, 0x038C, 0x038E,  // E8
    0x038F, 0x00B1, 0x2265, 0x2264, 0x03AA, 0x03AB, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

}  // namespace

char32_t Cp737ToUnicode(uint8_t byte) {
  if (byte < 0x80) return byte;
  return kHighHalf[byte - 0x80];
}

std::optional<uint8_t> UnicodeToCp737(char32_t code_point) {
  if (code_point < 0x80) return static_cast<uint8_t>(code_point);
  for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
    if (kHighHalf[i] == code_point) return static_cast<uint8_t>(0x80 + i);
  }
  return std::nullopt;
}

// The lead byte sets the sequence length and how many of its own bits carry the code point:
// 110xxxxx gives 2 bytes with 5 bits, 1110xxxx gives 3 with 4, and 11110xxx gives 4 with 3. A
// stray continuation byte or a lead from 0xF8 up falls to the final else.
std::optional<Utf8Char> DecodeUtf8(std::string_view utf8) {
  if (utf8.empty()) return std::nullopt;
  const auto b0 = static_cast<uint8_t>(utf8[0]);
  if (b0 < 0x80) return Utf8Char{b0, 1};
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return std::nullopt;
  }
  if (utf8.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<uint8_t>(utf8[i]);
    // Each following byte must have the form 10xxxxxx and adds 6 bits to the code point.
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3F);
  }
  // `min` rejects overlong forms: C0 80 decodes to 0, which is below 0x80. Values above 0x10FFFF
  // and surrogate values are refused too.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return Utf8Char{cp, length};
}

// The branch follows the code point's size. For example, 0xE9 is below 0x800, so it becomes
// 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) = 0xA9.
void AppendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The reserve covers one output byte per input byte. A high byte grows to two or three UTF-8
// bytes, so the string may still grow. Every byte has a mapping, so nothing here fails.
std::string Cp737ToUtf8(std::string_view cp737) {
  std::string out;
  out.reserve(cp737.size());
  for (char c : cp737) AppendUtf8(Cp737ToUnicode(static_cast<uint8_t>(c)), out);
  return out;
}

// The first invalid sequence or unmappable character discards everything converted so far. There
// is no partial result.
std::optional<std::string> Utf8ToCp737(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    std::optional<Utf8Char> ch = DecodeUtf8(utf8);
    if (!ch) return std::nullopt;
    std::optional<uint8_t> byte = UnicodeToCp737(ch->code_point);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
    utf8.remove_prefix(ch->length);
  }
  return out;
}

namespace {

// Writes two lowercase hex digits from the high and low nibble, e.g. 0x0A gives \x0a.
void AppendEscaped(uint8_t byte, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// Escapes `byte` when it is ASCII that a message must not hold raw; true
// when it was handled.
bool AppendAsciiForMessage(uint8_t byte, std::string& out) {
  // High bytes are left to the caller: Cp737ForMessage maps them through the page, while
  // QuoteForMessage tries them as UTF-8.
  if (byte >= 0x80) return false;
  if (byte < 0x20 || byte == 0x7F) {
    AppendEscaped(byte, out);
  } else if (byte == '\\') {
    out += "\\\\";
  } else {
    out += static_cast<char>(byte);
  }
  return true;
}

}  // namespace

std::string Cp737ForMessage(std::string_view cp737) {
  std::string out;
  out.reserve(cp737.size());
  for (char ch : cp737) {
    const uint8_t byte = static_cast<uint8_t>(ch);
    if (!AppendAsciiForMessage(byte, out)) AppendUtf8(Cp737ToUnicode(byte), out);
  }
  return out;
}

// The limit is the byte count, which is never below the character count. So the text is never cut
// and gets no "...".
std::string Utf8ForMessage(std::string_view utf8) {
  return QuoteForMessage(utf8, utf8.size());
}

// The whole text is checked first. One invalid sequence anywhere makes all of it read as code page
// 737. Pure ASCII is valid UTF-8, and both paths escape it the same way.
std::string ProgramMessageText(std::string_view text) {
  for (std::string_view rest = text; !rest.empty();) {
    const std::optional<Utf8Char> ch = DecodeUtf8(rest);
    if (!ch) return Cp737ForMessage(text);
    rest.remove_prefix(ch->length);
  }
  return Utf8ForMessage(text);
}

// Counts characters, not bytes: an ASCII byte, a whole valid sequence, or one escaped invalid byte
// each count as one. For example, "abcd" with a limit of 2 gives "ab...". With a limit of 0, any
// non-empty text gives just "...".
std::string QuoteForMessage(std::string_view utf8, std::size_t max_chars) {
  std::string out;
  std::size_t chars = 0;
  while (!utf8.empty()) {
    // The limit is checked before counting, so exactly `max_chars` characters reach the output.
    // The "..." is added only when more input remains.
    if (chars == max_chars) {
      out += "...";
      break;
    }
    ++chars;
    const uint8_t byte = static_cast<uint8_t>(utf8.front());
    if (AppendAsciiForMessage(byte, out)) {
      utf8.remove_prefix(1);
      continue;
    }
    const std::optional<Utf8Char> ch = DecodeUtf8(utf8);
    if (!ch) {
      AppendEscaped(byte, out);
      utf8.remove_prefix(1);
      continue;
    }
    // A valid multi-byte sequence is copied through unchanged.
    out.append(utf8.substr(0, ch->length));
    utf8.remove_prefix(ch->length);
  }
  return out;
}

}  // namespace adv

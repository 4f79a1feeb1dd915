// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 737 (Greek DOS), the character set of every string inside the
// program, and its conversion to and from UTF-8 at the edges (scripts,
// transcripts, text typed into a window, authoring sources).
//
// Bytes 0..127 are ASCII (control codes included); 128..255 are the Greek
// letters, box drawing and symbols of the page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace adv {

// The Unicode code point of a code page 737 byte.
char32_t Cp737ToUnicode(uint8_t byte);
// The code page 737 byte of a code point; nullopt when the page lacks it.
std::optional<uint8_t> UnicodeToCp737(char32_t code_point);

// Converts code page 737 bytes to UTF-8 (every byte has a mapping).
std::string Cp737ToUtf8(std::string_view cp737);
// Converts UTF-8 to code page 737; nullopt when the text is not valid UTF-8
// or holds a character the page lacks.
std::optional<std::string> Utf8ToCp737(std::string_view utf8);

// Decodes one UTF-8 sequence at the front of `utf8`: the code point and its
// length in bytes; nullopt for an invalid, overlong or truncated sequence.
struct Utf8Char {
  char32_t code_point = 0;
  std::size_t length = 0;
};
std::optional<Utf8Char> DecodeUtf8(std::string_view utf8);
// Appends the UTF-8 encoding of a code point.
void AppendUtf8(char32_t code_point, std::string& out);

}  // namespace adv

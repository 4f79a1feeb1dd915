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

// Text of a world file made safe for a message on a terminal: bytes below
// 0x20 and 0x7F become \xHH, a backslash becomes \\, and bytes from 0x80
// are converted from code page 737 to UTF-8. So a name holding a NUL or a
// line feed still makes exactly one line.
std::string Cp737ForMessage(std::string_view cp737);
// The same for text that is already UTF-8 (script lines, file names):
// control bytes and backslashes escaped as above, bytes that are no valid
// UTF-8 as \xHH, everything else kept.
std::string Utf8ForMessage(std::string_view utf8);
// A message of the program, which is code page 737 by our rule but may
// carry UTF-8 (a path): Utf8ForMessage when it is valid UTF-8, else
// Cp737ForMessage.
std::string ProgramMessageText(std::string_view text);
// Utf8ForMessage of at most `max_chars` characters of `utf8`, with "..."
// after it when it was cut.
std::string QuoteForMessage(std::string_view utf8, std::size_t max_chars);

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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mylib.h"

#include <string>
#include <system_error>

#include "world/cp737_case.h"

namespace adv {

namespace {

uint8_t FoldAscii(uint8_t c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<uint8_t>(c + 32) : c;
}

// '*' matches any run of characters, '?' any one character; letters match
// whatever their case, since the names on disk may be in either case.
bool WildMatch(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || FoldAscii(static_cast<uint8_t>(pattern[p])) ==
                                         FoldAscii(static_cast<uint8_t>(name[n])))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Calls `visit(name)` for every entry of `dir` whose name matches; stops
// when it returns false. A folder that cannot be read yields nothing.
template <typename Visit>
void ForEachMatch(const std::filesystem::path& dir, std::string_view pattern, Visit visit) {
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec);
  if (ec) return;
  for (std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) return;
    std::string name = it->path().filename().string();
    if (WildMatch(pattern, name) && !visit(name)) return;
  }
}

}  // namespace

std::string N2S(int32_t value, uint8_t digit) {
  std::string s = std::to_string(value);
  if (s.size() < digit) s.insert(0, digit - s.size(), ' ');
  return s;
}

std::string UPPER(std::string_view instring) {
  return Cp737UpperString(instring);
}

SaveNameCheck CheckSaveName(std::string_view name) {
  if (name.empty()) return {SaveNameFault::kEmpty};
  for (char ch : name) {
    const uint8_t c = static_cast<uint8_t>(ch);
    bool refused = c < 33 || c > 126;
    switch (c) {
      case '"':
      case '*':
      case '+':
      case ',':
      case '.':
      case '/':
      case ':':
      case ';':
      case '<':
      case '=':
      case '>':
      case '?':
      case '[':
      case '\\':
      case ']':
      case '|':
        refused = true;
        break;
      default:
        break;
    }
    if (refused) return {SaveNameFault::kCharacter, c};
  }
  // The autosave's own file must never hold a game the player saved, nor be
  // replaced by one.
  std::string folded(name);
  for (char& ch : folded) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  if (folded == kReservedSaveName) return {SaveNameFault::kReserved};
  return {};
}

bool VALIDDOSNAME(std::string_view filename) {
  return CheckSaveName(filename).ok();
}

bool FILEXISTS(const std::filesystem::path& dir, std::string_view filename) {
  bool found = false;
  ForEachMatch(dir, filename, [&](const std::string&) {
    found = true;
    return false;
  });
  return found;
}

void FILESELECT(const std::filesystem::path& dir, std::string_view filespec,
                MenuSelections& katalog, int& filenum) {
  if (filenum < 1) return;
  ForEachMatch(dir, filespec, [&](const std::string& name) {
    if (filenum > maxbyte) return false;
    // A name longer than an entry could only be shown cut, and the cut name
    // would not open; such a file is left out of the list.
    if (name.size() > Str20::capacity) return true;
    katalog.at(filenum).assign(name);
    ++filenum;
    return filenum <= maxbyte;
  });
}

}  // namespace adv

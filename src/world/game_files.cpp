// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/game_files.h"

#include <string>
#include <system_error>

namespace adv {

namespace {

std::string Folded(std::string_view s) {
  std::string out(s);
  for (char& ch : out) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return out;
}

}  // namespace

std::filesystem::path FindFileIgnoringCase(const std::filesystem::path& dir,
                                           std::string_view name) {
  std::filesystem::path exact = dir / std::string(name);
  std::error_code ec;
  if (std::filesystem::exists(exact, ec)) return exact;
  // World files made on a system that ignores letter case may name a file
  // "TROLL" that lies on disk as "troll.ybl": take the one that matches.
  const std::string want = Folded(name);
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (Folded(it->path().filename().string()) == want) return it->path();
  }
  return exact;
}

}  // namespace adv

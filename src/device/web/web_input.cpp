// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/web/web_input.h"

#include <algorithm>
#include <optional>
#include <string>

#include "device/cp737.h"

namespace adv {

namespace {

constexpr uint8_t kScanF1 = 59;

struct NamedKey {
  std::string_view key;
  std::vector<uint8_t> codes;
};

// DOM `key` values of keys that type no character. The keypad without Num
// Lock reports these names too, so it works as a cursor pad.
const std::vector<NamedKey>& NamedKeys() {
  static const std::vector<NamedKey> keys = {
      {"Enter", {13}},      {"Escape", {27}},       {"Backspace", {8}},     {"Tab", {9}},
      {"ArrowUp", {0, 72}}, {"ArrowDown", {0, 80}}, {"ArrowLeft", {0, 75}}, {"ArrowRight", {0, 77}},
      {"Home", {0, 71}},    {"End", {0, 79}},       {"PageUp", {0, 73}},    {"PageDown", {0, 81}},
      {"Insert", {0, 82}},  {"Delete", {0, 83}},    {"Clear", {0, 76}},
  };
  return keys;
}

}  // namespace

std::vector<uint8_t> WebKeyCodes(std::string_view code, std::string_view key, bool ctrl, bool alt) {
  if (ctrl || alt) return {};
  if (key.size() >= 2 && key[0] == 'F' && key.size() <= 3) {
    const int n = std::atoi(std::string(key.substr(1)).c_str());
    if (n >= 1 && n <= 10) return {0, static_cast<uint8_t>(kScanF1 + n - 1)};
  }
  for (const NamedKey& named : NamedKeys()) {
    if (named.key == key) return named.codes;
  }
  std::optional<Utf8Char> ch = DecodeUtf8(key);
  if (ch && ch->length == key.size()) {
    std::optional<uint8_t> byte = UnicodeToCp737(ch->code_point);
    if (byte && *byte >= 32 && *byte != 127) return {*byte};
    return {};
  }
  // A key the layout gives no name to: the space bar under some layouts.
  if (code == "Space") return {32};
  return {};
}

}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
// The codes the browser backend gives the game for DOM key events.
#include "device/web/web_input.h"

#include <gtest/gtest.h>

namespace adv {
namespace {

struct KeyCase {
  const char* code;
  const char* key;
  bool ctrl;
  std::vector<uint8_t> want;
};

TEST(WebKeyCodes, NamedKeysCharactersAndChords) {
  const std::vector<KeyCase> cases = {
      {"Enter", "Enter", false, {13}},
      {"NumpadEnter", "Enter", false, {13}},
      {"Escape", "Escape", false, {27}},
      {"Backspace", "Backspace", false, {8}},
      {"Space", " ", false, {32}},
      {"ArrowUp", "ArrowUp", false, {0, 72}},
      // The keypad without Num Lock is a cursor pad; with it, it types digits.
      {"Numpad8", "ArrowUp", false, {0, 72}},
      {"Numpad8", "8", false, {'8'}},
      {"Numpad3", "PageDown", false, {0, 81}},
      {"F1", "F1", false, {0, 59}},
      {"F10", "F10", false, {0, 68}},
      // The browser's own keys and unknown ones give the game nothing.
      {"F11", "F11", false, {}},
      {"F12", "F12", false, {}},
      {"ShiftLeft", "Shift", false, {}},
      {"KeyA", "a", false, {'a'}},
      {"KeyA", "A", false, {'A'}},
      // A Greek layout types Greek: code page 737 bytes.
      {"KeyA", "\xce\xb1", false, {0x98}},  // α
      {"KeyA", "\xce\x91", false, {0x80}},  // Α
      {"KeyE", "\xe2\x82\xac", false, {}},  // € is not in the page
      {"KeyS", "s", true, {}},              // Ctrl+S is the browser's
      {"Digit1", "!", false, {'!'}},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(WebKeyCodes(c.code, c.key, c.ctrl, false), c.want) << c.code << " " << c.key;
  }
  EXPECT_TRUE(WebKeyCodes("KeyA", "a", false, true).empty());
}

}  // namespace
}  // namespace adv

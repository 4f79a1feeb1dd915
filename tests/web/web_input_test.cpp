// SPDX-License-Identifier: GPL-3.0-or-later
// The strokes the browser backend gives the game for DOM key events.
#include "device/web/web_input.h"

#include <gtest/gtest.h>

namespace adv {
namespace {

struct KeyCase {
  const char* code;
  const char* key;
  bool ctrl;
  bool num_lock;
  std::optional<KeyStroke> want;
};

TEST(WebKeyStroke, TableKeysTypedCharactersAndChords) {
  const std::vector<KeyCase> cases = {
      {"Enter", "Enter", false, false, CharStroke(13)},
      {"Escape", "Escape", false, false, CharStroke(27)},
      {"Backspace", "Backspace", false, false, CharStroke(8)},
      {"Space", " ", false, false, CharStroke(32)},
      {"ArrowUp", "ArrowUp", false, false, ExtendedStroke(kScanUp)},
      {"F1", "F1", false, false, ExtendedStroke(kScanF1)},
      {"F10", "F10", false, false, ExtendedStroke(kScanF10)},
      // The keypad follows Num Lock, as the table says.
      {"Numpad8", "ArrowUp", false, false, KeyStrokeForCode("Numpad8", false)},
      {"Numpad8", "8", false, true, KeyStrokeForCode("Numpad8", true)},
      // The browser's own keys and modifiers give the game nothing.
      {"F11", "F11", false, false, std::nullopt},
      {"F12", "F12", false, false, std::nullopt},
      {"ShiftLeft", "Shift", false, false, std::nullopt},
      // Text keys type what the layout gives.
      {"KeyA", "a", false, false, CharStroke('a')},
      {"KeyA", "A", false, false, CharStroke('A')},
      {"Digit1", "!", false, false, CharStroke('!')},
      {"KeyA", "\xce\xb1", false, false, CharStroke(0x98)},  // α, code page 737
      {"KeyA", "\xce\x91", false, false, CharStroke(0x80)},  // Α
      {"KeyE", "\xe2\x82\xac", false, false, std::nullopt},  // € is not in the page
      {"KeyA", "Dead", false, false, std::nullopt},          // a dead key waits
      {"KeyS", "s", true, false, std::nullopt},              // Ctrl+S is the browser's
      // Keys the table lacks: their character, or their name.
      {"IntlBackslash", "<", false, false, CharStroke('<')},
      {"", "Enter", false, false, CharStroke(13)},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(WebKeyStroke(c.code, c.key, c.ctrl, false, c.num_lock), c.want)
        << c.code << " " << c.key;
  }
  EXPECT_EQ(WebKeyStroke("KeyA", "a", false, true, false), std::nullopt);
}

}  // namespace
}  // namespace adv

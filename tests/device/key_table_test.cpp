// SPDX-License-Identifier: GPL-3.0-or-later
// The key table: DOM code names and SDL scancodes to strokes with their
// origin, and the replay names of strokes both ways.
#include "device/key_table.h"

#include <gtest/gtest.h>

namespace adv {
namespace {

// Each case pairs a DOM code name and a Num Lock state with the stroke wanted, or nullopt for a
// code the table leaves out, such as F12, a bare Shift or the empty string. Keypad keys keep the
// keypad origin either way, and Num Lock switches them between a character and a scan code:
// Numpad8 gives scan kScanUp without it and '8' with it. The arrow keys ignore Num Lock.
TEST(KeyTable, CodesGiveStrokesWithTheirOrigin) {
  struct Case {
    const char* code;
    bool num_lock;
    std::optional<KeyStroke> want;
  };
  const Case cases[] = {
      {"Enter", false, CharStroke(13)},
      {"Escape", true, CharStroke(27)},
      {"Space", false, CharStroke(32)},
      {"Tab", false, CharStroke(9)},
      {"ArrowUp", false, ExtendedStroke(kScanUp)},
      {"ArrowUp", true, ExtendedStroke(kScanUp)},  // Num Lock is the keypad's only
      {"PageDown", false, ExtendedStroke(kScanPgDn)},
      {"F1", false, ExtendedStroke(kScanF1)},
      {"F10", false, ExtendedStroke(kScanF10)},
      {"Numpad8", false, KeyStroke{0, kScanUp, KeyOrigin::kKeypad}},
      {"Numpad8", true, KeyStroke{'8', 0, KeyOrigin::kKeypad}},
      {"Numpad7", false, KeyStroke{0, kScanHome, KeyOrigin::kKeypad}},
      {"NumpadAdd", false, KeyStroke{'+', 0, KeyOrigin::kKeypad}},
      {"NumpadSubtract", true, KeyStroke{'-', 0, KeyOrigin::kKeypad}},
      {"NumpadEnter", false, KeyStroke{13, 0, KeyOrigin::kKeypad}},
      {"KeyI", false, CharStroke('i')},
      {"Digit5", false, CharStroke('5')},
      {"F12", false, std::nullopt},
      {"ShiftLeft", false, std::nullopt},
      {"", false, std::nullopt},
  };
  for (const Case& c : cases) {
    // Streaming the code and the flag names the failing case, since a failure inside the loop
    // would otherwise show only the two strokes.
    EXPECT_EQ(KeyStrokeForCode(c.code, c.num_lock), c.want) << c.code << " " << c.num_lock;
  }
  // The Up arrow's scan code is the code of 'H': only the origin tells them apart.
  EXPECT_NE(*KeyStrokeForCode("ArrowUp", false), CharStroke('H'));
  EXPECT_TRUE(KeyStrokeForCode("ArrowUp", false)->IsExtended());
  // A zero character code alone does not make a stroke extended.
  EXPECT_FALSE(CharStroke(0).IsExtended());
}

// Letter and punctuation keys report true, so their character is expected to come through text
// input. Keypad keys, Enter and unknown names report false.
TEST(KeyTable, TextKeysAreLeftToTextInput) {
  EXPECT_TRUE(KeyTypesText("KeyI"));
  EXPECT_TRUE(KeyTypesText("Slash"));
  EXPECT_FALSE(KeyTypesText("Numpad8"));
  EXPECT_FALSE(KeyTypesText("Enter"));
  EXPECT_FALSE(KeyTypesText("Nonsense"));
}

// The scancodes are USB HID usage ids: 4 is KeyA, 40 Enter, 58 F1, 82 ArrowUp, 96 Numpad8 and 88
// NumpadEnter. A usage left unmapped, such as 69, gives the empty string, and so does a negative
// value.
TEST(KeyTable, ScancodesAreUsbUsages) {
  EXPECT_EQ(KeyCodeForScancode(4), "KeyA");
  EXPECT_EQ(KeyCodeForScancode(40), "Enter");
  EXPECT_EQ(KeyCodeForScancode(58), "F1");
  EXPECT_EQ(KeyCodeForScancode(82), "ArrowUp");
  EXPECT_EQ(KeyCodeForScancode(96), "Numpad8");
  EXPECT_EQ(KeyCodeForScancode(88), "NumpadEnter");
  EXPECT_EQ(KeyCodeForScancode(69), "");  // F12 belongs to the window
  EXPECT_EQ(KeyCodeForScancode(-1), "");
}

TEST(KeyTable, ReplayNamesRoundTrip) {
  // Every name must parse to a stroke that maps back to the same name, so both directions hold one
  // name per stroke.
  for (const char* name :
       {"enter", "esc",   "space", "backspace", "tab",  "up",   "down",   "left",
        "right", "home",  "end",   "pgup",      "pgdn", "ins",  "del",    "f1",
        "f5",    "f10",   "kp0",   "kp8",       "kp.",  "kpup", "kphome", "kppgdn",
        "kpins", "kpdel", "kp+",   "kp-",       "kp*",  "kp/",  "kpenter"}) {
    const std::optional<KeyStroke> stroke = StrokeForReplayName(name);
    ASSERT_TRUE(stroke) << name;
    EXPECT_EQ(ReplayNameForStroke(*stroke), name);
  }
  // "return" and "escape" are accepted only on the way in: the round trip above shows that these
  // strokes print back as "enter" and "esc".
  EXPECT_EQ(StrokeForReplayName("return"), CharStroke(13));
  EXPECT_EQ(StrokeForReplayName("escape"), CharStroke(27));
  EXPECT_EQ(StrokeForReplayName("f11"), std::nullopt);
  // A stroke with no replay name, a plain letter or an unknown extended scan code, gives the empty
  // string.
  EXPECT_EQ(ReplayNameForStroke(CharStroke('a')), "");
  EXPECT_EQ(ReplayNameForStroke(ExtendedStroke(99)), "");
}

}  // namespace
}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
// The one table of physical keys: each key by its DOM KeyboardEvent.code name
// ("ArrowUp", "Numpad8", "F5", "KeyI"), the USB usage number SDL gives as its
// scancode, and the stroke it puts in the game's keyboard queue: the DOS code
// and where the key sits (main keys, keypad, extended block). Both window
// backends translate through it, and replay scripts name strokes with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace adv {

// Where a key sits. The game's own code reads only the DOS codes; the added
// key bindings also look at the origin, so that the Up arrow (0 then scan
// 72, the code of 'H') is never taken for a letter, and the keypad's 8 moves
// north whether Num Lock gives a digit or a cursor code.
enum class KeyOrigin : uint8_t { kMain, kKeypad, kExtended };

// One key press as the keyboard queue holds it: a character code, or code 0
// and the scan code of a function or cursor key. (A lone 0 with no scan code
// is a plain byte, as a test or an old backend may push one.)
struct KeyStroke {
  uint8_t code = 0;
  uint8_t scan = 0;
  KeyOrigin origin = KeyOrigin::kMain;

  bool IsExtended() const { return code == 0 && scan != 0; }
  bool operator==(const KeyStroke&) const = default;
};

// A character typed on the main keys.
constexpr KeyStroke CharStroke(uint8_t code) {
  return {code, 0, KeyOrigin::kMain};
}
// A function or cursor key of the extended block.
constexpr KeyStroke ExtendedStroke(uint8_t scan) {
  return {0, scan, KeyOrigin::kExtended};
}

// Scan codes the game's keys give after a 0.
inline constexpr uint8_t kScanF1 = 59;  // F1..F10: 59..68
inline constexpr uint8_t kScanF5 = 63;
inline constexpr uint8_t kScanF7 = 65;
inline constexpr uint8_t kScanF9 = 67;
inline constexpr uint8_t kScanF10 = 68;
inline constexpr uint8_t kScanHome = 71;
inline constexpr uint8_t kScanUp = 72;
inline constexpr uint8_t kScanPgUp = 73;
inline constexpr uint8_t kScanLeft = 75;
inline constexpr uint8_t kScanCentre = 76;  // keypad 5 without Num Lock
inline constexpr uint8_t kScanRight = 77;
inline constexpr uint8_t kScanEnd = 79;
inline constexpr uint8_t kScanDown = 80;
inline constexpr uint8_t kScanPgDn = 81;
inline constexpr uint8_t kScanInsert = 82;
inline constexpr uint8_t kScanDelete = 83;

// The stroke of the key with DOM code name `code`; `num_lock` says whether
// the keypad gives digits or is a cursor pad. Nullopt for keys the game has
// no code for (modifiers, F11, F12, ...).
std::optional<KeyStroke> KeyStrokeForCode(std::string_view code, bool num_lock);

// Keys whose character depends on the keyboard layout and Shift (letters,
// digits and punctuation of the main keys, Greek included): a backend takes
// their character from its text input and uses the table's stroke only when
// it has no text for them.
bool KeyTypesText(std::string_view code);

// The DOM code name of an SDL scancode (a USB usage number); empty when the
// table has no such key.
std::string_view KeyCodeForScancode(int scancode);

// Replay-script names of strokes: "enter", "esc", "up", "f5", "kp8" (keypad
// with Num Lock), "kpup" (keypad as cursor pad), "kp+", or one character.
// Empty / nullopt where there is no name. Names are matched in any case; a
// single character stands for itself (code page 737).
std::string ReplayNameForStroke(const KeyStroke& stroke);
std::optional<KeyStroke> StrokeForReplayName(std::string_view lower_name);

}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
// The key table: DOM code names, SDL scancodes (USB usage numbers), the DOS
// strokes and the replay-script names of every key the game can receive.
#include "device/key_table.h"

#include <array>

namespace adv {

namespace {

// One physical key. `stroke` and `lock_stroke` differ only for entries built with Pad. Entries
// built with Text have empty names, so they never give or take a replay name.
struct KeyEntry {
  std::string_view code;  // DOM KeyboardEvent.code
  // KeyCodeForScancode matches SDL scancodes against this field.
  int usage;              // USB HID usage = SDL scancode
  KeyStroke stroke;       // Num Lock off (and every key off the keypad)
  KeyStroke lock_stroke;  // Num Lock on
  bool types_text;        // the character comes from text input
  std::string_view name;  // replay name (Num Lock off)
  std::string_view lock_name;
};

constexpr KeyStroke Ch(uint8_t c) {
  return CharStroke(c);
}
constexpr KeyStroke Ext(uint8_t scan) {
  return ExtendedStroke(scan);
}
// Like Ch and Ext but with origin kKeypad. Keypad '8' therefore differs from main '8', and the
// keypad cursor codes differ from the arrow block, since KeyStroke equality compares origin too.
// PadExt keeps code 0, so IsExtended() still holds.
constexpr KeyStroke PadCh(uint8_t c) {
  return {c, 0, KeyOrigin::kKeypad};
}
constexpr KeyStroke PadExt(uint8_t scan) {
  return {0, scan, KeyOrigin::kKeypad};
}

// A key that is the same with and without Num Lock.
constexpr KeyEntry Plain(std::string_view code, int usage, KeyStroke s, std::string_view name) {
  // Uses the same stroke and the same name with and without Num Lock.
  return {code, usage, s, s, false, name, name};
}
constexpr KeyEntry Text(std::string_view code, int usage, uint8_t c) {
  // Has no replay names, and types_text is true, so a backend prefers its text input for these
  // keys.
  return {code, usage, Ch(c), Ch(c), true, {}, {}};
}
constexpr KeyEntry Pad(std::string_view code, int usage, KeyStroke off, std::string_view off_name,
                       KeyStroke on, std::string_view on_name) {
  // The Num Lock off stroke and name come first, then the Num Lock on pair.
  return {code, usage, off, on, false, off_name, on_name};
}

// clang-format off
constexpr KeyEntry kKeys[] = {
    Plain("Enter", 40, Ch(13), "enter"),
    Plain("Escape", 41, Ch(27), "esc"),
    Plain("Backspace", 42, Ch(8), "backspace"),
    Plain("Tab", 43, Ch(9), "tab"),
    Plain("Space", 44, Ch(32), "space"),
    Plain("F1", 58, Ext(59), "f1"), Plain("F2", 59, Ext(60), "f2"),
    Plain("F3", 60, Ext(61), "f3"), Plain("F4", 61, Ext(62), "f4"),
    Plain("F5", 62, Ext(63), "f5"), Plain("F6", 63, Ext(64), "f6"),
    Plain("F7", 64, Ext(65), "f7"), Plain("F8", 65, Ext(66), "f8"),
    Plain("F9", 66, Ext(67), "f9"), Plain("F10", 67, Ext(68), "f10"),
    Plain("Insert", 73, Ext(kScanInsert), "ins"),
    Plain("Home", 74, Ext(kScanHome), "home"),
    Plain("PageUp", 75, Ext(kScanPgUp), "pgup"),
    Plain("Delete", 76, Ext(kScanDelete), "del"),
    Plain("End", 77, Ext(kScanEnd), "end"),
    Plain("PageDown", 78, Ext(kScanPgDn), "pgdn"),
    Plain("ArrowRight", 79, Ext(kScanRight), "right"),
    Plain("ArrowLeft", 80, Ext(kScanLeft), "left"),
    Plain("ArrowDown", 81, Ext(kScanDown), "down"),
    Plain("ArrowUp", 82, Ext(kScanUp), "up"),
    Plain("NumpadDivide", 84, PadCh('/'), "kp/"),
    Plain("NumpadMultiply", 85, PadCh('*'), "kp*"),
    Plain("NumpadSubtract", 86, PadCh('-'), "kp-"),
    Plain("NumpadAdd", 87, PadCh('+'), "kp+"),
    Plain("NumpadEnter", 88, PadCh(13), "kpenter"),
    Pad("Numpad1", 89, PadExt(kScanEnd), "kpend", PadCh('1'), "kp1"),
    Pad("Numpad2", 90, PadExt(kScanDown), "kpdown", PadCh('2'), "kp2"),
    Pad("Numpad3", 91, PadExt(kScanPgDn), "kppgdn", PadCh('3'), "kp3"),
    Pad("Numpad4", 92, PadExt(kScanLeft), "kpleft", PadCh('4'), "kp4"),
    Pad("Numpad5", 93, PadExt(kScanCentre), "kpcentre", PadCh('5'), "kp5"),
    Pad("Numpad6", 94, PadExt(kScanRight), "kpright", PadCh('6'), "kp6"),
    Pad("Numpad7", 95, PadExt(kScanHome), "kphome", PadCh('7'), "kp7"),
    Pad("Numpad8", 96, PadExt(kScanUp), "kpup", PadCh('8'), "kp8"),
    Pad("Numpad9", 97, PadExt(kScanPgUp), "kppgup", PadCh('9'), "kp9"),
    Pad("Numpad0", 98, PadExt(kScanInsert), "kpins", PadCh('0'), "kp0"),
    Pad("NumpadDecimal", 99, PadExt(kScanDelete), "kpdel", PadCh('.'), "kp."),
    Text("KeyA", 4, 'a'), Text("KeyB", 5, 'b'), Text("KeyC", 6, 'c'), Text("KeyD", 7, 'd'),
    Text("KeyE", 8, 'e'), Text("KeyF", 9, 'f'), Text("KeyG", 10, 'g'), Text("KeyH", 11, 'h'),
    Text("KeyI", 12, 'i'), Text("KeyJ", 13, 'j'), Text("KeyK", 14, 'k'), Text("KeyL", 15, 'l'),
    Text("KeyM", 16, 'm'), Text("KeyN", 17, 'n'), Text("KeyO", 18, 'o'), Text("KeyP", 19, 'p'),
    Text("KeyQ", 20, 'q'), Text("KeyR", 21, 'r'), Text("KeyS", 22, 's'), Text("KeyT", 23, 't'),
    Text("KeyU", 24, 'u'), Text("KeyV", 25, 'v'), Text("KeyW", 26, 'w'), Text("KeyX", 27, 'x'),
    Text("KeyY", 28, 'y'), Text("KeyZ", 29, 'z'),
    Text("Digit1", 30, '1'), Text("Digit2", 31, '2'), Text("Digit3", 32, '3'),
    Text("Digit4", 33, '4'), Text("Digit5", 34, '5'), Text("Digit6", 35, '6'),
    Text("Digit7", 36, '7'), Text("Digit8", 37, '8'), Text("Digit9", 38, '9'),
    Text("Digit0", 39, '0'),
    Text("Minus", 45, '-'), Text("Equal", 46, '='), Text("BracketLeft", 47, '['),
    Text("BracketRight", 48, ']'), Text("Backslash", 49, '\\'), Text("Semicolon", 51, ';'),
    Text("Quote", 52, '\''), Text("Backquote", 53, '`'), Text("Comma", 54, ','),
    Text("Period", 55, '.'), Text("Slash", 56, '/'), Text("IntlBackslash", 100, '<'),
};
// clang-format on

// Older names scripts may use for the same keys.
struct Alias {
  std::string_view alias;
  std::string_view name;
};
// StrokeForReplayName applies these before the table lookup: "return" is looked up as "enter".
constexpr Alias kAliases[] = {{"return", "enter"}, {"escape", "esc"}};

// A linear, case-sensitive search for an exact DOM code match; nullptr when absent.
const KeyEntry* FindCode(std::string_view code) {
  for (const KeyEntry& k : kKeys) {
    if (k.code == code) return &k;
  }
  return nullptr;
}

}  // namespace

std::optional<KeyStroke> KeyStrokeForCode(std::string_view code, bool num_lock) {
  const KeyEntry* k = FindCode(code);
  if (!k) return std::nullopt;
  // For the keypad digits this picks the digit with Num Lock on and the cursor code with it off.
  return num_lock ? k->lock_stroke : k->stroke;
}

bool KeyTypesText(std::string_view code) {
  const KeyEntry* k = FindCode(code);
  return k && k->types_text;
}

// Returns the first entry with that usage; an unknown scancode gives an empty view.
std::string_view KeyCodeForScancode(int scancode) {
  for (const KeyEntry& k : kKeys) {
    if (k.usage == scancode) return k.code;
  }
  return {};
}

// Checks `name` and then `lock_name` of each entry in table order, so the first match wins.
// Equality includes origin: ExtendedStroke(kScanUp) gives "up", PadExt(kScanUp) gives "kpup",
// PadCh('8') gives "kp8", and Ch(13) gives "enter". Letter strokes from Text entries give an empty
// result.
std::string ReplayNameForStroke(const KeyStroke& stroke) {
  for (const KeyEntry& k : kKeys) {
    if (k.stroke == stroke && !k.name.empty()) return std::string(k.name);
    if (k.lock_stroke == stroke && !k.lock_name.empty()) return std::string(k.lock_name);
  }
  return {};
}

// Expects a lower-case name. A Num Lock name such as "kp8" returns `lock_stroke` (PadCh('8')),
// while "kpup" returns `stroke`.
std::optional<KeyStroke> StrokeForReplayName(std::string_view lower_name) {
  for (const Alias& a : kAliases) {
    if (a.alias == lower_name) lower_name = a.name;
  }
  for (const KeyEntry& k : kKeys) {
    if (!k.name.empty() && k.name == lower_name) return k.stroke;
    if (!k.lock_name.empty() && k.lock_name == lower_name) return k.lock_stroke;
  }
  // As a fallback, a single byte becomes a main-key character stroke. KeyStrokeForName never
  // reaches this, since it screens out one-byte names itself.
  if (lower_name.size() == 1) return CharStroke(static_cast<uint8_t>(lower_name[0]));
  return std::nullopt;
}

}  // namespace adv

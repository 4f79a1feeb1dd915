// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/web/web_input.h"

#include "device/cp737.h"

namespace adv {

namespace {

// The character of a one-character `key`, as a stroke of the main keys.
std::optional<KeyStroke> TypedStroke(std::string_view key) {
  std::optional<Utf8Char> ch = DecodeUtf8(key);
  if (!ch || ch->length != key.size()) return std::nullopt;
  std::optional<uint8_t> byte = UnicodeToCp737(ch->code_point);
  if (!byte || *byte < 32 || *byte == 127) return std::nullopt;
  return CharStroke(*byte);
}

}  // namespace

std::optional<KeyStroke> WebKeyStroke(std::string_view code, std::string_view key, bool ctrl,
                                      bool alt, bool num_lock) {
  if (ctrl || alt) return std::nullopt;
  if (KeyTypesText(code)) return TypedStroke(key);
  if (std::optional<KeyStroke> stroke = KeyStrokeForCode(code, num_lock)) return stroke;
  // A key the table does not know (a layout's extra key): its character, if
  // it types one; else its name, which for Enter, the arrows and the
  // function keys is also their code name.
  if (std::optional<KeyStroke> typed = TypedStroke(key)) return typed;
  return KeyStrokeForCode(key, num_lock);
}

}  // namespace adv

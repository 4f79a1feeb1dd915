// SPDX-License-Identifier: GPL-3.0-or-later
// Pure piece of the browser backend, testable without a browser: the stroke
// a DOM key event gives the game.
#pragma once

#include <optional>
#include <string_view>

#include "device/key_table.h"

namespace adv {

// The stroke for a DOM `keydown` with this `code` and `key`. Keys that type
// text (letters, digits, punctuation) give the character of `key` in code
// page 737, so a Greek layout types Greek; the others go through the shared
// key table (`num_lock` decides the keypad). Nullopt for keys the game has
// no code for, for characters outside the code page and for Ctrl/Alt chords
// (left to the browser).
std::optional<KeyStroke> WebKeyStroke(std::string_view code, std::string_view key, bool ctrl,
                                      bool alt, bool num_lock);

}  // namespace adv

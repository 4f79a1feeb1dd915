// SPDX-License-Identifier: GPL-3.0-or-later
// Pure piece of the browser backend, testable without a browser: the codes
// a DOM key event gives the game.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace adv {

// The codes a DOS keyboard gives for a DOM `keydown` with this `code` and
// `key`: a typed character (`key` is one character, read through code page
// 737, so a Greek layout types Greek) or a named key (Enter, arrows, F1..F10,
// the keypad as a cursor pad). Empty for keys the game has no code for, for
// characters outside the code page and for Ctrl/Alt chords (left to the
// browser).
std::vector<uint8_t> WebKeyCodes(std::string_view code, std::string_view key, bool ctrl, bool alt);

}  // namespace adv

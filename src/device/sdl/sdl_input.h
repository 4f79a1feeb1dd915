// SPDX-License-Identifier: GPL-3.0-or-later
// Pure pieces of the window backend, kept apart from the window so they can
// be tested without a display: where the 640x480 screen sits in the window,
// and which keyboard codes an SDL key gives.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/key_table.h"

namespace adv {

// The screen's place in the window's drawable area, in output pixels.
struct ScreenFit {
  int x = 0, y = 0, w = 0, h = 0;
};

// The largest whole-number scale of 640x480 that fits `out_w` x `out_h`,
// centred (letterboxed). A window smaller than the screen gets the largest
// aspect-keeping size that fits instead, so nothing is cut off.
ScreenFit FitScreen(int out_w, int out_h);

// The screen pixel under the output pixel (`px`, `py`), clamped to the screen.
void OutputToScreen(const ScreenFit& fit, double px, double py, int* sx, int* sy);

// The stroke a key going down gives (through the key table), or nullopt
// for keys that arrive as text input (the characters of the main keys,
// which depend on the layout: they come from there) and for keys the game
// has no code for. `mod` gives the Num Lock state.
std::optional<KeyStroke> KeyStrokeForSdl(SDL_Scancode scancode, uint16_t mod);

// The keys the device keeps for itself and never passes on.
enum class WindowKey { kNone, kToggleFullscreen, kScreenshot };
WindowKey WindowKeyFor(SDL_Keycode key, uint16_t mod);

// Code page 737 bytes of SDL text input (UTF-8); characters outside the code
// page and control characters are dropped. A space is not text here: it
// comes as a key.
std::string TextInputCodes(const char* utf8);

}  // namespace adv

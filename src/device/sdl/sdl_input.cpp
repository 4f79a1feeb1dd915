// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/sdl/sdl_input.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "device/cp737.h"
#include "device/graph.h"

namespace adv {

// Picks the largest whole-number scale that fits both ways. For example, a 1920x1080 output gives
// min(3, 2) = 2, so the screen is 1280x960 at x = 320, y = 60.
ScreenFit FitScreen(int out_w, int out_h) {
  ScreenFit fit;
  // An empty or negative output leaves the fit all zero, and OutputToScreen then maps every point
  // to pixel 0,0.
  if (out_w <= 0 || out_h <= 0) return fit;
  int scale = std::min(out_w / kScreenWidth, out_h / kScreenHeight);
  if (scale >= 1) {
    fit.w = kScreenWidth * scale;
    fit.h = kScreenHeight * scale;
  } else if (out_w * kScreenHeight <= out_h * kScreenWidth) {
    // Outputs narrower than 4:3 are filled by width. For example, 320x480 gives scale 0, then
    // 320x240 at y = 120; the max keeps a tiny output at least one pixel tall.
    fit.w = out_w;
    fit.h = std::max(1, out_w * kScreenHeight / kScreenWidth);
  } else {
    fit.h = out_h;
    fit.w = std::max(1, out_h * kScreenWidth / kScreenHeight);
  }
  fit.x = (out_w - fit.w) / 2;
  fit.y = (out_h - fit.h) / 2;
  return fit;
}

void OutputToScreen(const ScreenFit& fit, double px, double py, int* sx, int* sy) {
  if (fit.w <= 0 || fit.h <= 0) {
    *sx = 0;
    *sy = 0;
    return;
  }
  // The floor gives the screen pixel whose area holds the point. At scale 2, an output x of 3 past
  // fit.x maps to 1.5, so column 1; points in the letterbox bars are clamped to the nearest edge.
  double x = std::floor((px - fit.x) * kScreenWidth / fit.w);
  double y = std::floor((py - fit.y) * kScreenHeight / fit.h);
  *sx = static_cast<int>(std::clamp(x, 0.0, double(kScreenWidth - 1)));
  *sy = static_cast<int>(std::clamp(y, 0.0, double(kScreenHeight - 1)));
}

std::optional<KeyStroke> KeyStrokeForSdl(SDL_Scancode scancode, uint16_t mod) {
  const std::string_view code = KeyCodeForScancode(static_cast<int>(scancode));
  // Keys that type text yield nothing here, so their character arrives only once, from the
  // layout-aware text input.
  if (code.empty() || KeyTypesText(code)) return std::nullopt;
  return KeyStrokeForCode(code, (mod & KMOD_NUM) != 0);
}

WindowKey WindowKeyFor(SDL_Keycode key, uint16_t mod) {
  if (key == SDLK_F11) return WindowKey::kToggleFullscreen;
  // Alt with either Enter key also toggles, whichever Alt side is held.
  if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mod & KMOD_ALT)) {
    return WindowKey::kToggleFullscreen;
  }
  if (key == SDLK_F12) return WindowKey::kScreenshot;
  return WindowKey::kNone;
}

std::string TextInputCodes(const char* utf8) {
  std::string out;
  std::string_view rest = utf8 ? utf8 : "";
  while (!rest.empty()) {
    std::optional<Utf8Char> ch = DecodeUtf8(rest);
    // A byte that does not decode is skipped on its own. The length check keeps a zero-length
    // result from looping forever.
    if (!ch || ch->length == 0) {
      rest.remove_prefix(1);
      continue;
    }
    rest.remove_prefix(ch->length);
    std::optional<uint8_t> code = UnicodeToCp737(ch->code_point);
    // Bytes 32 and below and 127 are dropped, which removes control codes and the space.
    if (code && *code > 32 && *code != 127) out.push_back(static_cast<char>(*code));
  }
  return out;
}

}  // namespace adv

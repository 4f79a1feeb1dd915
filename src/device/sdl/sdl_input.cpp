// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/sdl/sdl_input.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "device/cp737.h"
#include "device/graph.h"

namespace adv {

ScreenFit FitScreen(int out_w, int out_h) {
  ScreenFit fit;
  if (out_w <= 0 || out_h <= 0) return fit;
  int scale = std::min(out_w / kScreenWidth, out_h / kScreenHeight);
  if (scale >= 1) {
    fit.w = kScreenWidth * scale;
    fit.h = kScreenHeight * scale;
  } else if (out_w * kScreenHeight <= out_h * kScreenWidth) {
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
  double x = std::floor((px - fit.x) * kScreenWidth / fit.w);
  double y = std::floor((py - fit.y) * kScreenHeight / fit.h);
  *sx = static_cast<int>(std::clamp(x, 0.0, double(kScreenWidth - 1)));
  *sy = static_cast<int>(std::clamp(y, 0.0, double(kScreenHeight - 1)));
}

namespace {

// Scan codes of the extended keys.
constexpr uint8_t kScanUp = 72, kScanDown = 80, kScanLeft = 75, kScanRight = 77;
constexpr uint8_t kScanHome = 71, kScanEnd = 79, kScanPgUp = 73, kScanPgDn = 81;
constexpr uint8_t kScanInsert = 82, kScanDelete = 83, kScanF1 = 59;

std::vector<uint8_t> Extended(uint8_t scan) {
  return {0, scan};
}

}  // namespace

std::vector<uint8_t> DosKeyCodes(SDL_Keycode key, uint16_t mod) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_RETURN2:
      return {13};
    case SDLK_ESCAPE:
      return {27};
    case SDLK_BACKSPACE:
      return {8};
    case SDLK_TAB:
      return {9};
    case SDLK_SPACE:
      return {32};
    case SDLK_UP:
      return Extended(kScanUp);
    case SDLK_DOWN:
      return Extended(kScanDown);
    case SDLK_LEFT:
      return Extended(kScanLeft);
    case SDLK_RIGHT:
      return Extended(kScanRight);
    case SDLK_HOME:
      return Extended(kScanHome);
    case SDLK_END:
      return Extended(kScanEnd);
    case SDLK_PAGEUP:
      return Extended(kScanPgUp);
    case SDLK_PAGEDOWN:
      return Extended(kScanPgDn);
    case SDLK_INSERT:
      return Extended(kScanInsert);
    case SDLK_DELETE:
      return Extended(kScanDelete);
    default:
      break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F10) {
    return Extended(static_cast<uint8_t>(kScanF1 + (key - SDLK_F1)));
  }
  // The keypad without Num Lock is a cursor pad; with it, its digits come
  // as text input.
  if (!(mod & KMOD_NUM)) {
    switch (key) {
      case SDLK_KP_8:
        return Extended(kScanUp);
      case SDLK_KP_2:
        return Extended(kScanDown);
      case SDLK_KP_4:
        return Extended(kScanLeft);
      case SDLK_KP_6:
        return Extended(kScanRight);
      case SDLK_KP_7:
        return Extended(kScanHome);
      case SDLK_KP_1:
        return Extended(kScanEnd);
      case SDLK_KP_9:
        return Extended(kScanPgUp);
      case SDLK_KP_3:
        return Extended(kScanPgDn);
      case SDLK_KP_0:
        return Extended(kScanInsert);
      case SDLK_KP_PERIOD:
        return Extended(kScanDelete);
      default:
        break;
    }
  }
  return {};
}

std::string ReplayKeyName(const std::vector<uint8_t>& codes) {
  if (codes.size() == 1) {
    switch (codes[0]) {
      case 13:
        return "enter";
      case 27:
        return "esc";
      case 8:
        return "backspace";
      case 32:
        return "space";
      case 9:
        return "tab";
      default:
        return "";
    }
  }
  if (codes.size() == 2 && codes[0] == 0) {
    uint8_t scan = codes[1];
    if (scan == kScanUp) return "up";
    if (scan == kScanDown) return "down";
    if (scan == kScanLeft) return "left";
    if (scan == kScanRight) return "right";
    if (scan == kScanHome) return "home";
    if (scan == kScanEnd) return "end";
    if (scan == kScanPgUp) return "pgup";
    if (scan == kScanPgDn) return "pgdn";
    if (scan == kScanInsert) return "ins";
    if (scan == kScanDelete) return "del";
    if (scan >= kScanF1 && scan < kScanF1 + 10) return "f" + std::to_string(scan - kScanF1 + 1);
  }
  return "";
}

WindowKey WindowKeyFor(SDL_Keycode key, uint16_t mod) {
  if (key == SDLK_F11) return WindowKey::kToggleFullscreen;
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
    if (!ch || ch->length == 0) {
      rest.remove_prefix(1);
      continue;
    }
    rest.remove_prefix(ch->length);
    std::optional<uint8_t> code = UnicodeToCp737(ch->code_point);
    if (code && *code > 32 && *code != 127) out.push_back(static_cast<char>(*code));
  }
  return out;
}

}  // namespace adv

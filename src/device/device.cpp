// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/device.h"

#include <algorithm>
#include <utility>

#include "device/rgb_frame.h"

namespace adv {

namespace {

// Only buttons 0 and 1 may index the two-element count and state arrays, so every caller checks
// here before indexing.
bool ValidButton(int button) {
  return button == kLeftButton || button == kRightButton;
}

}  // namespace

Device::Device() = default;
Device::~Device() = default;

// Pump(false) takes in ready input without blocking. A scan code still owed from an extended
// stroke counts as a waiting key.
bool Device::KeyPressed() {
  Pump(false);
  return pending_scan_ || !keys_.empty();
}

uint8_t Device::ReadKey() {
  // The second half of an extended stroke is served before any new input is pumped.
  if (pending_scan_) return *std::exchange(pending_scan_, std::nullopt);
  while (keys_.empty()) Pump(true);
  const KeyStroke stroke = keys_.front();
  keys_.pop_front();
  // The DOS keyboard gives an extended key as two codes: 0, then the scan
  // code at the next read.
  if (stroke.IsExtended()) pending_scan_ = stroke.scan;
  return stroke.code;
}

// After ReadKey has taken the 0 of an extended stroke, the scan code comes back as `code` with the
// extended origin.
KeyStroke Device::ReadKeyStroke() {
  if (pending_scan_) {
    return {*std::exchange(pending_scan_, std::nullopt), 0, KeyOrigin::kExtended};
  }
  while (keys_.empty()) Pump(true);
  const KeyStroke stroke = keys_.front();
  keys_.pop_front();
  return stroke;
}

std::optional<KeyStroke> Device::PeekKeyStroke() {
  Pump(false);
  if (pending_scan_) return KeyStroke{*pending_scan_, 0, KeyOrigin::kExtended};
  if (keys_.empty()) return std::nullopt;
  return keys_.front();
}

int Device::MouseWheelSteps() {
  Pump(false);
  return std::exchange(wheel_steps_, 0);
}

// Restores the hidden level, the full-screen limits and zero counts. The pointer position and
// held-button state stay, so the release of a button held across the reset still counts.
bool Device::MouseReset() {
  mouse_level_ = -1;
  limits_ = {0, 0, kScreenWidth - 1, kScreenHeight - 1};
  press_count_ = {};
  release_count_ = {};
  return true;
}

void Device::MouseShow() {
  // The level rises only while negative, so it caps at 0. MouseHide has no floor, so each hide
  // needs its own show: from -1, one hide gives -2, and two shows give 0.
  if (mouse_level_ < 0) ++mouse_level_;
}

void Device::MouseHide() {
  --mouse_level_;
}

int Device::MouseX() {
  Pump(false);
  return mouse_x_;
}

int Device::MouseY() {
  Pump(false);
  return mouse_y_;
}

int Device::MousePressCount(int button) {
  Pump(false);
  if (!ValidButton(button)) return 0;
  return std::exchange(press_count_[button], 0);
}

int Device::MouseReleaseCount(int button) {
  Pump(false);
  if (!ValidButton(button)) return 0;
  return std::exchange(release_count_[button], 0);
}

bool Device::MouseCountsPending(int button) {
  Pump(false);
  if (!ValidButton(button)) return false;
  return press_count_[button] != 0 || release_count_[button] != 0;
}

void Device::SetCursorShape(const CursorShape& shape) {
  cursor_ = shape;
}

void Device::SetMousePosition(int x, int y) {
  // The pointer never leaves its limits, which never leave the screen.
  mouse_x_ = std::clamp(x, limits_.left, limits_.right);
  mouse_y_ = std::clamp(y, limits_.top, limits_.bottom);
}

void Device::MouseSetLimits(int left, int top, int right, int bottom) {
  // Reversed corners are swapped before clamping to the screen. The current pointer is then pulled
  // inside the new limits.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  limits_.left = std::clamp(left, 0, kScreenWidth - 1);
  limits_.right = std::clamp(right, 0, kScreenWidth - 1);
  limits_.top = std::clamp(top, 0, kScreenHeight - 1);
  limits_.bottom = std::clamp(bottom, 0, kScreenHeight - 1);
  SetMousePosition(mouse_x_, mouse_y_);
}

void Device::PushMouseButton(int button, bool down) {
  if (!ValidButton(button)) return;
  // Only a change of state counts: a second "down" while held is no press.
  if (button_down_[button] == down) return;
  button_down_[button] = down;
  if (down) {
    ++press_count_[button];
  } else {
    ++release_count_[button];
  }
}

PixelRect Device::CursorBox() const {
  if (!CursorVisible()) return {};
  const int left = mouse_x_ - cursor_.hot_x;
  const int top = mouse_y_ - cursor_.hot_y;
  PixelRect box{std::max(left, 0), std::max(top, 0), std::min(left + 15, kScreenWidth - 1),
                std::min(top + 15, kScreenHeight - 1)};
  return box.Empty() ? PixelRect{} : box;
}

int Device::ShownIndex(int x, int y) const {
  // The & 15 keeps the 4-bit colour index. Points outside the cursor cell show the screen
  // unchanged.
  const int under = graph_.pixels()[static_cast<std::size_t>(y) * kScreenWidth + x] & 15;
  if (!CursorVisible()) return under;
  const int col = x - (mouse_x_ - cursor_.hot_x);
  const int row = y - (mouse_y_ - cursor_.hot_y);
  if (col < 0 || col > 15 || row < 0 || row > 15) return under;
  // The driver's two masks: AND with the screen, then XOR the cursor.
  const uint16_t bit = static_cast<uint16_t>(0x8000u >> col);
  const int and_mask = (cursor_.screen_mask[static_cast<std::size_t>(row)] & bit) ? 15 : 0;
  const int xor_mask = (cursor_.cursor_mask[static_cast<std::size_t>(row)] & bit) ? 15 : 0;
  // AND 1 with XOR 0 keeps the screen pixel, AND 1 with XOR 1 inverts it, and AND 0 gives the XOR
  // value, 0 or 15, whatever lies below.
  return (under & and_mask) ^ xor_mask;
}

void Device::ComposeRgb(std::span<uint32_t> out) const {
  static const IndexConverter converter(kPaletteRgb);
  const auto& fb = graph_.pixels();
  // A buffer smaller than the framebuffer is left untouched. The converter is built once and
  // shared by every call.
  if (out.size() < fb.size()) return;
  converter.Convert(fb.data(), fb.size(), out.data());
  // The cursor is composed over the copy, so the framebuffer (and every
  // screen area saved from it) never contains it.
  const PixelRect box = CursorBox();
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) {
      out[static_cast<std::size_t>(y) * kScreenWidth + x] = kPaletteRgb[ShownIndex(x, y)];
    }
  }
}

// The buffer is sized to the framebuffer, so the size check in ComposeRgb always passes.
std::vector<uint32_t> Device::ComposeRgb() const {
  std::vector<uint32_t> rgb(graph_.pixels().size());
  ComposeRgb(rgb);
  return rgb;
}

}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
// The window backend: SDL2 shows the framebuffer, carries keyboard, mouse
// and sound. Only this folder includes SDL headers.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "device/device.h"

namespace adv {

struct SdlOptions {
  bool fullscreen = true;  // --window starts in a window
  // --record: write what the player did as a replay script.
  std::optional<std::filesystem::path> record_path;
  // Names of screen places for recordings (as for replays).
  std::map<std::string, ScreenRect> named_buttons;
  ScreenRect look_area;
  // --speak: read the game's texts aloud.
  bool speak = false;
  // The window's title.
  std::string title = "advrun";
  // The added comforts are on: a recording says so in its first line.
  bool comforts = false;
};

// Creates the window device. Returns nullptr when SDL cannot open a display
// (the caller reports "VGA 640X480 required.").
std::unique_ptr<Device> CreateSdlDevice(const SdlOptions& options);

}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
// The browser backend: the page's canvas shows the framebuffer, the page's
// key and pointer events are the input, Web Audio is the speaker. Only this
// folder includes Emscripten headers. The page's glue (web/player.js)
// provides `Module.advWeb`, which queues input events and resolves the
// promise a wait awaits (ASYNCIFY), so an idle game runs no code at all.
#pragma once

#include <filesystem>
#include <memory>

#include "device/device.h"

namespace adv {

// `saves_dir`: synced to the browser's storage whenever its files change.
std::unique_ptr<Device> CreateWebDevice(std::filesystem::path saves_dir);

}  // namespace adv

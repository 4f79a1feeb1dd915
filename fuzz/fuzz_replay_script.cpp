// SPDX-License-Identifier: GPL-3.0-or-later
// Replay scripts: any text parses to steps or to one error naming a line of
// the script, with the game's named screen places.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "device/headless/replay_script.h"
#include "engine/run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const adv::ReplayOptions options = adv::GameReplayOptions(".");
  const adv::ScriptPlaces places{options.named_buttons, options.look_area};
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  auto parsed = adv::ParseReplayScript(script, places);
  if (const auto* e = std::get_if<adv::ScriptError>(&parsed)) {
    if (e->line < 1 || e->message.empty()) std::abort();
  } else {
    for (const adv::ReplayStep& s : std::get<std::vector<adv::ReplayStep>>(parsed)) {
      if (s.line < 1) std::abort();
    }
  }
  (void)adv::KeyStrokeForName(script.substr(0, 16));
  return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/run.h"

#include <string>

#include "engine/game.h"
#include "engine/layout.h"

namespace adv {

// Builds and runs a Game on a device and wraps that as a replay program that captures dir and
// options by value. The replay options name each panel button both by its number and by its name,
// and use the picture area as the look area.
void RunGame(Device& dev, const std::filesystem::path& dir, const GameOptions& options) {
  Game game(dev, dir, options);
  game.Run();
}

ReplayProgram GameProgram(const std::filesystem::path& dir, const GameOptions& options) {
  return [dir, options](Device& dev) { RunGame(dev, dir, options); };
}

ReplayOptions GameReplayOptions(const std::filesystem::path& dir) {
  ReplayOptions options;
  options.game_dir = dir;
  for (int k = 1; k <= 16; ++k) {
    options.named_buttons[std::to_string(k)] = kPanelButtons[k];
    options.named_buttons[kPanelButtonNames[k]] = kPanelButtons[k];
  }
  options.look_area = kPictureArea;
  return options;
}

}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
// Glue for running the game on a device: as a replay program and with the
// screen places replays and recordings name.
#pragma once

#include <filesystem>

#include "device/headless/replay.h"
#include "engine/game.h"

namespace adv {

// Runs the game in `dir` on `dev` until it ends (throws ProgramExit).
void RunGame(Device& dev, const std::filesystem::path& dir, const GameOptions& options = {});
// A replay program running the game in `dir`.
ReplayProgram GameProgram(const std::filesystem::path& dir, const GameOptions& options = {});
// Replay options for the game: panel button names and numbers, the picture area.
ReplayOptions GameReplayOptions(const std::filesystem::path& dir);

}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
// `advtool solve`, and the search findings `advtool check` adds to its own.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "authoring/diagnostics.h"
#include "authoring/map.h"
#include "authoring/world_data.h"

namespace adv::authoring {

extern const char* const kSolveHelp;

int SolveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// States check searches before it calls its findings partial.
inline constexpr uint64_t kCheckStates = 5000;

// Searches the world in `dir` (game files or a source; `world` is what was
// loaded from it) within `max_states` and adds its findings: no way to win,
// dead ends, points, rooms and objects never reached; along the
// walkthrough.replay beside a source too. Returns the closing words for
// check's last line ("search exhaustive: 812 states").
std::string SearchFindings(const std::filesystem::path& dir, const WorldData& world,
                           Diagnostics& diag, uint64_t max_states = kCheckStates);

// The rooms where every state the same search reaches can no longer win
// (empty when the game does not start).
RoomFates SearchRoomFates(const std::filesystem::path& dir, const WorldData& world,
                          uint64_t max_states = kCheckStates);

}  // namespace adv::authoring

// SPDX-License-Identifier: GPL-3.0-or-later
// The rooms and their exits as a Graphviz graph.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "authoring/world_data.h"

namespace adv::authoring {

// What a search of the world (advtool check's) found of its rooms: those
// where every state reached can no longer win, some of them dead ends, or
// all of them deaths still to come.
struct RoomFates {
  std::set<uint16_t> dead_end, doomed;
};

std::string WorldToDot(const WorldData& world, const RoomFates& fates = {});

}  // namespace adv::authoring

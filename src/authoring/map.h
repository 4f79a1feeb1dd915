// SPDX-License-Identifier: GPL-3.0-or-later
// The rooms and their exits as a Graphviz graph.
#pragma once

#include <string>

#include "authoring/world_data.h"

namespace adv::authoring {

std::string WorldToDot(const WorldData& world);

}  // namespace adv::authoring

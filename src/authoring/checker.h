// SPDX-License-Identifier: GPL-3.0-or-later
// Everything in a world that the player would trip over or silently
// mishandle, as findings.
#pragma once

#include "authoring/diagnostics.h"
#include "authoring/world_data.h"

namespace adv::authoring {

void CheckWorld(const WorldData& world, Diagnostics& diag);

}  // namespace adv::authoring

// SPDX-License-Identifier: GPL-3.0-or-later
// advtool: builds, unpacks, checks and maps worlds, and converts pictures.
#pragma once

#include <ostream>

namespace adv::authoring {

// Runs one advtool command line; returns the exit status (0 fine, 1 error).
int RunAdvtool(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace adv::authoring

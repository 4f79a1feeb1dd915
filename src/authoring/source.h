// SPDX-License-Identifier: GPL-3.0-or-later
// The world source: world.toml (rooms, objects, creatures, picture
// options), text.txt (the sections of text.res in UTF-8) and the pictures
// folder (PNG or SVG), compiled to and from WorldData.
#pragma once

#include <filesystem>
#include <optional>

#include "authoring/diagnostics.h"
#include "authoring/world_data.h"

namespace adv::authoring {

// True when `dir` holds a world source (a world.toml).
bool IsSourceDir(const std::filesystem::path& dir);

// Reads a world source. Every problem becomes an error finding with its
// file and line; the result is meaningful only when no error was found.
WorldData LoadSourceDir(const std::filesystem::path& dir, Diagnostics& diag, bool with_pictures);

// Writes a world source that builds back into the same game files.
// Returns false with `error` set when a file cannot be written.
bool WriteSourceDir(const WorldData& world, const std::filesystem::path& dir, std::string* error);

}  // namespace adv::authoring

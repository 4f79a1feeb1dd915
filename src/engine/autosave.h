// SPDX-License-Identifier: GPL-3.0-or-later
// The autosave: the game's state at its latest main-loop wait for input,
// kept so that a session cut short (the window closed, SIGTERM, Ctrl+C, a
// browser page hidden) can be written as autosave.sav without the game loop
// running. The main loop keeps it current; the endings of the game drop it,
// so a game that ended by itself leaves no autosave.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "world/saved_game.h"

namespace adv {

class Autosave {
 public:
  // "autosave.sav": the reserved save name with its extension.
  static const std::string kFileName;

  explicit Autosave(std::filesystem::path saves_dir) : saves_dir_(std::move(saves_dir)) {}

  void Keep(const SaveRecType& rec) { kept_ = rec; }
  void Forget() { kept_.reset(); }
  bool pending() const { return kept_.has_value(); }
  // The kept state as saved-game bytes (std::nullopt when nothing is kept).
  std::optional<std::vector<uint8_t>> Bytes() const;

  const std::filesystem::path& saves_dir() const { return saves_dir_; }
  std::filesystem::path path() const { return saves_dir_ / kFileName; }

  // Writes the kept state as autosave.sav into the save folder (made when
  // missing) through the same temporary-file-and-rename path as every save,
  // so an earlier autosave survives a failure. True when written or when
  // nothing is kept; false with `error` set (one line) on failure.
  bool Write(std::string* error = nullptr) const;

 private:
  std::filesystem::path saves_dir_;
  std::optional<SaveRecType> kept_;
};

}  // namespace adv

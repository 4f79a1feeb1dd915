// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/autosave.h"

#include <system_error>

#include "gui/mylib.h"

namespace adv {

const std::string Autosave::kFileName = std::string(kReservedSaveName) + ".sav";

std::optional<std::vector<uint8_t>> Autosave::Bytes() const {
  if (!kept_) return std::nullopt;
  return EncodeSave(*kept_);
}

bool Autosave::Write(std::string* error) const {
  // Nothing kept counts as success, so callers need no pending() check first.
  if (!kept_) return true;
  std::error_code ec;
  std::filesystem::create_directories(saves_dir_, ec);
  // A folder that cannot be made is reported as the folder's path followed by the system's
  // message.
  if (ec) {
    if (error) *error = saves_dir_.string() + ": " + ec.message();
    return false;
  }
  return WriteSaveFile(path(), *kept_, error);
}

}  // namespace adv

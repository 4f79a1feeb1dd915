// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace adv {

// A world file the program cannot use: the message is one line naming the
// file and what is wrong. The player shows it and ends with exit code 1.
class WorldError : public std::runtime_error {
 public:
  explicit WorldError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace adv

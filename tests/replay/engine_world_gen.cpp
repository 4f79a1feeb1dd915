// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the engine's replay world into a fresh folder: engine_world_gen DIR.
#include <filesystem>
#include <iostream>

#include "engine/engine_world.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: engine_world_gen DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);  // saved games of an earlier run go too
  try {
    adv::testing::EngineWorld().Write(dir);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}

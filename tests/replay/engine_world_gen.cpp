// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the engine's replay world into a fresh folder: engine_world_gen DIR
// [controls]. The controls variant adds rooms behind the hall's extra exits
// 9-12, each leading back south, for the keys that stand for those buttons.
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/engine_world.h"

int main(int argc, char** argv) {
  const bool controls = argc == 3 && std::string(argv[2]) == "controls";
  if (argc != 2 && !controls) {
    std::cerr << "usage: engine_world_gen DIR [controls]\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);  // saved games of an earlier run go too
  try {
    adv::testing::TestWorld world = adv::testing::EngineWorld();
    if (controls) {
      const char* names[] = {"Room nine", "Room ten", "Room eleven", "Room twelve"};
      for (int k = 9; k <= 12; ++k) {
        const uint16_t index = static_cast<uint16_t>(60 + k);
        world.rooms.front().direction[k] = index;  // the hall
        world.AddRoom(index, names[k - 9]).direction[2] = world.rooms.front().index;
      }
    }
    world.Write(dir);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the world the window test plays: sdl_window_world DIR.
//
//   Hall (2, start; light magenta picture) -- east --> Garden (3; yellow)
//   Garden -- west --> Hall
// The main screen is dark grey and the title cyan, so every place on the
// screen has a colour the test can tell apart.
#include <filesystem>
#include <iostream>

#include "support/test_world.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: sdl_window_world DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  adv::testing::TestWorld w;
  adv::RoomType& hall = w.AddRoom(2, "Hall");
  hall.direction[3] = 3;
  hall.imagefile.assign("hall");
  adv::RoomType& garden = w.AddRoom(3, "Garden");
  garden.direction[4] = 2;
  garden.imagefile.assign("garden");
  garden.points = 4;
  adv::NounType& lamp = w.AddNoun(201, "lamp", 2);
  lamp.weight = 2;
  lamp.size = 2;
  lamp.points = 3;
  w.AddNoun(202, "coin", 2);
  w.AddSection("INTRO", {"Welcome to the window test."}, "INTRO");
  w.AddSection("ROOM_DESCR 2", {"A grand hall."}, "ROOM_DESCR");
  w.AddSection("ROOM_DESCR 3", {"A quiet garden."}, "ROOM_DESCR");
  w.AddPicture("title.ybl", 640, 480, 3);
  w.AddPicture("screen.ybl", 634, 476, 8);
  w.AddPicture("hall.ybl", 322, 200, 13);
  w.AddPicture("garden.ybl", 322, 200, 14);
  try {
    w.Write(dir);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}

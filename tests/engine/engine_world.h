// SPDX-License-Identifier: GPL-3.0-or-later
// The small world the engine's replays play in. Shared by the in-process
// tests and the generator the command-line replays use.
//
//   Hall (2, start) -- north --> Troll cave (3): a hostile troll, patience 2
//                   -- east ---> Garden (4): a friendly cat with a picture; pushing
//                                the crystal there drops the player into the closet
//                   -- south --> Cellar (5): dark; a bat (patience 1) with a picture
//                   -- west ---> Pit (6): ends the game
//                   -- northeast -> Treasury (50): the winning room
//                   -- northwest -> Closet (8): seen only with the crystal at hand
// Every room leads back to the hall by the opposite button.
#pragma once

#include <string>

#include "support/test_world.h"

namespace adv::testing {

inline TestWorld EngineWorld() {
  TestWorld w;
  RoomType& hall = w.AddRoom(2, "Hall");
  hall.direction[1] = 3;
  hall.direction[3] = 4;
  hall.direction[2] = 5;
  hall.direction[4] = 6;
  hall.direction[5] = 50;
  hall.direction[6] = 8;
  hall.imagefile.assign("hall");
  hall.points = 7;  // counted in the maximum, never awarded (the start room)

  RoomType& cave = w.AddRoom(3, "Troll cave");
  cave.direction[2] = 2;
  cave.points = 5;
  RoomType& garden = w.AddRoom(4, "Garden");
  garden.direction[4] = 2;
  garden.points = 3;
  garden.imagefile.assign("garden");
  garden.key = 205;
  garden.special = 8;
  RoomType& cellar = w.AddRoom(5, "Cellar");
  cellar.direction[1] = 2;
  cellar.light = 1;
  RoomType& pit = w.AddRoom(6, "Pit");
  pit.game_end = true;
  RoomType& treasury = w.AddRoom(50, "Treasury");
  treasury.points = 1;
  RoomType& closet = w.AddRoom(8, "Closet");
  closet.direction[7] = 2;
  closet.light = 205;

  NounType& lamp = w.AddNoun(201, "lamp", 2);
  lamp.is_light = true;
  lamp.on = true;
  lamp.weight = 2;
  lamp.size = 2;
  w.AddNoun(202, "coin", 2);
  NounType& box = w.AddNoun(203, "box", 2);
  box.closable = true;
  box.unmovable = true;
  box.size = 10;
  w.AddNoun(204, "ring", 203);  // inside the open box
  NounType& crystal = w.AddNoun(205, "crystal", 4);
  crystal.there_is.assign("A crystal glows in the grass.");
  crystal.pushable = true;

  CreatureType& troll = w.AddCreature(301, "troll", 3);
  troll.hostile = true;
  troll.time_thresh = 2;
  CreatureType& cat = w.AddCreature(302, "cat", 4);
  cat.imagefile.assign("cat");
  CreatureType& bat = w.AddCreature(303, "bat", 5);
  bat.imagefile.assign("bat");
  bat.time_thresh = 1;

  w.AddSection("INTRO", {"Welcome to the test world."}, "INTRO");
  w.AddSection("ROOM_DESCR 2", {"A grand hall."}, "ROOM_DESCR");
  w.AddSection("ROOM_DESCR 3", {"A smelly cave."}, "ROOM_DESCR");
  w.AddSection("ROOM_DESCR 4", {"A quiet garden."}, "ROOM_DESCR");
  w.AddSection("ROOM_DESCR 5", {"A damp cellar."}, "ROOM_DESCR");
  w.AddSection("ROOM_DESCR 6", {"You fall into a pit."}, "ROOM_DESCR");
  w.AddSection("ROOM_DESCR 50", {"Gold everywhere."}, "ROOM_DESCR");
  w.AddSection("CREATURE_DESCR 302", {"A sleepy cat."}, "CREATURE_DESCR");
  w.AddSection("SPECIAL_DESCR 8", {"The ground opens beneath you."}, "SPECIAL_DESCR");

  w.AddPicture("hall.ybl", 322, 200, 1);
  w.AddPicture("garden.ybl", 322, 200, 2);
  w.AddPicture("cat.ybl", 40, 30, 14);
  w.AddPicture("bat.ybl", 30, 20, 5);
  return w;
}

}  // namespace adv::testing

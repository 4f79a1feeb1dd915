// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/records.h"

namespace adv {

// Only the lengths of name and imagefile change; clear() and assign() leave the bytes after the
// new length as they were.
void Reset_Room(RoomType& r) {
  r.index = 0;
  r.name.clear();
  r.direction.fill(0);
  r.special = 0;
  r.key = 0;
  r.light = 0;
  r.points = 0;
  r.locked_door = false;
  r.game_end = false;
  r.visited = false;
  r.imagefile.assign("X");
}

void Reset_Noun(NounType& n) {
  // Index is set to maxnoun (299) rather than 0, and singular to true, although the struct's
  // default for it is false.
  n.index = 299;
  n.name.clear();
  n.ait.clear();
  n.there_is.clear();
  n.size = 1;
  n.weight = 1;
  n.unmovable = false;
  n.location = 0;
  n.readable = false;
  n.closable = false;
  n.closed = false;
  n.lockable = false;
  n.locked = false;
  n.key = 0;
  n.edible = false;
  n.drinkable = false;
  n.poisonous = false;
  n.on = false;
  n.pushable = false;
  n.pullable = false;
  n.playable = false;
  n.turnable = false;
  n.is_light = false;
  n.points = 0;
  n.can_shoot = false;
  n.num_shots = 0;
  n.wearable = false;
  n.singular = true;
  n.gender = 0;
  n.is_weapon = false;
  n.is_mirror = false;
  n.imagefile.assign("Y");
}

void Reset_Creature(CreatureType& c) {
  // Index becomes maxcreature (399); both thresholds take 255, the largest uint8_t value.
  c.index = 399;
  c.name.clear();
  c.ait.clear();
  c.there_is.clear();
  c.location = 0;
  c.weapon = 0;
  c.hostile = false;
  c.threshold = 255;
  c.time_thresh = 255;
  c.points = 0;
  c.groupmember = false;
  c.singular = true;
  c.gender = 0;
  c.encountered = false;
  c.imagefile.assign("Z");
}

}  // namespace adv

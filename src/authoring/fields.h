// SPDX-License-Identifier: GPL-3.0-or-later
// The fields of the three record types as the world source names them, in
// file order, so that the source reader and writer stay in step.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "world/records.h"

namespace adv::authoring {

// What a 16-bit number field refers to; decides which ids and words it takes.
enum class Ref {
  kNumber,            // a plain number
  kRoom,              // an exit or special destination
  kNoun,              // a key
  kLight,             // 0 lit, 1 ("dark"), or an object
  kNounLocation,      // "nowhere", "carrying", "wearing", a room or an object
  kCreatureLocation,  // "nowhere" or a room
  kWeapon,            // "nothing", "all" or an object
};

inline constexpr std::array<std::string_view, 13> kDirectionNames = {
    "",          "north",     "south", "east", "west", "northeast", "northwest",
    "southeast", "southwest", "9",     "10",   "11",   "12"};

// V provides: U16(name, field, ref), U8(name, field), Bool(name, field),
// Str(name, PString<N>&), Directions(name, array&).
template <typename V>
void VisitFields(RoomType& r, V& v) {
  v.Str("name", r.name);
  v.Directions("direction", r.direction);
  v.U16("special", r.special, Ref::kRoom);
  v.U16("key", r.key, Ref::kNoun);
  v.U16("light", r.light, Ref::kLight);
  v.U8("points", r.points);
  v.Bool("locked_door", r.locked_door);
  v.Bool("game_end", r.game_end);
  v.Bool("visited", r.visited);
  v.Str("imagefile", r.imagefile);
}

template <typename V>
void VisitFields(NounType& n, V& v) {
  v.Str("name", n.name);
  v.Str("ait", n.ait);
  v.Str("there_is", n.there_is);
  v.U8("size", n.size);
  v.U8("weight", n.weight);
  v.Bool("unmovable", n.unmovable);
  v.U16("location", n.location, Ref::kNounLocation);
  v.Bool("readable", n.readable);
  v.Bool("closable", n.closable);
  v.Bool("closed", n.closed);
  v.Bool("lockable", n.lockable);
  v.Bool("locked", n.locked);
  v.U16("key", n.key, Ref::kNoun);
  v.Bool("edible", n.edible);
  v.Bool("drinkable", n.drinkable);
  v.Bool("poisonous", n.poisonous);
  v.Bool("on", n.on);
  v.Bool("pushable", n.pushable);
  v.Bool("pullable", n.pullable);
  v.Bool("playable", n.playable);
  v.Bool("turnable", n.turnable);
  v.Bool("is_light", n.is_light);
  v.U8("points", n.points);
  v.Bool("can_shoot", n.can_shoot);
  v.U8("num_shots", n.num_shots);
  v.Bool("wearable", n.wearable);
  v.Bool("singular", n.singular);
  v.U8("gender", n.gender);
  v.Bool("is_weapon", n.is_weapon);
  v.Bool("is_mirror", n.is_mirror);
  v.Str("imagefile", n.imagefile);
}

template <typename V>
void VisitFields(CreatureType& c, V& v) {
  v.Str("name", c.name);
  v.Str("ait", c.ait);
  v.Str("there_is", c.there_is);
  v.U16("location", c.location, Ref::kCreatureLocation);
  v.U16("weapon", c.weapon, Ref::kWeapon);
  v.Bool("hostile", c.hostile);
  v.U8("threshold", c.threshold);
  v.U8("time_thresh", c.time_thresh);
  v.U8("points", c.points);
  v.Bool("groupmember", c.groupmember);
  v.Bool("singular", c.singular);
  v.U8("gender", c.gender);
  v.Bool("encountered", c.encountered);
  v.Str("imagefile", c.imagefile);
}

// Words a reference field may hold instead of a number or an id.
struct RefWord {
  Ref ref;
  std::string_view word;
  uint16_t value;
};
inline constexpr std::array<RefWord, 9> kRefWords = {{
    {Ref::kLight, "lit", 0},
    {Ref::kLight, "dark", 1},
    {Ref::kNounLocation, "nowhere", 0},
    {Ref::kNounLocation, "carrying", 1},
    {Ref::kNounLocation, "wearing", 1000},
    {Ref::kCreatureLocation, "nowhere", 0},
    {Ref::kWeapon, "nothing", 0},
    {Ref::kWeapon, "all", 1},
    {Ref::kRoom, "none", 0},
}};

}  // namespace adv::authoring

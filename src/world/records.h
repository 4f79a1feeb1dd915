// SPDX-License-Identifier: GPL-3.0-or-later
// World records: rooms, objects (nouns) and creatures, their numbering and
// location codes, and the defaults a table slot holds before loading.
// Strings are length-prefixed code page 737 bytes with a fixed capacity.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace adv {

// A length byte followed by N character bytes. Only `length` of them are
// meaningful; the rest are kept as they were (files carry them, and
// clearing a string leaves them alone).
template <std::size_t N>
struct PString {
  uint8_t length = 0;
  std::array<uint8_t, N> bytes{};

  static constexpr std::size_t capacity = N;
  std::string str() const {
    std::size_t n = length < N ? length : N;
    return std::string(reinterpret_cast<const char*>(bytes.data()), n);
  }
  // Cut to the capacity; bytes past the new text are left untouched.
  void assign(std::string_view s) {
    std::size_t n = s.size() < N ? s.size() : N;
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(s[i]);
    length = static_cast<uint8_t>(n);
  }
  void clear() { length = 0; }
  bool operator==(const PString&) const = default;
};

using Str8 = PString<8>;
using Str10 = PString<10>;
using Str20 = PString<20>;
using Str40 = PString<40>;
using Str80 = PString<80>;

// Numbers and location codes.
inline constexpr uint16_t none = 0;
inline constexpr uint16_t no_place = 0;
inline constexpr uint16_t carrying = 1;
inline constexpr uint16_t minroom = 2;
inline constexpr uint16_t maxroom = 199;
inline constexpr uint16_t minnoun = 200;
inline constexpr uint16_t maxnoun = 299;
inline constexpr uint16_t mincreature = 300;
inline constexpr uint16_t maxcreature = 399;
inline constexpr uint16_t wearing = 1000;
inline constexpr uint16_t all = 1;
inline constexpr uint16_t dum1 = 2000;
inline constexpr uint16_t dum2 = 3000;
inline constexpr uint8_t neutral = 0;
inline constexpr uint8_t male = 1;
inline constexpr uint8_t female = 2;

// Table capacities.
inline constexpr int maxroomno = 198;
inline constexpr int maxnounno = 100;
inline constexpr int maxcreatno = 100;

// Record sizes in the files.
inline constexpr std::size_t kRoomRecordSize = 66;
inline constexpr std::size_t kNounRecordSize = 123;
inline constexpr std::size_t kCreatureRecordSize = 106;

struct RoomType {
  uint16_t index = 0;
  Str20 name;
  std::array<uint16_t, 13> direction{};  // 1..12 used; [0] unused
  uint16_t special = 0;
  uint16_t key = 0;
  uint16_t light = 0;
  uint8_t points = 0;
  bool locked_door = false;
  bool game_end = false;
  bool visited = false;
  Str8 imagefile;
  bool operator==(const RoomType&) const = default;
};

struct NounType {
  uint16_t index = 0;
  Str20 name;
  Str20 ait;
  Str40 there_is;
  uint8_t size = 0;
  uint8_t weight = 0;
  bool unmovable = false;
  uint16_t location = 0;
  bool readable = false;
  bool closable = false;
  bool closed = false;
  bool lockable = false;
  bool locked = false;
  uint16_t key = 0;
  bool edible = false;
  bool drinkable = false;
  bool poisonous = false;
  bool on = false;
  bool pushable = false;
  bool pullable = false;
  bool playable = false;
  bool turnable = false;
  bool is_light = false;
  uint8_t points = 0;
  bool can_shoot = false;
  uint8_t num_shots = 0;
  bool wearable = false;
  bool singular = false;
  uint8_t gender = 0;
  bool is_weapon = false;
  bool is_mirror = false;
  Str8 imagefile;
  bool operator==(const NounType&) const = default;
};

struct CreatureType {
  uint16_t index = 0;
  Str20 name;
  Str20 ait;
  Str40 there_is;
  uint16_t location = 0;
  uint16_t weapon = 0;
  bool hostile = false;
  uint8_t threshold = 0;
  uint8_t time_thresh = 0;
  uint8_t points = 0;
  bool groupmember = false;
  bool singular = false;
  uint8_t gender = 0;
  bool encountered = false;
  Str8 imagefile;
  bool operator==(const CreatureType&) const = default;
};

// Fill a slot with its defaults (string bytes behind the length are kept).
void Reset_Room(RoomType& r);
void Reset_Noun(NounType& n);
void Reset_Creature(CreatureType& c);

}  // namespace adv

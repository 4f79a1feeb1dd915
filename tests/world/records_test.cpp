// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/records.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/test_world.h"
#include "world/record_files.h"
#include "world/world_error.h"

namespace adv {
namespace {

// Describes one numeric field of a record: its byte offset and width, the value planted there, and
// a getter that reads it back from the decoded struct, widened to uint32_t so 1-byte, 2-byte and
// bool fields compare alike.
template <typename Rec>
struct Field {
  const char* name;
  std::size_t offset;
  int width;  // 1 or 2 bytes
  uint16_t value;
  std::function<uint32_t(const Rec&)> get;
};

// Builds a zeroed record of `size` bytes with each value stored low byte first, so 0x1234 at
// offset 0 becomes 0x34 then 0x12. A 1-byte field keeps only the low byte of its value.
template <typename Rec>
std::vector<uint8_t> HandMade(std::size_t size, const std::vector<Field<Rec>>& fields) {
  std::vector<uint8_t> bytes(size, 0);
  for (const auto& f : fields) {
    bytes[f.offset] = static_cast<uint8_t>(f.value & 0xff);
    if (f.width == 2) bytes[f.offset + 1] = static_cast<uint8_t>(f.value >> 8);
  }
  return bytes;
}

// Lays down a length-prefixed string: "Troll" at 2 puts 5 at byte 2 and the letters at 3..7.
// Nothing checks that the string fits its slot.
void PutString(std::vector<uint8_t>& bytes, std::size_t offset, const std::string& s) {
  bytes[offset] = static_cast<uint8_t>(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) bytes[offset + 1 + i] = static_cast<uint8_t>(s[i]);
}

// Plants every field and string, decodes the bytes, checks each getter, then encodes the decoded
// record and requires the original bytes back, so decoder, encoder and layout all agree.
template <typename Rec, typename Decode, typename Encode>
void CheckLayout(std::size_t size, const std::vector<Field<Rec>>& fields,
                 const std::vector<std::pair<std::size_t, std::string>>& strings,
                 const std::vector<std::function<std::string(const Rec&)>>& string_get,
                 Decode decode, Encode encode) {
  auto bytes = HandMade<Rec>(size, fields);
  for (const auto& [off, s] : strings) PutString(bytes, off, s);
  Rec r = decode(bytes);
  // Each field gets a distinct value such as 0x0203 or 0x0107, so a swapped or shifted offset
  // shows up as a wrong number rather than an accidental match.
  for (const auto& f : fields) EXPECT_EQ(f.get(r), f.value) << f.name << " at " << f.offset;
  for (std::size_t i = 0; i < strings.size(); ++i) {
    EXPECT_EQ(string_get[i](r), strings[i].second) << "string at " << strings[i].first;
  }
  // Byte-for-byte equality also requires the encoder to write zeros wherever no field or string
  // was planted.
  EXPECT_EQ(encode(r), bytes);
}

TEST(RecordLayout, Room) {
  // direction[i] sits at 23 + 2*(i-1): entry 1 at 23, 7 at 35 and 12 at 45. That fills 23..46
  // right after the name and right before special at 47.
  std::vector<Field<RoomType>> f = {
      {"index", 0, 2, 0x1234, [](const RoomType& r) { return r.index; }},
      {"direction[1]", 23, 2, 0x0203, [](const RoomType& r) { return r.direction[1]; }},
      {"direction[7]", 35, 2, 0x0107, [](const RoomType& r) { return r.direction[7]; }},
      {"direction[12]", 45, 2, 0x0a0c, [](const RoomType& r) { return r.direction[12]; }},
      {"special", 47, 2, 0x0b0a, [](const RoomType& r) { return r.special; }},
      {"key", 49, 2, 0x00fa, [](const RoomType& r) { return r.key; }},
      {"light", 51, 2, 0x0101, [](const RoomType& r) { return r.light; }},
      {"points", 53, 1, 77, [](const RoomType& r) { return r.points; }},
      {"locked_door", 54, 1, 1, [](const RoomType& r) { return r.locked_door; }},
      {"game_end", 55, 1, 1, [](const RoomType& r) { return r.game_end; }},
      {"visited", 56, 1, 1, [](const RoomType& r) { return r.visited; }},
  };
  // The name at 2 takes a length byte plus 20 characters, ending at 22. The imagefile at 57 runs
  // to the end of the 66-byte record, so "HALL0001" fills its 8 slots exactly.
  CheckLayout<RoomType>(kRoomRecordSize, f, {{2, "Great Hall"}, {57, "HALL0001"}},
                        {[](const RoomType& r) { return r.name.str(); },
                         [](const RoomType& r) { return r.imagefile.str(); }},
                        DecodeRoom, EncodeRoom);
}

TEST(RecordLayout, Noun) {
  using N = NounType;
  // location and key are 2-byte fields at 88 and 95; every other numeric field here is a single
  // byte.
  std::vector<Field<N>> f = {
      {"index", 0, 2, 0x00c8, [](const N& n) { return n.index; }},
      {"size", 85, 1, 11, [](const N& n) { return n.size; }},
      {"weight", 86, 1, 12, [](const N& n) { return n.weight; }},
      {"unmovable", 87, 1, 1, [](const N& n) { return n.unmovable; }},
      {"location", 88, 2, 0x03e8, [](const N& n) { return n.location; }},
      {"readable", 90, 1, 1, [](const N& n) { return n.readable; }},
      {"closable", 91, 1, 1, [](const N& n) { return n.closable; }},
      {"closed", 92, 1, 1, [](const N& n) { return n.closed; }},
      {"lockable", 93, 1, 1, [](const N& n) { return n.lockable; }},
      {"locked", 94, 1, 1, [](const N& n) { return n.locked; }},
      {"key", 95, 2, 0x0102, [](const N& n) { return n.key; }},
      {"edible", 97, 1, 1, [](const N& n) { return n.edible; }},
      {"drinkable", 98, 1, 1, [](const N& n) { return n.drinkable; }},
      {"poisonous", 99, 1, 1, [](const N& n) { return n.poisonous; }},
      {"on", 100, 1, 1, [](const N& n) { return n.on; }},
      {"pushable", 101, 1, 1, [](const N& n) { return n.pushable; }},
      {"pullable", 102, 1, 1, [](const N& n) { return n.pullable; }},
      {"playable", 103, 1, 1, [](const N& n) { return n.playable; }},
      {"turnable", 104, 1, 1, [](const N& n) { return n.turnable; }},
      {"is_light", 105, 1, 1, [](const N& n) { return n.is_light; }},
      {"points", 106, 1, 33, [](const N& n) { return n.points; }},
      {"can_shoot", 107, 1, 1, [](const N& n) { return n.can_shoot; }},
      {"num_shots", 108, 1, 6, [](const N& n) { return n.num_shots; }},
      {"wearable", 109, 1, 1, [](const N& n) { return n.wearable; }},
      {"singular", 110, 1, 1, [](const N& n) { return n.singular; }},
      {"gender", 111, 1, 2, [](const N& n) { return n.gender; }},
      {"is_weapon", 112, 1, 1, [](const N& n) { return n.is_weapon; }},
      {"is_mirror", 113, 1, 1, [](const N& n) { return n.is_mirror; }},
  };
  // The strings run name 2..22, ait 23..43 and there_is from 44 up to size at 85. The imagefile at
  // 114 ends with the 123-byte record.
  CheckLayout<N>(
      kNounRecordSize, f,
      {{2, "Lamp"}, {23, "lamp"}, {44, "There is a brass lamp here."}, {114, "LAMP"}},
      {[](const N& n) { return n.name.str(); }, [](const N& n) { return n.ait.str(); },
       [](const N& n) { return n.there_is.str(); }, [](const N& n) { return n.imagefile.str(); }},
      DecodeNoun, EncodeNoun);
}

TEST(RecordLayout, Creature) {
  using C = CreatureType;
  // Creatures share the nouns' three leading strings, so their numbers also start at 85.
  std::vector<Field<C>> f = {
      {"index", 0, 2, 0x012c, [](const C& c) { return c.index; }},
      {"location", 85, 2, 0x0032, [](const C& c) { return c.location; }},
      {"weapon", 87, 2, 0x00c9, [](const C& c) { return c.weapon; }},
      {"hostile", 89, 1, 1, [](const C& c) { return c.hostile; }},
      {"threshold", 90, 1, 3, [](const C& c) { return c.threshold; }},
      {"time_thresh", 91, 1, 4, [](const C& c) { return c.time_thresh; }},
      {"points", 92, 1, 25, [](const C& c) { return c.points; }},
      {"groupmember", 93, 1, 1, [](const C& c) { return c.groupmember; }},
      {"singular", 94, 1, 1, [](const C& c) { return c.singular; }},
      {"gender", 95, 1, 1, [](const C& c) { return c.gender; }},
      {"encountered", 96, 1, 1, [](const C& c) { return c.encountered; }},
  };
  // The imagefile at 97 fills the last 9 bytes of the 106-byte record: a length byte and 8
  // characters.
  CheckLayout<C>(
      kCreatureRecordSize, f,
      {{2, "Troll"}, {23, "troll"}, {44, "A troll blocks the bridge."}, {97, "TROLL"}},
      {[](const C& c) { return c.name.str(); }, [](const C& c) { return c.ait.str(); },
       [](const C& c) { return c.there_is.str(); }, [](const C& c) { return c.imagefile.str(); }},
      DecodeCreature, EncodeCreature);
}

TEST(RecordLayout, LengthAboveCapacityIsCutAndTailBytesKept) {
  std::vector<uint8_t> bytes(kRoomRecordSize, 0);
  // A length byte of 200 is clamped to the 20-character capacity on decoding.
  bytes[2] = 200;  // name length byte far above 20
  for (int i = 0; i < 20; ++i) bytes[3 + i] = static_cast<uint8_t>('a' + i);
  // 'Q' at 60 lies beyond the two characters the length byte of 2 covers.
  bytes[57] = 2;  // imagefile "AB" with stale bytes behind it
  bytes[58] = 'A';
  bytes[59] = 'B';
  bytes[60] = 'Q';
  RoomType r = DecodeRoom(bytes);
  EXPECT_EQ(r.name.length, 20);
  EXPECT_EQ(r.name.str(), "abcdefghijklmnopqrst");
  EXPECT_EQ(r.imagefile.str(), "AB");
  // Decoding copies the whole slot, not just the characters the length covers.
  EXPECT_EQ(r.imagefile.bytes[2], 'Q');
  // Encoding writes the stored slot bytes back, so the stale 'Q' reappears at 60 instead of being
  // zeroed.
  EXPECT_EQ(EncodeRoom(r)[60], 'Q');
}

TEST(Records, ResetsFillDefaultsAndKeepStringBytes) {
  RoomType r;
  r.name.assign("Old name");
  r.index = 9;
  r.direction[4] = 7;
  // A reset sets a string's length to 0 but keeps its bytes, which is why 'O' is still there
  // afterwards.
  Reset_Room(r);
  EXPECT_EQ(r.index, 0);
  EXPECT_EQ(r.name.length, 0);
  EXPECT_EQ(r.name.bytes[0], 'O');  // clearing keeps the stale bytes
  EXPECT_EQ(r.direction[4], 0);
  EXPECT_EQ(r.imagefile.str(), "X");

  NounType n;
  n.there_is.assign("something");
  n.on = true;
  Reset_Noun(n);
  // The defaults differ by type: a noun gets index 299, size and weight 1 and singular; a creature
  // gets 399 and thresholds of 255. Each type gets its own one-letter imagefile.
  EXPECT_EQ(n.index, 299);
  EXPECT_EQ(n.size, 1);
  EXPECT_EQ(n.weight, 1);
  EXPECT_TRUE(n.singular);
  EXPECT_FALSE(n.on);
  EXPECT_EQ(n.there_is.length, 0);
  EXPECT_EQ(n.there_is.bytes[0], 's');
  EXPECT_EQ(n.imagefile.str(), "Y");

  CreatureType c;
  Reset_Creature(c);
  EXPECT_EQ(c.index, 399);
  EXPECT_EQ(c.threshold, 255);
  EXPECT_EQ(c.time_thresh, 255);
  EXPECT_TRUE(c.singular);
  EXPECT_FALSE(c.hostile);
  EXPECT_EQ(c.imagefile.str(), "Z");
}

// Writes n zero bytes. On failure, ASSERT_NE returns from this void helper, so fclose is never
// handed a null file.
void WriteBytes(const std::filesystem::path& p, std::size_t n) {
  std::vector<uint8_t> bytes(n, 0);
  std::FILE* f = std::fopen(p.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // An empty vector's data() may be null, which fwrite must not get.
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Returns a thrown WorldError's message, or "(no error)" when the call returns, so a refusal
// compares as text.
std::string ErrorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const WorldError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(RecordFiles, RoundTripMissingAndRefused) {
  auto dir = testing::FreshDir("world-record-files");
  testing::TestWorld w;
  // AddRoom returns a reference into the vector, so direction[3] is set on the stored Hall; it is
  // used at once because the next AddRoom may reallocate.
  w.AddRoom(2, "Hall").direction[3] = 4;
  w.AddRoom(4, "Cellar");
  w.AddNoun(200, "lamp", 2);
  w.AddCreature(300, "troll", 4);
  // Write also adds a firm.ybl logo; only the three record files are read back here.
  w.Write(dir);
  auto rooms = ReadRoomFile(dir / "room.res");
  ASSERT_TRUE(rooms);
  // Records read back must equal those written, so writers and readers share one layout end to
  // end.
  EXPECT_EQ(*rooms, w.rooms);
  EXPECT_EQ(*ReadNounFile(dir / "object.res"), w.nouns);
  EXPECT_EQ(*ReadCreatureFile(dir / "creature.res"), w.creatures);
  // A missing file gives a false result, not a thrown error; an empty file, by contrast, is a real
  // table with no records.
  EXPECT_FALSE(ReadRoomFile(dir / "missing.res"));

  WriteBytes(dir / "empty.res", 0);
  EXPECT_TRUE(ReadRoomFile(dir / "empty.res")->empty());

  struct Case {
    const char* file;
    std::size_t bytes;
    std::function<void(const std::filesystem::path&)> read;
    std::string message;
  };
  // A size that is not a multiple of the record size is refused first: 130 = 66 + 64 and 10605 =
  // 106*100 + 5. A whole number of records above capacity is refused with its count: 101 nouns
  // against 100, 199 rooms against 198.
  std::vector<Case> cases = {
      {"room.res", 130, [](auto& p) { ReadRoomFile(p); },
       "room.res: 130 bytes is not a whole number of 66-byte records"},
      {"object.res", 123 * 101, [](auto& p) { ReadNounFile(p); },
       "object.res: 101 records, the table holds 100"},
      {"creature.res", 106 * 100 + 5, [](auto& p) { ReadCreatureFile(p); },
       "creature.res: 10605 bytes is not a whole number of 106-byte records"},
      {"room.res", 66 * 199, [](auto& p) { ReadRoomFile(p); },
       "room.res: 199 records, the table holds 198"},
  };
  for (const auto& c : cases) {
    // Each case overwrites its file, including the room.res written by the round trip.
    WriteBytes(dir / c.file, c.bytes);
    EXPECT_EQ(ErrorOf([&] { c.read(dir / c.file); }), c.message);
  }
  // Exactly 198 records, the table's full capacity, is accepted, so the limit is inclusive.
  WriteBytes(dir / "room.res", 66 * 198);
  EXPECT_EQ(ReadRoomFile(dir / "room.res")->size(), 198u);
}

}  // namespace
}  // namespace adv

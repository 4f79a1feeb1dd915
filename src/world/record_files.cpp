// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/record_files.h"

#include <string>

#include "world/byte_io.h"
#include "world/input_file.h"
#include "world/world_error.h"

namespace adv {

using detail::ByteReader;
using detail::ByteWriter;

// Fields are read in file order with no offsets, so the layout is just this sequence: 2 bytes for
// index, 21 for name (length byte plus 20), 24 for directions 1 to 12, 6 for special, key and
// light, 1 for points, 3 Booleans and 9 for imagefile, 66 bytes in all, equal to kRoomRecordSize.
RoomType DecodeRoom(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  RoomType r;
  r.index = in.U16();
  r.name = in.Str<20>();
  // Slot 0 of direction is neither read nor written here or in EncodeRoom, so it keeps its default
  // of 0.
  for (int k = 1; k <= 12; ++k) r.direction[k] = in.U16();
  r.special = in.U16();
  r.key = in.U16();
  r.light = in.U16();
  r.points = in.U8();
  r.locked_door = in.Bool();
  r.game_end = in.Bool();
  r.visited = in.Bool();
  r.imagefile = in.Str<8>();
  return r;
}

// This order fixes the 123-byte layout: index at 0, name at 2, ait at 23, there_is at 44, size and
// weight at 85 and 86, and imagefile in the last 9 bytes from 114.
NounType DecodeNoun(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  NounType n;
  n.index = in.U16();
  n.name = in.Str<20>();
  n.ait = in.Str<20>();
  n.there_is = in.Str<40>();
  n.size = in.U8();
  n.weight = in.U8();
  n.unmovable = in.Bool();
  n.location = in.U16();
  n.readable = in.Bool();
  n.closable = in.Bool();
  n.closed = in.Bool();
  n.lockable = in.Bool();
  n.locked = in.Bool();
  n.key = in.U16();
  n.edible = in.Bool();
  n.drinkable = in.Bool();
  n.poisonous = in.Bool();
  n.on = in.Bool();
  n.pushable = in.Bool();
  n.pullable = in.Bool();
  n.playable = in.Bool();
  n.turnable = in.Bool();
  n.is_light = in.Bool();
  n.points = in.U8();
  n.can_shoot = in.Bool();
  n.num_shots = in.U8();
  n.wearable = in.Bool();
  n.singular = in.Bool();
  n.gender = in.U8();
  n.is_weapon = in.Bool();
  n.is_mirror = in.Bool();
  n.imagefile = in.Str<8>();
  return n;
}

// Shares the noun layout up to there_is (85 bytes), then location and weapon as words and eight
// one-byte fields before the 9-byte imagefile: 85 + 4 + 8 + 9 = 106 bytes.
CreatureType DecodeCreature(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  CreatureType c;
  c.index = in.U16();
  c.name = in.Str<20>();
  c.ait = in.Str<20>();
  c.there_is = in.Str<40>();
  c.location = in.U16();
  c.weapon = in.U16();
  c.hostile = in.Bool();
  c.threshold = in.U8();
  c.time_thresh = in.U8();
  c.points = in.U8();
  c.groupmember = in.Bool();
  c.singular = in.Bool();
  c.gender = in.U8();
  c.encountered = in.Bool();
  c.imagefile = in.Str<8>();
  return c;
}

// The writer is sized to one room record, and the calls mirror DecodeRoom field for field; a field
// moved or added on one side only shifts every later field when the other side reads it.
std::vector<uint8_t> EncodeRoom(const RoomType& r) {
  ByteWriter out(kRoomRecordSize);
  out.U16(r.index);
  out.Str(r.name);
  for (int k = 1; k <= 12; ++k) out.U16(r.direction[k]);
  out.U16(r.special);
  out.U16(r.key);
  out.U16(r.light);
  out.U8(r.points);
  out.Bool(r.locked_door);
  out.Bool(r.game_end);
  out.Bool(r.visited);
  out.Str(r.imagefile);
  return std::move(out.bytes());
}

// Must follow DecodeNoun's order exactly, since nothing but position tells the fields apart.
std::vector<uint8_t> EncodeNoun(const NounType& n) {
  ByteWriter out(kNounRecordSize);
  out.U16(n.index);
  out.Str(n.name);
  out.Str(n.ait);
  out.Str(n.there_is);
  out.U8(n.size);
  out.U8(n.weight);
  out.Bool(n.unmovable);
  out.U16(n.location);
  out.Bool(n.readable);
  out.Bool(n.closable);
  out.Bool(n.closed);
  out.Bool(n.lockable);
  out.Bool(n.locked);
  out.U16(n.key);
  out.Bool(n.edible);
  out.Bool(n.drinkable);
  out.Bool(n.poisonous);
  out.Bool(n.on);
  out.Bool(n.pushable);
  out.Bool(n.pullable);
  out.Bool(n.playable);
  out.Bool(n.turnable);
  out.Bool(n.is_light);
  out.U8(n.points);
  out.Bool(n.can_shoot);
  out.U8(n.num_shots);
  out.Bool(n.wearable);
  out.Bool(n.singular);
  out.U8(n.gender);
  out.Bool(n.is_weapon);
  out.Bool(n.is_mirror);
  out.Str(n.imagefile);
  return std::move(out.bytes());
}

// Same order as DecodeCreature, giving 106 bytes per record.
std::vector<uint8_t> EncodeCreature(const CreatureType& c) {
  ByteWriter out(kCreatureRecordSize);
  out.U16(c.index);
  out.Str(c.name);
  out.Str(c.ait);
  out.Str(c.there_is);
  out.U16(c.location);
  out.U16(c.weapon);
  out.Bool(c.hostile);
  out.U8(c.threshold);
  out.U8(c.time_thresh);
  out.U8(c.points);
  out.Bool(c.groupmember);
  out.Bool(c.singular);
  out.U8(c.gender);
  out.Bool(c.encountered);
  out.Str(c.imagefile);
  return std::move(out.bytes());
}

namespace {

// Read errors name only the file, such as "room.res", while write errors in WriteRecords give the
// whole path.
std::string FileLabel(const std::filesystem::path& path) {
  return path.filename().string();
}

// Steps through whole records only: with 140 bytes and 66-byte records, offsets 0 and 66 are
// decoded, and at 132 the test 132 + 66 <= 140 fails, so the last 8 bytes are dropped. No record
// count limit is applied here.
template <typename Record, typename Decode>
std::vector<Record> DecodeAll(std::span<const uint8_t> bytes, std::size_t record_size,
                              Decode decode) {
  std::vector<Record> out;
  // Floor division gives exactly the number of records the loop below will decode.
  out.reserve(bytes.size() / record_size);
  for (std::size_t off = 0; off + record_size <= bytes.size(); off += record_size) {
    out.push_back(decode(bytes.subspan(off, record_size)));
  }
  return out;
}

// An unopenable file yields std::nullopt, and any problem ReadRecordFileBytes reports becomes a
// WorldError, so the caller gets either every record of an acceptable file or an exception.
template <typename Record, typename Decode>
std::optional<std::vector<Record>> ReadRecords(const std::filesystem::path& path,
                                               std::size_t record_size, std::size_t max_records,
                                               Decode decode) {
  auto data = ReadRecordFileBytes(path, record_size, max_records);
  if (!data) return std::nullopt;
  // Checked before decoding, so a refused file never yields a partial list.
  if (!data->problem.empty()) throw WorldError(FileLabel(path) + ": " + data->problem);
  return DecodeAll<Record>(data->bytes, record_size, decode);
}

// Concatenates each record's encoding in span order into one buffer and writes it with a single
// WriteWholeFile call; an empty span gives an empty file.
template <typename Record, typename Encode>
void WriteRecords(const std::filesystem::path& path, std::span<const Record> records,
                  Encode encode) {
  std::vector<uint8_t> bytes;
  for (const auto& r : records) {
    auto rec = encode(r);
    bytes.insert(bytes.end(), rec.begin(), rec.end());
  }
  if (!detail::WriteWholeFile(path, bytes)) {
    throw WorldError(path.string() + ": cannot be written");
  }
}

}  // namespace

// For rooms the cap is (198 + 1) * 66 = 13134 bytes. The bytes come back untouched unless the cap
// was hit; problem is set by the first failing check below and stays empty otherwise, which
// ReadRecords takes to mean the file loads.
std::optional<RecordFileBytes> ReadRecordFileBytes(const std::filesystem::path& path,
                                                   std::size_t record_size, std::size_t max_records,
                                                   std::string* why) {
  // One record past the table is enough to know the file is too long; a
  // file that never ends is not read to its end.
  auto data = ReadFileCapped(path, (max_records + 1) * record_size, why);
  if (!data) return std::nullopt;
  RecordFileBytes out;
  out.bytes = std::move(data->bytes);
  // Floor division; the count is only used in the last branch, where the size is already a whole
  // number of records.
  const std::size_t count = out.bytes.size() / record_size;
  // A partial last record or a surplus of records cannot be loaded safely:
  // refuse the file instead of reading past it or past the table.
  if (data->over_limit) {
    // over_limit is tested first, so a file cut at the cap is not also reported as a partial
    // record; the bytes are then trimmed to max_records records, 198 * 66 = 13068 bytes for rooms.
    out.problem = "more than " + std::to_string(max_records + 1) + " records, the table holds " +
                  std::to_string(max_records);
    out.bytes.resize(max_records * record_size);
  } else if (out.bytes.size() % record_size != 0) {
    // For example, 100 bytes of rooms gives "100 bytes is not a whole number of 66-byte records".
    out.problem = std::to_string(out.bytes.size()) + " bytes is not a whole number of " +
                  std::to_string(record_size) + "-byte records";
  } else if (count > max_records) {
    // Reached when the file ends within the cap holding exactly max_records + 1 records: 13134
    // bytes of rooms gives "199 records, the table holds 198". The bytes are not trimmed in this
    // branch.
    out.problem =
        std::to_string(count) + " records, the table holds " + std::to_string(max_records);
  }
  return out;
}

std::vector<RoomType> DecodeRoomRecords(std::span<const uint8_t> bytes) {
  return DecodeAll<RoomType>(bytes, kRoomRecordSize, DecodeRoom);
}
std::vector<NounType> DecodeNounRecords(std::span<const uint8_t> bytes) {
  return DecodeAll<NounType>(bytes, kNounRecordSize, DecodeNoun);
}
std::vector<CreatureType> DecodeCreatureRecords(std::span<const uint8_t> bytes) {
  return DecodeAll<CreatureType>(bytes, kCreatureRecordSize, DecodeCreature);
}

// The table capacities from records.h limit rooms to 198, nouns to 100 and creatures to 100.
std::optional<std::vector<RoomType>> ReadRoomFile(const std::filesystem::path& path) {
  return ReadRecords<RoomType>(path, kRoomRecordSize, maxroomno, DecodeRoom);
}
std::optional<std::vector<NounType>> ReadNounFile(const std::filesystem::path& path) {
  return ReadRecords<NounType>(path, kNounRecordSize, maxnounno, DecodeNoun);
}
std::optional<std::vector<CreatureType>> ReadCreatureFile(const std::filesystem::path& path) {
  return ReadRecords<CreatureType>(path, kCreatureRecordSize, maxcreatno, DecodeCreature);
}

// The file's record order is the span's order, and the count is not checked against the table
// capacity.
void WriteRoomFile(const std::filesystem::path& path, std::span<const RoomType> rooms) {
  WriteRecords(path, rooms, EncodeRoom);
}
void WriteNounFile(const std::filesystem::path& path, std::span<const NounType> nouns) {
  WriteRecords(path, nouns, EncodeNoun);
}
void WriteCreatureFile(const std::filesystem::path& path, std::span<const CreatureType> creatures) {
  WriteRecords(path, creatures, EncodeCreature);
}

}  // namespace adv

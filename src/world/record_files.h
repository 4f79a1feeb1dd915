// SPDX-License-Identifier: GPL-3.0-or-later
// The one reader and writer of room.res, object.res and creature.res.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "world/records.h"

namespace adv {

// Byte codecs of single records (little-endian words, 1-byte Booleans,
// length byte + capacity for strings). Decoding cuts a length byte above the
// capacity to the capacity. `bytes` must hold one whole record.
RoomType DecodeRoom(std::span<const uint8_t> bytes);
NounType DecodeNoun(std::span<const uint8_t> bytes);
CreatureType DecodeCreature(std::span<const uint8_t> bytes);
std::vector<uint8_t> EncodeRoom(const RoomType& r);
std::vector<uint8_t> EncodeNoun(const NounType& n);
std::vector<uint8_t> EncodeCreature(const CreatureType& c);

// Decodes every whole record of a file's bytes, without the table limit
// (tools report a surplus instead of refusing it); the bytes of a partial
// last record are left out.
std::vector<RoomType> DecodeRoomRecords(std::span<const uint8_t> bytes);
std::vector<NounType> DecodeNounRecords(std::span<const uint8_t> bytes);
std::vector<CreatureType> DecodeCreatureRecords(std::span<const uint8_t> bytes);

// A record file's bytes as the player reads them: at most one record past
// the table's size (`bytes` then keeps only what the table holds).
// `problem` says why the player refuses the file (a partial record, more
// records than the table holds); empty when it loads. std::nullopt when the
// file cannot be opened (`why` says why).
struct RecordFileBytes {
  std::vector<uint8_t> bytes;
  std::string problem;
};
std::optional<RecordFileBytes> ReadRecordFileBytes(const std::filesystem::path& path,
                                                   std::size_t record_size, std::size_t max_records,
                                                   std::string* why = nullptr);

// Reads a whole record file. Throws WorldError (one line naming the file)
// when its length is not a whole number of records or it holds more records
// than `max_records`. Returns std::nullopt-like empty optional when the file
// cannot be opened.
std::optional<std::vector<RoomType>> ReadRoomFile(const std::filesystem::path& path);
std::optional<std::vector<NounType>> ReadNounFile(const std::filesystem::path& path);
std::optional<std::vector<CreatureType>> ReadCreatureFile(const std::filesystem::path& path);

// Writers; throw WorldError when the file cannot be written.
void WriteRoomFile(const std::filesystem::path& path, std::span<const RoomType> rooms);
void WriteNounFile(const std::filesystem::path& path, std::span<const NounType> nouns);
void WriteCreatureFile(const std::filesystem::path& path, std::span<const CreatureType> creatures);

}  // namespace adv

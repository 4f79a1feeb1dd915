// SPDX-License-Identifier: GPL-3.0-or-later
// A world in memory as the authoring tool handles it: the three tables, the
// text records and the pictures, each with where it came from, plus the
// exact bytes of records that their fields cannot reproduce.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "authoring/diagnostics.h"
#include "world/picture.h"
#include "world/records.h"

namespace adv::authoring {

template <typename Record>
struct Entry {
  Record rec;
  Pos pos;
  std::string id;            // symbolic id from a source, or empty
  std::vector<uint8_t> raw;  // bytes to write instead of the encoded record; empty: encode
};

struct PictureEntry {
  std::optional<Picture> pic;  // nullopt when it could not be decoded
  Pos pos;
};

struct WorldData {
  std::vector<Entry<RoomType>> rooms;
  std::vector<Entry<NounType>> nouns;
  std::vector<Entry<CreatureType>> creatures;
  std::vector<Str80> text;
  std::map<std::size_t, std::vector<uint8_t>> text_raw;  // record position -> 81 bytes
  std::string text_file = "text.res";                    // where text line numbers point
  bool has_text = false;
  std::map<std::string, PictureEntry> pictures;  // file name ("hall.ybl")
  Pos room_file{"room.res", 0}, noun_file{"object.res", 0}, creature_file{"creature.res", 0};
  // A source's names for the exits 9..12 (the buttons right of the
  // compass), "" where it names none; the game files keep no names.
  std::array<std::string, 4> exit_names;
};

// How tools name exit `k` (1..12): "north", or the source's name of an
// extra exit ("up"), else its number ("9").
std::string ExitName(const WorldData& world, int k);

// The string bytes past each length set to zero: what a record's fields say.
RoomType FieldsOnly(RoomType r);
NounType FieldsOnly(NounType n);
CreatureType FieldsOnly(CreatureType c);
Str80 FieldsOnly(Str80 s);

// Reads a game folder's files. Problems the player would refuse or stumble
// on (partial records, a surplus of records, malformed pictures) become
// findings; missing files are findings too. Never throws for bad data.
WorldData LoadGameDir(const std::filesystem::path& dir, Diagnostics& diag, bool with_pictures);

// Writes the .res files and the .ybl pictures into `dir` (created when
// missing). Throws WorldError when a file cannot be written.
void WriteGameDir(const WorldData& world, const std::filesystem::path& dir);

// The bytes of a record file as the world writer makes them, raw records
// included.
std::vector<uint8_t> RoomFileBytes(const WorldData& world);
std::vector<uint8_t> NounFileBytes(const WorldData& world);
std::vector<uint8_t> CreatureFileBytes(const WorldData& world);
std::vector<uint8_t> TextFileBytes(const WorldData& world);

}  // namespace adv::authoring

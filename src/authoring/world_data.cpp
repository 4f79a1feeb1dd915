// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/world_data.h"

#include <algorithm>

#include "authoring/fields.h"
#include "world/byte_io.h"
#include "world/input_file.h"
#include "world/picture.h"
#include "world/record_files.h"
#include "world/text_resource.h"
#include "world/world_error.h"

namespace adv::authoring {

namespace {

// Zeroes the bytes past the length, so records that differ only in text left behind a string's end
// compare and encode equal.
template <std::size_t N>
void ZeroTail(PString<N>& s) {
  for (std::size_t i = s.length; i < N; ++i) s.bytes[i] = 0;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The player's stop for a record file or text.res it cannot open.
std::string CannotOpen(const std::string& why) {
  // An empty why means the file is missing.
  return (why.empty() ? "missing" : "cannot be opened (" + why + ")") +
         std::string(": the player stops with \"Game file(s) not found.\"");
}

template <typename Record, typename DecodeAll>
void LoadRecords(const std::filesystem::path& dir, const char* file, std::size_t record_size,
                 std::size_t capacity, DecodeAll decode_all, std::vector<Entry<Record>>& out,
                 Diagnostics& diag) {
  // The player's own reader: it stops one record past the table, so a file
  // that is far too long is reported once and read no further.
  std::string why;
  // Each entry keeps its exact bytes as raw, and its record number as the position line. Writing
  // the records back then reproduces the file even where the fields cannot carry a byte.
  const auto data = ReadRecordFileBytes(dir / file, record_size, capacity, &why);
  if (!data) {
    diag.Error({file, 0}, CannotOpen(std::filesystem::exists(dir / file) ? why : ""));
    return;
  }
  // The problem is reported, but the records are still decoded and kept.
  if (!data->problem.empty()) diag.Error({file, 0}, data->problem + ": the player refuses it");
  auto records = decode_all(data->bytes);
  for (std::size_t i = 0; i < records.size(); ++i) {
    Entry<Record> e;
    e.rec = records[i];
    e.pos = {file, static_cast<int>(i + 1)};
    e.raw.assign(data->bytes.begin() + i * record_size,
                 data->bytes.begin() + (i + 1) * record_size);
    out.push_back(std::move(e));
  }
}

template <typename Record, typename Encode>
std::vector<uint8_t> Concat(const std::vector<Entry<Record>>& entries, Encode encode) {
  std::vector<uint8_t> out;
  for (const auto& e : entries) {
    // Raw bytes win when present. A source load drops raw in SettleRaw once the fields change, so
    // an edited record is encoded from its fields.
    auto bytes = e.raw.empty() ? encode(e.rec) : e.raw;
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

void LoadText(const std::filesystem::path& dir, WorldData& w, Diagnostics& diag) {
  std::string why;
  std::optional<CappedBytes> text;
  const std::filesystem::path path = dir / "text.res";
  // Beyond the size the player keeps in memory, a check would take as long
  // as the file is large: read that much and say so once.
  text = ReadFileCapped(path, kTextInMemoryLimit, &why);
  if (!text) {
    diag.Error({"text.res", 0}, CannotOpen(std::filesystem::exists(path) ? why : ""));
    return;
  }
  w.has_text = true;
  if (text->over_limit) {
    diag.Warning({"text.res", 0},
                 "larger than 64 MiB: only its first 64 MiB are checked, and the player reads "
                 "the whole file from disk for every text it shows");
  } else if (text->bytes.size() % kTextRecordSize != 0) {
    diag.Error({"text.res", 0}, std::to_string(text->bytes.size()) +
                                    " bytes is not a whole number of 81-byte records");
  }
  const std::vector<uint8_t>& bytes = text->bytes;
  // Only whole records are read. A trailing partial record is left out after the error above.
  for (std::size_t off = 0; off + kTextRecordSize <= bytes.size(); off += kTextRecordSize) {
    std::span<const uint8_t> record(bytes.data() + off, kTextRecordSize);
    w.text.push_back(DecodeTextRecord(record));
    // Each record's bytes are kept under its index, so TextFileBytes reproduces them.
    w.text_raw[w.text.size() - 1].assign(record.begin(), record.end());
  }
}

void LoadPictures(const std::filesystem::path& dir, WorldData& w, Diagnostics& diag,
                  bool with_pictures) {
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::filesystem::directory_entry& ent = *it;
    // Only .ybl files count, in any letter case.
    if (Lower(ent.path().extension().string()) != ".ybl") continue;
    const std::string name = ent.path().filename().string();
    PictureEntry pe;
    pe.pos = {name, 0};
    std::error_code type_ec;
    const bool regular = ent.is_regular_file(type_ec);
    if (type_ec || !regular) {
      // A link that loops or leads nowhere, a folder or a FIFO: the player
      // cannot open it, and says nothing; report it here.
      std::string why;
      // Reported only when InputFile::Open also fails.
      if (!InputFile::Open(ent.path(), &why)) {
        diag.Error(pe.pos, "cannot be opened (" + why + "): the player shows nothing for it");
      }
      continue;
    }
    if (with_pictures) try {
        std::string why;
        pe.pic = ReadYblFile(ent.path(), &why);
        // A null result is thrown so it takes the same path as a decode error.
        if (!pe.pic) throw WorldError(name + ": cannot be opened (" + why + ")");
      } catch (const WorldError& e) {
        std::string msg = e.what();
        // The position already names the file, so the "name: " prefix is stripped.
        if (msg.rfind(name + ": ", 0) == 0) msg = msg.substr(name.size() + 2);
        diag.Error(pe.pos, msg);
      }
    // Stored even after an error, with no picture.
    w.pictures[name] = std::move(pe);
  }
  if (ec) diag.Error({dir.filename().string(), 0}, "cannot be listed (" + ec.message() + ")");
}

}  // namespace

// Clears the tail of every string field of the record, so comparisons and encodings see only what
// the fields hold.
RoomType FieldsOnly(RoomType r) {
  ZeroTail(r.name);
  ZeroTail(r.imagefile);
  return r;
}
NounType FieldsOnly(NounType n) {
  ZeroTail(n.name);
  ZeroTail(n.ait);
  ZeroTail(n.there_is);
  ZeroTail(n.imagefile);
  return n;
}
CreatureType FieldsOnly(CreatureType c) {
  ZeroTail(c.name);
  ZeroTail(c.ait);
  ZeroTail(c.there_is);
  ZeroTail(c.imagefile);
  return c;
}
Str80 FieldsOnly(Str80 s) {
  ZeroTail(s);
  return s;
}

// Each file is loaded independently. A failure is reported, and loading goes on with the next
// file.
WorldData LoadGameDir(const std::filesystem::path& dir, Diagnostics& diag, bool with_pictures) {
  WorldData w;
  LoadRecords<RoomType>(dir, "room.res", kRoomRecordSize, maxroomno, DecodeRoomRecords, w.rooms,
                        diag);
  LoadRecords<NounType>(dir, "object.res", kNounRecordSize, maxnounno, DecodeNounRecords, w.nouns,
                        diag);
  LoadRecords<CreatureType>(dir, "creature.res", kCreatureRecordSize, maxcreatno,
                            DecodeCreatureRecords, w.creatures, diag);
  LoadText(dir, w, diag);
  LoadPictures(dir, w, diag, with_pictures);
  return w;
}

std::vector<uint8_t> RoomFileBytes(const WorldData& w) {
  return Concat(w.rooms, EncodeRoom);
}
std::vector<uint8_t> NounFileBytes(const WorldData& w) {
  return Concat(w.nouns, EncodeNoun);
}
std::vector<uint8_t> CreatureFileBytes(const WorldData& w) {
  return Concat(w.creatures, EncodeCreature);
}
// Uses the kept bytes for each index that has them; every other record is encoded from its text.
std::vector<uint8_t> TextFileBytes(const WorldData& w) {
  std::vector<uint8_t> out;
  for (std::size_t i = 0; i < w.text.size(); ++i) {
    auto it = w.text_raw.find(i);
    auto bytes = it != w.text_raw.end() ? it->second : EncodeTextRecord(w.text[i]);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

void WriteGameDir(const WorldData& w, const std::filesystem::path& dir) {
  std::error_code ec;
  // A failure here is not reported itself; it surfaces when the first file cannot be written.
  std::filesystem::create_directories(dir, ec);
  // Throws on the first file that cannot be written, and files written before it stay.
  auto put = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    if (!detail::WriteWholeFile(dir / name, bytes)) {
      throw WorldError((dir / name).string() + ": cannot be written");
    }
  };
  put("room.res", RoomFileBytes(w));
  put("object.res", NounFileBytes(w));
  put("creature.res", CreatureFileBytes(w));
  put("text.res", TextFileBytes(w));
  for (const auto& [name, pe] : w.pictures) {
    if (pe.pic) put(name, EncodeYbl(*pe.pic));
  }
}

// Exits 9..12 use their exit_names entry when one is set. Every other k indexes kDirectionNames
// directly, without a range check.
std::string ExitName(const WorldData& world, int k) {
  if (k >= 9 && k <= 12 && !world.exit_names[static_cast<std::size_t>(k - 9)].empty()) {
    return world.exit_names[static_cast<std::size_t>(k - 9)];
  }
  return std::string(kDirectionNames[static_cast<std::size_t>(k)]);
}

}  // namespace adv::authoring

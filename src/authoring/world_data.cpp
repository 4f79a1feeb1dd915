// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/world_data.h"

#include <algorithm>

#include "world/byte_io.h"
#include "world/record_files.h"
#include "world/text_resource.h"
#include "world/world_error.h"

namespace adv::authoring {

namespace {

template <std::size_t N>
void ZeroTail(PString<N>& s) {
  for (std::size_t i = s.length; i < N; ++i) s.bytes[i] = 0;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

template <typename Record, typename DecodeAll>
void LoadRecords(const std::filesystem::path& dir, const char* file, std::size_t record_size,
                 std::size_t capacity, DecodeAll decode_all, std::vector<Entry<Record>>& out,
                 Diagnostics& diag) {
  auto data = detail::ReadWholeFile(dir / file);
  if (!data) {
    diag.Error({file, 0}, "missing: the player stops with \"Game file(s) not found.\"");
    return;
  }
  if (data->size() % record_size != 0) {
    diag.Error({file, 0}, std::to_string(data->size()) + " bytes is not a whole number of " +
                              std::to_string(record_size) + "-byte records");
  }
  auto records = decode_all(*data);
  if (records.size() > capacity) {
    diag.Error({file, 0}, std::to_string(records.size()) + " records, the table holds " +
                              std::to_string(capacity));
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    Entry<Record> e;
    e.rec = records[i];
    e.pos = {file, static_cast<int>(i + 1)};
    e.raw.assign(data->begin() + i * record_size, data->begin() + (i + 1) * record_size);
    out.push_back(std::move(e));
  }
}

template <typename Record, typename Encode>
std::vector<uint8_t> Concat(const std::vector<Entry<Record>>& entries, Encode encode) {
  std::vector<uint8_t> out;
  for (const auto& e : entries) {
    auto bytes = e.raw.empty() ? encode(e.rec) : e.raw;
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

}  // namespace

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

WorldData LoadGameDir(const std::filesystem::path& dir, Diagnostics& diag, bool with_pictures) {
  WorldData w;
  LoadRecords<RoomType>(dir, "room.res", kRoomRecordSize, maxroomno, DecodeRoomRecords, w.rooms,
                        diag);
  LoadRecords<NounType>(dir, "object.res", kNounRecordSize, maxnounno, DecodeNounRecords, w.nouns,
                        diag);
  LoadRecords<CreatureType>(dir, "creature.res", kCreatureRecordSize, maxcreatno,
                            DecodeCreatureRecords, w.creatures, diag);
  auto text = detail::ReadWholeFile(dir / "text.res");
  if (!text) {
    diag.Error({"text.res", 0}, "missing: the player stops with \"Game file(s) not found.\"");
  } else {
    w.has_text = true;
    if (text->size() % kTextRecordSize != 0) {
      diag.Error({"text.res", 0},
                 std::to_string(text->size()) + " bytes is not a whole number of 81-byte records");
    }
    for (std::size_t off = 0; off + kTextRecordSize <= text->size(); off += kTextRecordSize) {
      std::span<const uint8_t> bytes(text->data() + off, kTextRecordSize);
      w.text.push_back(DecodeTextRecord(bytes));
      w.text_raw[w.text.size() - 1].assign(bytes.begin(), bytes.end());
    }
  }
  std::error_code ec;
  for (const auto& ent : std::filesystem::directory_iterator(dir, ec)) {
    if (!ent.is_regular_file() || Lower(ent.path().extension().string()) != ".ybl") continue;
    const std::string name = ent.path().filename().string();
    PictureEntry pe;
    pe.pos = {name, 0};
    if (with_pictures) {
      auto bytes = detail::ReadWholeFile(ent.path());
      try {
        if (!bytes) throw WorldError(name + ": cannot be read");
        pe.pic = DecodeYbl(*bytes, name);
      } catch (const WorldError& e) {
        std::string msg = e.what();
        if (msg.rfind(name + ": ", 0) == 0) msg = msg.substr(name.size() + 2);
        diag.Error(pe.pos, msg);
      }
    }
    w.pictures[name] = std::move(pe);
  }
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
  std::filesystem::create_directories(dir, ec);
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

}  // namespace adv::authoring

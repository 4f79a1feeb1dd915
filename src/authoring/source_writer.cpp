// SPDX-License-Identifier: GPL-3.0-or-later
#include <fstream>
#include <sstream>

#include "authoring/fields.h"
#include "authoring/image_io.h"
#include "authoring/source.h"
#include "authoring/text_codec.h"
#include "device/cp737.h"
#include "world/record_files.h"
#include "world/text_resource.h"

namespace adv::authoring {

namespace {

std::string TomlString(std::string_view cp737) {
  std::string utf8 = Cp737ToUtf8(cp737);
  std::string out = "\"";
  for (unsigned char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Writes a word only for a nonzero value that has a word of this ref kind. A 0 is always written
// as 0 rather than "none", and RefValue accepts both forms.
std::string RefText(uint16_t value, Ref ref) {
  for (const auto& rw : kRefWords) {
    if (rw.ref == ref && rw.value == value && value != 0) return "\"" + std::string(rw.word) + "\"";
  }
  return std::to_string(value);
}

// Collects "name = value" lines of one record, in field order.
class FieldWriter {
 public:
  // Holds one pair per visited field, in visit order. WriteTables compares these by position
  // against the defaults, so every record visits the same fields in the same order.
  std::vector<std::pair<std::string, std::string>> lines;

  void U8(const std::string& name, uint8_t& f) { lines.emplace_back(name, std::to_string(f)); }
  void Bool(const std::string& name, bool& f) { lines.emplace_back(name, f ? "true" : "false"); }
  template <std::size_t N>
  void Str(const std::string& name, PString<N>& f) {
    lines.emplace_back(name, TomlString(f.str()));
  }
  void U16(const std::string& name, uint16_t& f, Ref ref) {
    lines.emplace_back(name, RefText(f, ref));
  }
  // Writes only the nonzero exits, keyed by kDirectionNames and never by exit names, with room
  // numbers rather than ids. Keys starting with a digit are quoted.
  void Directions(const std::string& name, std::array<uint16_t, 13>& dirs) {
    std::string out;
    for (int k = 1; k <= 12; ++k) {
      if (dirs[k] == 0) continue;
      if (!out.empty()) out += ", ";
      std::string key(kDirectionNames[k]);
      if (key[0] >= '0' && key[0] <= '9') key = "\"" + key + "\"";
      out += key + " = " + std::to_string(dirs[k]);
    }
    lines.emplace_back(name, out.empty() ? "{}" : "{ " + out + " }");
  }
};

// Renders the defaults once from a reset record. A field is written only when its text differs
// from the default, so a record with all defaults gets just its index.
template <typename Record, typename Reset, typename Encode>
void WriteTables(std::ostream& out, const char* key, const std::vector<Entry<Record>>& entries,
                 Reset reset, Encode encode) {
  Record def;
  reset(def);
  FieldWriter defaults;
  VisitFields(def, defaults);
  for (const auto& e : entries) {
    // Copied because VisitFields takes a non-const record.
    Record r = e.rec;
    FieldWriter fw;
    VisitFields(r, fw);
    out << "\n[[" << key << "]]\nindex = " << r.index << "\n";
    for (std::size_t i = 0; i < fw.lines.size(); ++i) {
      if (fw.lines[i].second != defaults.lines[i].second) {
        out << fw.lines[i].first << " = " << fw.lines[i].second << "\n";
      }
    }
    // Bytes the fields cannot carry (text left behind a string's end, a
    // length byte above its capacity, a Boolean other than 0 or 1).
    if (!e.raw.empty() && encode(FieldsOnly(e.rec)) != e.raw) {
      out << "raw = \"" << ToHex(e.raw) << "\"\n";
    }
  }
}

}  // namespace

// Writes world.toml, text.txt, text_raw.toml and PNG pictures in that order. The first failure
// sets *error and returns false, and files already written stay in place.
bool WriteSourceDir(const WorldData& w, const std::filesystem::path& dir, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dir / "pictures", ec);
  if (ec) {
    *error = (dir / "pictures").string() + ": " + ec.message();
    return false;
  }
  auto write_file = [&](const std::string& name, const std::string& content) {
    std::ofstream f(dir / name, std::ios::binary);
    f << content;
    f.close();
    if (!f) {
      *error = (dir / name).string() + ": cannot be written";
      return false;
    }
    return true;
  };

  std::ostringstream toml;
  toml << "# World source written by advtool unpack. Build it with:\n"
          "#   advtool build <this folder> <game folder>\n"
          "# Fields left out have their defaults; see docs/authoring.md.\n";
  WriteTables(toml, "room", w.rooms, Reset_Room, EncodeRoom);
  WriteTables(toml, "object", w.nouns, Reset_Noun, EncodeNoun);
  WriteTables(toml, "creature", w.creatures, Reset_Creature, EncodeCreature);
  if (!write_file("world.toml", toml.str())) return false;

  std::string text;
  std::ostringstream raw;
  for (std::size_t i = 0; i < w.text.size(); ++i) {
    const std::string line = w.text[i].str();
    text += LineToUtf8(line) + "\n";
    auto it = w.text_raw.find(i);
    if (it == w.text_raw.end()) continue;
    // Raw bytes are written when LineToUtf8 would replace a control byte, or when the bytes past
    // the text differ. Their line number counts from 1.
    if (!LineIsPlain(line) || EncodeTextRecord(FieldsOnly(w.text[i])) != it->second) {
      raw << "\n[[record]]\nline = " << i + 1 << "\nbytes = \"" << ToHex(it->second) << "\"\n";
    }
  }
  if (!write_file("text.txt", text)) return false;
  // Any earlier text_raw.toml is removed first, so stale records cannot apply to the new text.
  std::filesystem::remove(dir / "text_raw.toml", ec);
  if (!raw.str().empty()) {
    if (!write_file("text_raw.toml",
                    "# Exact bytes of text.res records that text.txt cannot hold. A record is\n"
                    "# used while its line in text.txt is unchanged.\n" +
                        raw.str())) {
      return false;
    }
  }
  for (const auto& [name, pe] : w.pictures) {
    // Pictures that were not loaded are skipped.
    if (!pe.pic) continue;
    auto stem = std::filesystem::path(name).stem().string();
    if (!WritePicturePng(dir / "pictures" / (stem + ".png"), *pe.pic, error)) return false;
  }
  return true;
}

}  // namespace adv::authoring

// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <toml.hpp>

#include "authoring/fields.h"
#include "authoring/image_io.h"
#include "authoring/source.h"
#include "authoring/text_codec.h"
#include "world/input_file.h"
#include "world/record_files.h"
#include "world/text_resource.h"

namespace adv::authoring {

// A folder counts as a source folder only when world.toml inside it is a regular file. The
// error_code overload turns a missing or unreadable path into a plain false instead of an
// exception.
bool IsSourceDir(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / "world.toml", ec);
}

namespace {

// Says which of the three record tables an id belongs to. LoadSourceDir checks it against the kind
// of reference a field expects.
enum class Table { kRoom, kNoun, kCreature };

// Supplies the article and noun for error messages. Any value other than kRoom or kNoun reads as a
// creature.
const char* TableWord(Table t) {
  switch (t) {
    case Table::kRoom:
      return "a room";
    case Table::kNoun:
      return "an object";
    default:
      return "a creature";
  }
}

// A reference written as an id that cannot be resolved while its table is read, because ids of
// later tables and the numbers that Number assigns are not known yet. field points into a record
// inside a WorldData vector. pos and name feed the error message, and ref says which table the id
// must name.
struct Pending {
  uint16_t* field;
  std::string id;
  Pos pos;
  Ref ref;
  std::string name;
};

// State shared by every reader of one world.toml: the diagnostics sink, the file name used in
// positions, the references left to resolve, and the names of exits 9..12. ReadExitNames fills
// those names before any direction table is read.
struct Context {
  Diagnostics& diag;
  std::string file = "world.toml";
  std::vector<Pending> pending;
  std::array<std::string, 4> exit_names;  // of exits 9..12
};

// The toml11 location line. It can be 0 for a value without a location, and At then falls back to
// the table's own line.
int LineOf(const toml::value& v) {
  return static_cast<int>(v.location().line());
}

// Reads the fields of one table into a record; the visitor of fields.h.
class FieldReader {
 public:
  FieldReader(Context& ctx, const toml::table& table, Pos pos)
      : ctx_(ctx), table_(table), pos_(std::move(pos)) {}

  // Marks the name as used even when the key is absent, so ReportUnknown flags only keys that no
  // reader asked for. A nullptr result leaves the field at its reset value.
  const toml::value* Find(const std::string& name) {
    used_.insert(name);
    auto it = table_.find(name);
    return it == table_.end() ? nullptr : &it->second;
  }
  Pos At(const toml::value& v) const { return {ctx_.file, LineOf(v) > 0 ? LineOf(v) : pos_.line}; }
  void Error(const toml::value& v, const std::string& msg) { ctx_.diag.Error(At(v), msg); }

  // Rejects non-integers and values outside [lo, hi] with one message and leaves out untouched.
  // For example, 300 given to a U8 field yields "must be a whole number from 0 to 255".
  bool Integer(const std::string& name, const toml::value& v, long lo, long hi, long* out) {
    if (!v.is_integer() || v.as_integer() < lo || v.as_integer() > hi) {
      Error(v, "'" + name + "' must be a whole number from " + std::to_string(lo) + " to " +
                   std::to_string(hi));
      return false;
    }
    *out = static_cast<long>(v.as_integer());
    return true;
  }

  void U8(const std::string& name, uint8_t& field) {
    if (const auto* v = Find(name)) {
      long n;
      if (Integer(name, *v, 0, 255, &n)) field = static_cast<uint8_t>(n);
    }
  }
  void Bool(const std::string& name, bool& field) {
    if (const auto* v = Find(name)) {
      if (!v->is_boolean()) {
        Error(*v, "'" + name + "' must be true or false");
      } else {
        field = v->as_boolean();
      }
    }
  }
  // Converts to code page 737 before measuring, so N counts bytes of the record and not UTF-8
  // bytes. A Greek letter takes two UTF-8 bytes but one byte here. On any failure the field keeps
  // its reset text.
  template <std::size_t N>
  void Str(const std::string& name, PString<N>& field) {
    const auto* v = Find(name);
    if (!v) return;
    if (!v->is_string()) {
      Error(*v, "'" + name + "' must be a string");
      return;
    }
    std::string problem;
    auto text = ToCp737(v->as_string().str, &problem);
    if (!text) {
      Error(*v, "'" + name + "': " + problem);
    } else if (text->size() > N) {
      Error(*v, "'" + name + "' is " + std::to_string(text->size()) + " characters long; at most " +
                    std::to_string(N) + " fit");
    } else {
      field.assign(*text);
    }
  }
  // Tries the forms in this order. An integer 0..65535 is taken as is. The string "none" gives 0.
  // A kRefWords word of this ref kind gives its value. Any other string is queued as Pending and
  // resolved after all tables are numbered. A kNumber field accepts integers only, so it never
  // reaches the queue.
  void RefValue(const std::string& name, const toml::value& v, uint16_t& field, Ref ref) {
    if (v.is_integer()) {
      long n;
      if (Integer(name, v, 0, 65535, &n)) field = static_cast<uint16_t>(n);
      return;
    }
    if (!v.is_string() || ref == Ref::kNumber) {
      Error(v, "'" + name + "' must be a number" + (ref == Ref::kNumber ? "" : " or an id"));
      return;
    }
    const std::string& word = v.as_string().str;
    if (word == "none") {
      field = 0;
      return;
    }
    for (const auto& rw : kRefWords) {
      if (rw.ref == ref && rw.word == word) {
        field = rw.value;
        return;
      }
    }
    ctx_.pending.push_back({&field, word, At(v), ref, name});
  }
  void U16(const std::string& name, uint16_t& field, Ref ref) {
    if (const auto* v = Find(name)) RefValue(name, *v, field, ref);
  }
  // Accepts two forms. A list fills exits 1..12 in order; entries past 12 are reported once and
  // dropped. A table maps direction names, or names from exit_names, to rooms. Either way, exits
  // not mentioned keep their reset values, and dirs[0] is never written here.
  void Directions(const std::string& name, std::array<uint16_t, 13>& dirs) {
    const auto* v = Find(name);
    if (!v) return;
    if (v->is_array()) {
      const auto& arr = v->as_array();
      if (arr.size() > 12) Error(*v, "'" + name + "' has more than 12 entries");
      for (std::size_t k = 0; k < arr.size() && k < 12; ++k) {
        RefValue(name, arr[k], dirs[k + 1], Ref::kRoom);
      }
      return;
    }
    if (!v->is_table()) {
      Error(*v, "'" + name + "' must be a table such as { north = \"hall\" } or a list of 12");
      return;
    }
    for (const auto& [key, val] : v->as_table()) {
      // The search starts past entry 0, so that entry can never serve as a key. An unknown key
      // leaves `it` at end.
      auto it = std::find(kDirectionNames.begin() + 1, kDirectionNames.end(), key);
      std::size_t k = static_cast<std::size_t>(it - kDirectionNames.begin());
      // ReadExitNames refuses names equal to a direction name, so a key matches at most one of the
      // two lists. The empty check keeps a "" key from matching an unnamed slot. With exit_names =
      // ["up"], the key "up" gives k = 9.
      const auto named = std::find(ctx_.exit_names.begin(), ctx_.exit_names.end(), key);
      if (!key.empty() && named != ctx_.exit_names.end()) {
        k = 9 + static_cast<std::size_t>(named - ctx_.exit_names.begin());
      } else if (it == kDirectionNames.end()) {
        Error(val, "unknown direction '" + key +
                       "' (north, south, east, west, northeast, northwest, southeast, southwest, "
                       "and \"9\", \"10\", \"11\", \"12\" for the buttons right of the "
                       "compass, or the names given them in exit_names)");
        continue;
      }
      // Errors name the entry as "name.key", so a bad room in one direction points at that key.
      RefValue(name + "." + key, val, dirs[k], Ref::kRoom);
    }
  }

  // Must run after every Find for this table (index, id, raw and all of VisitFields); otherwise
  // valid keys would be reported as unknown.
  void ReportUnknown() {
    for (const auto& [key, val] : table_) {
      if (!used_.count(key)) Error(val, "unknown field '" + key + "'");
    }
  }

 private:
  // Both references must outlive the reader. table_ is the TOML table being read.
  Context& ctx_;
  const toml::table& table_;
  Pos pos_;
  // Every name asked for through Find, whether or not it was present.
  std::set<std::string> used_;
};

// exit_names = ["up", "down", "in", "out"]: names for the exits 9..12,
// which direction tables then take as keys.
void ReadExitNames(Context& ctx, const toml::table& root) {
  // Position i in the list names exit 9 + i. An empty string leaves its slot unnamed, and a
  // rejected entry is skipped without shifting later ones. With ["", "down"], only exit 10 gets a
  // name.
  const auto it = root.find("exit_names");
  if (it == root.end()) return;
  const toml::value& v = it->second;
  const Pos pos{ctx.file, LineOf(v)};
  if (!v.is_array() || v.as_array().size() > 4) {
    ctx.diag.Error(pos,
                   "'exit_names' must be a list of at most 4 names, such as "
                   "[\"up\", \"down\", \"in\", \"out\"], for the exits 9, 10, 11, 12");
    return;
  }
  std::set<std::string> seen;
  const auto& names = v.as_array();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const toml::value& n = names[i];
    const Pos at{ctx.file, LineOf(n)};
    if (!n.is_string()) {
      ctx.diag.Error(at, "each of 'exit_names' must be a string");
      continue;
    }
    const std::string& name = n.as_string().str;
    if (name.empty()) continue;  // left unnamed
    // A name equal to a direction name would make direction keys ambiguous, so it is refused.
    const bool taken = std::find(kDirectionNames.begin() + 1, kDirectionNames.end(), name) !=
                       kDirectionNames.end();
    if (taken || !seen.insert(name).second) {
      ctx.diag.Error(at, "the exit name '" + name + "' is " +
                             (taken ? "a direction's own name" : "given twice"));
      continue;
    }
    ctx.exit_names[i] = name;
  }
}

// Reads each [[key]] table into an Entry: reset to defaults, then index and id, then the visited
// fields, then raw. Each table element pushes exactly one entry and one has_index flag. Elements
// that are not tables push neither, which keeps the two vectors parallel for Number.
template <typename Record, typename Reset>
void ReadTables(Context& ctx, const toml::table& root, const char* key, std::size_t record_size,
                Reset reset, std::vector<Entry<Record>>& out, std::vector<bool>& has_index) {
  auto it = root.find(key);
  if (it == root.end()) return;
  if (!it->second.is_array()) {
    ctx.diag.Error({ctx.file, LineOf(it->second)},
                   std::string("'") + key + "' must be written as [[" + key + "]] tables");
    return;
  }
  const auto& arr = it->second.as_array();
  // Pending holds pointers into these records; a reallocation during push_back would leave them
  // dangling. This reserve covers every push below.
  out.reserve(arr.size());  // pending references point into the records
  for (const auto& v : arr) {
    if (!v.is_table()) {
      ctx.diag.Error({ctx.file, LineOf(v)}, std::string("each '") + key + "' must be a table");
      continue;
    }
    Entry<Record> e;
    reset(e.rec);
    e.pos = {ctx.file, LineOf(v)};
    FieldReader r(ctx, v.as_table(), e.pos);
    bool indexed = false;
    // An index that is missing or out of range leaves `indexed` false, so Number assigns one.
    if (const auto* idx = r.Find("index")) {
      long n;
      if (r.Integer("index", *idx, 0, 65535, &n)) {
        e.rec.index = static_cast<uint16_t>(n);
        indexed = true;
      }
    }
    if (const auto* id = r.Find("id")) {
      if (!id->is_string() || id->as_string().str.empty()) {
        r.Error(*id, "'id' must be a non-empty string");
      } else {
        e.id = id->as_string().str;
      }
    }
    // Only looked up here, so it counts as used. Its bytes are checked after the fields are read.
    const toml::value* raw = r.Find("raw");
    // The entry is pushed before VisitFields so that the field pointers stored in Pending point
    // into the vector and not into the local `e`.
    out.push_back(std::move(e));
    VisitFields(out.back().rec, r);
    if (raw) {
      // The bytes must match the record size exactly. Whether they still agree with the fields is
      // decided later in SettleRaw, after ids are resolved.
      auto bytes = raw->is_string() ? FromHex(raw->as_string().str) : std::nullopt;
      if (!bytes || bytes->size() != record_size) {
        r.Error(*raw, "'raw' must be " + std::to_string(record_size) + " bytes in hex");
      } else {
        out.back().raw = *bytes;
      }
    }
    r.ReportUnknown();
    has_index.push_back(indexed);
  }
}

// Works in two passes. The first collects every explicit index, so automatic numbers avoid them
// whatever their order. The second hands out the lowest free number from lo upward. With lo 200
// and explicit 200 and 202, three unindexed entries get 201, 203 and 204. When the range runs out,
// the entry is reported and keeps its reset index.
template <typename Record>
void Number(Context& ctx, std::vector<Entry<Record>>& entries, const std::vector<bool>& has_index,
            uint16_t lo, uint16_t hi, const char* what) {
  std::set<uint16_t> used;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (has_index[i]) used.insert(entries[i].rec.index);
  uint16_t next = lo;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (has_index[i]) continue;
    // Room 50 wins the game: it is never handed out automatically.
    while (next <= hi && (used.count(next) || (lo == minroom && next == 50))) ++next;
    if (next > hi) {
      ctx.diag.Error(entries[i].pos, std::string("no free number left for ") + what);
      continue;
    }
    entries[i].rec.index = next;
    used.insert(next++);
  }
}

// Keeps the raw bytes of a record only while its fields still say the same.
template <typename Record, typename Decode>
void SettleRaw(Context& ctx, std::vector<Entry<Record>>& entries, Decode decode) {
  // Both sides go through FieldsOnly, so bytes left behind a string's end do not count as a
  // change. This runs after ids are resolved, because a field written as an id holds its number
  // only from then on.
  for (auto& e : entries) {
    if (e.raw.empty()) continue;
    if (FieldsOnly(decode(e.raw)) != FieldsOnly(e.rec)) {
      ctx.diag.Warning(e.pos, "'raw' no longer matches the fields and is ignored");
      e.raw.clear();
    }
  }
}

using IdMap = std::map<std::string, std::pair<Table, uint16_t>>;

// "KEYWORD @id" stands for the keyword and the number of that id.
bool ResolveHeaderId(std::string& line, const IdMap& ids, std::string* unknown) {
  // Only an argument of '@' plus at least one character is replaced. The line keeps everything up
  // to its first space and then gets the number: "ROOM_DESCR @hall" with hall numbered 7 becomes
  // "ROOM_DESCR 7". An unknown id is an error only for the listed keywords, compared
  // case-insensitively; other lines pass through unchanged.
  const std::string name = FieldName(line);
  const std::string arg = FieldArgument(line);
  if (name.empty() || arg.size() < 2 || arg[0] != '@') return true;
  auto it = ids.find(arg.substr(1));
  if (it == ids.end()) {
    static const char* kKeywords[] = {"ROOM_DESCR", "CREATURE_DE", "SPECIAL_DES", "KILL",
                                      "NOUN_DESCR", "TEXT",        "TALK",        "PLAY_DESCR",
                                      "PUSH_DESCR", "PULL_DESCR",  "TURN_DESCR"};
    std::string upper = name;
    for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (const char* k : kKeywords) {
      if (upper == k) {
        *unknown = arg.substr(1);
        return false;
      }
    }
    return true;
  }
  line = line.substr(0, line.find(' ') + 1) + std::to_string(it->second.second);
  return true;
}

// A source file that exists but is no regular file (a FIFO would wait for
// a writer for ever) is reported and not read.
bool RegularOrMissing(const std::filesystem::path& path, Diagnostics& diag) {
  std::error_code ec;
  // symlink_status makes a dangling link count as existing, so it is reported instead of being
  // treated as absent. A missing file returns true, and the caller then simply finds nothing to
  // read.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return true;
  std::string why;
  if (InputFile::Open(path, &why)) return true;
  diag.Error({path.filename().string(), 0}, "cannot be opened (" + why + ")");
  return false;
}

// A missing text.txt leaves has_text false. Lines split on '\n' with one trailing '\r' removed, so
// CRLF files read the same. A final newline adds no empty line: "a\n\nb" gives three lines,
// "a\nb\n" two.
void ReadText(const std::filesystem::path& dir, WorldData& w, Diagnostics& diag, const IdMap& ids) {
  w.text_file = "text.txt";
  if (!RegularOrMissing(dir / "text.txt", diag)) return;
  std::ifstream in(dir / "text.txt", std::ios::binary);
  if (!in) return;
  w.has_text = true;
  std::stringstream ss;
  ss << in.rdbuf();
  std::string all = ss.str();
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t nl = all.find('\n', start);
    if (nl == std::string::npos) nl = all.size();
    std::string line = all.substr(start, nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = nl + 1;
  }
  // Exact bytes of records that text.txt cannot hold.
  std::map<std::size_t, std::vector<uint8_t>> raw;
  if (std::filesystem::exists(dir / "text_raw.toml") &&
      RegularOrMissing(dir / "text_raw.toml", diag)) {
    try {
      auto data = toml::parse((dir / "text_raw.toml").string());
      const auto& recs = toml::find(data, "record").as_array();
      for (const auto& r : recs) {
        auto line = toml::find<long>(r, "line");
        auto bytes = FromHex(toml::find<std::string>(r, "bytes"));
        if (!bytes || bytes->size() != kTextRecordSize || line < 1) {
          diag.Error({"text_raw.toml", LineOf(r)}, "a record needs 'line' and 81 'bytes' in hex");
          continue;
        }
        // The line field counts from 1 and is stored from 0. A later record for the same line
        // replaces an earlier one.
        raw[static_cast<std::size_t>(line - 1)] = *bytes;
      }
    } catch (const toml::exception& e) {
      diag.Error({"text_raw.toml", static_cast<int>(e.location().line())},
                 "not a valid record list");
    }
  }
  // Line i becomes text record i. Raw bytes are used only while they still render exactly as the
  // line does, that is, while the line is unedited.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Pos pos{"text.txt", static_cast<int>(i + 1)};
    auto r = raw.find(i);
    if (r != raw.end()) {
      Str80 rec = DecodeTextRecord(r->second);
      if (LineToUtf8(rec.str()) == lines[i]) {
        w.text.push_back(rec);
        w.text_raw[i] = r->second;
        continue;
      }
    }
    std::string problem;
    auto text = ToCp737(lines[i], &problem);
    Str80 rec;
    std::string unknown;
    if (!text) {
      diag.Error(pos, problem);
    } else if (!ResolveHeaderId(*text, ids, &unknown)) {
      diag.Error(pos, "'@" + unknown + "' names no id");
    } else if (text->size() > 80) {
      diag.Error(pos, "the line is " + std::to_string(text->size()) +
                          " characters long; a text record holds at most 80");
    } else {
      rec.assign(*text);
    }
    // Even a rejected line pushes an empty record, so later lines keep their record numbers.
    w.text.push_back(rec);
  }
}

// pictures.dither sets the default, and a pictures.<stem> table can set dither, width and height
// for one file. Width and height stay 0 when they are not given.
void ReadPictures(const std::filesystem::path& dir, const toml::table& root, WorldData& w,
                  Diagnostics& diag, bool with_pictures) {
  Dither default_dither = Dither::kNone;
  const toml::table* options = nullptr;
  auto it = root.find("pictures");
  if (it != root.end()) {
    if (!it->second.is_table()) {
      diag.Error({"world.toml", LineOf(it->second)}, "'pictures' must be a table");
    } else {
      options = &it->second.as_table();
    }
  }
  // A bad value is reported and leaves *out unchanged, so the previous default still applies.
  auto dither_of = [&](const toml::value& v, Dither* out) {
    if (!v.is_string() || !ParseDither(v.as_string().str)) {
      diag.Error({"world.toml", LineOf(v)},
                 "'dither' must be \"none\", \"ordered\" or "
                 "\"floyd-steinberg\"");
      return;
    }
    *out = *ParseDither(v.as_string().str);
  };
  if (options) {
    auto d = options->find("dither");
    if (d != options->end()) dither_of(d->second, &default_dither);
  }
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& ent : std::filesystem::directory_iterator(dir / "pictures", ec)) {
    std::string ext = ent.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (ext != ".png" && ext != ".svg") continue;
    std::error_code type_ec;
    // Entries that are not regular files, such as folders or FIFOs named like pictures, go through
    // RegularOrMissing only to be reported.
    if (ent.is_regular_file(type_ec)) {
      files.push_back(ent.path());
    } else {
      RegularOrMissing(ent.path(), diag);
    }
  }
  // Sorting makes the result independent of listing order. With hall.png and hall.svg, hall.png
  // comes first and hall.svg is reported as the second.
  std::sort(files.begin(), files.end());
  std::set<std::string> stems;
  for (const auto& f : files) {
    const std::string stem = f.stem().string();
    const std::string rel = "pictures/" + f.filename().string();
    if (!stems.insert(stem).second) {
      diag.Error({rel, 0}, "a second picture named '" + stem + "'");
      continue;
    }
    Dither dither = default_dither;
    long width = 0, height = 0;
    if (options) {
      auto o = options->find(stem);
      if (o != options->end() && o->second.is_table()) {
        for (const auto& [k, v] : o->second.as_table()) {
          if (k == "dither") {
            dither_of(v, &dither);
          } else if ((k == "width" || k == "height") && v.is_integer() && v.as_integer() > 0 &&
                     v.as_integer() <= 32768) {
            (k == "width" ? width : height) = static_cast<long>(v.as_integer());
          } else {
            diag.Error({"world.toml", LineOf(v)},
                       "unknown picture option '" + k + "' (dither, width, height)");
          }
        }
      }
    }
    PictureEntry pe;
    pe.pos = {rel, 0};
    // Without with_pictures the entry is still recorded, but with no picture, so its name stays
    // known.
    if (with_pictures) {
      std::string error;
      auto img = ReadImage(f, &error, static_cast<int>(width), static_cast<int>(height));
      if (!img) {
        diag.Error(pe.pos, error);
      } else if (img->width < 1 || img->height < 1 || img->width > 32768 || img->height > 32768) {
        diag.Error(pe.pos, "a picture must be 1 to 32768 pixels wide and high");
      } else {
        pe.pic = Quantize(*img, dither);
      }
    }
    w.pictures[stem + ".ybl"] = std::move(pe);
  }
  // The second pass checks the keys themselves. Every key except dither must be a table, and
  // options naming no picture file only warn.
  if (options) {
    for (const auto& [k, v] : *options) {
      if (k == "dither") continue;
      if (!v.is_table()) {
        diag.Error({"world.toml", LineOf(v)}, "'pictures." + k + "' must be a table of options");
      } else if (!stems.count(k)) {
        diag.Warning({"world.toml", LineOf(v)},
                     "options for '" + k + "', but there is no pictures/" + k + ".png or .svg");
      }
    }
  }
}

}  // namespace

// The order matters. Exit names come before tables because direction keys use them. Numbering
// comes before the id map because ids map to indexes. Pending references are resolved before
// SettleRaw, and ids exist before ReadText resolves "@id". Errors do not stop reading; a failed
// parse returns an empty world.
WorldData LoadSourceDir(const std::filesystem::path& dir, Diagnostics& diag, bool with_pictures) {
  // What is reported while reading quotes the UTF-8 source.
  struct QuotesUtf8 {
    Diagnostics& diag;
    // Sets the flag for the whole load and clears it on every return, including the early ones
    // after a parse error.
    explicit QuotesUtf8(Diagnostics& d) : diag(d) { diag.SetQuotesUtf8(true); }
    ~QuotesUtf8() { diag.SetQuotesUtf8(false); }
  } quotes_utf8(diag);
  WorldData w;
  Context ctx{diag, "world.toml", {}, {}};
  w.room_file = w.noun_file = w.creature_file = {"world.toml", 0};
  toml::value data;
  try {
    data = toml::parse((dir / "world.toml").string());
  } catch (const toml::exception& e) {
    std::string msg = e.what();
    // toml11 explains over several lines; the first says what is wrong.
    auto nl = msg.find('\n');
    if (nl != std::string::npos) msg = msg.substr(0, nl);
    // Strips a leading "[error] " tag, leaving only the message.
    if (msg.rfind("[error] ", 0) == 0) msg = msg.substr(8);
    diag.Error({"world.toml", static_cast<int>(e.location().line())}, msg);
    return w;
  } catch (const std::exception& e) {
    diag.Error({"world.toml", 0}, e.what());
    return w;
  }
  const auto& root = data.as_table();
  for (const auto& [key, val] : root) {
    if (key != "room" && key != "object" && key != "creature" && key != "pictures" &&
        key != "exit_names") {
      diag.Error({"world.toml", LineOf(val)},
                 "unknown table '" + key + "' (room, object, creature, pictures, exit_names)");
    }
  }
  ReadExitNames(ctx, root);
  w.exit_names = ctx.exit_names;
  std::vector<bool> room_idx, noun_idx, creat_idx;
  ReadTables<RoomType>(ctx, root, "room", kRoomRecordSize, Reset_Room, w.rooms, room_idx);
  ReadTables<NounType>(ctx, root, "object", kNounRecordSize, Reset_Noun, w.nouns, noun_idx);
  ReadTables<CreatureType>(ctx, root, "creature", kCreatureRecordSize, Reset_Creature, w.creatures,
                           creat_idx);
  Number(ctx, w.rooms, room_idx, minroom, maxroom, "a room (2..199)");
  Number(ctx, w.nouns, noun_idx, minnoun, maxnoun, "an object (200..299)");
  Number(ctx, w.creatures, creat_idx, mincreature, maxcreature, "a creature (300..399)");

  // Symbolic ids, one namespace for the three tables.
  IdMap ids;
  // Ids share one namespace across the three tables. "none" and every kRefWords word, of any kind,
  // are reserved. Tables are added rooms first, so of two equal ids the later one is reported.
  auto add_ids = [&](auto& entries, Table t) {
    for (const auto& e : entries) {
      if (e.id.empty()) continue;
      bool reserved = e.id == "none";
      for (const auto& rw : kRefWords) reserved = reserved || rw.word == e.id;
      if (reserved) {
        diag.Error(e.pos, "'" + e.id + "' is a reserved word and cannot be an id");
      } else if (!ids.emplace(e.id, std::make_pair(t, e.rec.index)).second) {
        diag.Error(e.pos, "the id '" + e.id + "' is used twice");
      }
    }
  };
  add_ids(w.rooms, Table::kRoom);
  add_ids(w.nouns, Table::kNoun);
  add_ids(w.creatures, Table::kCreature);
  for (const auto& p : ctx.pending) {
    auto it = ids.find(p.id);
    if (it == ids.end()) {
      // Fields that also take words: a misspelt word reads as an unknown id.
      std::string words;
      for (const auto& rw : kRefWords) {
        if (rw.ref == p.ref && rw.ref != Ref::kRoom)
          words += std::string(words.empty() ? "" : ", ") + "\"" + std::string(rw.word) + "\"";
      }
      diag.Error(p.pos, "'" + p.name + "' names '" + p.id + "', which is no id" +
                            (words.empty() ? "" : " (nor one of the words " + words + ")"));
      continue;
    }
    Table t = it->second.first;
    bool ok = false;
    const char* want = "";
    // Checks that the named table fits the reference kind. A kNumber reference is never queued,
    // because RefValue refuses strings for it.
    switch (p.ref) {
      case Ref::kRoom:
        ok = t == Table::kRoom;
        want = "a room";
        break;
      case Ref::kNoun:
      case Ref::kLight:
      case Ref::kWeapon:
        ok = t == Table::kNoun;
        want = "an object";
        break;
      case Ref::kNounLocation:
        ok = t == Table::kRoom || t == Table::kNoun;
        want = "a room or an object";
        break;
      case Ref::kCreatureLocation:
        ok = t == Table::kRoom;
        want = "a room";
        break;
      case Ref::kNumber:
        break;
    }
    if (!ok) {
      diag.Error(p.pos, "'" + p.name + "' names '" + p.id + "', which is " + TableWord(t) +
                            ", not " + want);
      continue;
    }
    *p.field = it->second.second;
  }
  SettleRaw(ctx, w.rooms, DecodeRoom);
  SettleRaw(ctx, w.nouns, DecodeNoun);
  SettleRaw(ctx, w.creatures, DecodeCreature);
  ReadText(dir, w, diag, ids);
  ReadPictures(dir, root, w, diag, with_pictures);
  return w;
}

}  // namespace adv::authoring

// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/checker.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <set>

#include "authoring/fields.h"
#include "device/font.h"
#include "device/graph.h"
#include "world/cp737_case.h"
#include "world/text_resource.h"

namespace adv::authoring {

namespace {

// Lines the text area shows; longer sections, or sections plus the lines listed under a room
// description, are warned about.
constexpr int kTextAreaLines = 12;
// Text is written in the small font at size 4 into a text area this wide.
constexpr int kTextAreaWidth = 570 - 329 + 1;
// Pixel width of a line in the small font at size 4, compared with kTextAreaWidth, which is 570 -
// 329 + 1 = 242.
int GameTextWidth(const std::string& s) {
  return TextWidthOf(ChooseFont(SmallFont, 4), s);
}

// Maps each record number to the position of its first entry; emplace keeps the earlier entry for
// a number used twice, the one CheckNumbers says the player finds.
template <typename Record>
std::map<uint16_t, std::size_t> FirstByNumber(const std::vector<Entry<Record>>& entries) {
  std::map<uint16_t, std::size_t> first;
  for (std::size_t i = 0; i < entries.size(); ++i) first.emplace(entries[i].rec.index, i);
  return first;
}

std::string Num(uint16_t n) {
  return std::to_string(n);
}

// Byte-wise lowercase used to compare picture names and extensions without regard to letter case.
std::string Lower(std::string s) {
  for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// Shared by every check: the world, where findings go, and number-to-position maps built once in
// CheckWorld. HasRoom and HasNoun test by record number, not by position.
struct Ctx {
  const WorldData& w;
  Diagnostics& diag;
  std::map<uint16_t, std::size_t> rooms, nouns, creatures;
  bool HasRoom(uint16_t n) const { return rooms.count(n) > 0; }
  bool HasNoun(uint16_t n) const { return nouns.count(n) > 0; }
};

// A repeated number is an error at the later entry that cites the earlier one's file and line. The
// capacity test runs only for records loaded from world.toml.
template <typename Record>
void CheckNumbers(Ctx& c, const std::vector<Entry<Record>>& entries, const char* what,
                  std::size_t capacity, const Pos& file) {
  std::map<uint16_t, std::size_t> seen;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    auto [it, fresh] = seen.emplace(entries[i].rec.index, i);
    if (!fresh) {
      c.diag.Error(entries[i].pos, std::string(what) + " " + Num(entries[i].rec.index) +
                                       " is numbered twice (also at " +
                                       entries[it->second].pos.file + ":" +
                                       std::to_string(entries[it->second].pos.line) +
                                       "); the player always finds the earlier one");
    }
  }
  // Files read from a game folder report a surplus when they are loaded.
  if (entries.size() > capacity && file.file == "world.toml") {
    c.diag.Error(file, std::to_string(entries.size()) + " " + what + " records; the table holds " +
                           std::to_string(capacity));
  }
}

// Exits are direction 1 to 12, 0 meaning no exit. The key and special tests only apply when key is
// non-zero.
void CheckRooms(Ctx& c) {
  for (const auto& e : c.w.rooms) {
    const auto& r = e.rec;
    const std::string who = "room " + Num(r.index);
    for (int k = 1; k <= 12; ++k) {
      if (r.direction[k] != 0 && !c.HasRoom(r.direction[k])) {
        c.diag.Error(e.pos, who + ": the exit " + ExitName(c.w, k) + " leads to " +
                                Num(r.direction[k]) + ", which is no loaded room");
      }
    }
    if (r.key != 0 && !c.HasNoun(r.key)) {
      c.diag.Error(e.pos, who + ": the special event's key " + Num(r.key) + " is no loaded object");
    }
    if (r.key != 0 && !c.HasRoom(r.special)) {
      c.diag.Error(e.pos, who + ": the special event leads to " + Num(r.special) +
                              ", which is no loaded room");
    }
    if (r.key != 0 && c.HasNoun(r.key)) {
      // Only opening, playing, pushing, pulling or turning the key sets the
      // event off, and each of those verbs refuses an object without its flag.
      const NounType& k = c.w.nouns[c.nouns.at(r.key)].rec;
      // Example: a key that is only readable draws this warning, because none of the five verbs
      // that start events accepts it.
      if (!k.closable && !k.playable && !k.pushable && !k.pullable && !k.turnable) {
        c.diag.Warning(e.pos, who + ": the special event's key " + Num(r.key) +
                                  " is not closable, playable, pushable, pullable or turnable: "
                                  "the player can never set the event off");
      }
    }
    if (r.key == 0 && r.special != 0) {
      c.diag.Warning(e.pos, who + ": 'special' is set but no 'key' object triggers it");
    }
    // Light values 0 and 1 are not looked up; any larger value must be a loaded object.
    if (r.light > 1 && !c.HasNoun(r.light)) {
      c.diag.Error(e.pos, who + ": the light object " + Num(r.light) + " is no loaded object");
    }
  }
}

// A location is valid when it is no_place, carrying or wearing, or a loaded room or object inside
// its number range.
void CheckNouns(Ctx& c) {
  std::map<std::string, std::size_t> aits;
  for (std::size_t i = 0; i < c.w.nouns.size(); ++i) {
    const auto& e = c.w.nouns[i];
    const auto& n = e.rec;
    const std::string who = "object " + Num(n.index);
    uint16_t loc = n.location;
    bool ok = loc == no_place || loc == carrying || loc == wearing ||
              (loc >= minroom && loc <= maxroom && c.HasRoom(loc)) ||
              (loc >= minnoun && loc <= maxnoun && c.HasNoun(loc));
    if (!ok) c.diag.Error(e.pos, who + ": the location " + Num(loc) + " names nothing loaded");
    if (loc >= minnoun && loc <= maxnoun && c.HasNoun(loc) &&
        !c.w.nouns[c.nouns.at(loc)].rec.closable) {
      c.diag.Warning(e.pos, who + " lies inside object " + Num(loc) +
                                ", which is not closable: only closable objects hold things");
    }
    if (n.key != 0 && !c.HasNoun(n.key)) {
      c.diag.Error(e.pos, who + ": the key " + Num(n.key) + " is no loaded object");
    }
    if (n.lockable && n.key == 0) {
      c.diag.Warning(e.pos, who + " is lockable but has no key");
    }
    // An empty ait label is never compared; labels are matched as exact strings, and the later
    // object is reported.
    if (n.ait.length > 0) {
      auto [it, fresh] = aits.emplace(n.ait.str(), i);
      if (!fresh) {
        c.diag.Warning(e.pos, who + " has the same 'ait' label as object " +
                                  Num(c.w.nouns[it->second].rec.index) +
                                  ": picking it from a list yields the earlier one");
      }
    }
    // Follow the chain of containers: a loop never ends, and the player
    // looks only one level into containers.
    std::set<uint16_t> chain{n.index};
    // Walks up the containers. With object 5 in 6 and 6 in 5, chain {5} takes 6, then fails to
    // insert 5 and reports the loop. With an object in 7, 7 in 8 and 8 in a room, depth reaches 2
    // at 8, giving one warning, then the walk stops at the room.
    uint16_t at = loc;
    int depth = 0;
    while (at >= minnoun && at <= maxnoun && c.HasNoun(at)) {
      if (!chain.insert(at).second) {
        c.diag.Error(e.pos, who + ": its chain of containers loops back to object " + Num(at));
        break;
      }
      // The test is for exactly 2, so a deeper chain still gives only one warning.
      if (++depth == 2) {
        c.diag.Warning(e.pos, who +
                                  " lies two containers deep: the player looks only one "
                                  "level into containers");
      }
      at = c.w.nouns[c.nouns.at(at)].rec.location;
    }
  }
}

// Width of each record's there_is line in the text area, used for both objects and creatures.
template <typename Record>
void CheckThereIs(Ctx& c, const std::vector<Entry<Record>>& entries, const char* what) {
  for (const auto& e : entries) {
    int width = GameTextWidth(e.rec.there_is.str());
    if (width > kTextAreaWidth) {
      c.diag.Warning(e.pos, std::string(what) + " " + Num(e.rec.index) + ": 'there_is' is " +
                                std::to_string(width) + " pixels wide; the text area is " +
                                std::to_string(kTextAreaWidth));
    }
  }
}

// Location 0 is not a room and is not checked. Weapon values up to `all` are not looked up as
// objects. by_room keeps the first creature met in each room.
void CheckCreatures(Ctx& c) {
  std::map<uint16_t, uint16_t> by_room;
  for (const auto& e : c.w.creatures) {
    const auto& cr = e.rec;
    const std::string who = "creature " + Num(cr.index);
    if (cr.location != 0 && !c.HasRoom(cr.location)) {
      c.diag.Error(e.pos, who + ": the location " + Num(cr.location) + " is no loaded room");
    }
    if (cr.weapon > all && !c.HasNoun(cr.weapon)) {
      c.diag.Error(e.pos, who + ": the weapon " + Num(cr.weapon) + " is no loaded object");
    }
    if (cr.location != 0) {
      auto [it, fresh] = by_room.emplace(cr.location, cr.index);
      if (!fresh) {
        c.diag.Warning(e.pos, who + " shares room " + Num(cr.location) + " with creature " +
                                  Num(it->second) + ": only the earlier one is ever met");
      }
    }
  }
}

// String fields whose length byte, as stored, exceeds the capacity.
struct StrField {
  // A field's name for messages, the byte offset of its stored length in the raw record, and the
  // most characters it holds.
  const char* name;
  std::size_t offset;
  std::size_t capacity;
};
// Records whose raw bytes are too short to reach an offset are skipped for that field, so a record
// with no raw bytes is never tested.
template <typename Record>
void CheckRawStrings(Ctx& c, const std::vector<Entry<Record>>& entries,
                     std::initializer_list<StrField> fields) {
  for (const auto& e : entries) {
    for (const auto& f : fields) {
      if (f.offset < e.raw.size() && e.raw[f.offset] > f.capacity) {
        c.diag.Error(e.pos, "'" + std::string(f.name) + "' has the length " +
                                std::to_string(e.raw[f.offset]) + " but holds at most " +
                                std::to_string(f.capacity) + " characters");
      }
    }
  }
}

// header is the section's position in the text lines; lines counts the lines between header and
// footer. ended stays false when the file ran out first.
struct Section {
  std::size_t header = 0;  // record position
  int lines = 0;
  bool ended = false;
};

// The sections a lookup of `header` writes, found as the player finds them.
std::vector<Section> Lookup(const std::vector<std::string>& lines, const std::string& header,
                            const std::string& footer) {
  // A line matches when its upper-cased field name equals the header's name and its argument
  // equals the header's argument exactly. Scanning goes on after each footer, so every section
  // with the same header is returned; a header that sits inside another section's body is passed
  // over. A section with no footer takes the rest of the file.
  const std::string key = FieldName(header);
  const std::string arg = FieldArgument(header);
  std::vector<Section> out;
  std::size_t i = 0;
  while (i < lines.size()) {
    std::size_t at = i++;
    if (Cp737UpperString(FieldName(lines[at])) != key || FieldArgument(lines[at]) != arg) continue;
    Section s{at, 0, false};
    while (i < lines.size()) {
      if (Cp737UpperString(lines[i++]) == footer) {
        s.ended = true;
        break;
      }
      ++s.lines;
    }
    out.push_back(s);
  }
  return out;
}

void CheckText(Ctx& c) {
  std::vector<std::string> lines;
  for (const auto& r : c.w.text) lines.push_back(r.str());
  const std::string& file = c.w.text_file;
  for (std::size_t i = 0; i < c.w.text.size(); ++i) {
    auto it = c.w.text_raw.find(i);
    // Only text records that kept raw bytes are tested; their first byte is the stored length.
    if (it != c.w.text_raw.end() && !it->second.empty() && it->second[0] > 80) {
      c.diag.Error({file, static_cast<int>(i + 1)},
                   "the length byte is " + std::to_string(it->second[0]) +
                       " but a text record holds at most 80 characters");
    }
  }
  // Shared by all lookups, so a header without a footer or an over-wide line is reported once even
  // when several records look it up.
  std::set<std::size_t> reported, too_wide;
  auto report = [&](const std::string& header, const std::string& footer, bool counted,
                    int listed = 0) {
    for (const auto& s : Lookup(lines, header, footer)) {
      const Pos pos{file, static_cast<int>(s.header + 1)};
      // k covers the body lines only, from the line after the header through s.lines lines.
      for (std::size_t k = s.header + 1; k <= s.header + static_cast<std::size_t>(s.lines); ++k) {
        int width = GameTextWidth(lines[k]);
        if (width > kTextAreaWidth && too_wide.insert(k).second) {
          c.diag.Warning({file, static_cast<int>(k + 1)}, "the line is " + std::to_string(width) +
                                                              " pixels wide; the text area is " +
                                                              std::to_string(kTextAreaWidth));
        }
      }
      if (!s.ended) {
        if (reported.insert(s.header).second) {
          c.diag.Error(pos, "section '" + header + "' has no " + footer +
                                ": the player stops when it looks this text up");
        }
      } else if (counted && s.lines > kTextAreaLines) {
        c.diag.Warning(pos, "section '" + header + "' has " + std::to_string(s.lines) +
                                " lines; the text area shows " + std::to_string(kTextAreaLines));
      } else if (counted && s.lines + listed > kTextAreaLines) {
        c.diag.Warning(pos, "section '" + header + "' has " + std::to_string(s.lines) +
                                " lines and the objects and creature that start in the room add " +
                                std::to_string(listed) + " below it; the text area shows " +
                                std::to_string(kTextAreaLines));
      }
    }
  };
  for (const auto& e : c.w.rooms) {
    // Each object lying in the room, and the creature met there, adds its
    // line below the description.
    const uint16_t room = e.rec.index;
    // One line for each object whose starting location is the room, plus one when any creature
    // starts there.
    int listed = static_cast<int>(std::count_if(
        c.w.nouns.begin(), c.w.nouns.end(), [&](const auto& n) { return n.rec.location == room; }));
    if (std::any_of(c.w.creatures.begin(), c.w.creatures.end(),
                    [&](const auto& k) { return k.rec.location == room; }))
      ++listed;
    report("ROOM_DESCR " + Num(room), "END_ROOM_DESCR", true, listed);
    // The special section is numbered by the event's target room, not by the room that holds the
    // key.
    if (e.rec.key != 0) report("SPECIAL_DESCR " + Num(e.rec.special), "END_SPECIAL_DESCR", true);
  }
  for (const auto& e : c.w.creatures) {
    for (const char* k : {"CREATURE_DESCR", "KILL", "TALK"}) {
      report(std::string(k) + " " + Num(e.rec.index), std::string("END_") + k, true);
    }
  }
  for (const auto& e : c.w.nouns) {
    for (const char* k :
         {"NOUN_DESCR", "TEXT", "PLAY_DESCR", "PUSH_DESCR", "PULL_DESCR", "TURN_DESCR"}) {
      report(std::string(k) + " " + Num(e.rec.index), std::string("END_") + k, true);
    }
  }
  // The introduction is read by whole records and written in the triplex
  // font at size 1 over the whole screen.
  const FontChoice intro_font = ChooseFont(TriplexFont, 1);
  // Line pitch is one and a half cells, rounded: a cell 20 high gives (60 + 1) / 2 = 30, and 480 /
  // 30 = 16 lines fit.
  const int intro_pitch = (3 * CellHeight(intro_font) + 1) / 2;
  int intro_lines = 0;
  std::size_t first_intro = lines.size();
  // Every INTRO section is counted; intro_lines sums them all and first_intro marks where the
  // warning goes.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (Cp737UpperString(lines[i]) != "INTRO") continue;
    first_intro = std::min(first_intro, i);
    std::size_t j = i + 1;
    while (j < lines.size() && Cp737UpperString(lines[j]) != "END_INTRO") {
      int width = TextWidthOf(intro_font, lines[j]);
      if (width > 640) {
        c.diag.Warning({file, static_cast<int>(j + 1)}, "the introduction line is " +
                                                            std::to_string(width) +
                                                            " pixels wide; the screen is 640");
      }
      ++intro_lines;
      ++j;
    }
    // Without END_INTRO the loop stops: the rest of the file is its body.
    if (j >= lines.size()) {
      c.diag.Error({file, static_cast<int>(i + 1)},
                   "the INTRO section has no END_INTRO: the player stops at start-up");
      break;
    }
    i = j;
  }
  if (intro_lines * intro_pitch > 480) {
    c.diag.Warning({file, static_cast<int>(first_intro + 1)},
                   "the introduction has " + std::to_string(intro_lines) + " lines; " +
                       std::to_string(480 / intro_pitch) + " fit on the screen");
  }
  // Sections nobody looks up, and broken ones among them.
  struct Known {
    const char* keyword;
    std::function<bool(uint16_t)> exists;
    const char* what;
  };
  // Target rooms of the events that have a key; only these have SPECIAL_DESCR sections that are
  // looked up.
  std::set<uint16_t> specials;
  for (const auto& e : c.w.rooms)
    if (e.rec.key != 0) specials.insert(e.rec.special);
  auto creature = [&](uint16_t n) {
    return std::any_of(c.w.creatures.begin(), c.w.creatures.end(),
                       [&](const auto& e) { return e.rec.index == n; });
  };
  auto noun = [&](uint16_t n) { return c.HasNoun(n); };
  std::vector<Known> known = {
      {"ROOM_DESCR", [&](uint16_t n) { return c.HasRoom(n); }, "room"},
      {"SPECIAL_DESCR", [&](uint16_t n) { return specials.count(n) > 0; }, "special event to room"},
      {"CREATURE_DESCR", creature, "creature"},
      {"KILL", creature, "creature"},
      {"TALK", creature, "creature"},
      {"NOUN_DESCR", noun, "object"},
      {"TEXT", noun, "object"},
      {"PLAY_DESCR", noun, "object"},
      {"PUSH_DESCR", noun, "object"},
      {"PULL_DESCR", noun, "object"},
      {"TURN_DESCR", noun, "object"},
  };
  // Walks the whole file once, skipping INTRO blocks entirely, and matches each other line's field
  // name against the keywords.
  std::size_t i = 0;
  while (i < lines.size()) {
    std::size_t at = i++;
    if (Cp737UpperString(lines[at]) == "INTRO") {
      while (i < lines.size() && Cp737UpperString(lines[i]) != "END_INTRO") ++i;
      ++i;
      continue;
    }
    std::string kw = Cp737UpperString(FieldName(lines[at]));
    const Known* k = nullptr;
    for (const auto& cand : known) {
      // A keyword matches when the line's upper-cased field name equals its first 11 characters,
      // which for ROOM_DESCR is the whole word and for SPECIAL_DESCR is "SPECIAL_DES"; when
      // several match, the last one in the table wins.
      if (std::string(cand.keyword).substr(0, 11) == kw) k = &cand;
    }
    if (!k) {
      // An end line that closes nothing: the header above it is misspelt, so
      // the player never finds the text in between.
      if (Cp737UpperString(lines[at]).rfind("END_", 0) == 0) {
        c.diag.Warning({file, static_cast<int>(at + 1)},
                       "'" + lines[at] +
                           "' ends no section: its header is misspelt, has a stray blank or "
                           "is missing, and the player never shows the text above it");
      }
      continue;
    }
    // Lines up to the footer are skipped, so nothing inside a section is taken as a header.
    const std::string footer = std::string("END_") + k->keyword;
    while (i < lines.size() && Cp737UpperString(lines[i]) != footer) ++i;
    const Pos pos{file, static_cast<int>(at + 1)};
    // The missing footer is an error once, sharing `reported` with the lookups above; the scan
    // stops because the rest of the file was consumed.
    if (i >= lines.size()) {
      if (reported.insert(at).second) c.diag.Error(pos, "section has no " + footer);
      break;
    }
    ++i;
    const std::string arg = FieldArgument(lines[at]);
    // A plain number is 1 to 5 digits with no leading zero unless it is "0" alone: "007" is
    // refused, while "70000" passes here and fails the 65535 test below.
    bool number =
        !arg.empty() && arg.size() <= 5 &&
        std::all_of(arg.begin(), arg.end(), [](char ch) { return ch >= '0' && ch <= '9'; }) &&
        (arg == "0" || arg[0] != '0');
    if (!number) {
      c.diag.Warning(pos, "'" + arg + "' is not a plain number: this section is never shown");
    } else if (std::stoul(arg) > 65535 || !k->exists(static_cast<uint16_t>(std::stoul(arg)))) {
      c.diag.Warning(pos,
                     "no " + std::string(k->what) + " " + arg + ": this section is never shown");
    }
  }
}

// {321, 200} accepts pictures up to 322 x 201.
struct Limit {
  int max_w1, max_h1;  // largest W-1 and H-1 the player accepts
};

const PictureEntry* FindPicture(const WorldData& w, const std::string& name) {
  auto it = w.pictures.find(name);
  return it == w.pictures.end() ? nullptr : &it->second;
}

// Why a record's picture may be missing, in the two ways new authors fall
// into: leaving `imagefile` out, or writing the file's extension into it.
std::string ImagefileHint(const std::string& imagefile, const std::string& default_name) {
  if (imagefile == default_name)
    return " ('imagefile' is left at its default \"" + default_name + "\")";
  const std::string low = Lower(imagefile);
  for (const char* ext : {".svg", ".png", ".ybl"}) {
    if (low.size() > 4 && low.compare(low.size() - 4, 4, ext) == 0)
      return " ('imagefile' is the picture's name without .svg, .png or .ybl)";
  }
  return "";
}

// check returns the decoded picture, or nullptr when it is missing or was loaded without pixels. A
// missing picture is an error when required and a warning otherwise; an entry without pixels
// passes with no finding.
void CheckPictures(Ctx& c) {
  auto check = [&](const std::string& name, const Pos& user, const std::string& who, bool required,
                   Limit limit, const std::string& missing_effect, const std::string& hint = "") {
    const PictureEntry* pe = FindPicture(c.w, name);
    // The player takes a file whose name differs only in letter case, as
    // worlds made on systems that ignore it expect.
    for (auto it = c.w.pictures.begin(); !pe && it != c.w.pictures.end(); ++it) {
      if (Lower(it->first) == Lower(name)) pe = &it->second;
    }
    if (!pe) {
      std::string msg = who + ": the picture " + name + " is missing" + hint;
      msg += ": " + missing_effect;
      if (required) {
        c.diag.Error(user, msg);
      } else {
        c.diag.Warning(user, msg);
      }
      return static_cast<const Picture*>(nullptr);
    }
    if (!pe->pic) return static_cast<const Picture*>(nullptr);
    // Compared as width - 1 and height - 1 against the limit: with {321, 200}, a 322 x 201 picture
    // passes and 323 x 201 fails.
    if (pe->pic->width - 1 > limit.max_w1 || pe->pic->height - 1 > limit.max_h1) {
      c.diag.Error(pe->pos, who + ": the picture is " + std::to_string(pe->pic->width) + "x" +
                                std::to_string(pe->pic->height) + ", larger than the " +
                                std::to_string(limit.max_w1 + 1) + "x" +
                                std::to_string(limit.max_h1 + 1) + " the player accepts");
    }
    return &*pe->pic;
  };
  for (const auto& e : c.w.rooms) {
    // A room's picture file is its imagefile plus ".ybl".
    check(e.rec.imagefile.str() + ".ybl", e.pos, "room " + Num(e.rec.index), false, {321, 200},
          "the picture area stays empty", ImagefileHint(e.rec.imagefile.str(), "X"));
  }
  for (const auto& e : c.w.creatures) {
    // Creature pictures have no limit of their own; the popup warning below applies above 302 x
    // 190.
    const Picture* p = check(e.rec.imagefile.str() + ".ybl", e.pos, "creature " + Num(e.rec.index),
                             false, {32767, 32767}, "the creature is not shown",
                             ImagefileHint(e.rec.imagefile.str(), "Z"));
    // The popup sits in the top right of the picture area.
    if (p && (p->width - 1 > 301 || p->height - 1 > 189)) {
      c.diag.Warning(e.pos, "creature " + Num(e.rec.index) + ": the picture is " +
                                std::to_string(p->width) + "x" + std::to_string(p->height) +
                                "; its popup reaches outside the picture area above 302x190");
    }
  }
  // The only required picture: a missing logo is an error.
  check("firm.ybl", {"firm.ybl", 0}, "the logo", true, {639, 479},
        "the player stops at start-up with \"One of the program files is missing.\"");
  check("title.ybl", {"title.ybl", 0}, "the title", false, {640, 480},
        "the title screen stays black");
  const Picture* screen = check("screen.ybl", {"screen.ybl", 0}, "the main screen", false,
                                {639, 479}, "the panel has no artwork");
  // Painted at (6, 4): a 640-wide screen picture gives 646 > 640 and a warning; 634 x 476 just
  // fits.
  if (screen && (6 + screen->width > 640 || 4 + screen->height > 480)) {
    c.diag.Warning(FindPicture(c.w, "screen.ybl")->pos,
                   "the main screen is painted at (6, 4): at " + std::to_string(screen->width) +
                       "x" + std::to_string(screen->height) +
                       " a strip reaching past the screen's right edge is left out (at most "
                       "634x476 fits)");
  }
  // Text is erased in the colour found one pixel left of where it starts,
  // and the areas are later cleared in that colour.
  if (screen) {
    struct Spot {
      const char* area;
      int x, y;
    };
    // Each spot is a screen position; subtracting the (6, 4) offset gives the picture pixel: the
    // command line's (31, 206) reads pixel (25, 202). Spots outside the picture are skipped, and
    // only colour 0 passes.
    for (const Spot& spot : {Spot{"name strip", 278, 8}, Spot{"text area", 328, 280},
                             Spot{"command line", 31, 206}, Spot{"list area", 24, 250}}) {
      int px = spot.x - 6, py = spot.y - 4;
      if (px < 0 || py < 0 || px >= screen->width || py >= screen->height) continue;
      int colour = screen->pixels[static_cast<std::size_t>(py) * screen->width + px];
      if (colour != 0) {
        c.diag.Warning(FindPicture(c.w, "screen.ybl")->pos,
                       "the " + std::string(spot.area) + " is cleared in the colour at (" +
                           std::to_string(spot.x) + ", " + std::to_string(spot.y) +
                           "), one pixel left of where its text starts: colour " +
                           std::to_string(colour) + ", not black");
      }
    }
  }
  // hero.ybl is only checked when some object is a mirror, since Examine paints it for mirrors.
  bool mirror = std::any_of(c.w.nouns.begin(), c.w.nouns.end(),
                            [](const auto& e) { return e.rec.is_mirror; });
  if (mirror) {
    check("hero.ybl", {"hero.ybl", 0}, "a mirror", false, {321, 200}, "the mirror shows nothing");
  }
}

// Breadth-first search from the first room record, the start room, through exits 1 to 12 and, when
// a key is set, the special event's target. Game-ending rooms are reached but not left; unloaded
// numbers are never queued.
void CheckReach(Ctx& c) {
  if (c.w.rooms.empty()) {
    c.diag.Error(c.w.room_file, "no rooms: the first room is where the player starts");
    return;
  }
  std::set<uint16_t> seen;
  std::deque<uint16_t> todo{c.w.rooms.front().rec.index};
  seen.insert(todo.front());
  while (!todo.empty()) {
    uint16_t n = todo.front();
    todo.pop_front();
    auto it = c.rooms.find(n);
    if (it == c.rooms.end()) continue;
    const auto& r = c.w.rooms[it->second].rec;
    if (r.game_end) continue;
    std::vector<uint16_t> next(r.direction.begin() + 1, r.direction.end());
    if (r.key != 0) next.push_back(r.special);
    for (uint16_t m : next) {
      if (m != 0 && c.HasRoom(m) && seen.insert(m).second) todo.push_back(m);
    }
  }
  // Room 50 is reported once here: missing is a warning, unreachable an error, game-ending a
  // warning.
  auto win = c.rooms.find(50);
  if (win == c.rooms.end()) {
    c.diag.Warning(c.w.room_file, "there is no room 50: the game cannot be won");
  } else if (!seen.count(50)) {
    c.diag.Error(c.w.rooms[win->second].pos,
                 "room 50, the winning room, cannot be reached from the start room");
  } else if (c.w.rooms[win->second].rec.game_end) {
    c.diag.Warning(c.w.rooms[win->second].pos,
                   "room 50 is also a game-ending room: the game ends without "
                   "\"Congratulations!\"");
  }
  // Every other unreached room is a warning; room 50 was already handled above.
  for (const auto& e : c.w.rooms) {
    if (!seen.count(e.rec.index) && e.rec.index != 50) {
      c.diag.Warning(e.pos, "room " + Num(e.rec.index) + " cannot be reached");
    }
  }
}

}  // namespace

// The number maps are built before any check runs; the order of the calls below is the order in
// which findings are listed. The offsets given to CheckRawStrings are where each length byte sits
// in the stored records.
void CheckWorld(const WorldData& world, Diagnostics& diag) {
  Ctx c{world, diag, FirstByNumber(world.rooms), FirstByNumber(world.nouns),
        FirstByNumber(world.creatures)};
  CheckNumbers(c, world.rooms, "room", maxroomno, world.room_file);
  CheckNumbers(c, world.nouns, "object", maxnounno, world.noun_file);
  CheckNumbers(c, world.creatures, "creature", maxcreatno, world.creature_file);
  CheckRawStrings(c, world.rooms, {{"name", 2, 20}, {"imagefile", 57, 8}});
  CheckRawStrings(c, world.nouns,
                  {{"name", 2, 20}, {"ait", 23, 20}, {"there_is", 44, 40}, {"imagefile", 114, 8}});
  CheckRawStrings(c, world.creatures,
                  {{"name", 2, 20}, {"ait", 23, 20}, {"there_is", 44, 40}, {"imagefile", 97, 8}});
  CheckRooms(c);
  CheckNouns(c);
  CheckCreatures(c);
  CheckThereIs(c, world.nouns, "object");
  CheckThereIs(c, world.creatures, "creature");
  CheckText(c);
  CheckPictures(c);
  CheckReach(c);
}

}  // namespace adv::authoring

// SPDX-License-Identifier: GPL-3.0-or-later
// Each finding of `advtool check` on a small world broken in one way.
#include <gtest/gtest.h>

#include <functional>

#include "authoring/checker.h"
#include "authoring/world_data.h"

namespace adv::authoring {
namespace {

// Wraps a record with its source position in world.toml, so that any finding about it is formatted
// with that line: Make(start, 1) makes findings on room 2 begin "world.toml:1:".
template <typename R>
Entry<R> Make(R rec, int line) {
  Entry<R> e;
  e.rec = rec;
  e.pos = {"world.toml", line};
  return e;
}

// Returns a w-by-h picture filled with colour 0; the pixel count is multiplied as std::size_t, not
// int.
Picture Blank(int w, int h) {
  Picture p;
  p.width = w;
  p.height = h;
  p.pixels.assign(static_cast<std::size_t>(w) * h, 0);
  return p;
}

// Start room 2 with an exit north to 50; a box holding a coin; a troll.
WorldData Baseline() {
  // BaselineIsClean shows this world gives no findings, so each case in EachFinding breaks one
  // thing and the expected line comes from that break alone.
  WorldData w;
  RoomType start;
  Reset_Room(start);
  start.index = 2;
  start.imagefile.assign("start");
  // Index 1 is the exit north; the "exit to nowhere" case shows index 3 being reported as east.
  start.direction[1] = 50;
  // The winning room starts as a copy of the start room, then loses the exit north and gains
  // direction 2 back to room 2, so room 50 can be reached from the start.
  RoomType win = start;
  win.index = 50;
  win.direction[1] = 0;
  win.direction[2] = 2;
  w.rooms = {Make(start, 1), Make(win, 10)};
  NounType box;
  Reset_Noun(box);
  box.index = 200;
  box.ait.assign("box");
  box.location = 2;
  box.closable = true;
  // The coin is copied from the box and then made not closable; its location 200 puts it inside
  // the box.
  NounType coin = box;
  coin.index = 201;
  coin.ait.assign("coin");
  coin.location = 200;
  coin.closable = false;
  w.nouns = {Make(box, 20), Make(coin, 30)};
  CreatureType troll;
  Reset_Creature(troll);
  troll.index = 300;
  troll.location = 50;
  // The weapon 201 is the coin, a loaded object, so the weapon check finds nothing.
  troll.weapon = 201;
  troll.imagefile.assign("troll");
  w.creatures = {Make(troll, 40)};
  // Each section is closed by its END_ line, as the section checks require.
  for (const char* line :
       {"INTRO", "Hello", "END_INTRO", "ROOM_DESCR 2", "A room.", "END_ROOM_DESCR"}) {
    Str80 s;
    s.assign(line);
    w.text.push_back(s);
  }
  w.has_text = true;
  w.text_file = "text.txt";
  // Each size stays within its limit: start 322x200 against the 322x201 accepted for a room, troll
  // 100x80 against the 302x190 popup area, and screen 634x476, the most that fits at (6, 4).
  for (const auto& [name, pic] :
       std::vector<std::pair<std::string, Picture>>{{"start.ybl", Blank(322, 200)},
                                                    {"troll.ybl", Blank(100, 80)},
                                                    {"firm.ybl", Blank(255, 56)},
                                                    {"title.ybl", Blank(640, 480)},
                                                    {"screen.ybl", Blank(634, 476)}}) {
    w.pictures[name] = PictureEntry{pic, {name, 0}};
  }
  return w;
}

// Replaces the whole text, so the given lines are the only sections the check sees.
void SetText(WorldData& w, std::initializer_list<const char*> lines) {
  w.text.clear();
  for (const char* line : lines) {
    Str80 s;
    s.assign(line);
    w.text.push_back(s);
  }
}

TEST(Check, BaselineIsClean) {
  Diagnostics d;
  CheckWorld(Baseline(), d);
  // Every finding becomes a failure that shows its formatted line.
  for (const auto& f : d.findings()) ADD_FAILURE() << Diagnostics::Format(f);
}

TEST(Check, PictureNamedInOtherCaseIsNotMissing) {
  // The player opens "Start.ybl" for "start": no finding.
  WorldData w = Baseline();
  // The picture is copied under the capitalised name before the old key is erased; the check
  // matches picture names without regard to case.
  w.pictures["Start.ybl"] = w.pictures["start.ybl"];
  w.pictures.erase("start.ybl");
  Diagnostics d;
  CheckWorld(w, d);
  for (const auto& f : d.findings()) ADD_FAILURE() << Diagnostics::Format(f);
}

// Each case applies one break to a fresh baseline and expects its exact formatted line among the
// findings; other findings may appear alongside it.
TEST(Check, EachFinding) {
  struct Case {
    const char* what;
    std::function<void(WorldData&)> Break;
    std::string finding;  // the whole formatted line
  };
  const std::vector<Case> cases = {
      {"exit to nowhere", [](WorldData& w) { w.rooms[0].rec.direction[3] = 77; },
       "world.toml:1: error: room 2: the exit east leads to 77, which is no loaded room"},
      {"special to nowhere",
       [](WorldData& w) {
         // Key 200 is the closable box, so only the special event's target 99 is wrong.
         w.rooms[0].rec.key = 200;
         w.rooms[0].rec.special = 99;
       },
       "world.toml:1: error: room 2: the special event leads to 99, which is no loaded room"},
      {"special key no verb can use",
       [](WorldData& w) {
         // Key 201 is the coin, which is not closable, and room 50 exists, so only the warning
         // about the key remains.
         w.rooms[0].rec.key = 201;
         w.rooms[0].rec.special = 50;
       },
       "world.toml:1: warning: room 2: the special event's key 201 is not closable, playable, "
       "pushable, pullable or turnable: the player can never set the event off"},
      {"special key missing",
       [](WorldData& w) {
         // The target 2 is loaded, so only the missing key 250 is reported.
         w.rooms[0].rec.key = 250;
         w.rooms[0].rec.special = 2;
       },
       "world.toml:1: error: room 2: the special event's key 250 is no loaded object"},
      {"light object missing", [](WorldData& w) { w.rooms[0].rec.light = 260; },
       "world.toml:1: error: room 2: the light object 260 is no loaded object"},
      {"container missing", [](WorldData& w) { w.nouns[1].rec.location = 233; },
       "world.toml:30: error: object 201: the location 233 names nothing loaded"},
      {"key missing", [](WorldData& w) { w.nouns[0].rec.key = 240; },
       "world.toml:20: error: object 200: the key 240 is no loaded object"},
      {"weapon missing", [](WorldData& w) { w.creatures[0].rec.weapon = 222; },
       "world.toml:40: error: creature 300: the weapon 222 is no loaded object"},
      {"creature room missing", [](WorldData& w) { w.creatures[0].rec.location = 9; },
       "world.toml:40: error: creature 300: the location 9 is no loaded room"},
      {"duplicate number",
       [](WorldData& w) {
         // The coin takes the box's number and moves to room 2, so its location no longer names
         // the number it now has itself.
         w.nouns[1].rec.index = 200;
         w.nouns[1].rec.location = 2;
       },
       "world.toml:30: error: object 200 is numbered twice (also at world.toml:20); the player "
       "always finds the earlier one"},
      {"duplicate ait", [](WorldData& w) { w.nouns[1].rec.ait.assign("box"); },
       "world.toml:30: warning: object 201 has the same 'ait' label as object 200: picking it "
       "from a list yields the earlier one"},
      {"too many objects",
       [](WorldData& w) {
         // 99 copies plus the box and the coin make 101 object records, one more than the 100 the
         // table holds; each copy gets its own number and label.
         for (int i = 0; i < 99; ++i) {
           auto e = w.nouns[1];
           e.rec.index = static_cast<uint16_t>(202 + i);
           e.rec.ait.assign("c" + std::to_string(i));
           w.nouns.push_back(e);
         }
         w.noun_file = {"world.toml", 0};
       },
       "world.toml: error: 101 object records; the table holds 100"},
      {"string over capacity",
       [](WorldData& w) {
         // A 66-byte raw record for room 50 whose byte at offset 2, the name's length according to
         // the expected finding, is 21.
         w.rooms[1].raw = std::vector<uint8_t>(66, 0);
         w.rooms[1].raw[2] = 21;
       },
       "world.toml:10: error: 'name' has the length 21 but holds at most 20 characters"},
      {"section without end",
       [](WorldData& w) {
         SetText(w, {"ROOM_DESCR 50", "Hi"});
       },
       "text.txt:1: error: section 'ROOM_DESCR 50' has no END_ROOM_DESCR: the player stops "
       "when it looks this text up"},
      {"intro without end",
       [](WorldData& w) {
         SetText(w, {"INTRO", "Hi"});
       },
       "text.txt:1: error: the INTRO section has no END_INTRO: the player stops at start-up"},
      {"description too long",
       [](WorldData& w) {
         // Thirteen body lines against the twelve the text area shows.
         SetText(w, {"ROOM_DESCR 2", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12",
                     "13", "END_ROOM_DESCR"});
       },
       "text.txt:1: warning: section 'ROOM_DESCR 2' has 13 lines; the text area shows 12"},
      {"description and objects too long",
       [](WorldData& w) {
         // 11 lines fit on their own; once the coin moves out of the box, the box and the coin
         // both lie in room 2 and add 2 lines, 13 in all.
         SetText(w, {"ROOM_DESCR 2", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11",
                     "END_ROOM_DESCR"});
         w.nouns[1].rec.location = 2;  // the box and the coin lie in room 2
       },
       "text.txt:1: warning: section 'ROOM_DESCR 2' has 11 lines and the objects and creature "
       "that start in the room add 2 below it; the text area shows 12"},
      {"section for nothing",
       [](WorldData& w) {
         SetText(w, {"NOUN_DESCR 299", "x", "END_NOUN_DESCR"});
       },
       "text.txt:1: warning: no object 299: this section is never shown"},
      {"misspelt header",
       [](WorldData& w) {
         SetText(w, {"ROOM_DESC 2", "x", "END_ROOM_DESCR"});
       },
       "text.txt:3: warning: 'END_ROOM_DESCR' ends no section: its header is misspelt, has a "
       "stray blank or is missing, and the player never shows the text above it"},
      {"intro header with a blank",
       [](WorldData& w) {
         SetText(w, {"INTRO ", "Hello", "END_INTRO"});
       },
       "text.txt:3: warning: 'END_INTRO' ends no section: its header is misspelt, has a stray "
       "blank or is missing, and the player never shows the text above it"},
      {"line too wide",
       [](WorldData& w) {
         // Forty W's measure 320 pixels, 8 each, against the 242 of the text area.
         SetText(w, {"ROOM_DESCR 2", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "END_ROOM_DESCR"});
       },
       "text.txt:2: warning: the line is 320 pixels wide; the text area is 242"},
      {"there_is too wide",
       [](WorldData& w) { w.nouns[0].rec.there_is.assign(std::string(40, 'W')); },
       "world.toml:20: warning: object 200: 'there_is' is 320 pixels wide; the text area is 242"},
      {"screen clears in colour",
       [](WorldData& w) { w.pictures["screen.ybl"].pic->pixels[4 * 634 + 272] = 6; },
       "screen.ybl: warning: the name strip is cleared in the colour at (278, 8), one pixel left "
       "of where its text starts: colour 6, not black"},
      {"room picture missing", [](WorldData& w) { w.pictures.erase("start.ybl"); },
       "world.toml:1: warning: room 2: the picture start.ybl is missing: the picture area stays "
       "empty"},
      {"picture name in other case, found and measured",
       [](WorldData& w) {
         // Stored under an upper-case name, the picture is still found and measured: 323 is one
         // column wider than the 322 allowed.
         w.pictures["START.YBL"] = w.pictures["start.ybl"];
         w.pictures["START.YBL"].pic = Blank(323, 200);
         w.pictures.erase("start.ybl");
       },
       "start.ybl: error: room 2: the picture is 323x200, larger than the 322x201 the player "
       "accepts"},
      {"room without imagefile", [](WorldData& w) { w.rooms[0].rec.imagefile.assign("X"); },
       "world.toml:1: warning: room 2: the picture X.ybl is missing ('imagefile' is left at its "
       "default \"X\"): the picture area stays empty"},
      {"imagefile with extension",
       [](WorldData& w) { w.creatures[0].rec.imagefile.assign("trol.SVG"); },
       "world.toml:40: warning: creature 300: the picture trol.SVG.ybl is missing ('imagefile' "
       "is the picture's name without .svg, .png or .ybl): the creature is not shown"},
      {"room picture too big", [](WorldData& w) { w.pictures["start.ybl"].pic = Blank(323, 200); },
       "start.ybl: error: room 2: the picture is 323x200, larger than the 322x201 the player "
       "accepts"},
      {"logo missing", [](WorldData& w) { w.pictures.erase("firm.ybl"); },
       "firm.ybl: error: the logo: the picture firm.ybl is missing: the player stops at start-up "
       "with \"One of the program files is missing.\""},
      {"screen too wide", [](WorldData& w) { w.pictures["screen.ybl"].pic = Blank(640, 480); },
       "screen.ybl: warning: the main screen is painted at (6, 4): at 640x480 a strip reaching "
       "past the screen's right edge is left out (at most 634x476 fits)"},
      {"creature popup too big", [](WorldData& w) { w.pictures["troll.ybl"].pic = Blank(310, 80); },
       "world.toml:40: warning: creature 300: the picture is 310x80; its popup reaches outside "
       "the picture area above 302x190"},
      {"room 50 unreachable", [](WorldData& w) { w.rooms[0].rec.direction[1] = 0; },
       "world.toml:10: error: room 50, the winning room, cannot be reached from the start room"},
      {"no room 50",
       [](WorldData& w) {
         // Room 50 is dropped together with the exit north and the troll that stands there, so no
         // finding about the exit or the creature's room appears.
         w.rooms.pop_back();
         w.rooms[0].rec.direction[1] = 0;
         w.creatures.clear();
       },
       "room.res: warning: there is no room 50: the game cannot be won"},
      {"container loop",
       [](WorldData& w) {
         // The box now sits in the coin while the coin sits in the box; the coin becomes closable,
         // like the box.
         w.nouns[0].rec.location = 201;
         w.nouns[1].rec.closable = true;
       },
       "world.toml:20: error: object 200: its chain of containers loops back to object 200"},
      {"two deep",
       [](WorldData& w) {
         // The pea lies in the coin, which lies in the box: two levels of containers.
         auto e = w.nouns[1];
         e.rec.index = 202;
         e.rec.ait.assign("pea");
         e.rec.location = 201;
         w.nouns[1].rec.closable = true;
         w.nouns.push_back(e);
       },
       "world.toml:30: warning: object 202 lies two containers deep: the player looks only one "
       "level into containers"},
  };
  // A fresh baseline for each case keeps one break from carrying over into the next.
  for (const auto& c : cases) {
    WorldData w = Baseline();
    c.Break(w);
    Diagnostics d;
    CheckWorld(w, d);
    std::vector<std::string> lines;
    for (const auto& f : d.findings()) lines.push_back(Diagnostics::Format(f));
    // On a miss, the message prints the case and every line that was found.
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.finding), lines.end())
        << c.what << "\n  got:\n    " << ::testing::PrintToString(lines);
  }
}

}  // namespace
}  // namespace adv::authoring

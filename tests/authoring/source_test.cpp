// SPDX-License-Identifier: GPL-3.0-or-later
// The world source: ids, numbering, text conversion and errors with lines.
#include <gtest/gtest.h>

#include "support/test_world.h"
#include "tool_support.h"
#include "world/record_files.h"
#include "world/text_resource.h"

namespace adv::authoring {
namespace {

using testing::Advtool;
using testing::WriteFile;

// Ids stand in for numbers throughout. The hall has no index and takes 2, the first free one,
// while "win" keeps 50. The spare room has neither id nor index. A room's light may name an
// object, and "9" selects the first exit right of the compass. "carrying" and "all" are words, not
// ids.
const char* kWorld = R"(# two rooms and a lamp
[[room]]
id = "hall"
name = "Hall"
direction = { north = "win", "9" = "hall" }

[[room]]
id = "win"
index = 50
name = "Top"
light = "lamp"

[[room]]
name = "Spare"

[[object]]
id = "lamp"
ait = "lamp"
location = "carrying"

[[object]]
id = "oil"
location = "lamp"

[[creature]]
id = "cat"
location = "hall"
weapon = "all"
)";

// Builds a good source, checks each resolved number in the record files, then unpacks the game
// again to see the text come back as UTF-8.
TEST(Source, IdsNumbersAndGreekText) {
  auto src = adv::testing::FreshDir("authoring-src-ok");
  auto out = adv::testing::FreshDir("authoring-src-ok-out");
  WriteFile(src / "world.toml", kWorld);
  WriteFile(src / "text.txt", "ROOM_DESCR @hall\nΚαλημέρα, ναύτη!\nEND_ROOM_DESCR\n");
  auto run = Advtool({"build", src.string(), out.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  // An rfind from position 0 tests that the summary line starts the output: 3 rooms, the 2 objects
  // lamp and oil, and the cat.
  EXPECT_EQ(run.out.rfind("built 3 rooms, 2 objects, 1 creature, 3 text lines and 0 pictures", 0),
            0u)
      << run.out;

  // Rooms are written in source order (hall, win, Spare), so indexes 0..2 follow the TOML tables.
  auto rooms = *ReadRoomFile(out / "room.res");
  ASSERT_EQ(rooms.size(), 3u);
  EXPECT_EQ(rooms[0].index, 2);
  EXPECT_EQ(rooms[0].direction[1], 50);
  EXPECT_EQ(rooms[0].direction[9], 2);
  // The first object takes number 200, so light = "lamp" resolves to 200. The oil inside it
  // therefore has location 200 and number 201.
  EXPECT_EQ(rooms[1].light, 200);
  EXPECT_EQ(rooms[2].index, 3);  // automatic numbers skip taken ones
  EXPECT_EQ(rooms[2].imagefile.str(), "X");
  auto nouns = *ReadNounFile(out / "object.res");
  EXPECT_EQ(nouns[0].location, carrying);
  EXPECT_EQ(nouns[1].location, 200);
  EXPECT_EQ(nouns[1].index, 201);
  EXPECT_EQ(ReadCreatureFile(out / "creature.res")->at(0).weapon, all);

  // The section's "@hall" is replaced by the hall's number, and the Greek line is stored as code
  // page 737 bytes, one per character.
  auto text = TextResource::Open(out / "text.res");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->lines()[0], "ROOM_DESCR 2");
  EXPECT_EQ(text->lines()[1], "\x89\x98\xa2\x9e\xa3\xe2\xa8\x98, \xa4\x98\xe7\xab\x9e!");

  // The unpacked text keeps the number 2 rather than the id, but its Greek is turned back into the
  // UTF-8 that was written.
  auto back = adv::testing::FreshDir("authoring-src-ok-back");
  ASSERT_EQ(Advtool({"unpack", out.string(), back.string()}).status, 0);
  auto txt = testing::FileBytes(back / "text.txt");
  EXPECT_EQ(std::string(txt.begin(), txt.end()),
            "ROOM_DESCR 2\nΚαλημέρα, ναύτη!\nEND_ROOM_DESCR\n");
}

// Each broken source must fail the build with status 1. Standard error must begin with "file:line:
// error:" and the message, and no output directory may be left behind.
TEST(Source, ErrorsNameFileAndLine) {
  struct Case {
    const char* what;
    std::string toml, text;
    std::string error;
  };
  const std::string room = "[[room]]\nid = \"hall\"\nname = \"Hall\"\n";
  const std::vector<Case> cases = {
      {"unknown field", room + "nmae = \"x\"\n", "", "world.toml:4: error: unknown field 'nmae'"},
      {"unknown id", room + "direction = { north = \"attic\" }\n", "",
       "world.toml:4: error: 'direction.north' names 'attic', which is no id"},
      {"direction named by its demo label", room + "direction = { up = \"hall\" }\n", "",
       "world.toml:4: error: unknown direction 'up' (north, south, east, west, northeast, "
       "northwest, southeast, southwest, and \"9\", \"10\", \"11\", \"12\" for the buttons "
       "right of the compass, or the names given them in exit_names)"},
      {"exit names not a list", "exit_names = \"up\"\n" + room, "",
       "world.toml:1: error: 'exit_names' must be a list of at most 4 names"},
      {"exit named as a direction", "exit_names = [\"up\", \"north\"]\n" + room, "",
       "world.toml:1: error: the exit name 'north' is a direction's own name"},
      {"exit named twice", "exit_names = [\"up\", \"up\"]\n" + room, "",
       "world.toml:1: error: the exit name 'up' is given twice"},
      {"misspelt word", room + "light = \"drak\"\n", "",
       "world.toml:4: error: 'light' names 'drak', which is no id (nor one of the words \"lit\", "
       "\"dark\")"},
      {"wrong kind", room + "key = \"hall\"\n", "",
       "world.toml:4: error: 'key' names 'hall', which is a room, not an object"},
      {"string too long", room + "imagefile = \"verylongname\"\n", "",
       "world.toml:4: error: 'imagefile' is 12 characters long; at most 8 fit"},
      {"number out of range", room + "points = 300\n", "",
       "world.toml:4: error: 'points' must be a whole number from 0 to 255"},
      {"unmappable character", "[[room]]\nname = \"Caf\u00e9\"\n", "",
       "world.toml:2: error: 'name': '\u00e9' (U+00E9) is not in code page 737"},
      {"duplicate id", room + room, "", "world.toml:4: error: the id 'hall' is used twice"},
      {"syntax", room + "name = \n", "", "world.toml:4: error:"},
      {"text not in the page", room, "ROOM_DESCR 2\n\u20ac5\nEND_ROOM_DESCR\n",
       "text.txt:2: error: '\u20ac' (U+20AC) is not in code page 737"},
      {"text line too long", room, std::string(81, 'a') + "\n",
       "text.txt:1: error: the line is 81 characters long; a text record holds at most 80"},
      {"unknown section id", room, "ROOM_DESCR @attic\nEND_ROOM_DESCR\n",
       "text.txt:1: error: '@attic' names no id"},
  };
  // Fresh directories for every case keep one case's files from leaking into the next. An empty
  // text field means text.txt is not written at all.
  for (const auto& c : cases) {
    auto src = adv::testing::FreshDir("authoring-src-bad");
    WriteFile(src / "world.toml", c.toml);
    if (!c.text.empty()) WriteFile(src / "text.txt", c.text);
    auto out = adv::testing::FreshDir("authoring-src-bad-out");
    auto run = Advtool({"build", src.string(), (out / "game").string()});
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.err.rfind(c.error, 0), 0u) << c.what << ": " << run.err;
    EXPECT_FALSE(std::filesystem::exists(out / "game")) << c.what;
  }
}

// Every subcommand's --help succeeds and prints its own usage line on standard output. An unknown
// command, or build with only one path, exits with status 1.
TEST(Source, HelpAndUsage) {
  for (const char* cmd : {"build", "unpack", "check", "map", "solve", "picture"}) {
    auto run = Advtool({cmd, "--help"});
    EXPECT_EQ(run.status, 0) << cmd;
    EXPECT_NE(run.out.find(std::string("usage: advtool ") + cmd), std::string::npos) << cmd;
  }
  EXPECT_EQ(Advtool({"frobnicate"}).status, 1);
  EXPECT_EQ(Advtool({"build", "only-one"}).status, 1);
}

// The demo world shipped with the program must check clean and map. Its map must show a north
// edge, a dashed style and a "locked: door" label.
TEST(Source, CheckAndMapOnTheBundledDemo) {
  const std::filesystem::path demo = std::filesystem::path(ADV_TEST_DATA_DIR) / "../worlds/demo";
  auto run = Advtool({"check", demo.string()});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  // The play-through may warn (a dead end, a search cut off); the world
  // itself has nothing wrong, and the last line says how far the search went.
  EXPECT_NE(run.out.find("0 errors, "), std::string::npos) << run.out;
  // Warnings are allowed, but no line anywhere may carry "error:".
  EXPECT_EQ(run.out.find("error:"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("; search "), std::string::npos) << run.out;
  auto dir = adv::testing::FreshDir("authoring-map");
  ASSERT_EQ(Advtool({"map", demo.string(), "-o", (dir / "demo.dot").string()}).status, 0);
  auto dot = testing::FileBytes(dir / "demo.dot");
  std::string s(dot.begin(), dot.end());
  EXPECT_NE(s.find("r2 -> r4 [label=\"north\"]"), std::string::npos) << s;
  EXPECT_NE(s.find("style=dashed"), std::string::npos);
  EXPECT_NE(s.find("locked: door"), std::string::npos);
}

}  // namespace
}  // namespace adv::authoring

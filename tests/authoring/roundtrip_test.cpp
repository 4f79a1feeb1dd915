// SPDX-License-Identifier: GPL-3.0-or-later
// unpack then build gives back the game files byte for byte.
#include <gtest/gtest.h>

#include "authoring/world_data.h"
#include "support/test_world.h"
#include "tool_support.h"
#include "world/picture.h"
#include "world/record_files.h"
#include "world/text_resource.h"

namespace adv::authoring {
namespace {

using testing::Advtool;
using testing::FileBytes;
using testing::WriteBytes;

// Every field away from its default, so that a field lost on the way shows.
void FillWorld(adv::testing::TestWorld& w) {
  RoomType& r = w.AddRoom(12, "\x80\x98\xa2 Hall \"q\"");  // Greek letters and a quote
  for (int k = 1; k <= 12; ++k) r.direction[k] = static_cast<uint16_t>(100 + k);
  r.special = 13;
  r.key = 201;
  r.light = 1;
  r.points = 7;
  r.locked_door = true;
  r.game_end = true;
  r.visited = true;
  r.imagefile.assign("HALL");
  w.AddRoom(13, "Tab\there");

  NounType& n = w.AddNoun(201, "lamp", 12);
  n.name.assign("Lamp\\1");
  n.there_is.assign("A lamp.");
  n.size = 9;
  n.weight = 8;
  n.location = 1000;
  n.key = 202;
  n.points = 3;
  n.num_shots = 4;
  n.gender = 2;
  n.singular = false;
  for (bool* b :
       {&n.unmovable, &n.readable, &n.closable, &n.closed, &n.lockable, &n.locked, &n.edible,
        &n.drinkable, &n.poisonous, &n.on, &n.pushable, &n.pullable, &n.playable, &n.turnable,
        &n.is_light, &n.can_shoot, &n.wearable, &n.is_weapon, &n.is_mirror}) {
    *b = true;
  }
  n.imagefile.assign("LAMP");
  w.AddNoun(202, "key", 1);

  CreatureType& c = w.AddCreature(301, "troll", 12);
  c.weapon = 1;
  c.hostile = true;
  c.threshold = 2;
  c.time_thresh = 3;
  c.points = 4;
  c.groupmember = true;
  c.singular = false;
  c.gender = 1;
  c.encountered = true;
  c.imagefile.assign("TROLL");

  w.text = {
      "INTRO",         "\xa1\x98\xa2\x9e\xa3\xe2\xa8\x98", "END_INTRO", "ROOM_DESCR 12", "", "x",
      "END_ROOM_DESCR"};
  Picture p;
  p.width = 640;
  p.height = 480;
  p.pixels.resize(640 * 480);
  for (std::size_t i = 0; i < p.pixels.size(); ++i)
    p.pixels[i] = static_cast<uint8_t>((i / 7) % 16);
  w.pictures["title.ybl"] = p;
  w.AddPicture("HALL.ybl", 322, 200, 4);
}

TEST(Roundtrip, UnpackThenBuildGivesTheSameFiles) {
  auto game = adv::testing::FreshDir("authoring-rt-game");
  auto src = adv::testing::FreshDir("authoring-rt-src");
  auto out = adv::testing::FreshDir("authoring-rt-out");
  adv::testing::TestWorld w;
  FillWorld(w);
  w.Write(game);

  // Bytes the fields cannot say: stale text behind string ends, a length
  // byte above its capacity, a Boolean byte of 2, a text record with a
  // line break in it and one with stale bytes.
  auto rooms = FileBytes(game / "room.res");
  rooms[2 + 1 + 18] = 'Z';  // behind the room name's end
  rooms[66 + 2] = 40;       // second room: name length 40 > 20
  WriteBytes(game / "room.res", rooms);
  auto nouns = FileBytes(game / "object.res");
  nouns[87] = 2;  // unmovable stored as 2
  WriteBytes(game / "object.res", nouns);
  auto text = FileBytes(game / "text.res");
  text[4 * 81] = 3;  // the empty line becomes "x\ny" would need a break:
  text[4 * 81 + 1] = 'a';
  text[4 * 81 + 2] = '\n';
  text[4 * 81 + 3] = 'b';
  text[5 * 81 + 50] = 'q';  // stale byte behind "x"
  WriteBytes(game / "text.res", text);

  auto unpack = Advtool({"unpack", game.string(), src.string()});
  ASSERT_EQ(unpack.status, 0) << unpack.err;
  auto build = Advtool({"build", src.string(), out.string()});
  ASSERT_EQ(build.status, 0) << build.err;
  for (const char* f : {"room.res", "object.res", "creature.res", "text.res"}) {
    EXPECT_EQ(FileBytes(out / f), FileBytes(game / f)) << f;
  }
  for (const char* f : {"title.ybl", "HALL.ybl", "firm.ybl"}) {
    auto a = DecodeYbl(FileBytes(game / f), f);
    auto b = DecodeYbl(FileBytes(out / f), f);
    EXPECT_EQ(a.width, b.width) << f;
    EXPECT_EQ(a.pixels, b.pixels) << f;
  }
  // The Greek line of the introduction is readable UTF-8 in the source.
  auto lines = FileBytes(src / "text.txt");
  std::string txt(lines.begin(), lines.end());
  EXPECT_NE(txt.find("INTRO\nκαλημέρα\nEND_INTRO"), std::string::npos);

  // A changed field wins over stale raw bytes (with a warning).
  auto toml_bytes = FileBytes(src / "world.toml");
  std::string toml(toml_bytes.begin(), toml_bytes.end());
  auto at = toml.find("unmovable = true");
  ASSERT_NE(at, std::string::npos);
  toml.replace(at, 16, "unmovable = false");
  testing::WriteFile(src / "world.toml", toml);
  build = Advtool({"build", src.string(), out.string()});
  ASSERT_EQ(build.status, 0) << build.err;
  EXPECT_FALSE(ReadNounFile(out / "object.res")->at(0).unmovable);
}

}  // namespace
}  // namespace adv::authoring

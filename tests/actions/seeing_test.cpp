// SPDX-License-Identifier: GPL-3.0-or-later
// Light, extinguish, read and examine: darkness coming and going with the
// room picture and the creature's popup, and the mirror.
#include <gtest/gtest.h>

#include "actions/verb_replay.h"

namespace adv::testing {
namespace {

TestWorld SeeingWorld() {
  TestWorld w;
  RoomType& hall = w.AddRoom(2, "Hall");
  hall.light = 1;
  hall.imagefile.assign("hall");
  hall.direction[1] = 3;
  hall.direction[3] = 4;
  w.AddRoom(3, "Crypt").light = 261;  // seen only with object 261 at hand
  w.AddRoom(4, "Closet");
  w.AddCreature(300, "troll", 2).imagefile.assign("troll");
  w.AddPicture("hall.ybl", 40, 30, 2);
  w.AddPicture("troll.ybl", 20, 20, 4);
  w.AddPicture("hero.ybl", 30, 30, 14);
  NounType& lamp = w.AddNoun(250, "lamp", 2);
  lamp.is_light = lamp.on = lamp.wearable = true;
  w.AddNoun(251, "torch", 2).is_light = true;
  w.AddNoun(252, "book", 2).readable = true;
  w.AddNoun(253, "scroll", 2).readable = true;
  w.AddNoun(254, "stone", 2);
  w.AddNoun(255, "mirror", 2).is_mirror = true;
  NounType& box = w.AddNoun(256, "box", 2);
  box.closable = true;
  box.size = 10;
  w.AddNoun(257, "gem", 256);
  NounType& bag = w.AddNoun(258, "bag", 2);
  bag.closable = bag.closed = true;
  w.AddNoun(259, "pebble", 258);
  w.AddSection("ROOM_DESCR 2", {"A stone hall."}, "ROOM_DESCR");
  w.AddSection("TEXT 252", {"Once upon a time"}, "TEXT");
  w.AddSection("NOUN_DESCR 255", {"A silver mirror."}, "NOUN_DESCR");
  w.AddSection("NOUN_DESCR 256", {"A wooden box."}, "NOUN_DESCR");
  return w;
}

// The part of `text` from the first `from` found at or after `start` up to
// the next `to` (or the end).
std::string Stretch(const std::string& text, const std::string& from, const std::string& to,
                    std::size_t start = 0) {
  auto b = text.find(from, start);
  if (b == std::string::npos) return "";
  auto e = text.find(to, b + from.size());
  return text.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

TEST(SeeingPictures, ExtinguishAndLightTakeThePictureAndPopupAwayAndBack) {
  const std::string script =
      Do("get", "lamp") + Do("extinguish", "lamp") + Expect("You extinguish the lamp.") + "look\n" +
      Expect("It's pitch dark here...") + Do("light", "lamp") + Expect("A stone hall.") +
      Expect("A troll is here.") + ExpectNot("You light") + Do("light", "lamp") +
      Expect("You don't need to.") + Do("get", "torch") + Do("light", "torch") +
      Expect("You light the torch.") + Do("extinguish", "torch") +
      Expect("You extinguish the torch.") + Do("extinguish", "torch") +
      Expect("You don't need to.") + Do("get", "book") + Do("light", "book") +
      Expect("You can't...") + Do("extinguish", "book") + Expect("You can't...");
  auto run = Replay(SeeingWorld(), "light-dark", script);
  ASSERT_EQ(run.result.status, 0) << run.result.error << "\n" << run.result.transcript;
  const std::string& t = run.result.transcript;
  // Putting the lamp out paints nothing; lighting it paints the room and the
  // creature again after describing the room.
  const auto out = t.find("You extinguish the lamp.");
  ASSERT_NE(out, std::string::npos);
  const std::string dark = Stretch(t, "choose extinguish", "You extinguish the lamp.");
  EXPECT_EQ(Count(dark, ".ybl"), 0) << dark;
  const std::string relit = Stretch(t, "A stone hall.", "You don't need to.", out);
  EXPECT_EQ(Count(relit, "hall.ybl"), 1) << relit;
  EXPECT_EQ(Count(relit, "troll.ybl"), 1) << relit;
}

TEST(SeeingPictures, MirrorShowsTheHeroThenRestoresTheRoom) {
  auto run = Replay(SeeingWorld(), "mirror",
                    Do("examine", "mirror") + Expect("You see your own reflection...") +
                        Expect("-<Enter>-") + "key enter\n" + Expect("A silver mirror."));
  ASSERT_EQ(run.result.status, 0) << run.result.error << "\n" << run.result.transcript;
  const std::string& t = run.result.transcript;
  const std::string after = Stretch(t, "hero.ybl", "A silver mirror.");
  ASSERT_FALSE(after.empty()) << t;
  EXPECT_LT(after.find("You see your own reflection..."), after.find("hall.ybl")) << after;
  EXPECT_LT(after.find("hall.ybl"), after.find("troll.ybl")) << after;
}

// A creature shown in a room lit only by its own object: wearing the object
// leaves the room dark with the popup still up; lighting a lamp there keeps
// the room dark, so the picture area must end up blank, with no piece of
// the old picture coming back from under the popup.
TEST(SeeingPictures, LightThatLeavesTheRoomDarkBlanksThePopupToo) {
  TestWorld w;
  w.AddRoom(2, "Hall").direction[1] = 3;
  RoomType& crypt = w.AddRoom(3, "Crypt");
  crypt.light = 261;
  crypt.imagefile.assign("crypt");
  w.AddCreature(300, "troll", 3).imagefile.assign("troll");
  w.AddPicture("crypt.ybl", 321, 200, 2);
  w.AddPicture("troll.ybl", 20, 20, 4);
  w.AddNoun(261, "candle", carrying).wearable = true;
  w.AddNoun(262, "lamp", carrying).is_light = true;
  auto dir = FreshDir("actions-light-still-dark");
  w.Write(dir);
  int lit_pixels = -1;
  const ReplayProgram program = [&](Device& dev) {
    try {
      GameProgram(dir)(dev);
    } catch (...) {
      lit_pixels = 0;
      for (int y = 28; y <= 227; ++y) {
        for (int x = 289; x <= 610; ++x) {
          const int c = dev.graph().GetPixel(x, y);
          if (c == 2 || c == 4) ++lit_pixels;
        }
      }
      throw;
    }
  };
  const std::string script = kStart + "button north\n" + Expect("troll") + Do("wear", "candle") +
                             Do("light", "lamp") +
                             Expect("For some reason you can't see anything!");
  const ReplayResult r = RunReplay(script, GameReplayOptions(dir), program, "light-still-dark");
  ASSERT_EQ(r.status, 0) << r.error << "\n" << r.transcript;
  EXPECT_EQ(lit_pixels, 0);
}

class SeeingVerbs : public ::testing::TestWithParam<VerbCase> {};

TEST_P(SeeingVerbs, Replay) {
  ExpectReplayPasses(SeeingWorld(), GetParam().name, GetParam().script);
}

std::string PopupCycles(int n) {
  std::string s = Do("get", "lamp") + Do("get", "torch");
  for (int i = 0; i < n; ++i) {
    s += Do("wear", "lamp") + Do("light", "torch") + Expect("A troll is here.") +
         Do("take off", "lamp") + Do("extinguish", "torch") + Expect("You extinguish the torch.");
  }
  return s + "look\n" + Expect("A stone hall.");
}

const VerbCase kSeeingCases[] = {
    {"OnlyAHeldLightSource", Verb("light") + Expect("You hold nothing...") + Verb("extinguish") +
                                 Expect("You hold nothing...") + Do("get", "box") +
                                 Do("get", "torch") + Do2("put", "torch", "box") +
                                 Do("light", "torch") + Expect("You don't hold the torch.") +
                                 Do("extinguish", "torch") + Expect("You don't hold the torch.")},
    {"RoomSeenOnlyWithItsObject",
     Do("get", "torch") + "button north\n" + Expect("For some reason you can't see anything!") +
         Do("light", "torch") + Expect("For some reason you can't see anything!") +
         ExpectNot("You light")},
    {"ReadAndExamine",
     Do("read", "book") + Expect("Once upon a time") + Do("read", "scroll") +
         Expect("The writing seems dimmed...") + Do("read", "stone") +
         Expect("Nothing is written...") + Do("examine", "stone") +
         Expect("There is a stone here.") + Do("examine", "box") + Expect("A wooden box.") +
         Expect("There is GEM inside.") + Do("examine", "bag") + Expect("There is a bag here.") +
         ExpectNot("PEBBLE") + "button east\n" + Verb("read") + Expect("...wonder what...") +
         Verb("examine") + Expect("...wonder what...")},
    // A lit lamp worn while the creature is shown leaves the room dark with
    // its popup open; lighting the torch shows the creature again without
    // stacking a second window, so the cycle can go on for ever.
    {"PopupsNeverStack", PopupCycles(10)},
};

INSTANTIATE_TEST_SUITE_P(Actions, SeeingVerbs, ::testing::ValuesIn(kSeeingCases), CaseName);

}  // namespace
}  // namespace adv::testing

// SPDX-License-Identifier: GPL-3.0-or-later
// The game's state on the headless device, driven routine by routine: the
// measures of the object tree, the object lists, and what a saved game
// brings back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "device/headless/headless_device.h"
#include "engine/engine_game_test.h"
#include "engine/game.h"
#include "engine/run.h"
#include "world/saved_game.h"

namespace adv::testing {
namespace {

namespace fs = std::filesystem;

// The engine world loaded and its first room entered, without the logo,
// title and introduction. No input source: any wait the test did not
// prepare input for ends it.
class GameState : public EngineGameTest<HeadlessDevice> {
 protected:
  // Replaces the object table with the given objects.
  void SetNouns(std::initializer_list<NounType> nouns) {
    Game& g = *game_;
    g.nounno = 0;
    for (const NounType& n : nouns) g.noun[++g.nounno] = n;
  }
  static NounType Obj(uint16_t index, const char* ait, uint16_t location, uint8_t weight = 1,
                      uint8_t size = 1, bool container = false) {
    NounType n;
    Reset_Noun(n);
    n.index = index;
    n.ait.assign(ait);
    n.name.assign(ait);
    n.location = location;
    n.weight = weight;
    n.size = size;
    n.closable = container;
    return n;
  }
  std::vector<std::string> Listed(uint16_t loc1, uint16_t loc2, uint16_t loc3) {
    int maxl = 0, maxh = 0;
    game_->BuildObjectList(loc1, loc2, loc3, maxl, maxh);
    std::vector<std::string> out;
    for (int i = 1; i <= maxh; ++i) out.push_back(game_->menu.at(i).str());
    return out;
  }
};

TEST_F(GameState, StartState) {
  const Game& g = *game_;
  EXPECT_EQ(g.roomno, 7);
  EXPECT_EQ(g.nounno, 5);
  EXPECT_EQ(g.creatno, 3);
  EXPECT_EQ(g.maxscore, 16);
  EXPECT_EQ(g.score, 0);
  EXPECT_EQ(g.totturns, 1);
  EXPECT_EQ(g.roomvisitcount, 1);
  EXPECT_EQ(g.turnsinroom, 0);
  EXPECT_EQ(g.mylocation.index, 2);
  EXPECT_TRUE(g.room[1].visited);
  EXPECT_EQ(g.room[8].index, 0) << "slots past the loaded rooms keep their defaults";
  // Buttons follow the exits of the hall: 1..6 lead somewhere, 7..12 not.
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(g.button[k].enabled, k <= 6) << "button " << k;
}

// A carried bag holding an open box holding a coin: the bag weighs all
// three, the coin counts as being in the bag, and only the bag and the box
// are offered.
TEST_F(GameState, ObjectTreeMeasures) {
  SetNouns({Obj(210, "bag", carrying, 2, 20, true), Obj(211, "box", 210, 3, 8, true),
            Obj(212, "coin", 211, 4, 1), Obj(213, "pebble", 2, 1, 1)});
  Game& g = *game_;
  EXPECT_EQ(g.EffWeight(g.noun[1]), 9);
  EXPECT_EQ(g.EffLocation(g.noun[3]), 210);
  EXPECT_EQ(g.EffLocation(g.noun[2]), carrying);
  EXPECT_EQ(g.Capacity(g.noun[1]), 12);
  EXPECT_EQ(g.Capacity(g.noun[3]), 1) << "an empty container has its own size free";
  EXPECT_EQ(Listed(carrying, dum1, dum2), (std::vector<std::string>{"bag", "box"}));
  // Loose objects first, then the contents of open containers; the order of
  // the three places does not matter; a closed container hides its contents.
  EXPECT_EQ(Listed(2, carrying, wearing), (std::vector<std::string>{"bag", "pebble", "box"}));
  g.noun[1].closed = true;
  EXPECT_EQ(Listed(wearing, 2, carrying), (std::vector<std::string>{"bag", "pebble"}));
}

// Broken world data: contents bigger than their container leave no room;
// objects inside each other still have a weight.
TEST_F(GameState, InconsistentContainers) {
  SetNouns({Obj(210, "cup", 2, 1, 2, true), Obj(211, "melon", 210, 5, 9),
            Obj(220, "left", 221, 1, 1, true), Obj(221, "right", 220, 1, 1, true)});
  Game& g = *game_;
  EXPECT_EQ(g.Capacity(g.noun[1]), 0);
  EXPECT_EQ(g.EffWeight(g.noun[1]), 6);
  // Each of the two counted once more where the loop closes, then no further.
  EXPECT_EQ(g.EffWeight(g.noun[3]), 3);
}

// Many objects inside an open container in reach never overrun the list.
TEST_F(GameState, ListHoldsAtMost128Entries) {
  Game& g = *game_;
  g.nounno = 0;
  // Fifty open boxes sharing one number: each of them holds all fifty coins.
  for (int i = 0; i < 50; ++i) g.noun[++g.nounno] = Obj(250, "box", 2, 1, 1, true);
  for (int i = 0; i < 50; ++i) g.noun[++g.nounno] = Obj(251, "coin", 250);
  EXPECT_EQ(Listed(2, dum1, dum2).size(), 128u);
}

// A saved game restores places, counters and flags; fields the file does
// not hold (shots left) keep their values in memory.
TEST_F(GameState, SaveAndLoadRoundTrip) {
  Game& g = *game_;
  g.creat[1].location = 0;  // the troll defeated
  g.noun[1].location = carrying;
  g.noun[1].on = false;
  g.noun[3].closed = true;
  g.noun[3].locked = true;
  g.turnsinroom = 7;
  g.fightturns = 2;
  g.totturns = 12;
  g.score = 4;
  g.totweight = 2;
  g.totsize = 2;
  g.room[2].visited = true;  // the troll cave
  for (char ch : std::string("g1\r")) dev_.QueueKey(static_cast<uint8_t>(ch));
  g.Save();
  ASSERT_TRUE(fs::exists(dir_ / "g1.sav"));

  g.creat[1].location = 3;
  g.noun[1].location = 2;
  g.noun[1].on = true;
  g.noun[3].closed = false;
  g.noun[3].locked = false;
  g.noun[2].num_shots = 3;
  g.turnsinroom = 1;
  g.fightturns = 0;
  g.totturns = 20;
  g.score = 0;
  g.room[2].visited = false;
  g.ChangeLocation(4);
  ASSERT_EQ(g.win.gwindowptr, 2) << "the cat's popup is open";

  // Pick the one saved game: a click on the first row of the list.
  dev_.MovePointer(40, 275);
  dev_.SetButton(kLeftButton, true);
  dev_.SetButton(kLeftButton, false);
  g.Load();

  EXPECT_EQ(g.mylocation.index, 2);
  EXPECT_EQ(g.win.gwindowptr, 1) << "the popup was closed before the hall was shown";
  EXPECT_EQ(g.creat[1].location, 0);
  EXPECT_EQ(g.noun[1].location, carrying);
  EXPECT_FALSE(g.noun[1].on);
  EXPECT_TRUE(g.noun[3].closed);
  EXPECT_TRUE(g.noun[3].locked);
  EXPECT_EQ(g.noun[2].num_shots, 3);
  EXPECT_EQ(g.turnsinroom, 7);
  EXPECT_EQ(g.fightturns, 2);
  EXPECT_EQ(g.totturns, 12);
  EXPECT_EQ(g.score, 4);
  EXPECT_EQ(g.totweight, 2);
  EXPECT_TRUE(g.room[2].visited);
  EXPECT_FALSE(g.room[3].visited) << "the garden was entered after the save";
  EXPECT_EQ(g.roomvisitcount, 1);
}

// Taking a turn back never wraps the counters.
TEST_F(GameState, CancelledTurnStopsAtZero) {
  Game& g = *game_;
  g.turnsinroom = 0;
  g.totturns = 1;
  dev_.QueueKey(27);
  EXPECT_FALSE(g.Go_On());
  EXPECT_EQ(g.turnsinroom, 0);
  EXPECT_EQ(g.totturns, 0);
}

TEST_F(GameState, FilesMatchWhateverTheLetterCase) {
  EXPECT_EQ(game_->GamePath("HALL.YBL").filename(), "hall.ybl");
  EXPECT_EQ(game_->GamePath("none.ybl").filename(), "none.ybl");
}

// The special event closes the creature's popup before the player is moved.
TEST_F(GameState, SpecialEventClosesThePopup) {
  Game& g = *game_;
  g.ChangeLocation(4);
  ASSERT_EQ(g.win.gwindowptr, 2);
  dev_.QueueKey(13);
  g.Do_Special();
  EXPECT_EQ(g.mylocation.index, 8);
  EXPECT_EQ(g.win.gwindowptr, 1);
  EXPECT_EQ(g.turnsinroom, 1);
}

// A creature picture of negative size is malformed: the creature is there,
// without a popup.
TEST_F(GameState, MalformedCreaturePictureOpensNoPopup) {
  {
    std::ofstream out(dir_ / "cat.ybl", std::ios::binary | std::ios::trunc);
    out << std::string("\xFF\xFF\x10\x00", 4) << std::string(100, '\0');
  }
  Game& g = *game_;
  g.ChangeLocation(4);
  EXPECT_TRUE(g.creatureinroom);
  EXPECT_EQ(g.win.gwindowptr, 1);
  EXPECT_EQ(g.crx1, 0);
}

bool Drawn(const HeadlessDevice& dev, const std::string& text) {
  for (const auto& t : dev.drawn_texts()) {
    if (t.text == text) return true;
  }
  return false;
}

// Deaths write their lines, pause, show the score, pause and end the game.
TEST_F(GameState, DeathsEndTheGame) {
  Game& g = *game_;
  g.mycreature = g.creat[2];
  g.mycreature.name.assign("wolf");
  g.mycreature.singular = false;
  g.Check_Turns(3, 3);  // not above the limit: nothing
  EXPECT_FALSE(Drawn(dev_, "The wolfs kills you."));
  dev_.QueueKey(13);
  dev_.QueueKey(13);
  try {
    g.Check_Turns(4, 3);
    FAIL() << "the creature did not kill";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.message, "");
  }
  EXPECT_TRUE(Drawn(dev_, "The wolfs kills you."));
  EXPECT_TRUE(Drawn(dev_, "You have played 1 round."));

  dev_.QueueKey(13);
  dev_.QueueKey(13);
  EXPECT_THROW(g.Poisoned(), ProgramExit);
  EXPECT_TRUE(Drawn(dev_, "You suddenly feel sick..."));
  EXPECT_TRUE(Drawn(dev_, "Terrified, you realize that you are dying."));
}

// Every INTRO section, in file order, from the screen's corner in the
// triplex font in light red; then the game's drawing state.
TEST_F(GameState, IntroShowsEverySectionThenSetsTheGameStyle) {
  TestWorld w = EngineWorld();
  w.AddSection("INTRO", {"Second part."}, "INTRO");
  w.Write(dir_);
  Game& g = *game_;
  g.txt.reset();
  g.g.SetColor(kBlue);
  g.g.SetFillStyle(SolidFill, kGreen);
  dev_.QueueKey(13);  // past the title
  g.Intro();

  std::vector<HeadlessDevice::DrawnText> intro;
  for (const auto& t : dev_.drawn_texts()) {
    if (t.text == "Welcome to the test world." || t.text == "Second part.") intro.push_back(t);
  }
  ASSERT_EQ(intro.size(), 2u);
  EXPECT_EQ(intro[0].text, "Welcome to the test world.");
  EXPECT_EQ(intro[0].x, 0);
  EXPECT_EQ(intro[0].y, 0);
  EXPECT_EQ(intro[1].x, 0);
  EXPECT_GT(intro[1].y, 0);
  int red = 0, other = 0;
  for (int y = 0; y < intro[1].y; ++y) {
    for (int x = 0; x < 200; ++x) {
      const int c = g.g.GetPixel(x, y);
      red += c == kLightRed;
      other += c != kLightRed && c != kBlack;
    }
  }
  EXPECT_GT(red, 0);
  EXPECT_EQ(other, 0);

  EXPECT_EQ(g.g.GetColor(), kWhite);
  EXPECT_EQ(g.g.GetFillSettings().pattern, SolidFill);
  EXPECT_EQ(g.g.GetFillSettings().color, kBlack);
  const TextSettingsType text = g.g.GetTextSettings();
  EXPECT_EQ(text.font, SmallFont);
  EXPECT_EQ(text.direction, HorizDir);
  EXPECT_EQ(text.charsize, 4);
}

// Clearing bars paint in the current fill, which the text routines set to
// the colour found where their text begins: the text area follows the
// picture beside it. A message is at most 40 characters.
TEST_F(GameState, ClearingFollowsTheFillTheTextLeft) {
  Game& g = *game_;
  g.g.PutPixel(328, 280, kBrown);  // just left of the text area's first line
  g.Message("123456789012345678901234567890123456789012345");
  EXPECT_TRUE(Drawn(dev_, "1234567890123456789012345678901234567890"));
  EXPECT_EQ(g.g.GetFillSettings().color, kBrown);
  g.ClearText();
  EXPECT_EQ(g.g.GetPixel(450, 350), kBrown);
  g.ClearCommand();
  EXPECT_EQ(g.g.GetPixel(100, 220), kBrown);
  EXPECT_EQ(g.g.GetX(), 329);
  EXPECT_EQ(g.g.GetY(), 280);
}

// Start-up without a screen or without a mouse: one line, exit code 1, and
// graphics left first.
class FaultyDevice : public HeadlessDevice {
 public:
  FaultyDevice(bool screen, bool mouse) : screen_(screen), mouse_(mouse) {}
  bool OpenGraphics() override { return screen_; }
  void CloseGraphics() override { closed = true; }
  bool MouseReset() override { return mouse_ && HeadlessDevice::MouseReset(); }
  bool closed = false;

 private:
  bool screen_, mouse_;
};

TEST(GameStartUp, NeedsScreenAndMouse) {
  const TempDir dir = FreshDir("engine-startup-devices");
  EngineWorld().Write(dir);
  struct Case {
    bool screen, mouse;
    const char* message;
  };
  for (const Case& c :
       {Case{false, true, "VGA 640X480 required."}, Case{true, false, "Mouse required."}}) {
    FaultyDevice dev(c.screen, c.mouse);
    dev.QueueKey(13);  // past the logo
    try {
      RunGame(dev, dir);
      FAIL() << "the game started";
    } catch (const ProgramExit& e) {
      EXPECT_EQ(e.code, 1);
      EXPECT_EQ(e.message, c.message);
    }
    EXPECT_TRUE(dev.closed) << c.message;
  }
}

}  // namespace
}  // namespace adv::testing

// SPDX-License-Identifier: GPL-3.0-or-later
// End-to-end plays of the engine world: scripted input on the headless
// device, checked against what the game draws and how it ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "device/headless/replay.h"
#include "engine/engine_world.h"
#include "engine/run.h"
#include "world/saved_game.h"

namespace adv::testing {
namespace {

namespace fs = std::filesystem;

// Logo, title and introduction, up to the first room.
const std::string kStart =
    "key enter\n"
    "key enter\n"
    "expect Welcome to the test world.\n"
    "key enter\n"
    "expect Hall\n"
    "expect A grand hall.\n";

// Quit from the main loop, checking the three score lines on the way out.
std::string QuitWith(const std::string& rounds, const std::string& score,
                     const std::string& visited) {
  return "button quit\n"
         "expect Are you sure (Y/N)?\n"
         "key y\n"
         "expect You have played " +
         rounds +
         "\n"
         "expect You have scored " +
         score +
         "\n"
         "expect You have visited " +
         visited +
         "\n"
         "expect -<Enter>-\n"
         "key enter\n"
         "expect-exit 1\n";
}

const std::string kGetLamp =
    "key space\n"
    "choose get\n"
    "choose lamp\n"
    "key space\n"
    "expect You get the lamp.\n";

ReplayResult Play(const fs::path& dir, const std::string& script) {
  return RunReplay(script, GameReplayOptions(dir), GameProgram(dir), "play");
}

TempDir WriteEngineWorld(const std::string& name) {
  TempDir dir = FreshDir("engine-" + name);
  EngineWorld().Write(dir);
  return dir;
}

void ExpectPlayed(const ReplayResult& r) {
  EXPECT_EQ(r.status, 0) << r.error << "\n--- transcript ---\n" << r.transcript;
  EXPECT_EQ(r.exit_code, std::optional<int>(1));
  EXPECT_EQ(r.stdout_text, "");
}

struct PlayCase {
  const char* name;
  std::string script;
  // Transcript lines and how often each must appear.
  std::map<std::string, int> lines = {};
};

int CountLines(const std::string& transcript, const std::string& line) {
  int n = 0;
  std::size_t pos = 0;
  while (pos < transcript.size()) {
    std::size_t end = transcript.find('\n', pos);
    if (end == std::string::npos) end = transcript.size();
    n += transcript.compare(pos, end - pos, line) == 0;
    pos = end + 1;
  }
  return n;
}

void PrintTo(const PlayCase& c, std::ostream* os) {
  *os << c.name;
}

class EnginePlay : public ::testing::TestWithParam<PlayCase> {};

TEST_P(EnginePlay, Plays) {
  const TempDir dir = WriteEngineWorld(GetParam().name);
  const ReplayResult r = Play(dir, GetParam().script);
  ExpectPlayed(r);
  for (const auto& [line, times] : GetParam().lines) {
    EXPECT_EQ(CountLines(r.transcript, line), times) << line;
  }
}

std::string GardenShuttle(int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += "button east\nexpect Garden\nbutton west\nexpect Hall\n";
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, EnginePlay,
    ::testing::Values(
        // The first room with its objects (not those inside the box); one
        // round, no points, one room: singular, plural, singular.
        PlayCase{"StartUp",
                 kStart +
                     "expect There is a lamp here.\n"
                     "expect There is a box here.\n"
                     "expect-not ring\n" +
                     QuitWith("1 round.", "0/16 points.", "1/7 location."),
                 {{"picture hall.ybl", 1}}},
        // A button without an exit does nothing and counts nothing; a second
        // entry shows no description and gives no points; clicks on the
        // picture describe the room or the creature.
        PlayCase{"Movement", kStart +
                                 "button 9\n"
                                 "expect-not Hall\n"
                                 "button east\n"
                                 "expect Garden\n"
                                 "expect A quiet garden.\n"
                                 "expect A cat is here.\n"
                                 "look\n"
                                 "expect A quiet garden.\n"
                                 "click 570 50\n"
                                 "expect A sleepy cat.\n"
                                 "move 400 200\n"
                                 "key x\n"
                                 "expect A quiet garden.\n"
                                 "button west\n"
                                 "expect Hall\n"
                                 "expect-not A grand hall.\n"
                                 "click 570 50\n"
                                 "expect-not A sleepy cat.\n"
                                 "expect-not A grand hall.\n"
                                 "button east\n"
                                 "expect-not A quiet garden.\n" +
                                 QuitWith("4 rounds.", "3/16 points.", "2/7 locations.")},
        // Leaving a friendly creature closes its popup: more visits than the
        // popup stack holds never fill it.
        PlayCase{
            "FriendlyCreaturePopupCloses",
            kStart + GardenShuttle(12) + QuitWith("25 rounds.", "3/16 points.", "2/7 locations."),
            {{"picture cat.ybl", 12}}},
        // A hostile creature bars every exit, each try a turn, and kills once
        // the turns in its room pass its patience.
        PlayCase{"HostileCreature", kStart + "button north\n"
                                             "expect Troll cave\n"
                                             "expect A troll is here.\n"
                                             "button south\n"
                                             "expect The troll bars your way...\n"
                                             "expect-not kills\n"
                                             "button south\n"
                                             "expect The troll bars your way...\n"
                                             "expect The troll kills you.\n"
                                             "expect -<Enter>-\n"
                                             "key enter\n"
                                             "expect You have played 4 rounds.\n"
                                             "expect You have scored 5/16 points.\n"
                                             "key enter\n"
                                             "expect-exit 1\n"},
        // In the dark: the darkness message for the room, a click and the
        // verbs that need light, the creature not shown; with a lit lamp the
        // same room is seen. A room lit by one object needs that object.
        PlayCase{"Darkness",
                 kStart +
                     "button south\n"
                     "expect Cellar\n"
                     "expect It's pitch dark here...\n"
                     "expect-not A bat is here.\n"
                     "look\n"
                     "expect It's pitch dark here...\n"
                     "button north\n" +
                     kGetLamp +
                     "button south\n"
                     "expect Cellar\n"
                     "expect-not pitch dark\n"
                     "look\n"
                     "expect A damp cellar.\n"
                     "expect A bat is here.\n"
                     "button north\n"
                     "button northwest\n"
                     "expect Closet\n"
                     "expect For some reason you can't see anything!\n"
                     "button southeast\n"
                     "expect Hall\n" +
                     QuitWith("8 rounds.", "0/16 points.", "3/7 locations."),
                 {{"picture bat.ybl", 1}}},
        // A verb refused in the dark still counts its turn, and the creature
        // there kills when its patience is spent.
        PlayCase{"DarkVerbCountsTurn", kStart + "button south\n"
                                                "key space\n"
                                                "choose get\n"
                                                "expect It's pitch dark here...\n"
                                                "expect The bat kills you.\n"
                                                "key enter\n"
                                                "expect You have played 3 rounds.\n"
                                                "key enter\n"
                                                "expect-exit 1\n"},
        // The room's key object carries the player off: the event's text, a
        // pause, and the new room (dark here, the crystal left behind).
        PlayCase{"SpecialEvent", kStart +
                                     "button east\n"
                                     "key space\n"
                                     "choose push\n"
                                     "choose crystal\n"
                                     "key space\n"
                                     "expect The ground opens beneath you.\n"
                                     "expect -<Enter>-\n"
                                     "key enter\n"
                                     "expect Closet\n"
                                     "expect For some reason you can't see anything!\n" +
                                     QuitWith("3 rounds.", "3/16 points.", "3/7 locations.")},
        // A game-ending room: its description, a pause, the score, a pause.
        PlayCase{"GameEndingRoom", kStart + "button west\n"
                                            "expect You fall into a pit.\n"
                                            "expect -<Enter>-\n"
                                            "key enter\n"
                                            "expect You have played 2 rounds.\n"
                                            "expect You have scored 0/16 points.\n"
                                            "expect You have visited 2/7 locations.\n"
                                            "key enter\n"
                                            "expect-exit 1\n"},
        // Room 50 wins: singular point, plural rounds and locations.
        PlayCase{"WinningRoom", kStart + "button northeast\n"
                                         "expect Gold everywhere.\n"
                                         "expect Congratulations!\n"
                                         "expect You have played 2 rounds.\n"
                                         "expect You have scored 1/16 point.\n"
                                         "expect You have visited 2/7 locations.\n"
                                         "key enter\n"
                                         "expect-exit 1\n"},
        // Any key over the picture describes the room; the space bar then
        // opens the verb list. Escape at the confirmation takes the turn back.
        PlayCase{"SpaceOverPicture", kStart +
                                         "move 400 100\n"
                                         "key space\n"
                                         "expect A grand hall.\n"
                                         "expect get\n"
                                         "choose examine\n"
                                         "choose coin\n"
                                         "key esc\n"
                                         "expect-not coin\n" +
                                         QuitWith("1 round.", "0/16 points.", "1/7 location.")},
        // The inventory, empty and with the lamp; it counts no turn.
        // Escape at a confirmation takes the turn back.
        PlayCase{"Inventory", kStart +
                                  "button inventory\n"
                                  "expect You don't carry anything.\n"
                                  "expect Weight carried: 0\n"
                                  "expect Size carried: 0\n"
                                  "expect You have played 1 round.\n"
                                  "expect -<Enter>-\n"
                                  "key enter\n"
                                  "key space\n"
                                  "choose get\n"
                                  "choose coin\n"
                                  "key esc\n"
                                  "expect-not You get\n" +
                                  kGetLamp +
                                  "button inventory\n"
                                  "expect You carry:\n"
                                  "expect Weight carried: 2\n"
                                  "expect Size carried: 2\n"
                                  "expect You have played 2 rounds.\n"
                                  "choose lamp\n" +
                                  QuitWith("2 rounds.", "0/16 points.", "1/7 location.")},
        // The pointer left on the save button while the inventory waited
        // fires it once the inventory closes, without another click.
        PlayCase{"ButtonAfterInventory", kStart +
                                             "button inventory\n"
                                             "move 53 127\n"
                                             "key enter\n"
                                             "expect Filename:\n"
                                             "type game1\n"
                                             "key enter\n"
                                             "expect Game saved.\n" +
                                             QuitWith("1 round.", "0/16 points.", "1/7 location.")},
        // Declining to load or quit clears the question and plays on; with no
        // saved game the load says so.
        PlayCase{"NoSavedGames", kStart +
                                     "button load\n"
                                     "key y\n"
                                     "expect No saved games found!\n"
                                     "expect -<Enter>-\n"
                                     "key enter\n"
                                     "button load\n"
                                     "key n\n"
                                     "button quit\n"
                                     "key n\n"
                                     "button east\n"
                                     "expect Garden\n" +
                                     QuitWith("2 rounds.", "3/16 points.", "2/7 locations.")},
        // A saved game brings back the place, the counters and the objects'
        // places; the saved room is entered again without its points.
        PlayCase{"SaveThenLoad", kStart + kGetLamp +
                                     "button east\n"
                                     "expect Garden\n"
                                     "button save\n"
                                     "type game1\n"
                                     "key enter\n"
                                     "expect Game saved.\n"
                                     "button west\n"
                                     "key space\n"
                                     "choose drop\n"
                                     "choose lamp\n"
                                     "key space\n"
                                     "expect You drop the lamp.\n"
                                     "button north\n"
                                     "expect Troll cave\n"
                                     "button load\n"
                                     "expect Are you sure (Y/N)?\n"
                                     "key y\n"
                                     "expect Choose filename:\n"
                                     "choose game1.sav\n"
                                     "expect Garden\n"
                                     "expect-not A quiet garden.\n"
                                     "button inventory\n"
                                     "expect Weight carried: 2\n"
                                     "expect You have played 3 rounds.\n"
                                     "expect You have scored 3/16 points.\n"
                                     "expect You have visited 2/7 locations.\n"
                                     "choose lamp\n"
                                     "button west\n"
                                     "look\n"
                                     "expect A grand hall.\n"
                                     "expect-not There is a lamp here.\n"
                                     "button east\n"
                                     "expect-not A quiet garden.\n" +
                                     QuitWith("5 rounds.", "3/16 points.", "2/7 locations.")}),
    [](const ::testing::TestParamInfo<PlayCase>& p) { return std::string(p.param.name); });

// A save name the system cannot use, and a declined overwrite, cancel the
// save; an accepted overwrite replaces the file of that name whatever the
// letter case it was typed in.
TEST(EngineSave, CancelledAndOverwritten) {
  const TempDir dir = WriteEngineWorld("save-cancel");
  const ReplayResult r = Play(dir, kStart +
                                       "button save\n"
                                       "type a.b\n"
                                       "key enter\n"
                                       "expect Save cancelled.\n"
                                       "button save\n"
                                       "key enter\n"
                                       "expect Save cancelled.\n"
                                       "button save\n"
                                       "type game1\n"
                                       "key enter\n"
                                       "expect Game saved.\n"
                                       "button east\n"
                                       "button save\n"
                                       "type GAME1\n"
                                       "key enter\n"
                                       "expect File already exists. Continue (Y/N)?\n"
                                       "key n\n"
                                       "expect Save cancelled.\n"
                                       "button save\n"
                                       "type Game1\n"
                                       "key enter\n"
                                       "key x\n"
                                       "key y\n"
                                       "expect Game saved.\n" +
                                       QuitWith("2 rounds.", "3/16 points.", "2/7 locations."));
  ExpectPlayed(r);
  // The error tone before each of the first two "Save cancelled." and right
  // before the question; a declined overwrite cancels without a tone.
  std::vector<std::string> events;
  for (std::size_t pos = 0; pos < r.transcript.size();) {
    std::size_t end = r.transcript.find('\n', pos);
    if (end == std::string::npos) end = r.transcript.size();
    const std::string line = r.transcript.substr(pos, end - pos);
    if (line.rfind("tone ", 0) == 0 || line.find("Save cancelled.") != std::string::npos ||
        line.find("File already exists.") != std::string::npos) {
      events.push_back(line.substr(0, 8));
    }
    pos = end + 1;
  }
  EXPECT_EQ(events,
            (std::vector<std::string>{"tone 100", "text 329", "tone 100", "text 329", "tone 100",
                                      "text 329", "text 329", "tone 100", "text 329"}));
  const auto saved = ReadSaveFile(dir / "game1.sav");
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->smylocation, 4);
  int saves = 0;
  for (const auto& e : fs::directory_iterator(dir)) saves += e.path().extension() == ".sav";
  EXPECT_EQ(saves, 1);
}

// A save that cannot be written is reported and the game goes on.
TEST(EngineSave, FailureIsReportedAndPlayGoesOn) {
  const TempDir dir = WriteEngineWorld("save-fail");
  fs::create_directory(dir / "game1.sav");  // the file cannot replace a folder
  ExpectPlayed(Play(dir, kStart +
                             "button save\n"
                             "type game1\n"
                             "key enter\n"
                             "key y\n"
                             "expect Save failed.\n"
                             "button east\n"
                             "expect Garden\n" +
                             QuitWith("2 rounds.", "3/16 points.", "2/7 locations.")));
  EXPECT_TRUE(fs::is_directory(dir / "game1.sav"));
}

// A saved game that cannot be read changes nothing; one whose place is no
// room of this world restores the rest and leaves the player where he is.
TEST(EngineLoad, UnreadableOrForeignSave) {
  const TempDir dir = WriteEngineWorld("load-fail");
  {
    std::ofstream short_file(dir / "short.sav", std::ios::binary);
    short_file << "0123456789";
  }
  SaveRecType foreign;
  foreign.smylocation = 99;
  foreign.sscore = 9;
  foreign.stotturns = 40;
  foreign.sroomvisitcount = 1;
  std::string error;
  ASSERT_TRUE(WriteSaveFile(dir / "foreign.sav", foreign, &error)) << error;

  const std::string load = "button load\nkey y\n";
  ExpectPlayed(Play(dir, kStart + "button east\n" + load +
                             "choose short.sav\n"
                             "expect Load failed.\n"
                             "expect-not Hall\n"
                             "look\n"
                             "expect A quiet garden.\n"
                             "button inventory\n"
                             "expect You have played 2 rounds.\n"
                             "expect You have scored 3/16 points.\n"
                             "key enter\n" +
                             load +
                             "choose foreign.sav\n"
                             "expect Garden\n" +
                             QuitWith("40 rounds.", "9/16 points.", "1/7 location.")));
}

// Start-up stops with one line when a game file is missing or unusable, or
// when a room leads to a room the world does not have.
struct RefusedCase {
  const char* name;
  int enters;  // Enter presses the start-up takes before it stops
  std::string expected;
  std::function<void(TestWorld&, const fs::path&)> spoil;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

class EngineRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(EngineRefused, StopsWithOneLine) {
  const RefusedCase& c = GetParam();
  TempDir dir = FreshDir(std::string("engine-refused-") + c.name);
  TestWorld w = EngineWorld();
  w.Write(dir);
  c.spoil(w, dir);
  std::string script;
  for (int i = 0; i < c.enters; ++i) script += "key enter\n";
  script += "expect-exit 1\n";
  const ReplayResult r = Play(dir, script);
  EXPECT_EQ(r.status, 0) << r.error << "\n" << r.transcript;
  EXPECT_EQ(r.exit_code, std::optional<int>(1));
  EXPECT_EQ(r.stdout_text, c.expected + "\n");
}

void Rewrite(TestWorld& w, const fs::path& dir) {
  w.Write(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineRefused,
    ::testing::Values(
        RefusedCase{"NoRooms", 3, "Game file(s) not found.",
                    [](TestWorld&, const fs::path& dir) { fs::remove(dir / "room.res"); }},
        RefusedCase{"NoCreatures", 3, "Game file(s) not found.",
                    [](TestWorld&, const fs::path& dir) { fs::remove(dir / "creature.res"); }},
        RefusedCase{"NoText", 2, "Game file(s) not found.",
                    [](TestWorld&, const fs::path& dir) { fs::remove(dir / "text.res"); }},
        RefusedCase{"NoLogo", 0, "One of the program files is missing.",
                    [](TestWorld&, const fs::path& dir) { fs::remove(dir / "firm.ybl"); }},
        RefusedCase{"MissingExit", 3,
                    "room.res: room 2 exit 3 leads to room 77, which does not exist",
                    [](TestWorld& w, const fs::path& dir) {
                      w.rooms[0].direction[3] = 77;
                      Rewrite(w, dir);
                    }},
        RefusedCase{"MissingSpecial", 3,
                    "room.res: room 4 special event leads to room 88, which does not exist",
                    [](TestWorld& w, const fs::path& dir) {
                      w.rooms[2].key = 205;
                      w.rooms[2].special = 88;
                      Rewrite(w, dir);
                    }}),
    [](const ::testing::TestParamInfo<RefusedCase>& p) { return std::string(p.param.name); });

// A world file the game cannot use, found on the way: the world reader's
// one line naming the file, and the program ends.
TEST(EngineRefusedFile, BrokenFilesEndWithOneLine) {
  struct Case {
    const char* name;
    const char* file;
    std::function<void(const fs::path&)> spoil;
  };
  const std::vector<Case> cases = {
      {"rooms", "room.res",
       [](const fs::path& dir) { fs::resize_file(dir / "room.res", 66 * 3 + 5); }},
      {"section", "text.res",
       [](const fs::path& dir) {
         TestWorld w = EngineWorld();
         w.text.push_back("ROOM_DESCR 2");  // a second description that never ends
         w.text.push_back("A hall without end.");
         w.Write(dir);
       }},
      {"picture", "hall.ybl", [](const fs::path& dir) { fs::resize_file(dir / "hall.ybl", 1000); }},
  };
  for (const Case& c : cases) {
    TempDir dir = WriteEngineWorld(std::string("broken-") + c.name);
    c.spoil(dir);
    const ReplayResult r = Play(dir, "key enter\nkey enter\nkey enter\nexpect-exit 1\n");
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.error;
    EXPECT_EQ(r.exit_code, std::optional<int>(1)) << c.name;
    EXPECT_NE(r.stdout_text.find(c.file), std::string::npos) << c.name << ": " << r.stdout_text;
    EXPECT_EQ(r.stdout_text.find('\n'), r.stdout_text.size() - 1) << c.name << ": one line";
  }
}

// A creature in the start room counts from 0 turns there: one more try to
// leave is survived than after a move into its room.
TEST(EngineStartRoom, CreatureCountsFromZero) {
  TempDir dir = FreshDir("engine-start-creature");
  TestWorld w = EngineWorld();
  w.creatures[0].location = 2;  // the troll, patience 2, in the hall
  w.Write(dir);
  const std::string bar = "button east\nexpect The troll bars your way...\n";
  const ReplayResult r = Play(dir, kStart + "expect A troll is here.\n" + bar +
                                       "expect-not kills\n" + bar + "expect-not kills\n" + bar +
                                       "expect The troll kills you.\n"
                                       "key enter\n"
                                       "expect You have played 4 rounds.\n"
                                       "key enter\n"
                                       "expect-exit 1\n");
  ExpectPlayed(r);
}

// Room 50 that is also a game-ending room ends as a game-ending room.
TEST(EngineWin, WinningRoomThatEndsTheGame) {
  TempDir dir = FreshDir("engine-win-end");
  TestWorld w = EngineWorld();
  for (RoomType& room : w.rooms) room.game_end = room.index == 50;
  w.Write(dir);
  const ReplayResult r = Play(dir, kStart +
                                       "button northeast\n"
                                       "expect Gold everywhere.\n"
                                       "expect -<Enter>-\n"
                                       "key enter\n"
                                       "expect You have scored 1/16 point.\n"
                                       "key enter\n"
                                       "expect-exit 1\n");
  ExpectPlayed(r);
  EXPECT_EQ(r.transcript.find("Congratulations!"), std::string::npos);
}

// A world whose first room is room 50 is won before the first input.
TEST(EngineWin, FirstRoomIsTheWinningRoom) {
  TempDir dir = FreshDir("engine-first-win");
  TestWorld w;
  w.AddRoom(50, "Treasury");
  w.AddSection("ROOM_DESCR 50", {"Gold everywhere."}, "ROOM_DESCR");
  w.Write(dir);
  ExpectPlayed(Play(dir,
                    "key enter\nkey enter\nkey enter\n"
                    "expect Gold everywhere.\n"
                    "expect Congratulations!\n"
                    "expect You have played 1 round.\n"
                    "expect You have scored 0/0 points.\n"
                    "expect You have visited 1/1 location.\n"
                    "key enter\n"
                    "expect-exit 1\n"));
}

}  // namespace
}  // namespace adv::testing

// SPDX-License-Identifier: GPL-3.0-or-later
// advtool solve and the search of advtool check on small worlds with known
// answers. Every win found is replayed headless to "Congratulations!".
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "authoring/tool_support.h"
#include "device/headless/replay.h"
#include "engine/run.h"
#include "support/test_world.h"
#include "world/record_files.h"

namespace adv::authoring {
namespace {

using adv::authoring::testing::Advtool;
using adv::authoring::testing::ToolRun;
using adv::testing::TestWorld;

// Yard (2) --north--> Gatehouse (3). The gate there is the room's key
// object: opening it leads to room 50. Its key lies in the yard.
TestWorld GateWorld() {
  TestWorld w;
  RoomType& yard = w.AddRoom(2, "Yard");
  yard.direction[1] = 3;
  RoomType& gatehouse = w.AddRoom(3, "Gatehouse");
  gatehouse.direction[2] = 2;
  gatehouse.key = 203;
  gatehouse.special = 50;
  w.AddRoom(50, "Beyond");
  NounType& key = w.AddNoun(202, "iron key", 2);
  key.size = 1;
  key.weight = 1;
  NounType& gate = w.AddNoun(203, "gate", 3);
  gate.unmovable = true;
  gate.closable = gate.closed = gate.lockable = gate.locked = true;
  gate.key = 202;
  w.AddSection("INTRO", {"A test."}, "INTRO");
  return w;
}

struct Solved {
  ToolRun run;
  std::string replay;
};

struct SolveWorlds : ::testing::Test {
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path Write(const TestWorld& w) {
    const auto game = dir / "game";
    std::filesystem::remove_all(game);
    w.Write(game);
    return game;
  }

  Solved Solve(const TestWorld& w, std::vector<std::string> extra = {}) {
    const auto game = Write(w);
    std::vector<std::string> args{"solve", game.string(), "-o", (dir / "win.replay").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    Solved s;
    s.run = Advtool(args);
    const auto bytes = testing::FileBytes(dir / "win.replay");
    s.replay.assign(bytes.begin(), bytes.end());
    return s;
  }

  // The replay, run headless in the world: green and won.
  void ExpectReplayWins(const std::string& replay) {
    const auto game = dir / "game";
    const ReplayResult r =
        RunReplay(replay, GameReplayOptions(game), GameProgram(game), "win.replay");
    EXPECT_EQ(r.status, 0) << r.error << "\n" << replay;
    EXPECT_NE(r.transcript.find("Congratulations!"), std::string::npos);
    EXPECT_EQ(r.exit_code, 1);
  }

  std::string Check(const TestWorld& w) {
    const auto run = Advtool({"check", Write(w).string()});
    return run.out + run.err;
  }

  adv::testing::TempDir tmp{"solve"};
  std::filesystem::path dir = tmp.path();
};

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(SolveWorlds, WinsInExactlyTheFewestCommandsThatChangeTheWorld) {
  const Solved s = Solve(GateWorld());
  ASSERT_EQ(s.run.status, 0) << s.run.out << s.run.err;
  // get the key, (walk north), unlock the gate, open it.
  EXPECT_NE(s.run.out.find("a win in 3 commands that change the world (4 commands in all)"),
            std::string::npos)
      << s.run.out;
  // One comment naming each command follows the header's comments.
  const std::size_t body = s.replay.find("\n#   advrun --replay");
  ASSERT_NE(body, std::string::npos) << s.replay;
  EXPECT_EQ(Count(s.replay.substr(body + 1), "\n# "), 4) << s.replay;
  EXPECT_NE(s.replay.find("choose unlock\nchoose gate\nchoose iron key\nkey space\n"),
            std::string::npos)
      << s.replay;
  ExpectReplayWins(s.replay);
  const std::string check = Check(GateWorld());
  EXPECT_NE(check.find("0 errors"), std::string::npos) << check;
  EXPECT_EQ(check.find("can no longer be won"), std::string::npos) << check;
  EXPECT_NE(check.find("search exhaustive"), std::string::npos) << check;
}

TEST_F(SolveWorlds, ProvenUnwinnable) {
  struct Case {
    const char* what;
    std::function<void(TestWorld&)> spoil;
  };
  const Case cases[] = {
      {"the key locked in a box it opens",
       [](TestWorld& w) {
         NounType& box = w.AddNoun(204, "chest", 2);
         box.unmovable = box.closable = box.closed = box.lockable = box.locked = true;
         box.size = 10;
         box.key = 202;
         w.nouns[0].location = 204;
       }},
      {"no light to see the gate by", [](TestWorld& w) { w.rooms[1].light = 1; }},
  };
  for (const Case& c : cases) {
    TestWorld w = GateWorld();
    c.spoil(w);
    const Solved s = Solve(w);
    EXPECT_EQ(s.run.status, 2) << c.what << ": " << s.run.out << s.run.err;
    EXPECT_NE(s.run.out.find("proven unwinnable"), std::string::npos) << c.what;
    const std::string check = Check(w);
    EXPECT_NE(check.find("error: the game cannot be won"), std::string::npos) << c.what << check;
    EXPECT_NE(check.find("search exhaustive"), std::string::npos) << c.what << check;
  }
}

// The gull (hostile, killed only by the fish thrown at it) bars the way
// north to room 50, and back.
TestWorld BaitWorld(int patience, uint16_t fish_at = 2) {
  TestWorld w;
  RoomType& shore = w.AddRoom(2, "Shore");
  shore.direction[1] = 3;
  RoomType& rocks = w.AddRoom(3, "Rocks");
  rocks.direction[1] = 50;
  rocks.direction[2] = 2;
  w.AddRoom(50, "Lighthouse");
  NounType& fish = w.AddNoun(202, "fish", fish_at);
  fish.edible = true;
  fish.size = fish.weight = 1;
  CreatureType& gull = w.AddCreature(301, "gull", 3);
  gull.hostile = true;
  gull.weapon = 202;
  gull.time_thresh = static_cast<uint8_t>(patience);
  w.AddSection("INTRO", {"A test."}, "INTRO");
  return w;
}

TEST_F(SolveWorlds, DeadEndByEatingTheOnlyBait) {
  const Solved s = Solve(BaitWorld(20));
  ASSERT_EQ(s.run.status, 0) << s.run.out;
  ExpectReplayWins(s.replay);
  const std::string check = Check(BaitWorld(20));
  EXPECT_NE(check.find("warning: after: get fish, eat fish \u2014 the game can no longer be won"),
            std::string::npos)
      << check;
  EXPECT_EQ(Count(check, "can no longer be won"), 1) << check;
  EXPECT_NE(check.find("search exhaustive"), std::string::npos) << check;
  // Walking past the gull without the fish leaves the player barred in
  // until it strikes: a death to come, noted, not a dead end.
  EXPECT_EQ(check.find("warning: after: north \u2014"), std::string::npos) << check;
  EXPECT_NE(check.find("note: after: north \u2014 every way on ends in a death"), std::string::npos)
      << check;
}

TEST_F(SolveWorlds, DeadEndInTheDarkButNotPastAGuard) {
  // The gatehouse is dark; the lit lamp lies in the yard. Putting it out
  // and dropping it in the dark leaves it out of reach for good, while the
  // game goes on.
  TestWorld w = GateWorld();
  w.rooms[1].light = 1;
  NounType& lamp = w.AddNoun(204, "lamp", 2);
  lamp.is_light = lamp.on = true;
  lamp.size = lamp.weight = 1;
  const Solved s = Solve(w);
  ASSERT_EQ(s.run.status, 0) << s.run.out;
  ExpectReplayWins(s.replay);
  const std::string check = Check(w);
  EXPECT_NE(check.find("warning: after: get lamp, north, extinguish lamp, drop lamp \u2014 the "
                       "game can no longer be won"),
            std::string::npos)
      << check;
  EXPECT_NE(check.find("0 errors"), std::string::npos) << check;
  EXPECT_EQ(check.find("note:"), std::string::npos) << check;
  // A creature that kills whatever is done: its room is a death to come.
  w.rooms[0].direction[3] = 4;  // east
  w.AddRoom(4, "Kennel").direction[4] = 2;
  CreatureType& dog = w.AddCreature(301, "dog", 4);
  dog.hostile = true;
  dog.time_thresh = 3;
  const std::string guarded = Check(w);
  EXPECT_EQ(guarded.find("warning: after: east"), std::string::npos) << guarded;
  EXPECT_NE(guarded.find("note: after: east \u2014 every way on ends in a death"),
            std::string::npos)
      << guarded;
}

// A source naming its extra exits: the hall's "up" leads to the loft with
// the only fish, "down" into a pit with no way out (a dead end), "in" to a
// kennel whose dog no weapon beats (only deaths ahead), north past the gull
// the fish beats to room 50.
constexpr const char* kNamedExitsWorld = R"(exit_names = ["up", "down", "in", "out"]

[[room]]
id = "hall"
name = "Hall"
direction = { up = "loft", down = "pit", in = "kennel", north = "rocks" }

[[room]]
id = "loft"
name = "Loft"
direction = { down = "hall" }

[[room]]
id = "pit"
name = "Pit"

[[room]]
id = "kennel"
name = "Kennel"
direction = { out = "hall" }

[[room]]
id = "rocks"
name = "Rocks"
direction = { north = "top", south = "hall" }

[[room]]
id = "top"
index = 50
name = "Top"

[[object]]
id = "fish"
name = "fish"
ait = "fish"
location = "loft"
edible = true
size = 1
weight = 1

[[creature]]
id = "gull"
name = "gull"
ait = "gull"
location = "rocks"
hostile = true
weapon = "fish"
time_thresh = 20

[[creature]]
id = "dog"
name = "dog"
ait = "dog"
location = "kennel"
hostile = true
weapon = "nothing"
time_thresh = 3
)";

TEST_F(SolveWorlds, NamedExitsInTheSourceTheMapAndTheFindings) {
  const auto src = dir / "src";
  std::filesystem::create_directories(src);
  adv::authoring::testing::WriteFile(src / "world.toml", kNamedExitsWorld);
  adv::authoring::testing::WriteFile(src / "text.txt", "INTRO\nA test.\nEND_INTRO\n");
  std::filesystem::create_directories(src / "pictures");
  adv::authoring::testing::WriteFile(src / "pictures" / "firm.svg",
                                     "<svg xmlns='http://www.w3.org/2000/svg' width='16' "
                                     "height='8'><rect width='16' height='8' fill='#fff'/></svg>");
  const auto check = Advtool({"check", src.string()});
  EXPECT_NE(check.out.find("0 errors"), std::string::npos) << check.out << check.err;
  EXPECT_NE(check.out.find("search exhaustive"), std::string::npos) << check.out;
  for (const char* finding : {"warning: after: down \u2014 the game can no longer be won",
                              "warning: after: up, get fish, eat fish \u2014 the game can no "
                              "longer be won",
                              "note: after: "}) {
    EXPECT_NE(check.out.find(finding), std::string::npos) << finding << "\n" << check.out;
  }
  // The names are the source's alone: the game's rooms keep exits 9..12.
  const auto built = Advtool({"build", src.string(), (dir / "game").string()});
  ASSERT_EQ(built.status, 0) << built.err;
  const auto rooms = *ReadRoomFile(dir / "game" / "room.res");
  EXPECT_EQ(rooms[0].direction[9], rooms[1].index);
  EXPECT_EQ(rooms[0].direction[10], rooms[2].index);
  EXPECT_EQ(rooms[0].direction[11], rooms[3].index);
  EXPECT_EQ(rooms[3].direction[12], rooms[0].index);

  const auto map = Advtool({"map", src.string(), "-o", (dir / "map.dot").string()});
  ASSERT_EQ(map.status, 0) << map.err;
  const auto bytes = testing::FileBytes(dir / "map.dot");
  const std::string dot(bytes.begin(), bytes.end());
  for (const char* line :
       {"r2 -> r3 [label=\"up\"]", "r3 -> r2 [label=\"down\"]", "r5 -> r2 [label=\"out\"]",
        // The pit: a dead end; the kennel: only deaths ahead; the rest may win.
        "r4 [label=\"4 Pit\\ndead end\", style=\"rounded,filled,dashed\", color=red",
        "r5 [label=\"5 Kennel\\nhostile: dog\\nonly deaths ahead\", "
        "style=\"rounded,filled,dotted\"",
        "legend [shape=plaintext", "dashed red frame: a dead end", "dotted orange frame"}) {
    EXPECT_NE(dot.find(line), std::string::npos) << line << "\n" << dot;
  }
  EXPECT_EQ(dot.find("Loft\\ndead end"), std::string::npos) << dot;
  // A world with nothing to mark has no legend.
  const auto plain = Advtool({"map", Write(GateWorld()).string(), "-o", (dir / "g.dot").string()});
  ASSERT_EQ(plain.status, 0) << plain.err;
  const auto gate = testing::FileBytes(dir / "g.dot");
  EXPECT_EQ(std::string(gate.begin(), gate.end()).find("legend"), std::string::npos);
}

TEST_F(SolveWorlds, CreatureBeatenInTime) {
  // The fish lies among the rocks. Patience 2: entering is the first turn,
  // getting the fish the second, and the throw kills before the count.
  const Solved s = Solve(BaitWorld(2, 3));
  ASSERT_EQ(s.run.status, 0) << s.run.out;
  EXPECT_NE(s.replay.find("# get fish\n"), std::string::npos) << s.replay;
  EXPECT_NE(s.replay.find("# throw fish\n"), std::string::npos) << s.replay;
  ExpectReplayWins(s.replay);
  // Patience 1: the gull kills while the fish is picked up.
  EXPECT_EQ(Solve(BaitWorld(1, 3)).run.status, 2);
}

TEST_F(SolveWorlds, WinThroughASpecialEvent) {
  TestWorld w;
  RoomType& hall = w.AddRoom(2, "Hall");
  hall.key = 202;
  hall.special = 50;
  w.AddRoom(50, "Vault");
  NounType& lever = w.AddNoun(202, "lever", 2);
  lever.unmovable = true;
  lever.pullable = true;
  w.AddSection("INTRO", {"A test."}, "INTRO");
  const Solved s = Solve(w);
  ASSERT_EQ(s.run.status, 0) << s.run.out;
  EXPECT_NE(s.run.out.find("a win in 1 command that change"), std::string::npos) << s.run.out;
  ExpectReplayWins(s.replay);
}

TEST_F(SolveWorlds, PoisonAndAGameEndingRoomAreLeftAlone) {
  TestWorld w = GateWorld();
  NounType& berry = w.AddNoun(204, "berry", 2);
  berry.edible = berry.poisonous = true;
  w.rooms[0].direction[3] = 5;  // east: a pit
  w.AddRoom(5, "Pit").game_end = true;
  const Solved s = Solve(w);
  ASSERT_EQ(s.run.status, 0) << s.run.out;
  EXPECT_EQ(s.replay.find("berry"), std::string::npos);
  EXPECT_EQ(s.replay.find("east"), std::string::npos);
  ExpectReplayWins(s.replay);
  // Deaths and endings are not dead ends.
  const std::string check = Check(w);
  EXPECT_EQ(check.find("can no longer be won"), std::string::npos) << check;
  EXPECT_NE(check.find("0 errors"), std::string::npos) << check;
}

TEST_F(SolveWorlds, ABoundCutsTheSearchOff) {
  const Solved s = Solve(GateWorld(), {"--max-states", "1"});
  EXPECT_EQ(s.run.status, 1);
  EXPECT_NE(s.run.out.find("searched "), std::string::npos);
  EXPECT_NE(s.run.out.find("no win found within the bound"), std::string::npos) << s.run.out;
}

TEST_F(SolveWorlds, WalkthroughProvenAndSearchedAround) {
  const auto game = Write(BaitWorld(20));
  adv::authoring::testing::WriteFile(dir / "walk.replay",
                                     "key enter\nkey enter\nkey enter\n"
                                     "key space\nchoose get\nchoose fish\nkey space\n"
                                     "button north\n"
                                     "key space\nchoose throw\nchoose fish\nkey space\n"
                                     "button north\nkey enter\n");
  const auto run = Advtool(
      {"solve", game.string(), "--walkthrough", (dir / "walk.replay").string(), "--depth", "2"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("wins in 4 commands"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("dead end after: get fish, eat fish"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("dead end after: north\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("deaths still to come (not dead ends), the first after: north\n"),
            std::string::npos)
      << run.out;
  // One that loses.
  adv::authoring::testing::WriteFile(dir / "lose.replay", "button north\nbutton north\n");
  const auto lose =
      Advtool({"solve", game.string(), "--walkthrough", (dir / "lose.replay").string()});
  EXPECT_EQ(lose.status, 1);
  EXPECT_NE(lose.out.find("does not win"), std::string::npos) << lose.out;
}

}  // namespace
}  // namespace adv::authoring

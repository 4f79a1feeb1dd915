// SPDX-License-Identifier: GPL-3.0-or-later
// The step function on the engine's test world: the commands it offers, and
// proofs that what states leave out decides nothing: every command from
// every state reached, given again with the left-out values changed, ends
// in the same state.
#include "engine/stepper.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <set>
#include <string>

#include "engine/engine_world.h"
#include "engine/game.h"

namespace adv {
namespace {

struct StepperWorld : ::testing::Test {
  void SetUp() override {
    testing::TestWorld w = testing::EngineWorld();
    w.nouns[0].wearable = true;  // the lamp: a verb the list scrolls to
    w.Write(dir);
  }

  // The result of the command named `name` from `state`.
  static StepResult Step(Stepper& stepper, const std::string& state, const std::string& name) {
    for (auto& [c, r] : stepper.Expand(state)) {
      if (c.Name() == name) return r;
    }
    ADD_FAILURE() << "no command " << name;
    return StepResult{};
  }

  // The first `limit` states reachable from the start, breadth first.
  static std::vector<std::string> AllStates(Stepper& stepper, std::size_t limit = 120) {
    std::set<std::string> seen{stepper.start()};
    std::deque<std::string> queue{stepper.start()};
    std::vector<std::string> out;
    while (!queue.empty() && out.size() < limit) {
      std::string s = queue.front();
      queue.pop_front();
      out.push_back(s);
      for (auto& [c, r] : stepper.Expand(s)) {
        if (r.outcome == Outcome::kGoesOn && seen.insert(r.state).second) queue.push_back(r.state);
      }
    }
    return out;
  }

  testing::TempDir tmp{"stepper"};
  std::filesystem::path dir = tmp.path();
};

TEST_F(StepperWorld, OffersDirectionsAndEveryVerbWithWhatItsListsOffer) {
  Stepper stepper(dir);
  std::set<std::string> names;
  for (const Command& c : stepper.Commands(stepper.start())) names.insert(c.Name());
  for (const char* want : {"north", "south", "east", "west", "northeast", "northwest", "get lamp",
                           "get ring", "close box", "examine box", "talk", "attack"}) {
    EXPECT_TRUE(names.count(want)) << want;
  }
  for (const std::string& n : names) {
    EXPECT_EQ(n.find("inventory"), std::string::npos);
    EXPECT_EQ(n.find("load"), std::string::npos);
  }
  // Only the enabled directions.
  EXPECT_FALSE(names.count("southeast"));
  // The player starts after three waits for Enter.
  EXPECT_EQ(stepper.start_inputs(),
            (std::vector<ReplayLine>{"key enter", "key enter", "key enter"}));
}

TEST_F(StepperWorld, StepsGiveTheGamesOwnOutcomes) {
  Stepper stepper(dir);
  EXPECT_EQ(Step(stepper, stepper.start(), "northeast").outcome, Outcome::kWon);
  EXPECT_EQ(Step(stepper, stepper.start(), "west").outcome, Outcome::kLost);  // the pit
  const StepResult got = Step(stepper, stepper.start(), "get lamp");
  EXPECT_TRUE(got.changed);
  EXPECT_EQ(got.inputs,
            (std::vector<ReplayLine>{"key space", "choose get", "choose lamp", "key space"}));
  // The troll bars the way back and kills after its patience of two.
  const StepResult cave = Step(stepper, stepper.start(), "north");
  ASSERT_EQ(cave.outcome, Outcome::kGoesOn);
  EXPECT_TRUE(stepper.CreaturePresent(cave.state));
  const StepResult barred = Step(stepper, cave.state, "south");
  EXPECT_EQ(barred.outcome, Outcome::kGoesOn);
  EXPECT_EQ(stepper.Location(barred.state), 3);
  EXPECT_EQ(Step(stepper, barred.state, "south").outcome, Outcome::kLost);
  // A verb the list scrolls to (wear is the last of 23 in 18 rows).
  const StepResult wear = Step(stepper, got.state, "wear lamp");
  EXPECT_TRUE(wear.changed);
  EXPECT_EQ(stepper.ObjectPlace(wear.state, 1), wearing);
}

TEST_F(StepperWorld, WhatStatesLeaveOutDecidesNothing) {
  Stepper stepper(dir);
  const std::vector<std::string> states = AllStates(stepper);
  ASSERT_GT(states.size(), 20u);
  // The round count, roomvisitcount, score and visited flags, always; the
  // turn and fight counters while no creature is present.
  auto scramble = [](Game& g) {
    g.totturns = 999;
    g.roomvisitcount = 77;
    g.score = 55;
    for (int i = 1; i <= g.roomno; ++i) g.room[i].visited = !g.room[i].visited;
    if (!g.creatureinroom) {
      g.turnsinroom = 200;
      g.fightturns = 200;
    }
  };
  int compared = 0;
  for (const std::string& s : states) {
    for (auto& [c, plain] : stepper.Expand(s)) {
      const StepResult changed = stepper.Step(s, c, scramble);
      EXPECT_EQ(changed.outcome, plain.outcome) << c.Name();
      EXPECT_EQ(changed.state, plain.state) << c.Name();
      ++compared;
    }
  }
  EXPECT_GT(compared, 500);
}

TEST_F(StepperWorld, ShotsLeftAreKeptSinceTheyDecide) {
  testing::TestWorld w = testing::EngineWorld();
  NounType& gun = w.AddNoun(206, "gun", 2);
  gun.can_shoot = true;
  gun.num_shots = 1;
  w.Write(dir);
  Stepper stepper(dir);
  const StepResult got = Step(stepper, stepper.start(), "get gun");
  const StepResult shot = Step(stepper, got.state, "shoot gun");
  EXPECT_TRUE(shot.changed);  // the one shot is gone
  EXPECT_FALSE(Step(stepper, shot.state, "shoot gun").changed);
}

TEST_F(StepperWorld, CreaturePopupNeverStacks) {
  // With pictures drawn, every state reached shows at most the creature's
  // one popup after each command (the stack is rebuilt from the state, so
  // a popup left by the state before cannot hide a command that stacks).
  Stepper stepper(dir, StepperOptions{false, true});
  AllStates(stepper);
  EXPECT_EQ(stepper.deepest_popup(), 2);  // the screen and the cat's popup
}

}  // namespace
}  // namespace adv

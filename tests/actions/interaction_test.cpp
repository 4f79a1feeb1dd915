// SPDX-License-Identifier: GPL-3.0-or-later
// Drink, eat, talk, play, push, pull and turn; poison ending the game.
#include <gtest/gtest.h>

#include <utility>

#include "actions/verb_replay.h"

namespace adv::testing {
namespace {

// An open (never closed) closable of size 5 lying in the Hall, used as a carried container for
// drinks and food.
NounType& Open(TestWorld& w, uint16_t index, const std::string& ait) {
  NounType& n = w.AddNoun(index, ait, 2);
  n.closable = true;
  n.size = 5;
  return n;
}

TestWorld InteractionWorld() {
  TestWorld w;
  RoomType& hall = w.AddRoom(2, "Hall");
  hall.direction[1] = 3;
  hall.direction[3] = 4;
  w.AddRoom(3, "Lair").direction[2] = 2;
  w.AddRoom(4, "Tower").direction[4] = 2;
  CreatureType& trolls = w.AddCreature(310, "Troll", 3);
  // The name "Troll" is shown in the nominative and "troll" in the accusative; the plural gives
  // "to the trolls" but keeps "The Trolls does not answer...".
  trolls.ait.assign("troll");
  trolls.singular = false;
  w.AddCreature(311, "wizard", 4);
  // The wizard talks only through his TALK section, which is shown once the talk is confirmed;
  // cancelling with Escape shows nothing.
  w.AddSection("TALK 311", {"Go away!"}, "TALK");
  Open(w, 281, "bottle");
  // Inside the bottle with weight 2: drinking it takes the carried weight from 3 to 1 and leaves
  // the bottle held.
  NounType& water = w.AddNoun(280, "water", 281);
  water.drinkable = true;
  water.weight = 2;
  Open(w, 283, "flask");
  NounType& potion = w.AddNoun(282, "potion", 283);
  potion.drinkable = potion.poisonous = true;
  NounType& apple = w.AddNoun(284, "apple", 2);
  apple.edible = true;
  // Eating takes away the apple's weight, size and its 2 points, so the score falls back to 0.
  apple.points = 2;
  NounType& mushroom = w.AddNoun(285, "mushroom", 2);
  mushroom.edible = mushroom.poisonous = true;
  w.AddNoun(286, "stone", 2);
  Open(w, 287, "basket");
  // Lies in the basket, so eating it is refused as not held even with the basket carried.
  w.AddNoun(288, "pear", 287).edible = true;
  w.AddNoun(289, "flute", 2).playable = true;
  // With a PLAY_DESCR the flute shows that text; the horn has none and gets "You play the horn.".
  w.AddSection("PLAY_DESCR 289", {"A merry tune."}, "PLAY_DESCR");
  w.AddNoun(290, "horn", 2).playable = true;
  w.AddNoun(291, "button", 2).pushable = true;
  w.AddNoun(292, "rope", 2).pullable = true;
  w.AddSection("PULL_DESCR 292", {"The rope creaks."}, "PULL_DESCR");
  w.AddNoun(293, "wheel", 2).turnable = true;
  w.AddSection("TURN_DESCR 293", {"The wheel spins."}, "TURN_DESCR");
  // Not playable, so playing it is refused as foolish.
  w.AddNoun(294, "harp", 2);
  return w;
}

class InteractionVerbs : public ::testing::TestWithParam<VerbCase> {};

TEST_P(InteractionVerbs, Replay) {
  ExpectReplayPasses(InteractionWorld(), GetParam().name, GetParam().script);
}

// The verb's own message, then the poison lines, the score and the end.
std::string Poisoned(const std::string& own) {
  // The poison lines follow the verb's own message, then Enter, the score, Enter and exit 1, as in
  // Killed.
  return Expect(own) + Expect("You suddenly feel sick...") +
         Expect("Terrified, you realize that you are dying.") + Expect("-<Enter>-") +
         "key enter\n" + Expect("You have scored") + "key enter\nexpect-exit 1\n";
}

const VerbCase kInteractionCases[] = {
    {"DrinkAndEat",
     Verb("drink") + Expect("You hold nothing...") + Verb("eat") + Expect("You hold nothing...") +
         Do("get", "bottle") + Inventory(3, 5, 0, "bottle") +
         // Drunk from the carried bottle: its weight goes, the bottle stays.
         Do("drink", "water") + Expect("You drink the water.") + Inventory(1, 5, 0, "bottle") +
         Do("get", "stone") + Do("drink", "stone") + Expect("It would be very foolish...") +
         Do("eat", "stone") + Expect("It would be very foolish...") + Do("get", "apple") +
         Inventory(3, 7, 2, "apple") + Do("eat", "apple") + Expect("You eat the apple.") +
         Inventory(2, 6, 0, "bottle") + Do("get", "basket") + Do("eat", "pear") +
         Expect("You don't hold the pear.")},
    {"Talk", Verb("talk") + Expect("Nobody hears you...") + "button north\n" + Verb("talk") +
                 Expect("to the trolls") + "key space\n" + Expect("The Trolls does not answer...") +
                 Verb("push") + Expect("...wonder what...") + "button south\nbutton east\n" +
                 Verb("talk") + "key esc\n" + ExpectNot("Go away!") + Verb("talk") + "key space\n" +
                 Expect("Go away!")},
    {"PlayPushPullTurn",
     Verb("play") + Expect("You hold nothing...") + Do("get", "flute") + Do("play", "flute") +
         Expect("A merry tune.") + Do("get", "horn") + Do("play", "horn") +
         Expect("You play the horn.") + Do("get", "harp") + Do("play", "harp") +
         Expect("It would be very foolish...") + Do("get", "basket") +
         Do2("put", "horn", "basket") + Do("play", "horn") + Expect("You don't hold the horn.") +
         // Push, pull and turn work on what lies in the location.
         Do("push", "button") + Expect("You push the button.") + Do("pull", "rope") +
         Expect("The rope creaks.") + Do("turn", "wheel") + Expect("The wheel spins.") +
         Do("push", "rope") + Expect("You can't...") + Do("pull", "button") +
         Expect("You can't...") + Do("turn", "button") + Expect("You can't...")},
};

// The verb reports first; only then does the poison end the game.
TEST(Poison, EndsTheGameAfterTheVerbsOwnMessage) {
  // The potion lies in the flask, so the flask is picked up and the potion is drunk from it; the
  // mushroom lies in the Hall and is picked up itself.
  for (const auto& [verb, what] :
       {std::pair<std::string, std::string>{"drink", "potion"}, {"eat", "mushroom"}}) {
    auto run = Replay(InteractionWorld(), "poison-" + verb,
                      Do("get", what == "potion" ? "flask" : what) + Do(verb, what) +
                          Poisoned("You " + verb + " the " + what + "."));
    // A non-zero status means the replay itself failed, so the order checks below would mean
    // nothing.
    ASSERT_EQ(run.result.status, 0) << run.result.error << "\n" << run.result.transcript;
    const std::string& t = run.result.transcript;
    const auto own = t.find("You " + verb + " the " + what + ".");
    const auto sick = t.find("You suddenly feel sick...");
    ASSERT_NE(own, std::string::npos) << t;
    ASSERT_NE(sick, std::string::npos) << t;
    // Transcript positions prove the order: the verb's message, then the sickness, then the dying
    // line.
    EXPECT_LT(own, sick);
    EXPECT_LT(sick, t.find("Terrified, you realize that you are dying."));
  }
}

// Each interaction case also builds its own world, so eating the apple in one case leaves it for
// the next.
INSTANTIATE_TEST_SUITE_P(Actions, InteractionVerbs, ::testing::ValuesIn(kInteractionCases),
                         CaseName);

}  // namespace
}  // namespace adv::testing

// SPDX-License-Identifier: GPL-3.0-or-later
// Carrying verbs: get, drop, put, wear, take off, with the carried weight,
// size and score read back from the inventory.
#include <gtest/gtest.h>

#include "actions/verb_replay.h"

namespace adv::testing {
namespace {

// Adds a plain noun and sets the three numbers the inventory reads back (weight, carried size,
// score points); it hands back the same noun so the world builder can set further flags on it.
NounType& Thing(TestWorld& w, uint16_t index, const std::string& ait, uint16_t location,
                uint8_t size, uint8_t weight, uint8_t points = 0) {
  NounType& n = w.AddNoun(index, ait, location);
  n.size = size;
  n.weight = weight;
  n.points = points;
  return n;
}

// A Thing marked closable, which is what lets the verbs put nouns into it; `closed` chooses
// whether it starts shut, which the "You must open it first..." refusal needs.
NounType& Container(TestWorld& w, uint16_t index, const std::string& ait, uint16_t location,
                    uint8_t size, uint8_t weight, bool closed = false, uint8_t points = 0) {
  NounType& n = Thing(w, index, ait, location, size, weight, points);
  n.closable = true;
  n.closed = closed;
  return n;
}

// Every noun lies in the Hall (2) or inside a container there, so all cases start from one room;
// direction[1] leads north to the Cellar and direction[2] back.
TestWorld CarryWorld() {
  TestWorld w;
  w.AddRoom(2, "Hall").direction[1] = 3;
  w.AddRoom(3, "Cellar").direction[2] = 2;
  // Being a light matters only once it is lit: a lit lamp put into the box is refused as "Too
  // dangerous!", while the unlit lamp goes in.
  NounType& lamp = Thing(w, 200, "lamp", 2, 5, 5, 3);
  lamp.is_light = true;
  // The box carries the coin (202 lies at 201), so getting it adds 10+3 = 13 weight but only its
  // own 20 size and 4 points.
  Container(w, 201, "box", 2, 20, 10, false, 4);
  Thing(w, 202, "coin", 201, 2, 3, 5);
  // Both unmovable and drinkable: "get statue" answers "You can't..." and not the spill message,
  // so the unmovable check comes first.
  NounType& statue = Thing(w, 203, "statue", 2, 50, 50);
  statue.unmovable = true;
  statue.drinkable = true;
  w.AddNoun(204, "water", 2).drinkable = true;
  Container(w, 205, "bag", 2, 10, 1);
  // Shut from the start, so putting into it is refused until it is opened.
  Container(w, 206, "chest", 2, 30, 10, true);
  // The purse's size equals the lamp's (5), and putting the lamp into it is refused for lack of
  // room, while the bag (10) takes it.
  Container(w, 207, "purse", 2, 5, 1);
  Thing(w, 208, "cloak", 2, 10, 2, 1).wearable = true;
  // Over 100 in both size and weight, so getting it always fails.
  Thing(w, 209, "crate", 2, 101, 101);
  // The limits end at 100: anvil 95 + lamp 5 = 100 weight is allowed, and the cloak's 2 more is
  // "Too heavy".
  Thing(w, 210, "anvil", 2, 1, 95);
  // Same for size: sack 95 + lamp 5 = 100 fits, and the coin's 2 more is "Too big".
  Thing(w, 211, "sack", 2, 95, 1);
  Container(w, 212, "bottle", 2, 5, 2);
  Thing(w, 213, "wine", 212, 1, 3).drinkable = true;
  // A wearable container holding the ring, so the case can show that what lies in a worn item is
  // not itself worn.
  Container(w, 214, "pouch", 2, 5, 1).wearable = true;
  Thing(w, 215, "ring", 214, 1, 1);
  // Two long names so "You put the golden key to the wooden chest." runs past 40 characters and
  // gets cut.
  Thing(w, 216, "golden key", 2, 1, 1);
  Container(w, 217, "wooden chest", 2, 50, 5);
  return w;
}

class CarryVerbs : public ::testing::TestWithParam<VerbCase> {};

// Each case replays against a freshly built world, so no case sees what an earlier one got,
// dropped or lit.
TEST_P(CarryVerbs, Replay) {
  ExpectReplayPasses(CarryWorld(), GetParam().name, GetParam().script);
}

// Each case is a name and one script built from the replay helpers; Inventory(weight, size, score,
// …) checks the figures after the steps before it.
const VerbCase kCarryCases[] = {
    {"BoxThenCoinOutOfIt",
     // The box brings the coin's weight but only its own size and points;
     // the coin taken out adds only its size; dropping it takes away its
     // weight, size and the points it never gave (the score stops at 0).
     Do("get", "box") + Expect("You get the box.") + Inventory(13, 20, 4, "box") +
         Do("get", "coin") + Expect("You get the coin.") + Inventory(13, 22, 4, "box") +
         Do("drop", "coin") + Expect("You drop the coin.") + Inventory(10, 20, 0, "box") +
         Do("drop", "box") + Expect("You drop the box.") + Inventory(0, 0, 0, "")},
    {"GetRefusals",
     "button north\n" + Verb("get") + Expect("...wonder what...") + "button south\n" +
         Do("get", "statue") + Expect("You can't...") + Do("get", "water") +
         Expect("The water spills all over you...!") + Do("get", "lamp") + Do("get", "lamp") +
         Expect("You already have the lamp.") + Do("get", "crate") +
         Expect("Too big. You must drop something...") +
         Expect("or put something into something else...") + Inventory(5, 5, 3, "lamp")},
    {"SizeLimitIsInclusive", Do("get", "sack") + Do("get", "lamp") + Expect("You get the lamp.") +
                                 Do("get", "coin") + Expect("Too big. You must drop something...") +
                                 Inventory(6, 100, 3, "lamp")},
    {"WeightLimitIsInclusive", Do("get", "anvil") + Do("get", "lamp") +
                                   Expect("You get the lamp.") + Do("get", "cloak") +
                                   Expect("Too heavy. You must drop something...") +
                                   ExpectNot("or put something") + Inventory(100, 6, 3, "anvil")},
    {"WearAndTakeOff",
     Verb("wear") + Expect("You hold nothing...") + Verb("take off") +
         Expect("You wear only the necessary items...") + Verb("drop") +
         Expect("You hold nothing...") + Do("get", "cloak") + Inventory(2, 10, 1, "cloak") +
         Do("wear", "cloak") + Expect("You wear the cloak.") + Do("get", "cloak") +
         Expect("You already have the cloak.") + Inventory(2, 0, 1, "cloak") + Do("get", "lamp") +
         Do("wear", "lamp") + Expect("It would be very foolish...") + Do("get", "sack") +
         Expect("You get the sack.") +
         // Taking off has no size limit.
         Do("take off", "cloak") + Expect("You take off the cloak.") +
         Inventory(8, 110, 4, "cloak")},
    {"ContentsOfContainersAreNotHeldOrWorn",
     Do("get", "pouch") + Do("wear", "pouch") + Expect("You wear the pouch.") +
         Do("take off", "ring") + Expect("You don't wear the ring.") + Do("get", "box") +
         Do("wear", "coin") + Expect("You don't hold the coin.") + Do("drop", "coin") +
         Expect("You don't hold the coin.") + Inventory(15, 20, 4, "box")},
    {"DrinkableInCarriedBottleSpills",
     Do("get", "bottle") + Inventory(5, 5, 0, "bottle") + Do("get", "wine") +
         Expect("The wine spills all over you...!") + Inventory(5, 5, 0, "bottle")},
    {"PutIntoLyingAndCarriedContainers",
     Do("get", "lamp") + Inventory(5, 5, 3, "lamp") + Do2("put", "lamp", "box") +
         Expect("You put the lamp to the box.") + Inventory(0, 0, 0, "") + Do("get", "lamp") +
         Inventory(5, 5, 3, "lamp") + Do("get", "bag") + Inventory(6, 15, 3, "bag") +
         Do2("put", "lamp", "bag") + Expect("You put the lamp to the bag.") +
         Inventory(6, 10, 3, "bag")},
    {"PutRefusals",
     Verb("put") + Expect("You hold nothing...") + Do("get", "lamp") + Do("get", "box") +
         // Not held: refused before the container list and the confirmation.
         Pick("put", "coin") + Expect("You don't hold the coin.") + Do2("put", "lamp", "lamp") +
         Expect("It would be very foolish...") + Do2("put", "lamp", "statue") +
         Expect("It would be very foolish...") + Do2("put", "lamp", "chest") +
         Expect("You must open it first...") + Do2("put", "lamp", "purse") +
         Expect("There isn't enough room...") + Do("light", "lamp") +
         Expect("You light the lamp.") + Do2("put", "lamp", "chest") +
         Expect("You must open it first...") + Do2("put", "lamp", "box") +
         Expect("Too dangerous!") + Inventory(18, 25, 7, "lamp")},
    {"LongSentenceIsCutTo40", Do("get", "golden key") + Do2("put", "golden key", "wooden chest") +
                                  Expect("You put the golden key to the wooden che") +
                                  ExpectNot("chest.")},
    {"CancelledCommandChangesNothing", Pick("get", "lamp") + "key esc\n" + ExpectNot("You get") +
                                           Inventory(0, 0, 0, "") + "button inventory\n" +
                                           Expect("You have played 1 round.") + "key enter\n"},
};

// CaseName turns each case's name into the test name, so a failure names the script that broke.
INSTANTIATE_TEST_SUITE_P(Actions, CarryVerbs, ::testing::ValuesIn(kCarryCases), CaseName);

}  // namespace
}  // namespace adv::testing

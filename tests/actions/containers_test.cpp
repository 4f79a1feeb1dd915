// SPDX-License-Identifier: GPL-3.0-or-later
// Container and lock verbs: open, close, lock, unlock.
#include <gtest/gtest.h>

#include "actions/verb_replay.h"

namespace adv::testing {
namespace {

// Every closable here has size 10, so what it holds never decides a case; `closed` picks the
// starting state.
NounType& Closable(TestWorld& w, uint16_t index, const std::string& ait, uint16_t location,
                   bool closed) {
  NounType& n = w.AddNoun(index, ait, location);
  n.closable = true;
  n.closed = closed;
  n.size = 10;
  return n;
}

TestWorld ContainerWorld() {
  TestWorld w;
  w.AddRoom(2, "Hall").direction[1] = 3;
  w.AddRoom(3, "Cellar").direction[2] = 2;
  Closable(w, 230, "box", 2, true);
  // A plural noun inside the box, so opening it lists "There are COIN inside." in capitals with no
  // plural ending.
  w.AddNoun(231, "coin", 230).singular = false;
  NounType& chest = Closable(w, 232, "chest", 2, true);
  chest.lockable = true;
  // Locked and shut, opened only after unlocking with noun 233; any other noun answers "You
  // can't...".
  chest.locked = true;
  chest.key = 233;
  w.AddNoun(233, "key", 2);
  w.AddNoun(234, "rock", 2);
  // Shut but empty, which gives "The crate contains nothing..." on opening.
  Closable(w, 235, "crate", 2, true);
  w.AddNoun(236, "stick", 2);
  Closable(w, 237, "bag", 2, false);
  // The case holds an open purse that holds the pearl, so opening the case shows that only what
  // lies directly inside is listed.
  Closable(w, 238, "case", 2, true);
  Closable(w, 239, "purse", 238, false);
  w.AddNoun(240, "pearl", 239);
  return w;
}

class ContainerVerbs : public ::testing::TestWithParam<VerbCase> {};

TEST_P(ContainerVerbs, Replay) {
  ExpectReplayPasses(ContainerWorld(), GetParam().name, GetParam().script);
}

// Lock and unlock refusals are checked with Pick alone, since each one is reported before any key
// is asked for.
const VerbCase kContainerCases[] = {
    {"OpenAndClose",
     Do("open", "rock") + Expect("You can't...") + Do("close", "rock") +
         Expect("It would be very foolish...") + Do("open", "box") + Expect("You open the box.") +
         Expect("There are COIN inside.") + Do("open", "box") + Expect("You don't need to.") +
         Do("close", "box") + Expect("You close the box.") + Do("close", "box") +
         Expect("You don't need to.") + Do("open", "chest") + Expect("You must unlock first...") +
         Do("open", "crate") + Expect("The crate contains nothing...") +
         // Only what lies directly inside is listed.
         Do("open", "case") + Expect("There is PURSE inside.") + ExpectNot("PEARL") +
         "button north\n" + Verb("open") + Expect("...wonder what...") + Verb("close") +
         Expect("...wonder what...")},
    {"LockAndUnlockRefusalsComeFirst",
     // Each refusal needs no key and no confirmation: the next command
     // follows straight away.
     Pick("lock", "rock") + Expect("It would be very foolish...") + Do("open", "box") +
         Pick("lock", "box") + Expect("You must close it first...") + Pick("lock", "crate") +
         Expect("You can't...") + Pick("lock", "chest") + Expect("You don't need to.") +
         Pick("unlock", "rock") + Expect("It would be very foolish...") + Pick("unlock", "box") +
         Expect("You don't need to.") + Pick("unlock", "crate") + Expect("You don't need to.") +
         Pick("unlock", "chest") + Expect("With what?")},
    {"KeysAndLocks",
     Do("get", "stick") + Do2("unlock", "chest", "stick") + Expect("You can't...") +
         Do("get", "bag") + Do("get", "key") + Do2("put", "key", "bag") +
         // A key lying in a carried bag is refused before the confirmation.
         Pick("unlock", "chest") + "choose key\n" + Expect("You don't hold the key.") +
         Do("get", "key") + Pick("unlock", "chest") + "choose key\nkey esc\n" +
         ExpectNot("You unlock") + Do("open", "chest") + Expect("You must unlock first...") +
         Do2("unlock", "chest", "key") + Expect("You unlock the chest.") + Pick("unlock", "chest") +
         Expect("You don't need to.") + Do("open", "chest") + Expect("You open the chest.") +
         Expect("The chest contains nothing...") + Do("close", "chest") +
         Do2("lock", "chest", "stick") + Expect("You can't...") + Do2("lock", "chest", "key") +
         Expect("You lock the chest.") + Do("open", "chest") + Expect("You must unlock first...")},
};

// Each case gets a fresh ContainerWorld, so the chest starts locked in every one.
INSTANTIATE_TEST_SUITE_P(Actions, ContainerVerbs, ::testing::ValuesIn(kContainerCases), CaseName);

// A location whose key is the lever sends the player on whenever the lever
// is opened, played, pushed, pulled or turned; the two rooms send the player
// back and forth.
TestWorld SpecialWorld() {
  TestWorld w;
  RoomType& hall = w.AddRoom(2, "Hall");
  // The Hall's event is set off by the lever and sends the player to room 3; the Vault's sends
  // them back to 2.
  hall.key = 220;
  hall.special = 3;
  hall.direction[3] = 4;
  RoomType& vault = w.AddRoom(3, "Vault");
  vault.key = 220;
  vault.special = 2;
  // The Vault's 7 points count once, however many times the event brings the player back.
  vault.points = 7;
  RoomType& annex = w.AddRoom(4, "Annex");
  // The Annex's event needs the grate, which lies there, and sends the player to the Hall.
  annex.key = 222;
  annex.special = 2;
  // Starts in the player's hands, so every verb can reach it at once; closed, so "open" does not
  // stop at "You don't need to.".
  NounType& lever = w.AddNoun(220, "lever", carrying);
  lever.closable = true;
  lever.closed = true;
  lever.playable = lever.pushable = lever.pullable = lever.turnable = true;
  NounType& grate = w.AddNoun(222, "grate", 4);
  // Locked and not turnable, so "open" and "turn" are refused with no event, while "push" is
  // allowed and sets it off.
  grate.closable = grate.closed = grate.lockable = grate.locked = true;
  grate.pushable = true;
  // Section names carry the room number the description or event text belongs to.
  w.AddSection("ROOM_DESCR 2", {"A stone hall."}, "ROOM_DESCR");
  w.AddSection("ROOM_DESCR 3", {"A dusty vault."}, "ROOM_DESCR");
  w.AddSection("SPECIAL_DESCR 3", {"A passage opens!"}, "SPECIAL_DESCR");
  w.AddSection("SPECIAL_DESCR 2", {"You slide back."}, "SPECIAL_DESCR");
  return w;
}

TEST(SpecialEvents, FiveVerbsSetOffTheLocationsEvent) {
  // Each event shows its text and waits for Enter before play goes on in the new room.
  const std::string to_vault = Expect("A passage opens!") + Expect("-<Enter>-") + "key enter\n";
  const std::string to_hall = Expect("You slide back.") + Expect("-<Enter>-") + "key enter\n";
  ExpectReplayPasses(SpecialWorld(), "special-five",
                     Do("open", "lever") + to_vault + Expect("A dusty vault.") +
                         Do("play", "lever") + to_hall + Do("push", "lever") + to_vault +
                         Do("pull", "lever") + to_hall + Do("turn", "lever") + to_vault +
                         // The lever was never opened: opening it again works.
                         Do("open", "lever") + to_hall + "look\n" + Expect("A stone hall.") +
                         // The vault's points were given once.
                         Inventory(0, 0, 7, ""));
}

TEST(SpecialEvents, VerbRefusalsComeBeforeTheEvent) {
  // The east move reaches the Annex; a refused verb shows no Enter pause, and only the allowed
  // push moves the player back to the Hall.
  ExpectReplayPasses(SpecialWorld(), "special-refusals",
                     "button east\n" + Do("turn", "grate") + Expect("You can't...") +
                         ExpectNot("-<Enter>-") + Do("open", "grate") +
                         Expect("You must unlock first...") + Do("push", "grate") +
                         Expect("You slide back.") + "key enter\nlook\n" + Expect("A stone hall."));
}

}  // namespace
}  // namespace adv::testing

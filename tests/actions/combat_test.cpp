// SPDX-License-Identifier: GPL-3.0-or-later
// Combat verbs: attack, shoot and throw, with `all`, thresholds and shots.
#include <gtest/gtest.h>

#include "actions/verb_replay.h"

namespace adv::testing {
namespace {

// Each creature sits in its own room off the Hall, so walking in starts the fight with just that
// one.
TestWorld CombatWorld() {
  TestWorld w;
  RoomType& hall = w.AddRoom(2, "Hall");
  hall.direction[1] = 3;  // north: the troll
  hall.direction[3] = 4;  // east: the ogre
  hall.direction[4] = 5;  // west: the goblin, in the dark
  w.AddRoom(3, "Lair").direction[2] = 2;
  w.AddRoom(4, "Den").direction[4] = 2;
  w.AddRoom(5, "Cave").light = 1;
  CreatureType& troll = w.AddCreature(300, "troll", 3);
  // Weapon `all` lets any noun marked as a weapon defeat the troll; threshold 1 allows one miss
  // before the creature strikes back, and a second miss kills the player.
  troll.weapon = all;
  troll.threshold = 1;
  troll.points = 10;
  CreatureType& ogre = w.AddCreature(301, "ogre", 4);
  // The ogre falls only to the knife (273): the sword misses it, and the thrown knife defeats it.
  ogre.weapon = 273;
  ogre.threshold = 1;
  ogre.points = 20;
  w.AddCreature(302, "goblin", 5).weapon = 273;
  w.AddNoun(270, "sword", 2).is_weapon = true;
  w.AddNoun(271, "stick", 2);
  NounType& gun = w.AddNoun(272, "gun", 2);
  gun.can_shoot = true;
  // Two shots: one defeats the troll and one is fired in the empty Hall, so the third shot finds
  // none.
  gun.num_shots = 2;
  NounType& knife = w.AddNoun(273, "knife", 2);
  knife.is_weapon = true;
  knife.points = 2;
  // No shots are set, so the first try with the pistol already reports "You have no more
  // shots...".
  w.AddNoun(274, "pistol", 2).can_shoot = true;
  NounType& bag = w.AddNoun(275, "bag", 2);
  bag.closable = true;
  bag.size = 10;
  // Lies inside the bag (275): getting the bag does not make the dagger held, hence "You don't
  // hold the dagger."
  w.AddNoun(276, "dagger", 275).is_weapon = true;
  return w;
}

class CombatVerbs : public ::testing::TestWithParam<VerbCase> {};

TEST_P(CombatVerbs, Replay) {
  ExpectReplayPasses(CombatWorld(), GetParam().name, GetParam().script);
}

// The kill, the two pauses, the score and the end.
std::string Killed(const std::string& who) {
  // After the kill the game waits for Enter twice, once for the kill and once after the score, and
  // the script then expects the game to end with exit 1.
  return Expect("The " + who + " kills you.") + Expect("-<Enter>-") + "key enter\n" +
         Expect("You have scored") + "key enter\nexpect-exit 1\n";
}

// The fight cases walk into a creature's room with a single "button <direction>" and read the
// outcome from the transcript.
const VerbCase kCombatCases[] = {
    {"NobodyThere", Verb("attack") + Expect("There is nobody...") + Do("get", "gun") +
                        Do("shoot", "gun") + Expect("You shoot with the gun.") +
                        Do("get", "knife") + Do("throw", "knife") + Expect("You throw the knife.") +
                        Do("get", "knife") + Expect("You get the knife.") +
                        Inventory(2, 2, 2, "gun")},
    {"AttackRefusals",
     "button north\n" + Verb("attack") + Expect("the troll") + Expect("With what?") +
         "button south\n" + Do("get", "stick") + Do("get", "bag") + Do("get", "sword") +
         "button east\n" + Do("attack", "stick") + Expect("It would be very foolish...") +
         Do("attack", "dagger") + Expect("You don't hold the dagger.") +
         // Neither refusal counted a round: a threshold of 1 still allows this miss.
         Do("attack", "sword") + Expect("The ogre avoids the blow!") + ExpectNot("kills you")},
    {"AttackWithAnyWeaponDefeatsAll",
     Do("get", "sword") + "button north\n" + Pick("attack", "sword") + Expect("with the sword") +
         "key space\n" + Expect("You attack to the troll with the sword.") +
         Expect("The troll disappears!") + Inventory(1, 1, 10, "sword") + Verb("attack") +
         Expect("There is nobody...")},
    {"SecondMissedAttackKills", Do("get", "sword") + "button east\n" + Do("attack", "sword") +
                                    Expect("You attack to the ogre with the sword.") +
                                    Expect("The ogre avoids the blow!") + ExpectNot("kills you") +
                                    Do("attack", "sword") + Expect("The ogre avoids the blow!") +
                                    Killed("ogre")},
    {"ShootUsesShots",
     Verb("shoot") + Expect("With what?") + Do("get", "gun") + Do("get", "pistol") +
         Do("get", "stick") + "button north\n" + Pick("shoot", "pistol") + Expect("to the troll") +
         Expect("with the pistol") + "key space\n" + Expect("You have no more shots...") +
         Do("shoot", "stick") + Expect("It would be very foolish...") + Do("shoot", "gun") +
         Expect("You shoot to the troll with the gun.") + Expect("The troll disappears!") +
         Inventory(3, 3, 10, "gun") + "button south\n" + Do("shoot", "gun") +
         Expect("You shoot with the gun.") + Do("shoot", "gun") +
         Expect("You have no more shots...")},
    {"MissedShotsCountRounds", Do("get", "gun") + "button east\n" + Do("shoot", "gun") +
                                   Expect("You shoot to the ogre with the gun.") +
                                   Expect("Nothing happens...") + Do("shoot", "gun") +
                                   Expect("Nothing happens...") + Killed("ogre")},
    {"ThrowFatalObjectOnly",
     Do("get", "knife") + "button north\n" + Pick("throw", "knife") + Expect("to the troll") +
         "key space\n" + Expect("You throw the knife to the troll!") +
         Expect("The troll avoids the blow!") + Do("get", "knife") + "button south\n" +
         "button east\n" + Do("throw", "knife") + Expect("You throw the knife to the ogre!") +
         Expect("The ogre disappears!") +
         // The knife's points went with it; the ogre's came in.
         Inventory(0, 0, 20, "") + Do("get", "knife") + Expect("You get the knife.")},
    {"ThrowInTheDarkStartsNoFight", Do("get", "knife") + "button west\n" + Pick("throw", "knife") +
                                        ExpectNot("goblin") + "key space\n" +
                                        Expect("You throw the knife.") + ExpectNot("avoids")},
    {"ThrowRefusals", Verb("throw") + Expect("You hold nothing...") + Do("get", "bag") +
                          Do("throw", "dagger") + Expect("You don't hold the dagger.")},
};

INSTANTIATE_TEST_SUITE_P(Actions, CombatVerbs, ::testing::ValuesIn(kCombatCases), CaseName);

// The creature phrase goes on the first command row right after what the
// verb has written there.
TEST(CommandLine, CreaturePhrasesFollowTheVerbAndObject) {
  // The Graph only measures text in the same font, direction and size the expected lines assume,
  // giving the x at which the creature phrase should start.
  Graph g;
  g.SetTextStyle(SmallFont, HorizDir, 4);
  auto at = [&](const std::string& before, const std::string& phrase) {
    // Builds the transcript line expected for the phrase: x is the row's start (32) plus the width
    // of what the verb already wrote, y is 206, the first command row.
    return "text " + std::to_string(32 + g.TextWidth(before)) + " 206 " + phrase + "\n";
  };
  // Each Pick is cancelled with Escape, so the world stays the same and the three verbs are
  // checked one after another in the troll's lair.
  auto run = Replay(CombatWorld(), "command-line",
                    Do("get", "knife") + Do("get", "gun") + "button north\n" +
                        Pick("attack", "knife") + "key esc\n" + Pick("shoot", "gun") + "key esc\n" +
                        Pick("throw", "knife") + "key esc\n");
  ASSERT_EQ(run.result.status, 0) << run.result.error;
  const std::string& t = run.result.transcript;
  EXPECT_NE(t.find(at("attack ", "the troll")), std::string::npos) << t;
  EXPECT_NE(t.find(at("shoot ", "to the troll")), std::string::npos) << t;
  // Throw writes the object before the creature, so its phrase follows "throw the knife " rather
  // than just the verb.
  EXPECT_NE(t.find(at("throw the knife ", "to the troll")), std::string::npos) << t;
}

}  // namespace
}  // namespace adv::testing

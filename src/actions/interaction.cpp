// SPDX-License-Identifier: GPL-3.0-or-later
// Drink, eat, talk, play, and push / pull / turn. Playing, pushing, pulling
// or turning the current location's key object sets off its special event.
#include "actions/messages.h"
#include "actions/verb_frame.h"

namespace adv {

using namespace verbs;

namespace {

// Takes a consumed object out of the world and off the player's counters.
// The size only comes off when it was in hand: a drink can be had from an
// open container the player carries.
void Consume(Game& game, const NounType& obj) {
  ChangeNoun(game, obj.index, [](NounType& n) { n.location = no_place; });
  game.totweight = Game::SubClamp(game.totweight, game.EffWeight(obj));
  if (obj.location == carrying) game.totsize = Game::SubClamp(game.totsize, obj.size);
  game.score = Game::SubClamp(game.score, obj.points);
  game.Message(Done(game, obj));
  if (obj.poisonous) game.Poisoned();
}

}  // namespace

void Game::Drink() {
  if (!Offer(*this, carrying, dum1, dum2, kFirstListColour, ait1, youholdnothing)) return;
  if (!Go_On()) return;
  const NounType obj = objectchosen;
  if (!obj.drinkable) {
    Message(foolish);
    return;
  }
  Consume(*this, obj);
}

void Game::Eat() {
  const auto held = ChooseHeld(*this);
  if (!held) return;
  const NounType obj = *held;
  if (!obj.edible) {
    Message(foolish);
    return;
  }
  Consume(*this, obj);
}

void Game::Talk() {
  if (!creatureinroom) {
    Message(nobodyhears);
    return;
  }
  CommandPhrase(*this, verbchosen + " ", ToCreature(mycreature));
  if (!Go_On()) return;
  if (!Section(*this, "TALK", mycreature.index)) {
    Message(Subject(mycreature) + std::string(notanswer));
  }
}

void Game::Play() {
  const auto held = ChooseHeld(*this);
  if (!held) return;
  const NounType obj = *held;
  if (!obj.playable) {
    Message(foolish);
    return;
  }
  if (obj.index == mylocation.key) {
    Do_Special();
    return;
  }
  if (!Section(*this, "PLAY_DESCR", obj.index)) Message(Done(*this, obj));
}

void Game::Push_Turn_Pull(int cas) {
  if (!Offer(*this, carrying, wearing, mylocation.index, kFirstListColour, ait1, thereisnothing))
    return;
  if (!Go_On()) return;
  const NounType obj = objectchosen;
  bool actlogical = false;
  std::string acthead;
  switch (cas) {
    case 13:
      actlogical = obj.pullable;
      acthead = "PULL";
      break;
    case 14:
      actlogical = obj.pushable;
      acthead = "PUSH";
      break;
    case 21:
      actlogical = obj.turnable;
      acthead = "TURN";
      break;
    default:
      break;
  }
  if (!actlogical) {
    Message(youcannot);
    return;
  }
  if (obj.index == mylocation.key) {
    Do_Special();
    return;
  }
  if (!Section(*this, acthead + "_DESCR", obj.index)) Message(Done(*this, obj));
}

}  // namespace adv

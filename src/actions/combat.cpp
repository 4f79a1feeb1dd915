// SPDX-License-Identifier: GPL-3.0-or-later
// Combat verbs: attack, shoot, throw. A creature hit with its fatal object
// disappears for good; one that survives counts the round and may kill the
// player once the rounds pass its threshold.
#include "actions/messages.h"
#include "actions/verb_frame.h"

namespace adv {

using namespace verbs;

namespace {

void Destroy(Game& game) {
  const CreatureType& c = game.mycreature;
  Line(game, Subject(c) + std::string(iskilled));
  game.score = static_cast<uint16_t>(game.score + c.points);
  ChangeCreature(game, c.index, [](CreatureType& e) { e.location = no_place; });
  game.creatureinroom = false;
  game.CloseCreaturePopup();
}

// `failure` is the line written when the creature survives; the round may
// then be the one too many.
void Strike(Game& game, bool fatal, const std::string& failure) {
  game.fightturns = static_cast<uint16_t>(game.fightturns + 1);
  if (fatal) {
    Destroy(game);
    return;
  }
  Line(game, failure);
  game.Check_Turns(game.fightturns, game.mycreature.threshold);
}

bool FatalWeapon(const CreatureType& c, const NounType& weapon) {
  return c.weapon == all || c.weapon == weapon.index;
}

std::string WithWeapon(const Game& game, const NounType& weapon) {
  return game.YouAct() + ToCreature(game.mycreature) + " " +
         Game::WithAitiat(weapon.singular, weapon.ait.str()) + ".";
}

}  // namespace

void Game::Fight() {
  if (!creatureinroom) {
    Message(nobodythere);
    return;
  }
  CommandPhrase(*this, verbchosen + " ", Aitiatiki(mycreature.singular, mycreature.ait.str()));
  if (!Offer(*this, carrying, dum1, dum2, kFirstListColour, withe, withwhat)) return;
  if (!Go_On()) return;
  const NounType obj = objectchosen;
  if (obj.location != carrying) {
    Message(NotHolding(obj));
    return;
  }
  if (!obj.is_weapon) {
    Message(foolish);
    return;
  }
  Message(WithWeapon(*this, obj));
  Strike(*this, FatalWeapon(mycreature, obj), Subject(mycreature) + std::string(attackfailed));
}

void Game::Shoot() {
  ChooseObject(carrying, dum1, dum2, kFirstListColour);
  if (!objectselected) {
    Message(withwhat);
    return;
  }
  if (creatureinroom) CommandPhrase(*this, verbchosen + " ", ToCreature(mycreature));
  DisplaySelected(withe);
  if (!Go_On()) return;
  const NounType obj = objectchosen;
  if (obj.location != carrying) {
    Message(NotHolding(obj));
    return;
  }
  if (!obj.can_shoot) {
    Message(foolish);
    return;
  }
  if (obj.num_shots == 0) {
    Message(nomoreshots);
    return;
  }
  ChangeNoun(*this, obj.index,
             [](NounType& n) { n.num_shots = static_cast<uint8_t>(SubClamp(n.num_shots, 1)); });
  if (!creatureinroom) {
    Message(YouAct() + WithAitiat(obj.singular, obj.ait.str()) + ".");
    return;
  }
  Message(WithWeapon(*this, obj));
  Strike(*this, FatalWeapon(mycreature, obj), std::string(nothinghappens));
}

void Game::Throw() {
  if (!Offer(*this, carrying, dum1, dum2, kFirstListColour, ait1, youholdnothing)) return;
  const NounType obj = objectchosen;
  if (creatureinroom && !Dark()) {
    CommandPhrase(*this, verbchosen + " " + Phrase(obj) + " ", ToCreature(mycreature));
  }
  if (!Go_On()) return;
  if (obj.location != carrying) {
    Message(NotHolding(obj));
    return;
  }
  // It lands here as if dropped, whatever happens to the creature.
  const uint16_t here = mylocation.index;
  ChangeNoun(*this, obj.index, [here](NounType& n) { n.location = here; });
  totweight = SubClamp(totweight, EffWeight(obj));
  totsize = SubClamp(totsize, obj.size);
  score = SubClamp(score, obj.points);
  if (!creatureinroom || Dark()) {
    Message(Done(*this, obj));
    return;
  }
  Message(YouAct() + Phrase(obj) + " " + ToCreature(mycreature) + "!");
  // Any-weapon creatures still need their own object thrown at them.
  Strike(*this, mycreature.weapon == obj.index, Subject(mycreature) + std::string(attackfailed));
}

}  // namespace adv

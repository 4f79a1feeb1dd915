// SPDX-License-Identifier: GPL-3.0-or-later
// Carrying verbs: get, drop, put, wear, take off. They keep the carried
// weight and size and the score in step with every move; subtractions stop
// at zero, since the rules can take away what was never added (an object
// taken out of a carried box and dropped gives back points it never gave).
#include "actions/messages.h"
#include "actions/verb_frame.h"

namespace adv {

using namespace verbs;

void Game::Take() {
  const uint16_t here = mylocation.index;
  if (!Offer(*this, here, carrying, wearing, kFirstListColour, ait1, thereisnothing)) return;
  if (!Go_On()) return;
  const NounType obj = objectchosen;
  if (obj.unmovable) {
    Message(youcannot);
    return;
  }
  if (obj.drinkable) {
    ChangeNoun(*this, obj.index, [](NounType& n) { n.location = no_place; });
    Message(Subject(obj) + std::string(spilled) + "!");
    return;
  }
  if (obj.location == carrying || obj.location == wearing) {
    Message(std::string(alreadyhave) + Phrase(obj) + ".");
    return;
  }
  if (obj.size + totsize > maxcarried) {
    Message(std::string(toobig) + std::string(youmustdropsomething));
    Line(*this, orputit);
    return;
  }
  if (obj.location == here || EffLocation(obj) == here) {
    const uint16_t weight = EffWeight(obj);
    if (weight + totweight > maxcarried) {
      Message(std::string(tooheavy) + std::string(youmustdropsomething));
      return;
    }
    totweight = static_cast<uint16_t>(totweight + weight);
    score = static_cast<uint16_t>(score + obj.points);
  }
  // Out of a carried or worn container: its weight is already borne and its
  // points were never the container's to give.
  totsize = static_cast<uint16_t>(totsize + obj.size);
  ChangeNoun(*this, obj.index, [](NounType& n) { n.location = carrying; });
  Message(Done(*this, obj));
}

void Game::Drop() {
  const auto held = ChooseHeld(*this);
  if (!held) return;
  const NounType obj = *held;
  const uint16_t here = mylocation.index;
  ChangeNoun(*this, obj.index, [here](NounType& n) { n.location = here; });
  totweight = SubClamp(totweight, EffWeight(obj));
  totsize = SubClamp(totsize, obj.size);
  score = SubClamp(score, obj.points);
  Message(Done(*this, obj));
}

void Game::Put() {
  const uint16_t here = mylocation.index;
  if (!Offer(*this, carrying, dum1, dum2, kFirstListColour, ait1, youholdnothing)) return;
  const NounType first = objectchosen;
  if (first.location != carrying) {
    Message(NotHolding(first));
    return;
  }
  // The list holds at least `first`, so a container is always chosen.
  ChooseObject(carrying, wearing, here, kSecondListColour);
  DisplaySelected(empr);
  if (!Go_On()) return;
  const NounType box = objectchosen;
  if (box.index == first.index || !box.closable) {
    Message(foolish);
    return;
  }
  if (box.closed) {
    Message(mustopenfirst);
    return;
  }
  if (first.size >= Capacity(box)) {
    Message(nofit);
    return;
  }
  if (first.is_light && first.on) {
    Message(catchfire);
    return;
  }
  if (box.location == here || EffLocation(box) == here) {
    totweight = SubClamp(totweight, EffWeight(first));
    score = SubClamp(score, first.points);
  }
  totsize = SubClamp(totsize, first.size);
  const uint16_t into = box.index;
  ChangeNoun(*this, first.index, [into](NounType& n) { n.location = into; });
  Message(YouAct() + Phrase(first) + " " + Emprotheto(box.singular, box.ait.str()) + ".");
}

void Game::WearIt() {
  const auto held = ChooseHeld(*this);
  if (!held) return;
  const NounType obj = *held;
  if (!obj.wearable) {
    Message(foolish);
    return;
  }
  ChangeNoun(*this, obj.index, [](NounType& n) { n.location = wearing; });
  totsize = SubClamp(totsize, obj.size);
  Message(Done(*this, obj));
}

void Game::Unwear() {
  if (!Offer(*this, wearing, dum1, dum2, kFirstListColour, ait1, youwearnothing)) return;
  if (!Go_On()) return;
  const NounType obj = objectchosen;
  if (obj.location != wearing) {
    Message(NotHolding(obj, "wear"));
    return;
  }
  // No size limit: taking something off never fails.
  ChangeNoun(*this, obj.index, [](NounType& n) { n.location = carrying; });
  totsize = static_cast<uint16_t>(totsize + obj.size);
  Message(Done(*this, obj));
}

}  // namespace adv

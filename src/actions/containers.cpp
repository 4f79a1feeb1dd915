// SPDX-License-Identifier: GPL-3.0-or-later
// Container and lock verbs: open, close, lock, unlock. Opening the current
// location's key object sets off its special event instead.
#include "actions/messages.h"
#include "actions/verb_frame.h"

namespace adv {

using namespace verbs;

namespace {

// The key part of lock and unlock, after the object's own tests: the key
// list, the not-holding test, the confirmation, then `locked` set to
// `locked_after` when the key fits.
void TurnKey(Game& game, const NounType& first, bool locked_after) {
  if (!Offer(game, carrying, dum1, dum2, kSecondListColour, withe, withwhat)) return;
  const NounType key = game.objectchosen;
  if (key.location != carrying) {
    game.Message(NotHolding(key));
    return;
  }
  if (!game.Go_On()) return;
  if (key.index != first.key) {
    game.Message(youcannot);
    return;
  }
  game.Message(Done(game, first));
  ChangeNoun(game, first.index, [locked_after](NounType& n) { n.locked = locked_after; });
}

}  // namespace

void Game::Open() {
  if (!Offer(*this, mylocation.index, carrying, wearing, kFirstListColour, ait1, thereisnothing))
    return;
  if (!Go_On()) return;
  const NounType obj = objectchosen;
  if (!obj.closable) {
    Message(youcannot);
    return;
  }
  if (!obj.closed) {
    Message(noneed);
    return;
  }
  if (obj.locked) {
    Message(mustunlockfirst);
    return;
  }
  if (obj.index == mylocation.key) {
    Do_Special();
    return;
  }
  Message(Done(*this, obj));
  ChangeNoun(*this, obj.index, [](NounType& n) { n.closed = false; });
  if (!ListContents(*this, obj)) Line(*this, Subject(obj) + std::string(isempty));
}

void Game::CloseIt() {
  if (!Offer(*this, mylocation.index, carrying, wearing, kFirstListColour, ait1, thereisnothing))
    return;
  if (!Go_On()) return;
  const NounType obj = objectchosen;
  if (!obj.closable) {
    Message(foolish);
    return;
  }
  if (obj.closed) {
    Message(noneed);
    return;
  }
  Message(Done(*this, obj));
  ChangeNoun(*this, obj.index, [](NounType& n) { n.closed = true; });
}

void Game::Lock() {
  if (!Offer(*this, mylocation.index, carrying, wearing, kFirstListColour, ait1, thereisnothing))
    return;
  const NounType first = objectchosen;
  // These four need no key and no confirmation.
  if (!first.closable) {
    Message(foolish);
    return;
  }
  if (!first.closed) {
    Message(mustclosefirst);
    return;
  }
  if (!first.lockable) {
    Message(youcannot);
    return;
  }
  if (first.locked) {
    Message(noneed);
    return;
  }
  TurnKey(*this, first, true);
}

void Game::Unlock() {
  if (!Offer(*this, mylocation.index, carrying, wearing, kFirstListColour, ait1, thereisnothing))
    return;
  const NounType first = objectchosen;
  if (!first.closable) {
    Message(foolish);
    return;
  }
  if (!first.closed || !first.lockable || !first.locked) {
    Message(noneed);
    return;
  }
  TurnKey(*this, first, false);
}

}  // namespace adv

// Container and lock verbs: open, close, lock, unlock. Opening the current
// location's key object sets off its special event instead.
#include <optional>

#include "actions/messages.h"
#include "actions/verb_frame.h"

namespace adv {

using namespace verbs;

namespace {

// The key list of lock and unlock, after the object's own tests. Returns the
// key when one is chosen and held, else answers and returns nothing.
std::optional<NounType> ChooseKey(Game& game) {
  if (!Offer(game, carrying, dum1, dum2, kSecondListColour, withe, withwhat)) return std::nullopt;
  const NounType key = game.objectchosen;
  if (key.location != carrying) {
    game.Message(NotHolding(key));
    return std::nullopt;
  }
  return key;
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
  const auto key = ChooseKey(*this);
  if (!key) return;
  if (!Go_On()) return;
  if (key->index != first.key) {
    Message(youcannot);
    return;
  }
  Message(Done(*this, first));
  ChangeNoun(*this, first.index, [](NounType& n) { n.locked = true; });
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
  const auto key = ChooseKey(*this);
  if (!key) return;
  if (!Go_On()) return;
  if (key->index != first.key) {
    Message(youcannot);
    return;
  }
  Message(Done(*this, first));
  ChangeNoun(*this, first.index, [](NounType& n) { n.locked = false; });
}

}  // namespace adv

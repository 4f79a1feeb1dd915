// SPDX-License-Identifier: GPL-3.0-or-later
// Light, extinguish, read and examine. Lighting and putting out a light
// source can change whether the location is seen, and with it the picture
// and the creature's popup.
#include "actions/messages.h"
#include "actions/verb_frame.h"
#include "engine/layout.h"

namespace adv {

using namespace verbs;

namespace {

// The held light source for light and extinguish; answers and returns false
// when it is not held or is no light source.
bool HeldLight(Game& game, const NounType& obj) {
  if (obj.location != carrying) {
    game.Message(NotHolding(obj));
    return false;
  }
  if (!obj.is_light) {
    game.Message(youcannot);
    return false;
  }
  return true;
}

}  // namespace

void Game::Light() {
  if (!Offer(*this, carrying, dum1, dum2, kFirstListColour, ait1, youholdnothing)) return;
  if (!Go_On()) return;
  const NounType obj = objectchosen;
  if (!HeldLight(*this, obj)) return;
  if (obj.on) {
    Message(noneed);
    return;
  }
  const bool was_dark = Dark();
  ChangeNoun(*this, obj.index, [](NounType& n) { n.on = true; });
  if (!was_dark) {
    Message(Done(*this, obj));
    return;
  }
  RoomLook();
  // A popup left open in the dark (a lit lamp worn since it was shown) goes
  // before the picture is repainted: showing the creature again then never
  // stacks windows, and a room still dark gets no piece of its old picture
  // back from under the popup.
  if (creatureinroom) CloseCreaturePopup();
  DisplayRoomImage();
  if (creatureinroom) DisplayCreatureImage();
}

void Game::Exting() {
  if (!Offer(*this, carrying, dum1, dum2, kFirstListColour, ait1, youholdnothing)) return;
  if (!Go_On()) return;
  const NounType obj = objectchosen;
  if (!HeldLight(*this, obj)) return;
  if (!obj.on) {
    Message(noneed);
    return;
  }
  ChangeNoun(*this, obj.index, [](NounType& n) { n.on = false; });
  if (Dark()) {
    // The creature is still there, only unseen.
    if (creatureinroom) CloseCreaturePopup();
    ClearImage();
  }
  Message(Done(*this, obj));
}

void Game::ReadIt() {
  if (!Offer(*this, mylocation.index, carrying, wearing, kFirstListColour, ait1, thereisnothing))
    return;
  if (!Go_On()) return;
  const NounType obj = objectchosen;
  if (!obj.readable) {
    Message(notreadable);
    return;
  }
  if (!Section(*this, "TEXT", obj.index)) Message(lettersdimmed);
}

void Game::Examine() {
  if (!Offer(*this, mylocation.index, carrying, wearing, kFirstListColour, ait1, thereisnothing))
    return;
  if (!Go_On()) return;
  const NounType obj = objectchosen;
  if (obj.is_mirror) {
    if (creatureinroom) CloseCreaturePopup();
    mouse.Hide();
    READBLOCKGRAPH(dev, kPictureArea.left, kPictureArea.top, 321, 200,
                   GamePath("hero.ybl").string());
    mouse.Show();
    Message(seeyourself);
    Cont();
    DisplayRoomImage();
    if (creatureinroom) DisplayCreatureImage();
  }
  if (!Section(*this, "NOUN_DESCR", obj.index)) Message(obj.there_is.str());
  if (obj.closable && !obj.closed) ListContents(*this, obj);
}

}  // namespace adv

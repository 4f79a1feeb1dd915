// SPDX-License-Identifier: GPL-3.0-or-later
// Pieces every verb is built from: offering a list and echoing the choice,
// writing report lines and command-line phrases with the cursor hidden, and
// writing a change into every table entry that carries a number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "actions/messages.h"
#include "engine/game.h"
#include "gui/mygraph.h"
#include "gui/mylib.h"

namespace adv::verbs {

// The first command-line row and where the object phrases start on it.
inline constexpr int kCommandX = 32;
inline constexpr int kCommandY = 206;
// List colours: first object, second object.
inline constexpr uint16_t kFirstListColour = 3;
inline constexpr uint16_t kSecondListColour = 13;

// Offers the objects at the three places, echoes the choice with `use` and
// answers `nothing` when there was nothing to choose. True when an object
// was chosen (the confirmation is still to come).
inline bool Offer(Game& game, uint16_t loc1, uint16_t loc2, uint16_t loc3, uint16_t colour,
                  uint8_t use, std::string_view nothing) {
  game.ChooseObject(loc1, loc2, loc3, colour);
  game.DisplaySelected(use);
  if (!game.objectselected) {
    game.Message(nothing);
    return false;
  }
  return true;
}

// A further line of a report, below what the text area shows.
inline void Line(Game& game, std::string_view text) {
  game.mouse.Hide();
  GWRITELN(game.g, text);
  game.mouse.Show();
}

// A phrase on the first command-line row, after the text `before`.
inline void CommandPhrase(Game& game, std::string_view before, std::string_view phrase) {
  game.mouse.Hide();
  game.g.OutTextXY(kCommandX + game.g.TextWidth(before), kCommandY, phrase);
  game.mouse.Show();
}

// Writes a text section with the cursor hidden; false when there is none.
inline bool Section(Game& game, std::string_view word, uint16_t number) {
  std::string header = std::string(word) + " " + N2S(number, 1);
  std::string footer = "END_" + std::string(word);
  game.mouse.Hide();
  bool found = game.ReadText(header, footer);
  game.mouse.Show();
  return found;
}

// "the lamp", "the coins".
inline std::string Phrase(const NounType& obj) {
  return Game::Aitiatiki(obj.singular, obj.ait.str());
}
inline std::string Subject(const NounType& obj) {
  return Game::Onomastiki(obj.singular, obj.name.str());
}
inline std::string Subject(const CreatureType& c) {
  return Game::Onomastiki(c.singular, c.name.str());
}
inline std::string ToCreature(const CreatureType& c) {
  return Game::Emprotheto(c.singular, c.ait.str());
}

// "You get the lamp."
inline std::string Done(const Game& game, const NounType& obj) {
  return game.YouAct() + Phrase(obj) + ".";
}

// "You don't hold the lamp."
inline std::string NotHolding(const NounType& obj, std::string_view vrb = "hold") {
  return Game::YouDontHave(obj.singular, vrb, obj.ait.str()) + ".";
}

// Applies `change` to every object entry numbered `index`.
template <class Change>
void ChangeNoun(Game& game, uint16_t index, Change change) {
  for (int i = 1; i <= game.nounno; ++i) {
    if (game.noun[i].index == index) change(game.noun[i]);
  }
}

// Applies `change` to every creature entry numbered `index`.
template <class Change>
void ChangeCreature(Game& game, uint16_t index, Change change) {
  for (int i = 1; i <= game.creatno; ++i) {
    if (game.creat[i].index == index) change(game.creat[i]);
  }
}

// Writes one line for every object lying directly in `container`; false
// when there is none.
inline bool ListContents(Game& game, const NounType& container) {
  bool any = false;
  for (int i = 1; i <= game.nounno; ++i) {
    if (game.noun[i].location == container.index) {
      Line(game, Game::ThereIsInside(game.noun[i]));
      any = true;
    }
  }
  return any;
}

// The frame of a verb on one carried object: the list of carried objects,
// the confirmation and the not-holding answer. The chosen object when the
// verb goes on.
inline std::optional<NounType> ChooseHeld(Game& game) {
  if (!Offer(game, carrying, dum1, dum2, kFirstListColour, ait1, youholdnothing)) {
    return std::nullopt;
  }
  if (!game.Go_On()) return std::nullopt;
  const NounType obj = game.objectchosen;
  if (obj.location != carrying) {
    game.Message(NotHolding(obj));
    return std::nullopt;
  }
  return obj;
}

}  // namespace adv::verbs

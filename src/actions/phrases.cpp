// SPDX-License-Identifier: GPL-3.0-or-later
// The sentence pieces the verbs answer with. Names are cut to their field
// width first; the plural is a bare "s".
#include <string>
#include <string_view>

#include "engine/game.h"
#include "gui/mylib.h"

namespace adv {

namespace {

constexpr std::size_t kNameWidth = 20;

std::string Named(std::string_view article, bool sing, std::string_view onoma) {
  std::string s(article);
  s += onoma.substr(0, kNameWidth);
  if (!sing) s += 's';
  return s;
}

}  // namespace

std::string Game::Katal(uint16_t num) {
  return num == 1 ? "" : "s";
}

std::string Game::YouAct() const {
  return "You " + verbchosen + " ";
}

std::string Game::Onomastiki(bool sing, std::string_view onoma) {
  return Named("The ", sing, onoma);
}

std::string Game::Aitiatiki(bool sing, std::string_view onoma) {
  return Named("the ", sing, onoma);
}

std::string Game::Emprotheto(bool sing, std::string_view onoma) {
  return "to " + Aitiatiki(sing, onoma);
}

std::string Game::WithAitiat(bool sing, std::string_view onoma) {
  return "with " + Aitiatiki(sing, onoma);
}

std::string Game::YouDontHave(bool sing, std::string_view vrb, std::string_view onoma) {
  return "You don't " + std::string(vrb) + " " + Aitiatiki(sing, onoma);
}

std::string Game::ThereIsInside(const NounType& obj) {
  std::string s = obj.singular ? "There is " : "There are ";
  s += UPPER(obj.name.str());
  s += " inside.";
  return s;
}

}  // namespace adv

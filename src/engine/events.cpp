// SPDX-License-Identifier: GPL-3.0-or-later
// Events that interrupt the flow of commands: a room's special event, a
// creature that kills the player, and poison.
#include <string>

#include "engine/game.h"
#include "gui/mycrt.h"
#include "gui/mygraph.h"
#include "gui/mylib.h"

namespace adv {

namespace {

constexpr std::string_view itkillsyou = " kills you.";
constexpr std::string_view gotpoison1 = "You suddenly feel sick...";
constexpr std::string_view gotpoison2 = "Terrified, you realize that you are dying.";

}  // namespace

void Game::Do_Special() {
  mouse.Hide();
  // Without a section the text area keeps what it showed.
  ReadText("SPECIAL_DESCR " + N2S(mylocation.special, 1), "END_SPECIAL_DESCR");
  GWRITELN(g, "-<Enter>-");
  mouse.Show();
  Wait(dev);
  CloseCreaturePopup();
  ChangeLocation(mylocation.special);
}

void Game::Check_Turns(uint16_t turns, uint16_t thr) {
  if (turns <= thr) return;
  EndingBegins();
  mouse.Hide();
  if (!ReadText("KILL " + N2S(mycreature.index, 1), "END_KILL")) {
    GWRITELN(g, Onomastiki(mycreature.singular, mycreature.name.str()) + std::string(itkillsyou));
  }
  Cont();
  Show_Score();
  Cont();
  mouse.Show();
  Quit();
}

void Game::Poisoned() {
  EndingBegins();
  mouse.Hide();
  GWRITELN(g, gotpoison1);
  GWRITELN(g, gotpoison2);
  Cont();
  Show_Score();
  Cont();
  mouse.Show();
  Quit();
}

}  // namespace adv

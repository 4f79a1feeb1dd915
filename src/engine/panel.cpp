// SPDX-License-Identifier: GPL-3.0-or-later
// The command panel (sixteen buttons over the main screen picture), moving
// in a direction, and one verb command from the verb list to its action.
#include <string>

#include "engine/game.h"
#include "engine/layout.h"
#include "gui/gtools.h"

namespace adv {

namespace {

// Drives the sixteen-button command panel and the verb menu. InitButtons places each button at its
// kPanelButtons rectangle. Exec_ButtonChoice sends buttons 1 to 12 to Choose_Direction with the
// room's exit, 13 to the inventory, and 14 to 16 to load, save and quit. GetCommand counts a turn,
// lets the player pick a verb, echoes it on the command line, and passes its position in the verb
// list to RunVerb unless the verb needs light in a dark room. A ListLeft thrown while a verb picks
// its object gives the turn back.
constexpr std::string_view areyousure = "Are you sure (Y/N)?";
constexpr std::string_view barsyourway = " bars your way...";
constexpr std::size_t kVerbLength = 10;

// The verb list's box and the bar that erases it.
constexpr ScrollSelectParams kVerbList{25,     250,    10,         18,        kLightGray, kYellow,
                                       kBlack, kBlack, kLightGray, SmallFont, 5,          maxverb};
constexpr ScreenRect kVerbListArea{25, 250, 145, 466};

}  // namespace

void Game::InitButtons() {
  for (int k = 1; k <= 16; ++k) {
    const ScreenRect& r = kPanelButtons[k];
    button[k].Init(static_cast<uint16_t>(r.left), static_cast<uint16_t>(r.top),
                   static_cast<uint16_t>(r.right), static_cast<uint16_t>(r.bottom), 0, 0, 0, 0, 0,
                   0, "");
  }
}

void Game::Exec_ButtonChoice(int k) {
  // Turns are counted before the move is tried, so a blocked or missing exit still costs a turn.
  if (k >= 1 && k <= 12) {
    ++turnsinroom;
    ++totturns;
    Choose_Direction(mylocation.direction[k]);
  } else if (k == 13) {
    Inventory();
  } else if (k == 14) {
    // Load and quit both ask first; any answer other than Y or y only clears the text.
    if (Sure(areyousure)) {
      Load();
    } else {
      ClearText();
    }
  } else if (k == 15) {
    Save();
  } else if (k == 16) {
    if (Sure(areyousure)) {
      EndingBegins();
      mouse.Hide();
      Show_Score();
      mouse.Show();
      Cont();
      Quit();
    }
    ClearText();
  }
}

void Game::Choose_Direction(uint16_t newplace) {
  if (!creatureinroom) {
    ChangeLocation(newplace);
    return;
  }
  // A hostile creature blocks every exit. The turn is spent, and Check_Turns compares the turns in
  // this room against the creature's threshold.
  if (mycreature.hostile) {
    Message(Onomastiki(mycreature.singular, mycreature.name.str()) + std::string(barsyourway));
    Check_Turns(turnsinroom, mycreature.time_thresh);
    return;
  }
  // A creature's popup is closed before leaving so it does not stay over the next room.
  CloseCreaturePopup();
  ChangeLocation(newplace);
}

void Game::GetCommand() {
  ++turnsinroom;
  ++totturns;
  ResetMenu();
  for (int i = 1; i <= maxverb; ++i) menu.at(i).assign(verb[i]);
  const std::optional<std::string> picked = SelectFromList(kVerbList, menu);
  if (!picked) {
    // Leaving the verb list ends the command as Escape at its confirmation.
    mouse.Hide();
    g.Bar(kVerbListArea.left, kVerbListArea.top, kVerbListArea.right, kVerbListArea.bottom);
    mouse.Show();
    GiveBackTurn();
    if (creatureinroom) Check_Turns(turnsinroom, mycreature.time_thresh);
    return;
  }
  // The verb is cut to 10 characters. If it then matches no verb[] entry, number ends as maxverb +
  // 1, the light check is skipped and RunVerb does nothing.
  verbchosen = picked->substr(0, kVerbLength);

  ClearCommand();
  mouse.Hide();
  g.OutTextXY(32, 206, verbchosen);
  g.Bar(kVerbListArea.left, kVerbListArea.top, kVerbListArea.right, kVerbListArea.bottom);
  mouse.Show();

  int number = 1;
  while (number <= maxverb && verbchosen != verb[number]) ++number;

  // Verbs that need to see refuse to work in the dark.
  static constexpr std::array<bool, maxverb + 1> needs_light{
      false, true, true, true, false, false, false, true,  false, false, true, true,
      true,  true, true, true, true,  true,  false, false, false, true,  true, false};
  // needs_light is indexed by verb number; index 0 is unused.
  if (number <= maxverb && needs_light[number] && Dark()) {
    Darkmsg();
  } else {
    try {
      RunVerb(number);
    } catch (const ListLeft&) {
      GiveBackTurn();
    }
  }
  // Every command, even one refused in the dark, gives the creature its turn check.
  if (creatureinroom) Check_Turns(turnsinroom, mycreature.time_thresh);
}

void Game::RunVerb(int number) {
  {
    // Case numbers are positions in the verb list. Verbs 13, 14 and 21 share Push_Turn_Pull and
    // pass their number so it can tell them apart.
    switch (number) {
      case 1:
        Take();
        break;
      case 2:
        Fight();
        break;
      case 3:
        CloseIt();
        break;
      case 4:
        Drink();
        break;
      case 5:
        Drop();
        break;
      case 6:
        Eat();
        break;
      case 7:
        Examine();
        break;
      case 8:
        Exting();
        break;
      case 9:
        Light();
        break;
      case 10:
        Lock();
        break;
      case 11:
        Open();
        break;
      case 12:
        Play();
        break;
      case 13:
        Push_Turn_Pull(13);
        break;
      case 14:
        Push_Turn_Pull(14);
        break;
      case 15:
        Put();
        break;
      case 16:
        ReadIt();
        break;
      case 17:
        Shoot();
        break;
      case 18:
        Unwear();
        break;
      case 19:
        Talk();
        break;
      case 20:
        Throw();
        break;
      case 21:
        Push_Turn_Pull(21);
        break;
      case 22:
        Unlock();
        break;
      case 23:
        WearIt();
        break;
      default:
        break;
    }
  }
}

void Game::ResetMenu() {
  menu.Clear();
}

}  // namespace adv

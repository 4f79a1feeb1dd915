// SPDX-License-Identifier: GPL-3.0-or-later
// The controls added around the original game (all off with --classic): keys
// that stand for panel buttons in the main loop, lists that can be left and
// worked with the keyboard, and the help popup. Each one is translated into
// what the game already does: a key presses its button (with the button's
// flash), and leaving a list ends the command as Escape at its confirmation.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>

#include "engine/game.h"
#include "gui/mygraph.h"
#include "world/cp737_case.h"

namespace adv {

namespace {

// Two columns: the keys, and what they do. An empty key column continues
// the line above; a line without a tab is a heading.
constexpr std::string_view kHelpLines[] = {
    "Keys and mouse (F1 or ? shows this again)",
    "Main screen",
    "Arrows, keypad 8 2 6 4\tnorth, south, east, west",
    "Home PgUp End PgDn\tnorthwest, northeast, southwest,",
    "keypad 7 9 1 3\tsoutheast",
    "Keypad + and -, Ins, Del\tthe extra exits 9, 10, 11, 12",
    "Tab or I\tinventory",
    "F5 / F7 / F10\tsave / load / quit",
    "F9\tspeech off / on (--speak), also in lists",
    "Space\tthe verb list",
    "Click on the picture\tlook again",
    "Lists (verbs, objects, saved games)",
    "Click an entry, or Enter\ttake it (the bar's entry)",
    "Up Down PgUp PgDn Home End\tmove the bar",
    "A letter\tthe next entry starting with it",
    "Wheel, arrows at the side\tscroll",
    "Esc or right click\tleave: nothing is done",
    "Questions",
    "Space or Enter / Esc\tgo on / cancel the command",
    "Y / N\tyes / no",
    "Panel",
    "Twelve direction buttons\tmove that way; 9-12: extra exits",
    "Centre button\tinventory",
    "Left column\tload, save, quit",
    "F11 or Alt+Enter\tfull screen; F12: screenshot",
    "Any key or click closes this help.",
};

constexpr int kHelpLeft = 40;
constexpr int kHelpRight = 600;
constexpr int kHelpTop = 16;
constexpr int kKeyColumn = 16;    // from the popup's left edge
constexpr int kWhatColumn = 232;  // from the popup's left edge

}  // namespace

int Game::ButtonForKey(const KeyStroke& key) {
  if (key.IsExtended()) {
    switch (key.scan) {
      case kScanUp:
        return 1;
      case kScanDown:
        return 2;
      case kScanRight:
        return 3;
      case kScanLeft:
        return 4;
      case kScanPgUp:
        return 5;
      case kScanHome:
        return 6;
      case kScanPgDn:
        return 7;
      case kScanEnd:
        return 8;
      case kScanInsert:
        return 11;
      case kScanDelete:
        return 12;
      case kScanF5:
        return 15;
      case kScanF7:
        return 14;
      case kScanF10:
        return 16;
      default:
        return 0;
    }
  }
  if (key.origin == KeyOrigin::kKeypad) {
    // With Num Lock the keypad gives digits; it moves all the same.
    switch (key.code) {
      case '8':
        return 1;
      case '2':
        return 2;
      case '6':
        return 3;
      case '4':
        return 4;
      case '9':
        return 5;
      case '7':
        return 6;
      case '3':
        return 7;
      case '1':
        return 8;
      case '+':
        return 9;
      case '-':
        return 10;
      default:
        return 0;
    }
  }
  // I, or the same key on a Greek layout (iota).
  constexpr uint8_t kCapitalIota = 136;
  if (key.origin == KeyOrigin::kMain && (key.code == 9 || key.code == 'i' || key.code == 'I' ||
                                         Cp737Upper(key.code) == kCapitalIota)) {
    return 13;
  }
  return 0;
}

bool Game::IsHelpKey(const KeyStroke& key) {
  if (key.IsExtended()) return key.scan == kScanF1;
  return key.origin != KeyOrigin::kExtended && key.code == '?';
}

bool Game::TakeBoundKey() {
  for (;;) {
    if (const std::optional<KeyStroke> key = dev.PeekKeyStroke()) {
      const int b = ButtonForKey(*key);
      const bool speech_key = key->IsExtended() && key->scan == kScanF9;
      if (b == 0 && !IsHelpKey(*key) && !speech_key) return false;
      dev.ReadKeyStroke();
      if (speech_key) {
        // Speech is the device's own; the game's state does not change.
        dev.ToggleSpeech();
        return true;
      }
      if (b == 0) {
        ShowHelp();
        return true;
      }
      ClearCommand();
      // A disabled button answers a key as it answers a click: not at all.
      if (button[b].PressedByKey(dev, mouse)) Exec_ButtonChoice(b);
      return true;
    }
    if (dev.MouseCountsPending(leftbutton)) return false;
    dev.WaitForEvent();
  }
}

std::optional<std::string> Game::SelectFromList(const ScrollSelectParams& p,
                                                const MenuSelections& list) {
  if (classic) return SCROLLSELECT(dev, mouse, p, list);
  ListComforts comforts;
  comforts.help = [this] { ShowHelp(); };
  return ScrollSelectWithComforts(dev, mouse, p, list, comforts);
}

void Game::ShowHelp() {
  // The drawing state is the caller's (a list may be open underneath).
  const TextSettingsType text = g.GetTextSettings();
  const FillSettingsType fill = g.GetFillSettings();
  const LineSettingsType line = g.GetLineSettings();
  const int color = g.GetColor();

  g.SetTextStyle(SmallFont, HorizDir, 4);
  g.SetTextJustify(LeftText, TopText);
  const int pitch = g.TextHeight("W") + 4;
  const int count = static_cast<int>(std::size(kHelpLines));
  const int bottom = std::min(g.GetMaxY() - 4, kHelpTop + 16 + pitch * count);

  mouse.Hide();
  win.GPopup(kHelpLeft, kHelpTop, kHelpRight, bottom, threed, kWhite, SolidFill, kBlue);
  g.SetTextStyle(SmallFont, HorizDir, 4);
  g.SetTextJustify(LeftText, TopText);
  int y = 8;
  for (std::string_view entry : kHelpLines) {
    const std::size_t tab = entry.find('\t');
    if (tab == std::string_view::npos) {
      g.SetColor(kYellow);
      g.OutTextXY(kKeyColumn - 8, y, entry);
    } else {
      g.SetColor(kLightCyan);
      g.OutTextXY(kKeyColumn, y, entry.substr(0, tab));
      g.SetColor(kWhite);
      g.OutTextXY(kWhatColumn, y, entry.substr(tab + 1));
    }
    y += pitch;
  }
  mouse.Show();

  // Any key or click closes it; the click's release is taken too, so that
  // nothing underneath sees a click.
  for (;;) {
    if (dev.KeyPressed()) {
      dev.ReadKeyStroke();
      break;
    }
    if (mouse.ButtonPressed(leftbutton)) {
      while (!mouse.ButtonReleased(leftbutton)) dev.WaitForEvent();
      break;
    }
    if (mouse.ButtonPressed(rightbutton)) {
      while (!mouse.ButtonReleased(rightbutton)) dev.WaitForEvent();
      break;
    }
    dev.WaitForEvent();
  }

  mouse.Hide();
  win.GUnpop();
  mouse.Show();
  g.SetTextStyle(text.font, text.direction, text.charsize);
  g.SetTextJustify(text.horiz, text.vert);
  g.SetFillStyle(fill.pattern, fill.color);
  g.SetLineStyle(line.linestyle, line.upattern, line.thickness);
  g.SetColor(color);
}

void Game::FirstStartHelp() {
  if (std::exchange(first_start, false)) {
    dev.NoteFirstStartHelp();
    ShowHelp();
    return;
  }
  if (help_marker.empty()) return;
  std::error_code ec;
  if (std::filesystem::exists(help_marker, ec) || ec) {
    help_marker.clear();
    return;
  }
  const std::filesystem::path marker = std::exchange(help_marker, {});
  dev.NoteFirstStartHelp();
  ShowHelp();
  // Made only once the help has been seen. A folder that cannot be written
  // means the help comes again at the next start, which is harmless.
  std::filesystem::create_directories(marker.parent_path(), ec);
  std::ofstream out(marker);
  out << "The help of advrun has been shown for this world.\n";
}

}  // namespace adv

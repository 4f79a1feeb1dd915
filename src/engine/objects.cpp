// SPDX-License-Identifier: GPL-3.0-or-later
// Lists of the objects in reach, the choice of one, its echo on the command
// line, the confirmation of a command, the inventory, and the measures of
// the object tree (where an object is, what it weighs, the room left in it).
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/game.h"
#include "gui/gtools.h"
#include "gui/mycrt.h"
#include "gui/mygraph.h"
#include "gui/mylib.h"

namespace adv {

namespace {

constexpr std::size_t kSelectedLength = 25;
constexpr int kMaxListRows = 12;
constexpr std::string_view youcarrynothing = "You don't carry anything.";
constexpr std::string_view youcarry = "You carry:";

}  // namespace

uint16_t Game::EffLocation(const NounType& obj) const {
  uint16_t loc = obj.location;
  for (int l = 1; l <= nounno; ++l) {
    if (noun[l].index == obj.location) loc = noun[l].location;
  }
  return loc;
}

uint16_t Game::EffWeight(const NounType& obj) const {
  // The weight of everything inside the object with a given number depends
  // only on that number, so each is summed once. A number met again while
  // its own contents are being summed (objects inside each other, which only
  // broken world data has) adds nothing more, so the sum always ends.
  std::map<uint16_t, uint16_t> contents;  // finished sums
  std::map<uint16_t, bool> busy;
  auto inside = [&](auto& self, uint16_t index) -> uint16_t {
    if (auto it = contents.find(index); it != contents.end()) return it->second;
    if (busy[index]) return 0;
    busy[index] = true;
    uint16_t sum = 0;
    for (int l = 1; l <= nounno; ++l) {
      if (noun[l].location == index) {
        sum = static_cast<uint16_t>(sum + noun[l].weight + self(self, noun[l].index));
      }
    }
    busy[index] = false;
    contents[index] = sum;
    return sum;
  };
  return static_cast<uint16_t>(obj.weight + inside(inside, obj.index));
}

uint16_t Game::Capacity(const NounType& obj) const {
  uint32_t used = 0;
  for (int l = 1; l <= nounno; ++l) {
    if (noun[l].location == obj.index) used += noun[l].size;
  }
  // Contents bigger than their container (inconsistent world data) leave no
  // room at all rather than a huge amount.
  return used >= obj.size ? 0 : static_cast<uint16_t>(obj.size - used);
}

void Game::BuildObjectList(uint16_t loc1, uint16_t loc2, uint16_t loc3, int& maxl, int& maxh) {
  ResetMenu();
  maxl = 0;
  maxh = 0;
  auto at_places = [&](uint16_t loc) { return loc == loc1 || loc == loc2 || loc == loc3; };
  auto add = [&](const NounType& n) {
    if (maxh >= maxbyte) return;  // a list holds 128 entries at most
    ++maxh;
    menu.at(maxh) = n.ait;
    maxl = std::max(maxl, static_cast<int>(n.ait.str().size()));
  };
  for (int l = 1; l <= nounno; ++l) {
    if (at_places(noun[l].location)) add(noun[l]);
  }
  for (int l = 1; l <= nounno; ++l) {
    for (int k = 1; k <= nounno; ++k) {
      const NounType& box = noun[k];
      if (at_places(box.location) && box.closable && !box.closed && noun[l].location == box.index) {
        add(noun[l]);
      }
    }
  }
}

void Game::ChooseObject(uint16_t loc1, uint16_t loc2, uint16_t loc3, uint16_t bkcolor,
                        bool in_command) {
  objectselected = false;
  int maxlen = 0;
  int maxheight = 0;
  BuildObjectList(loc1, loc2, loc3, maxlen, maxheight);
  if (maxheight == 0) return;
  const int rows = std::min(maxheight, kMaxListRows);
  ScrollSelectParams p;
  p.xloc = 25;
  p.yloc = 250;
  p.cols = maxlen;
  p.rows = rows;
  p.fillcolor = bkcolor;
  p.bordercolor = kYellow;
  p.charcolor = kBlack;
  p.arrowcolor = kBlack;
  p.arrowbkcolor = bkcolor;
  p.font = SmallFont;
  p.fontsize = 5;
  p.maxlist = maxheight;
  const std::optional<std::string> picked = SelectFromList(p, menu);
  mouse.Hide();
  g.Bar(25, 250, 25 + 12 * maxlen, 394);
  mouse.Show();
  if (!picked) {
    if (in_command) throw ListLeft{};
    return;
  }
  const std::string& chosen = *picked;
  // A label names the first object that carries it, wherever that lies.
  for (int i = 1; i <= nounno; ++i) {
    if (noun[i].ait.str() == chosen) {
      objectselected = true;
      objectchosen = noun[i];
      return;
    }
  }
}

void Game::DisplaySelected(uint8_t use) {
  std::string text;
  int x = 32;
  int y = 217;
  const bool sing = objectchosen.singular;
  const std::string ait = objectchosen.ait.str();
  if (use == ait1) {
    text = Aitiatiki(sing, ait);
    x = 32 + g.TextWidth(verbchosen + " ");
    y = 206;
  } else if (use == empr) {
    text = Emprotheto(sing, ait);
  } else if (use == withe) {
    text = WithAitiat(sing, ait);
  } else {
    return;
  }
  text = text.substr(0, kSelectedLength);
  mouse.Hide();
  if (objectselected) g.OutTextXY(x, y, text);
  mouse.Show();
}

bool Game::Go_On() {
  CharSet keys;
  keys.set(27);
  keys.set(32);
  if (!classic) keys.set(13);  // Enter confirms like Space
  if (Choose(dev, keys) != 27) return true;
  GiveBackTurn();
  return false;
}

void Game::GiveBackTurn() {
  ClearCommand();
  turnsinroom = SubClamp(turnsinroom, 1);
  totturns = SubClamp(totturns, 1);
}

void Game::Inventory() {
  mouse.Hide();
  g.OutTextXY(25, 237, totweight == 0 ? youcarrynothing : youcarry);
  g.MoveTo(25, 400);
  std::vector<std::string> lines{"Weight carried: " + N2S(totweight, 1),
                                 "Size carried: " + N2S(totsize, 1)};
  for (const std::string& line : lines) GWRITELN(g, line);
  Show_Score();
  mouse.Show();
  // The erase box reaches every line written: the last score line lies
  // partly below y = 450, where a fixed box left half of it on the screen.
  const int bottom = std::min(std::max(450, g.GetY()), g.GetMaxY());
  int right = 260;
  for (const std::string& line : ScoreLines()) lines.push_back(line);
  for (const std::string& line : lines) right = std::max(right, 25 + g.TextWidth(line));
  right = std::min(right, g.GetMaxX());
  if (totweight > 0) {
    ChooseObject(carrying, wearing, dum1, kGreen, /*in_command=*/false);
  } else {
    Message("-<Enter>-");
    Wait(dev);
    ClearText();
  }
  mouse.Hide();
  g.Bar(25, 237, right, bottom);
  mouse.Show();
}

}  // namespace adv

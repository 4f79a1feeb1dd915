// SPDX-License-Identifier: GPL-3.0-or-later
// Entering and presenting a location: its picture, name, the creature
// present, the description, the direction buttons, darkness, and the
// helpers for the picture and text areas.
#include <fstream>
#include <string>

#include "engine/game.h"
#include "engine/layout.h"
#include "gui/mygraph.h"
#include "gui/mylib.h"
#include "world/picture.h"
#include "world/world_error.h"

namespace adv {

namespace {

// Moves the player between rooms and redraws what a room shows. ChangeLocation copies the target
// room into mylocation, credits its points on the first visit and calls In_Room. In_Room draws the
// picture, the name strip, the first creature found there and the description, then matches the
// twelve direction buttons to the room's exits. Dark and HaveLightOn decide darkness, and each
// drawing step checks it first. Screen writes are bracketed by mouse.Hide and mouse.Show.
constexpr std::string_view itisdark = "It's pitch dark here...";
constexpr std::string_view youcantsee = "For some reason you can't see anything!";
constexpr std::size_t kMessageLength = 40;

}  // namespace

void Game::ChangeLocation(uint16_t destination) {
  RoomType* target = FindRoom(destination);
  // Destinations are checked when the world is loaded; one that is still
  // unknown here leaves the player where he is.
  if (target == nullptr) return;
  // The copy is taken before visited is set, so mylocation.visited is still false on a first visit
  // and In_Room gives the full description. Setting the flag first would skip it.
  mylocation = *target;
  if (!target->visited) {
    target->visited = true;
    // The sum is cast back to 16 bits, so a score past 65535 wraps around.
    score = static_cast<uint16_t>(score + target->points);
    ++roomvisitcount;
  }
  turnsinroom = 1;
  fightturns = 0;
  In_Room();
}

void Game::In_Room() {
  DisplayRoomImage();

  mouse.Hide();
  g.Bar(kNameStrip.left, kNameStrip.top, kNameStrip.right, kNameStrip.bottom);
  GWRITEXY(g, kNameStrip.left, kNameStrip.top, mylocation.name.str());
  mouse.Show();

  creatureinroom = false;
  // Only the first creature whose location is this room counts. Its copy goes to mycreature, and
  // any later match is ignored.
  for (int i = 1; i <= creatno; ++i) {
    if (creat[i].location == mylocation.index) {
      mycreature = creat[i];
      creatureinroom = true;
      creat[i].encountered = true;
      DisplayCreatureImage();
      break;
    }
  }

  // This reads the copy made in ChangeLocation, so only a first visit shows the description; later
  // visits just clear the text area.
  if (!mylocation.visited) {
    RoomLook();
  } else {
    ClearText();
  }

  if (mylocation.game_end) {
    EndingBegins();
    mouse.Hide();
    Cont();
    Show_Score();
    Cont();
    mouse.Show();
    Quit();
  }

  // Toggle_Enable flips a button, so it is called only when the button's state differs from
  // whether the exit exists.
  for (int k = 1; k <= 12; ++k) {
    const bool want = mylocation.direction[k] != none;
    if (button[k].enabled != want) button[k].Toggle_Enable(dev, mouse);
  }
}

void Game::RoomLook() {
  if (Dark()) {
    Darkmsg();
    return;
  }
  mouse.Hide();
  // When ReadText returns false for the room's description block, the room name is shown in its
  // place.
  if (!ReadText("ROOM_DESCR " + N2S(mylocation.index, 1), "END_ROOM_DESCR")) {
    Message(mylocation.name.str());
  }
  for (int i = 1; i <= nounno; ++i) {
    // Only objects lying directly in the room are listed, not those carried or inside containers.
    if (noun[i].location == mylocation.index) GWRITELN(g, noun[i].there_is.str());
  }
  if (creatureinroom) GWRITELN(g, mycreature.there_is.str());
  mouse.Show();
}

void Game::CreatureLook() {
  if (!creatureinroom) return;
  if (Dark()) {
    Darkmsg();
    return;
  }
  mouse.Hide();
  if (!ReadText("CREATURE_DESCR " + N2S(mycreature.index, 1), "END_CREATURE_DESCR")) {
    Message(mycreature.there_is.str());
  }
  mouse.Show();
}

void Game::DisplayRoomImage() {
  mouse.Hide();
  if (Dark()) {
    ClearImage();
  } else {
    const PictureResult shown =
        READBLOCKGRAPH(dev, kPictureArea.left, kPictureArea.top, 321, 200,
                       GamePath(mylocation.imagefile.str() + ".ybl").string());
    // An unreadable picture file leaves the picture area blank instead of showing the previous
    // room's picture.
    if (!shown.infileok) ClearImage();
  }
  mouse.Show();
}

void Game::DisplayCreatureImage() {
  if (Dark() || !dev.ShowsPictures()) return;
  const std::string name = mycreature.imagefile.str() + ".ybl";
  if (!FILEXISTS(dir, name)) return;
  const std::filesystem::path path = GamePath(name);
  // Only the header is read here; anything but a regular file counts as
  // missing.
  const std::optional<YblHeader> header = ReadYblFileHeader(path);
  if (!header) return;
  const int w = header->xdim;
  const int h = header->ydim;
  // A negative size is a malformed picture, which is never drawn: no popup.
  if (w < 0 || h < 0) return;
  // The popup's right part is fixed and its left edge depends on the picture's width: a
  // 100-pixel-wide picture gives crx1 = 490, and an 80-pixel-high one gives cry2 = 118.
  crx1 = 590 - w;
  cry2 = h + 38;
  mouse.Hide();
  win.GPopup(crx1, cry1, crx2, cry2, 0, kWhite, SolidFill, kBlack);
  // The picture is drawn at 1,1, and the viewport is then reset to the whole screen.
  READBLOCKGRAPH(dev, 1, 1, w, h, path.string());
  g.SetViewPort(0, 0, g.GetMaxX(), g.GetMaxY(), true);
  mouse.Show();
}

bool Game::HaveLightOn() const {
  for (int i = 1; i <= nounno; ++i) {
    const NounType& n = noun[i];
    if (n.location != carrying && n.location != mylocation.index) continue;
    // A light value of 1 needs any lit light source that is carried or in the room. Any other
    // nonzero value names the object index that must be carried or present, lit or not. For
    // example, light 7 needs noun index 7.
    if ((mylocation.light == 1 && n.is_light && n.on) || n.index == mylocation.light) return true;
  }
  return false;
}

bool Game::Dark() const {
  // A light value of 0 means the room is never dark.
  return mylocation.light != 0 && !HaveLightOn();
}

void Game::Darkmsg() {
  // A light value of 1 is plain darkness. Any other value, which names a required object, gets the
  // second message.
  Message(mylocation.light == 1 ? itisdark : youcantsee);
}

void Game::ClearImage() {
  mouse.Hide();
  g.Bar(kPictureArea.left, kPictureArea.top, kPictureArea.right, kPictureArea.bottom);
  g.MoveTo(kPictureArea.left, kPictureArea.top);
  mouse.Show();
}

void Game::ClearText() {
  mouse.Hide();
  g.Bar(kTextArea.left, kTextArea.top, kTextArea.right, kTextArea.bottom);
  g.MoveTo(kTextArea.left, kTextArea.top);
  mouse.Show();
}

void Game::Message(std::string_view msg) {
  ClearText();
  dev.Delay(200);
  mouse.Hide();
  // Messages are cut to 40 characters.
  GWRITELN(g, msg.substr(0, kMessageLength));
  mouse.Show();
}

void Game::CloseCreaturePopup() {
  // When gwindowptr is 1 or less there is nothing to unpop, so nothing is drawn.
  if (win.gwindowptr <= 1) return;
  // The viewport is set to the popup's rectangle before GUnpop removes it.
  g.SetViewPort(crx1, cry1, crx2, cry2, true);
  mouse.Hide();
  win.GUnpop();
  mouse.Show();
}

}  // namespace adv

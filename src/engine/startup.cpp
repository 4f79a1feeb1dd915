// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the main loop, the endings, loading the world and the small
// helpers shared by every part of the game.
#include <string>

#include "engine/game.h"
#include "engine/layout.h"
#include "gui/mycrt.h"
#include "gui/mygraph.h"
#include "gui/mylib.h"
#include "world/game_files.h"
#include "world/record_files.h"
#include "world/save_temps.h"
#include "world/world_error.h"

namespace adv {

const std::array<const char*, maxverb + 1> verb{
    "",           "get",   "attack",   "close", "drink", "drop", "eat",    "examine",
    "extinguish", "light", "lock",     "open",  "play",  "pull", "push",   "put",
    "read",       "shoot", "take off", "talk",  "throw", "turn", "unlock", "wear"};

namespace {

constexpr std::string_view winmsg = "Congratulations!";
constexpr std::string_view continue_msg = "-<Enter>-";

// Copies loaded records into a table from position 1; the slots past them
// keep their defaults. Returns the number copied.
template <typename Rec, std::size_t N>
uint16_t FillTable(std::array<Rec, N>& table, const std::vector<Rec>& records, uint16_t& maxscore) {
  uint16_t count = 0;
  for (const Rec& r : records) {
    if (count >= N - 1) break;  // the reader already refuses surplus records
    table[++count] = r;
    maxscore = static_cast<uint16_t>(maxscore + r.points);
  }
  return count;
}

}  // namespace

Game::Game(Device& device, std::filesystem::path game_dir, const GameOptions& options)
    : dev(device),
      g(device.graph()),
      dir(std::move(game_dir)),
      saves(options.saves_dir.empty() ? dir : options.saves_dir),
      classic(options.classic),
      help_marker(options.help_marker),
      first_start(options.first_start),
      autosave(options.autosave),
      mouse(device),
      win(device),
      announcer(device, options.text_log) {}

std::filesystem::path Game::GamePath(std::string_view name) const {
  return FindFileIgnoringCase(dir, name);
}

std::filesystem::path Game::SavePath(std::string_view name) const {
  return FindFileIgnoringCase(saves, name);
}

void Game::Start() {
  if (!dev.OpenGraphics()) {
    dev.CloseGraphics();
    throw ProgramExit{1, "VGA 640X480 required."};
  }
  FIRM(dev, dir.string());
  mouse.Init();
  if (!mouse.Setup()) {
    dev.CloseGraphics();
    throw ProgramExit{1, "Mouse required."};
  }
  mouse.SetCursor(torch);
  win.Init();
  InitButtons();
  mouse.Hide();
  Intro();
  Wait(dev);
  g.ClearDevice();
  READBLOCKGRAPH(dev, 6, 4, g.GetMaxX(), g.GetMaxY(), GamePath("screen.ybl").string());
  mouse.Show();
  Initialize();
}

void Game::Run() {
  // A save cut short leaves its temporary file behind; sweep away those old
  // enough that no running save can own them.
  RemoveStaleSaveTemps(saves);
  if (saves != dir) RemoveStaleSaveTemps(dir);
  try {
    Start();
    for (;;) MainLoopStep();
  } catch (const ProgramExit&) {
    dev.CloseGraphics();
    txt.reset();
    throw;
  } catch (const WorldError& e) {
    // A world file the game cannot use: one line saying which and why.
    dev.CloseGraphics();
    txt.reset();
    throw ProgramExit{1, e.what()};
  }
}

void Game::Intro() {
  READBLOCKGRAPH(dev, 0, 0, g.GetMaxX() + 1, g.GetMaxY() + 1, GamePath("title.ybl").string());
  Wait(dev);
  g.ClearDevice();
  txt = TextResource::Open(GamePath("text.res"));
  if (!txt) Abort();
  g.SetTextStyle(TriplexFont, HorizDir, 1);
  g.SetColor(kLightRed);
  for (const std::string& line : txt->IntroLines()) GWRITELN(g, line);
  // The drawing state for the rest of the game.
  g.SetColor(kWhite);
  g.SetFillStyle(SolidFill, kBlack);
  g.SetTextStyle(SmallFont, HorizDir, 4);
}

bool Game::GAME_WIN() const {
  return mylocation.index == 50;
}

void Game::Quit() {
  dev.CloseGraphics();
  txt.reset();
  throw ProgramExit{1, ""};
}

void Game::Abort() {
  dev.CloseGraphics();
  txt.reset();
  throw ProgramExit{1, "Game file(s) not found."};
}

void Game::ClearCommand() {
  mouse.Hide();
  g.Bar(kCommandLine.left, kCommandLine.top, kCommandLine.right, kCommandLine.bottom);
  mouse.Show();
}

void Game::Cont() {
  mouse.Hide();
  GWRITELN(g, continue_msg);
  mouse.Show();
  Wait(dev);
  ClearText();
}

void Game::MainLoopStep() {
  if (GAME_WIN()) {
    EndingBegins();
    mouse.Hide();
    GWRITELN(g, winmsg);
    Show_Score();
    Cont();
    mouse.Show();
    Quit();
  }
  if (autosave) autosave->Keep(SaveRecord());
  if (!classic) {
    FirstStartHelp();
    if (TakeBoundKey()) return;
  }
  const int c = mouse.WaitForInput(leftbutton);
  ClearCommand();
  if (c == -1) {
    // Every button is asked, each at the pointer position of its own test:
    // a command that waits for the player may leave the pointer on another.
    for (int i = 1; i <= 16; ++i) {
      if (button[i].Pressed(dev, mouse)) Exec_ButtonChoice(i);
    }
  }
  if (mouse.InBox(kPictureArea.left, kPictureArea.top, kPictureArea.right, kPictureArea.bottom)) {
    if (mouse.InBox(crx1, cry1, crx2, cry2)) {
      CreatureLook();
    } else {
      RoomLook();
    }
  }
  if (c == 32) GetCommand();
}

void Game::Initialize() {
  for (int i = 1; i <= maxroomno; ++i) Reset_Room(room[i]);
  for (int i = 1; i <= maxnounno; ++i) Reset_Noun(noun[i]);
  for (int i = 1; i <= maxcreatno; ++i) Reset_Creature(creat[i]);

  maxscore = 0;
  auto rooms = ReadRoomFile(GamePath("room.res"));
  if (!rooms) Abort();
  roomno = FillTable(room, *rooms, maxscore);
  auto nouns = ReadNounFile(GamePath("object.res"));
  if (!nouns) Abort();
  nounno = FillTable(noun, *nouns, maxscore);
  auto creatures = ReadCreatureFile(GamePath("creature.res"));
  if (!creatures) Abort();
  creatno = FillTable(creat, *creatures, maxscore);
  CheckDestinations();

  score = 0;
  totweight = 0;
  totsize = 0;
  totturns = 1;
  roomvisitcount = 1;
  mylocation = room[1];
  creatureinroom = false;
  room[1].visited = true;
  In_Room();
}

void Game::CheckDestinations() const {
  auto missing = [&](uint16_t destination) { return FindRoomConst(destination) == nullptr; };
  for (int i = 1; i <= roomno; ++i) {
    const RoomType& r = room[i];
    const std::string where = "room.res: room " + N2S(r.index, 1);
    for (int k = 1; k <= 12; ++k) {
      const uint16_t d = r.direction[k];
      if (d != none && missing(d)) {
        throw WorldError(where + " exit " + N2S(k, 1) + " leads to room " + N2S(d, 1) +
                         ", which does not exist");
      }
    }
    // The special event is reached through the room's key object; a special
    // without a key is never taken, but a room naming one must still exist.
    if ((r.special != none || r.key != none) && missing(r.special)) {
      throw WorldError(where + " special event leads to room " + N2S(r.special, 1) +
                       ", which does not exist");
    }
  }
}

bool Game::ReadText(std::string_view header, std::string_view footer) {
  if (!txt) return false;
  return txt->ReadText(
      header, footer, [this] { ClearText(); },
      [this](const std::string& line) { GWRITELN(g, line); });
}

const RoomType* Game::FindRoomConst(uint16_t index) const {
  for (int i = 1; i <= roomno; ++i) {
    if (room[i].index == index) return &room[i];
  }
  return nullptr;
}

RoomType* Game::FindRoom(uint16_t index) {
  return const_cast<RoomType*>(FindRoomConst(index));
}

NounType* Game::FindNoun(uint16_t index) {
  for (int i = 1; i <= nounno; ++i) {
    if (noun[i].index == index) return &noun[i];
  }
  return nullptr;
}

}  // namespace adv

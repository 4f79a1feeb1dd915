// SPDX-License-Identifier: GPL-3.0-or-later
// The score lines, questions and error messages, and saved games.
#include <algorithm>
#include <string>
#include <system_error>

#include "engine/game.h"
#include "gui/gtools.h"
#include "gui/mycrt.h"
#include "gui/mygraph.h"
#include "gui/mylib.h"
#include "world/saved_game.h"

namespace adv {

namespace {

// Formats the score lines, asks yes/no questions, and saves and loads games. Save reads a name,
// checks it with CheckSaveName, asks before overwriting, and writes the record built by SaveRecord
// into the saves folder. Load lists the .sav files, reads the chosen one and copies its fields
// back into the game state, then redraws the room with In_Room. SaveRecord and Load must stay
// mirror images: a field stored at one index must be restored from the same index.
constexpr std::size_t kMessageLength = 40;
constexpr int kMaxListRows = 12;

constexpr ScreenRect kNameBox{31, 260, 253, 285};
constexpr ScreenRect kSaveListArea{25, 250, 205, 394};

// The line under "Save cancelled." that says which part of the rule the
// typed name broke.
std::string SaveNameRefusal(const SaveNameCheck& verdict) {
  switch (verdict.fault) {
    case SaveNameFault::kEmpty:
      return "The name is empty.";
    case SaveNameFault::kCharacter:
      // A space gets its own wording, since the general message would show an invisible character.
      if (verdict.character == ' ') return "A space is not allowed.";
      return "The character " + std::string(1, static_cast<char>(verdict.character)) +
             " is not allowed.";
    case SaveNameFault::kReserved:
      return "The name " + std::string(kReservedSaveName) + " is kept for autosaves.";
    case SaveNameFault::kNone:
      break;
  }
  // kNone yields an empty line.
  return "";
}

}  // namespace

std::vector<std::string> Game::ScoreLines() const {
  return {
      "You have played " + N2S(totturns, 1) + " round" + Katal(totturns) + ".",
      "You have scored " + N2S(score, 1) + "/" + N2S(maxscore, 1) + " point" + Katal(score) + ".",
      "You have visited " + N2S(roomvisitcount, 1) + "/" + N2S(roomno, 1) + " location" +
          Katal(roomvisitcount) + "."};
}

void Game::Show_Score() {
  for (const std::string& line : ScoreLines()) GWRITELN(g, line);
}

void Game::Error(std::string_view msg) {
  FSound(dev, 100, 300);
  Message(msg.substr(0, kMessageLength));
}

bool Game::Sure(std::string_view msg) {
  Message(msg.substr(0, kMessageLength));
  CharSet keys;
  // Only these four keys are accepted, so the answer is yes for Y or y and no for N or n.
  for (char ch : {'Y', 'y', 'N', 'n'}) keys.set(static_cast<unsigned char>(ch));
  const uint8_t answer = Choose(dev, keys);
  return answer == 'Y' || answer == 'y';
}

void Game::Save() {
  mouse.Hide();
  g.Rectangle(kNameBox.left, kNameBox.top, kNameBox.right, kNameBox.bottom);
  g.SetTextStyle(SmallFont, HorizDir, 5);
  g.OutTextXY(216, 265, ".SAV");
  // The typed name is limited to kSaveNameLength characters; the ".SAV" drawn at 216 marks the
  // extension that is added.
  const std::string name = SANSREADXY(dev, 42, 265, "Filename:", kSaveNameLength, !classic);
  g.Bar(kNameBox.left, kNameBox.top, kNameBox.right, kNameBox.bottom);
  mouse.Show();
  g.SetTextStyle(SmallFont, HorizDir, 4);

  const SaveNameCheck verdict = CheckSaveName(name);
  if (!verdict.ok()) {
    Error("Save cancelled.");
    // Saying why is a comfort, except for the autosave's name, which the
    // original game would have taken: refusing it without a word would be a
    // riddle.
    if (!classic || verdict.fault == SaveNameFault::kReserved) {
      mouse.Hide();
      GWRITELN(g, SaveNameRefusal(verdict));
      mouse.Show();
    }
    return;
  }
  const std::string filename = name + ".sav";
  // The overwrite question is asked only when a file of that name exists in the saves folder.
  // Answering No cancels without writing.
  if (FILEXISTS(saves, filename)) {
    FSound(dev, 100, 300);
    if (!Sure("File already exists. Continue (Y/N)?")) {
      Message("Save cancelled.");
      return;
    }
  }

  const SaveRecType rec = SaveRecord();
  // An existing save of the same name (in any letter case) is replaced, and
  // only once the new one has been written completely.
  std::string error;
  std::error_code ec;
  // The error code is ignored; a folder that could not be created makes WriteSaveFile fail and
  // report "Save failed.".
  std::filesystem::create_directories(saves, ec);  // a failure shows in the write
  if (!WriteSaveFile(SavePath(filename), rec, &error)) {
    Error("Save failed.");
    return;
  }
  Message("Game saved.");
}

SaveRecType Game::SaveRecord() const {
  SaveRecType rec;
  rec.smylocation = mylocation.index;
  rec.sscore = score;
  rec.sweight = totweight;
  rec.ssize = totsize;
  rec.sroomvisitcount = roomvisitcount;
  rec.sturnsinroom = turnsinroom;
  rec.sfightturns = fightturns;
  rec.stotturns = totturns;
  // Record arrays start at 0 while game arrays start at 1, hence i - 1. Every slot up to the
  // maximum counts is written, whatever the world uses.
  for (int i = 1; i <= maxroomno; ++i) rec.sroomvisited[i - 1] = room[i].visited;
  for (int i = 1; i <= maxnounno; ++i) {
    rec.snounloc[i - 1] = noun[i].location;
    rec.son[i - 1] = noun[i].on;
    rec.sclosed[i - 1] = noun[i].closed;
    rec.slocked[i - 1] = noun[i].locked;
  }
  for (int i = 1; i <= maxcreatno; ++i) rec.screatloc[i - 1] = creat[i].location;
  return rec;
}

void Game::EndingBegins() {
  if (autosave) autosave->Forget();
}

void Game::Load() {
  MenuSelections list;
  list.Clear();
  int filenum = 1;
  FILESELECT(saves, "*.sav", list, filenum);
  // FILESELECT leaves filenum one past the last entry it added, so three files give filenum 4 and
  // count 3.
  const int count = filenum - 1;
  if (count <= 0) {
    Error("No saved games found!");
    mouse.Hide();
    Cont();
    mouse.Show();
    return;
  }
  const int rows = std::min(count, kMaxListRows);

  mouse.Hide();
  g.SetTextStyle(SmallFont, HorizDir, 5);
  g.OutTextXY(25, 250, "Choose filename:");
  g.SetTextStyle(SmallFont, HorizDir, 4);
  mouse.Show();

  ScrollSelectParams p;
  p.xloc = 25;
  p.yloc = 270;
  p.cols = 12;
  p.rows = rows;
  p.fillcolor = kBlack;
  p.bordercolor = kWhite;
  p.charcolor = kWhite;
  p.arrowcolor = kWhite;
  p.arrowbkcolor = kBlack;
  p.font = SmallFont;
  p.fontsize = 5;
  p.maxlist = count;
  const std::optional<std::string> picked = SelectFromList(p, list);

  mouse.Hide();
  g.Bar(kSaveListArea.left, kSaveListArea.top, kSaveListArea.right, kSaveListArea.bottom);
  mouse.Show();
  if (!picked) {
    // Left with nothing chosen: nothing is loaded, as after answering No.
    ClearText();
    return;
  }
  const std::string& name = *picked;

  // A file that cannot be read whole leaves the game exactly as it was.
  const std::optional<SaveRecType> rec = ReadSaveFile(saves / name);
  if (!rec) {
    Error("Load failed.");
    return;
  }
  // A saved room index that no longer exists leaves mylocation unchanged, while the other fields
  // are still restored.
  if (const RoomType* saved = FindRoomConst(rec->smylocation)) mylocation = *saved;
  score = rec->sscore;
  totweight = rec->sweight;
  totsize = rec->ssize;
  roomvisitcount = rec->sroomvisitcount;
  turnsinroom = rec->sturnsinroom;
  fightturns = rec->sfightturns;
  totturns = rec->stotturns;
  // Only the slots the current world uses are read back, so slots past roomno, nounno and creatno
  // are ignored.
  for (int i = 1; i <= roomno; ++i) room[i].visited = rec->sroomvisited[i - 1];
  for (int i = 1; i <= nounno; ++i) {
    noun[i].location = rec->snounloc[i - 1];
    noun[i].on = rec->son[i - 1];
    noun[i].closed = rec->sclosed[i - 1];
    noun[i].locked = rec->slocked[i - 1];
  }
  for (int i = 1; i <= creatno; ++i) creat[i].location = rec->screatloc[i - 1];

  // The old creature popup is closed before In_Room draws the loaded room and may open a new one.
  if (creatureinroom) CloseCreaturePopup();
  In_Room();
}

}  // namespace adv

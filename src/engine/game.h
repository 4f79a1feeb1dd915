// SPDX-License-Identifier: GPL-3.0-or-later
// The game: world tables, counters and the shared state of one run, with the
// engine's routines (start-up, locations, turn events, panel, object lists,
// score and saves) and the verbs. The device is borrowed; the game owns
// everything else. Every ending throws ProgramExit (exit code 1).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/device.h"
#include "engine/announcer.h"
#include "engine/autosave.h"
#include "gui/gpoppac.h"
#include "gui/gtools.h"
#include "mouse/mousepac.h"
#include "world/records.h"
#include "world/text_resource.h"

namespace adv {

inline constexpr int maxverb = 23;
extern const std::array<const char*, maxverb + 1> verb;  // 1..23

// DisplaySelected modes.
inline constexpr uint8_t ait1 = 0;
inline constexpr uint8_t empr = 2;
inline constexpr uint8_t withe = 3;

inline constexpr int cry1 = 36;
inline constexpr int crx2 = 592;

// How a run of the game is set up beyond its world folder.
struct GameOptions {
  // Where saved games are written and listed; empty: the world folder.
  std::filesystem::path saves_dir;
  // --classic: exactly the original game, without the added comforts (key
  // bindings, leaving lists, the help, the save-name reasons).
  bool classic = false;
  // A file whose absence means the world is started for the first time
  // (the help then opens once by itself, and the file is made); empty:
  // never. Unused with `classic`.
  std::filesystem::path help_marker;
  // This run is the world's first start whatever the marker says (a replay
  // of a recorded first start); nothing is written.
  bool first_start = false;
  // Kept current at every main-loop wait for input when set (not owned).
  Autosave* autosave = nullptr;
  // --log: the room names and text area lines are written here (not owned).
  TextLog* text_log = nullptr;
};

// Thrown when the player leaves an object list of a command (Escape or a
// right click): the command ends as Escape at its confirmation ends it.
struct ListLeft {};

class Game {
 public:
  // `dir` is the folder the world files are read from.
  Game(Device& dev, std::filesystem::path dir, const GameOptions& options = {});

  // Start-up and main loop; returns only by throwing ProgramExit.
  [[noreturn]] void Run();

  // ---- Part: start-up, main loop and ending
  void Intro();
  bool GAME_WIN() const;
  [[noreturn]] void Quit();
  [[noreturn]] void Abort();
  void ClearCommand();
  void Cont();
  void MainLoopStep();  // one turn of the main loop (for tests)

  // ---- world loading
  void Initialize();

  // ---- locations and darkness
  void ChangeLocation(uint16_t destination);
  void In_Room();
  void RoomLook();
  void CreatureLook();
  void DisplayRoomImage();
  void DisplayCreatureImage();
  bool HaveLightOn() const;
  bool Dark() const;
  void Darkmsg();
  void ClearImage();
  void ClearText();
  void Message(std::string_view msg);
  void CloseCreaturePopup();

  // ---- turn events
  void Do_Special();
  void Check_Turns(uint16_t turns, uint16_t thr);
  [[noreturn]] void Poisoned();

  // ---- panel and dispatch
  void InitButtons();
  void Exec_ButtonChoice(int k);
  void Choose_Direction(uint16_t newplace);
  void GetCommand();
  void RunVerb(int number);  // 1..23
  void ResetMenu();

  // ---- the added controls (none with `classic`)
  // The panel button (1..16) a key stands for in the main loop, 0 none.
  static int ButtonForKey(const KeyStroke& key);
  static bool IsHelpKey(const KeyStroke& key);
  // A list of the game: the original one with `classic`, else the one with
  // the added keys; nullopt when the player left it.
  std::optional<std::string> SelectFromList(const ScrollSelectParams& p,
                                            const MenuSelections& list);
  // The help popup; any key or click closes it and the screen is as before.
  void ShowHelp();
  // Waits for input; a bound key next runs its button (or the help) and
  // nothing else, and the answer is true. False: the next input is for the
  // original main loop.
  bool TakeBoundKey();
  // Opens the help when the world is started for the first time.
  void FirstStartHelp();
  // What Escape at a command's confirmation does: the command line is
  // cleared and the turn counted for the command is given back.
  void GiveBackTurn();

  // ---- object lists, selection and inventory
  uint16_t EffLocation(const NounType& obj) const;
  uint16_t EffWeight(const NounType& obj) const;
  uint16_t Capacity(const NounType& obj) const;
  void BuildObjectList(uint16_t loc1, uint16_t loc2, uint16_t loc3, int& maxl, int& maxh);
  // Leaving the list throws ListLeft when `in_command`; otherwise (the
  // inventory) it only closes the list.
  void ChooseObject(uint16_t loc1, uint16_t loc2, uint16_t loc3, uint16_t bkcolor,
                    bool in_command = true);
  void DisplaySelected(uint8_t use);
  bool Go_On();
  void Inventory();

  // ---- score and saves
  void Show_Score();
  std::vector<std::string> ScoreLines() const;
  void Error(std::string_view msg);
  bool Sure(std::string_view msg);
  void Save();
  void Load();
  // The saved-game record of the current state (what Save writes).
  SaveRecType SaveRecord() const;
  // An ending of the game has begun: no autosave from here on.
  void EndingBegins();

  // ---- phrases (pure)
  static std::string Katal(uint16_t num);
  std::string YouAct() const;
  static std::string Onomastiki(bool sing, std::string_view onoma);
  static std::string Aitiatiki(bool sing, std::string_view onoma);
  static std::string Emprotheto(bool sing, std::string_view onoma);
  static std::string WithAitiat(bool sing, std::string_view onoma);
  static std::string YouDontHave(bool sing, std::string_view vrb, std::string_view onoma);
  static std::string ThereIsInside(const NounType& obj);

  // ---- verbs
  void Take();
  void Drop();
  void Put();
  void WearIt();
  void Unwear();
  void Open();
  void CloseIt();
  void Lock();
  void Unlock();
  void Light();
  void Exting();
  void ReadIt();
  void Examine();
  void Fight();
  void Shoot();
  void Throw();
  void Drink();
  void Eat();
  void Talk();
  void Play();
  void Push_Turn_Pull(int cas);

  // ---- helpers shared by engine and verbs
  // Writes a section of text.res into the text area; false when missing.
  bool ReadText(std::string_view header, std::string_view footer);
  // Table lookups by number (first match in positions 1..count).
  RoomType* FindRoom(uint16_t index);
  const RoomType* FindRoomConst(uint16_t index) const;
  NounType* FindNoun(uint16_t index);
  // A file of the game folder; when no file has exactly that name, one
  // whose name differs only in letter case.
  std::filesystem::path GamePath(std::string_view name) const;
  // The same for a file of the save folder.
  std::filesystem::path SavePath(std::string_view name) const;
  // Refuses (WorldError) a loaded world whose exits or special events lead
  // to a room that is not loaded.
  void CheckDestinations() const;
  // Counters never wrap below zero.
  static uint16_t SubClamp(uint16_t a, uint16_t b) { return a > b ? a - b : 0; }

  // ---- state (public: the engine and the verbs share it, tests inspect it)
  Device& dev;
  Graph& g;
  std::filesystem::path dir;
  std::filesystem::path saves;  // the save folder
  bool classic = false;
  std::filesystem::path help_marker;
  bool first_start = false;
  Autosave* autosave = nullptr;
  MouseObj mouse;
  GWindows win;
  // Reads out every text the game draws, for as long as the game lives.
  Announcer announcer;
  std::array<CtrlButtonObj, 17> button;  // 1..16
  MenuSelections menu;
  std::optional<TextResource> txt;

  std::array<RoomType, maxroomno + 1> room;        // 1..198
  std::array<NounType, maxnounno + 1> noun;        // 1..100
  std::array<CreatureType, maxcreatno + 1> creat;  // 1..100
  uint16_t roomno = 0, nounno = 0, creatno = 0;
  RoomType mylocation;
  CreatureType mycreature;
  bool creatureinroom = false;
  NounType objectchosen;
  bool objectselected = false;
  std::string verbchosen;
  uint16_t score = 0, maxscore = 0, totweight = 0, totsize = 0, roomvisitcount = 0, turnsinroom = 0,
           fightturns = 0, totturns = 0;
  int crx1 = 0, cry2 = 0;
};

}  // namespace adv

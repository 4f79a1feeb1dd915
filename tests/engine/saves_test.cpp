// SPDX-License-Identifier: GPL-3.0-or-later
// Saved games outside the world folder, the autosave kept by the main loop,
// and the line that says why a save name was refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "device/headless/replay.h"
#include "engine/autosave.h"
#include "engine/engine_world.h"
#include "engine/run.h"
#include "world/saved_game.h"

namespace adv::testing {
namespace {

namespace fs = std::filesystem;

const std::string kStart =
    "key enter\n"
    "key enter\n"
    "key enter\n"
    "expect Hall\n";

// A fresh engine world with a save folder that does not exist yet; both
// go with the folder when the test ends, passed or not.
struct SavesWorld {
  explicit SavesWorld(const std::string& name) : dir(FreshDir("saves-" + name)) {
    EngineWorld().Write(dir / "world");
  }
  fs::path world() const { return dir / "world"; }
  fs::path saves() const { return dir / "saves" / "deep"; }
  ReplayResult Play(const std::string& script, GameOptions options = {}) const {
    if (options.saves_dir.empty()) options.saves_dir = saves();
    return RunReplay(script, GameReplayOptions(world()), GameProgram(world(), options), "saves");
  }
  TempDir dir;
};

std::vector<uint8_t> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ExpectHeld(const ReplayResult& r) {
  EXPECT_EQ(r.status, 0) << r.error << "\n--- transcript ---\n" << r.transcript;
}

// Saves go to the save folder, made on demand, and the load list is read
// from there; the world folder gets no save.
TEST(SaveFolder, WrittenAndListedThere) {
  SavesWorld w("folder");
  ExpectHeld(w.Play(kStart + "button east\n"
                             "button save\n"
                             "type garden\n"
                             "key enter\n"
                             "expect Game saved.\n"
                             "button west\n"
                             "expect Hall\n"
                             "button load\n"
                             "key y\n"
                             "choose garden.sav\n"
                             "expect Garden\n"));
  EXPECT_TRUE(fs::is_regular_file(w.saves() / "garden.sav"));
  for (const auto& e : fs::directory_iterator(w.world())) {
    EXPECT_NE(e.path().extension(), ".sav") << e.path();
  }
}

// Each refused name: the original tone and "Save cancelled.", then the rule
// it broke. With --classic only the reserved name says so (the original
// would have taken it; refusing it silently would be a riddle).
TEST(SaveName, RefusalSaysWhy) {
  struct Case {
    std::string typed;  // replay `type` text; empty: Enter alone
    std::string reason;
  };
  const Case cases[] = {
      {"", "The name is empty."},
      {"my game", "A space is not allowed."},
      {"a.b", "The character . is not allowed."},
      {"x*", "The character * is not allowed."},
      {"AUTOSAVE", "The name autosave is kept for autosaves."},
  };
  for (bool classic : {false, true}) {
    std::string script = kStart;
    for (const Case& c : cases) {
      script += "button save\n";
      if (!c.typed.empty()) script += "type " + c.typed + "\n";
      script += "key enter\nexpect Save cancelled.\n";
      const bool said = !classic || c.typed == "AUTOSAVE";
      script += (said ? "expect " : "expect-not ") + c.reason + "\n";
    }
    GameOptions options;
    options.classic = classic;
    SavesWorld w(classic ? "refused-classic" : "refused");
    const ReplayResult r = w.Play(script, options);
    ExpectHeld(r);
    // One tone per refusal, as in the original.
    std::size_t tones = 0;
    for (std::size_t pos = 0; (pos = r.transcript.find("tone 100 300ms", pos)) != std::string::npos;
         ++pos) {
      ++tones;
    }
    EXPECT_EQ(tones, std::size(cases)) << "classic " << classic;
    EXPECT_FALSE(fs::exists(w.saves())) << "a refused name wrote something";
  }
}

// The autosave holds the state of the latest main-loop wait: the same bytes
// a save made there writes; written, it loads like any save.
TEST(Autosave, KeptAtTheMainLoopAndLoadable) {
  SavesWorld w("autosave");
  Autosave autosave(w.saves());
  GameOptions options;
  options.autosave = &autosave;
  EXPECT_FALSE(autosave.pending());
  ExpectHeld(w.Play(kStart + "key space\n"
                             "choose get\n"
                             "choose lamp\n"
                             "key space\n"
                             "expect You get the lamp.\n"
                             "button east\n"
                             "button save\n"
                             "type here\n"
                             "key enter\n"
                             "expect Game saved.\n",
                    options));
  ASSERT_TRUE(autosave.pending());
  const std::vector<uint8_t> saved = FileBytes(w.saves() / "here.sav");
  ASSERT_EQ(saved.size(), kSaveRecordSize);
  EXPECT_EQ(autosave.Bytes(), saved);
  fs::remove_all(w.dir / "saves");
  std::string error;
  ASSERT_TRUE(autosave.Write(&error)) << error;
  EXPECT_EQ(FileBytes(w.saves() / "autosave.sav"), saved);

  ExpectHeld(w.Play(kStart + "button load\n"
                             "key y\n"
                             "choose autosave.sav\n"
                             "expect Garden\n"
                             "button inventory\n"
                             "expect lamp\n"));
}

// A game that ended by itself leaves nothing to autosave, even while its
// ending still waits for Enter.
TEST(Autosave, NoneAfterTheGameEnded) {
  SavesWorld w("ended");
  for (const std::string& ending : {std::string("button northeast\nexpect Congratulations!\n"),
                                    std::string("button quit\nkey y\nexpect You have played\n"),
                                    std::string("button west\nexpect Pit\n")}) {
    Autosave autosave(w.saves());
    GameOptions options;
    options.autosave = &autosave;
    ExpectHeld(w.Play(kStart + "button east\nbutton west\n" + ending, options));
    EXPECT_FALSE(autosave.pending()) << ending;
    std::string error;
    EXPECT_TRUE(autosave.Write(&error));
    EXPECT_FALSE(fs::exists(w.saves() / "autosave.sav")) << ending;
  }
}

// A failed autosave says why and leaves what is there alone.
TEST(Autosave, FailureIsReportedAndHarmsNothing) {
  SavesWorld w("autosave-fail");
  fs::create_directories(w.saves() / "autosave.sav");
  std::ofstream(w.saves() / "autosave.sav" / "keep") << "x";
  Autosave autosave(w.saves());
  autosave.Keep(SaveRecType{});
  std::string error;
  EXPECT_FALSE(autosave.Write(&error));
  EXPECT_NE(error.find("autosave.sav"), std::string::npos) << error;
  EXPECT_TRUE(fs::exists(w.saves() / "autosave.sav" / "keep"));
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(w.saves())) ++entries;
  EXPECT_EQ(entries, 1u) << "a temporary file was left behind";
}

}  // namespace
}  // namespace adv::testing

// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mylib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "gui/mycrt.h"
#include "scripted_device.h"

namespace adv {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedDevice;

// N2S pads on the left with spaces up to the width but keeps every digit when the number is wider;
// the smallest int32 is written as -2147483647 - 1 because the literal 2147483648 does not fit an
// int.
TEST(N2S, PadsToWidthAndNeverCuts) {
  struct Case {
    int32_t value;
    uint8_t digit;
    const char* text;
  };
  // For example, 7 at width 3 gets two leading spaces ("  7"), while 123456 at width 2 comes back
  // whole.
  for (const Case& c :
       {Case{0, 1, "0"}, Case{1234, 1, "1234"}, Case{7, 3, "  7"}, Case{-5, 1, "-5"},
        Case{-5, 4, "  -5"}, Case{123456, 2, "123456"}, Case{-2147483647 - 1, 1, "-2147483648"}}) {
    EXPECT_EQ(N2S(c.value, c.digit), c.text) << c.value << " width " << int{c.digit};
  }
}

// Code page 737 bytes of a Greek text.
std::string Cp737(std::initializer_list<int> codes) {
  // Each code is pushed as one char, so values 128 to 255 survive as the raw bytes UPPER sees.
  std::string s;
  for (int c : codes) s.push_back(static_cast<char>(c));
  return s;
}

TEST(UPPER, LatinAndPunctuation) {
  EXPECT_EQ(UPPER("Hello, world 42"), "HELLO, WORLD 42");
  EXPECT_EQ(UPPER(""), "");
}

TEST(UPPER, GreekWithAccentsAndFinalSigma) {
  // "άνθρωπος" (ά ν θ ρ ω π ο ς) -> "ΑΝΘΡΩΠΟΣ"
  EXPECT_EQ(UPPER(Cp737({225, 164, 159, 168, 224, 167, 166, 170})),
            Cp737({128, 140, 135, 144, 151, 143, 142, 145}));
  // "ύδωρ έίήόώϊϋ" keeps its space and loses every accent
  EXPECT_EQ(UPPER(Cp737({231, 155, 224, 168, 32, 226, 229, 227, 230, 233, 228, 232})),
            Cp737({147, 131, 151, 144, 32, 132, 136, 134, 142, 151, 136, 147}));
  // Every small letter range maps; capitals, accented capitals and the rest stay.
  for (int c = 0; c < 256; ++c) {
    // Every byte value is tried alone, and UPPER must never change the length.
    std::string one(1, static_cast<char>(c));
    std::string up = UPPER(one);
    ASSERT_EQ(up.size(), 1u);
    int u = static_cast<uint8_t>(up[0]);
    // Example: 152 maps to 128 and 169 to 145, a fixed shift of 24.
    if (c >= 152 && c <= 169) {
      EXPECT_EQ(u, c - 24);
    } else if (c >= 171 && c <= 175) {
      EXPECT_EQ(u, c - 25);
    } else if ((c >= 128 && c <= 151) || c >= 234 || (c >= 176 && c <= 223) || c < 97) {
      EXPECT_EQ(u, c) << c;
    }
  }
}

// The 20-letter name passes, and "autosav" and "autosave1" pass while "autosave" fails in any
// case, so the reserved name is matched whole and without regard to case.
TEST(VALIDDOSNAME, AcceptAndRejectLists) {
  for (const char* ok : {"GAME1", "save_2", "x-y!", "abcdefghijklmnopqrst", "A", "~{}()&%$", "#@'`",
                         "autosav", "autosave1"}) {
    EXPECT_TRUE(VALIDDOSNAME(ok)) << ok;
  }
  for (std::string bad : {"",    "my game", "game.sav", "a*",       "a+b",     "a,b", "a/b",  "a:b",
                          "a;b", "a<b",     "a=b",      "a>b",      "a?b",     "a[b", "a\\b", "a]b",
                          "a|b", "a\"b",    "tab\tx",   "autosave", "AutoSave"}) {
    EXPECT_FALSE(VALIDDOSNAME(bad)) << bad;
  }
  // Bytes above 127 and DEL (127) are refused as well as the listed punctuation.
  EXPECT_FALSE(VALIDDOSNAME(std::string("caf") + static_cast<char>(130)));
  EXPECT_FALSE(VALIDDOSNAME(std::string("del") + static_cast<char>(127)));
}

// The reason comes from the same rule: the first refused character is named,
// and a refused character outranks the reserved name.
TEST(CheckSaveName, SaysWhy) {
  // character holds the refused byte, and 0 whenever no single character is at fault.
  struct Case {
    std::string name;
    SaveNameFault fault;
    uint8_t character;
  };
  // For "\x98\x99" only the first byte, 0x98, is reported, and "long.name.here" names its first
  // dot.
  const Case cases[] = {
      {"", SaveNameFault::kEmpty, 0},
      {"my game", SaveNameFault::kCharacter, ' '},
      {"a*b.c", SaveNameFault::kCharacter, '*'},
      {"long.name.here", SaveNameFault::kCharacter, '.'},
      {std::string("\x98\x99"), SaveNameFault::kCharacter, 0x98},
      {"AUTOSAVE", SaveNameFault::kReserved, 0},
      {"autosave", SaveNameFault::kReserved, 0},
      {"garden", SaveNameFault::kNone, 0},
  };
  for (const Case& c : cases) {
    const SaveNameCheck check = CheckSaveName(c.name);
    EXPECT_EQ(check.fault, c.fault) << c.name;
    EXPECT_EQ(check.character, c.character) << c.name;
    EXPECT_EQ(check.ok(), c.fault == SaveNameFault::kNone) << c.name;
  }
}

class FileSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random seed and the test's name keep each test in its own folder, and remove_all clears
    // anything a previous run left there.
    dir_ = fs::temp_directory_path() /
           ("gui_files_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // A file of one byte is enough, since only names are searched.
  void Touch(const std::string& name) { std::ofstream(dir_ / name) << "x"; }
  fs::path dir_;
};

// Matching ignores case, '?' stands for exactly one character (so "?.sav" misses "Game1.SAV"), and
// a missing folder gives false.
TEST_F(FileSearch, FilexistsMatchesWildcardsWhateverTheCase) {
  EXPECT_FALSE(FILEXISTS(dir_, "*.sav"));
  Touch("Game1.SAV");
  Touch("notes.txt");
  EXPECT_TRUE(FILEXISTS(dir_, "*.sav"));
  EXPECT_TRUE(FILEXISTS(dir_, "game1.sav"));
  EXPECT_TRUE(FILEXISTS(dir_, "GAME?.sav"));
  EXPECT_FALSE(FILEXISTS(dir_, "game12.sav"));
  EXPECT_FALSE(FILEXISTS(dir_, "?.sav"));
  EXPECT_TRUE(FILEXISTS(dir_, "*"));
  EXPECT_FALSE(FILEXISTS(dir_ / "missing", "*"));
}

TEST_F(FileSearch, FileselectListsNamesAsOnDisk) {
  MenuSelections list;
  int filenum = 1;
  FILESELECT(dir_, "*.sav", list, filenum);
  // filenum is the next free slot; it only moves past entries that are written.
  EXPECT_EQ(filenum, 1);  // no match: nothing changes

  Touch("one.sav");
  Touch("TWO.SAV");
  Touch("Three.Sav");
  Touch("other.txt");
  Touch("a_name_too_long_to_show.sav");    // could only be listed cut, and would not open
  fs::create_directory(dir_ / "dir.sav");  // any entry counts
  FILESELECT(dir_, "*.sav", list, filenum);
  // Four matches written from slot 1 leave filenum at 5, because the over-long name is left out
  // while the directory counts.
  ASSERT_EQ(filenum, 5);
  std::set<std::string> names;
  for (int i = 1; i <= 4; ++i) names.insert(list.at(i).str());
  EXPECT_EQ(names, (std::set<std::string>{"one.sav", "TWO.SAV", "Three.Sav", "dir.sav"}));
  EXPECT_EQ(list.at(5).str(), "");
}

TEST_F(FileSearch, FileselectStopsAtTheLastEntry) {
  for (int i = 0; i < 10; ++i) Touch("g" + std::to_string(i) + ".sav");
  MenuSelections list;
  // Starting at 125, only slots 125 to 128 are filled and filenum stops at 129, so a second call
  // adds nothing.
  int filenum = 125;
  FILESELECT(dir_, "*.SAV", list, filenum);
  EXPECT_EQ(filenum, 129);
  for (int i = 125; i <= 128; ++i) EXPECT_EQ(list.at(i).str().size(), 6u);
  FILESELECT(dir_, "*.sav", list, filenum);  // already full
  EXPECT_EQ(filenum, 129);
}

// Every key before Enter is swallowed, including the 0, 59 extended pair, and the key after Enter
// stays unread.
TEST(Wait, ReturnsOnlyOnEnter) {
  ScriptedDevice dev;
  dev.Keys({27, 32, 0, 59, 'a', 13, 'z'});
  Wait(dev);
  ASSERT_TRUE(dev.KeyPressed());
  EXPECT_EQ(dev.ReadKey(), 'z');
}

// Keys outside the set are thrown away, and the chosen key keeps its case as typed.
TEST(Choose, TakesTheFirstKeyOfTheSetAsTyped) {
  CharSet yes_no;
  for (char c : {'N', 'Y', 'n', 'y'}) yes_no.set(static_cast<uint8_t>(c));
  ScriptedDevice dev;
  dev.Keys({'x', 13, 27, 'y', 'Y'});
  EXPECT_EQ(Choose(dev, yes_no), 'y');
  EXPECT_EQ(Choose(dev, yes_no), 'Y');
  CharSet go_on;
  go_on.set(27).set(32);
  dev.Keys({0, 59, 32});
  EXPECT_EQ(Choose(dev, go_on), 32);
}

// The sound starts at 100, is stopped with 0 after a single 300 ms delay, and that delay moves the
// scripted clock to 300.
TEST(FSound, PlaysForTheWholeDuration) {
  ScriptedDevice dev;
  FSound(dev, 100, 300);
  EXPECT_EQ(dev.sound_log, (std::vector<int>{100, 0}));
  EXPECT_EQ(dev.delays, (std::vector<uint32_t>{300}));
  EXPECT_EQ(dev.NowMs(), 300u);
}

}  // namespace
}  // namespace adv

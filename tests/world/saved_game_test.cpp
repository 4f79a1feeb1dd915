// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/saved_game.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/test_world.h"

namespace adv {
namespace {

// High and low bytes differ and arrays are set at their ends, so a wrong byte order or a misplaced
// field shows up at a wrong offset.
SaveRecType Sample() {
  SaveRecType r;
  r.smylocation = 0x0102;
  r.sscore = 0x0304;
  r.sweight = 5;
  r.ssize = 6;
  r.sroomvisitcount = 7;
  r.sturnsinroom = 8;
  r.sfightturns = 9;
  r.stotturns = 0x0a0b;
  r.sroomvisited[0] = true;
  r.sroomvisited[197] = true;
  r.snounloc[0] = 0x03e8;
  r.snounloc[99] = 0x00c8;
  r.son[0] = true;
  r.sclosed[1] = true;
  r.slocked[99] = true;
  r.screatloc[0] = 0x0032;
  r.screatloc[99] = 0x1234;
  return r;
}

TEST(SavedGame, Offsets) {
  auto b = EncodeSave(Sample());
  // The layout as traced from the expected bytes: counters in 0..15, room flags from 16, two-byte
  // noun locations from 214, flag arrays at 414, 514 and 614, and two-byte creature locations from
  // 714 to 913. Values go low byte first, so 0x0102 is 0x02 then 0x01.
  ASSERT_EQ(b.size(), 914u);
  struct Byte {
    std::size_t offset;
    uint8_t value;
  };
  std::vector<Byte> expect = {
      {0, 0x02}, {1, 0x01}, {2, 0x04},   {3, 0x03},   {14, 0x0b},  {15, 0x0a}, {16, 1},
      {17, 0},   {213, 1},  {214, 0xe8}, {215, 0x03}, {412, 0xc8}, {413, 0},   {414, 1},
      {515, 1},  {713, 1},  {714, 0x32}, {912, 0x34}, {913, 0x12},
  };
  for (const auto& e : expect) EXPECT_EQ(b[e.offset], e.value) << "offset " << e.offset;
  EXPECT_EQ(DecodeSave(b), Sample());
  b.pop_back();
  // With one byte missing, the buffer decodes to no record at all.
  EXPECT_FALSE(DecodeSave(b));
}

TEST(SavedGame, FileRoundTripAndFailedWriteKeepsOldSave) {
  auto dir = testing::FreshDir("world-saved-game");
  std::string err;
  ASSERT_TRUE(WriteSaveFile(dir / "game1.sav", Sample(), &err)) << err;
  EXPECT_EQ(ReadSaveFile(dir / "game1.sav"), Sample());
  EXPECT_FALSE(ReadSaveFile(dir / "none.sav"));

  // Overwriting replaces the whole file and leaves no temporary behind.
  SaveRecType other;
  other.sscore = 42;
  ASSERT_TRUE(WriteSaveFile(dir / "game1.sav", other, &err)) << err;
  EXPECT_EQ(ReadSaveFile(dir / "game1.sav")->sscore, 42);
  // Only game1.sav is left in the fresh folder, so the overwrite left no second file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                          std::filesystem::directory_iterator()),
            1);

  // A directory in the way of the target: the write fails and says so.
  std::filesystem::create_directory(dir / "dir.sav");
  err.clear();
  EXPECT_FALSE(WriteSaveFile(dir / "dir.sav", Sample(), &err));
  EXPECT_FALSE(err.empty());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "dir.sav"));

  // A folder that cannot be written: the old save stays as it was.
  if (::geteuid() != 0) {
    ::chmod(dir.c_str(), 0555);
    // With write permission taken from the folder the write must fail; the check is skipped for
    // root, whom permission bits do not stop.
    EXPECT_FALSE(WriteSaveFile(dir / "game1.sav", Sample(), &err));
    ::chmod(dir.c_str(), 0755);
    // Permissions come back first so the folder can be read and written again; the score 42 shows
    // the earlier save survived.
    EXPECT_EQ(ReadSaveFile(dir / "game1.sav")->sscore, 42);
  }

  // A short file is no saved game.
  std::FILE* f = std::fopen((dir / "short.sav").c_str(), "wb");
  // Three bytes, far short of the 914 a save needs.
  std::fputs("abc", f);
  std::fclose(f);
  EXPECT_FALSE(ReadSaveFile(dir / "short.sav"));
}

}  // namespace
}  // namespace adv

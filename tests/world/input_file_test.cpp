// SPDX-License-Identifier: GPL-3.0-or-later
// Reading world files and saves: only regular files open, and every read is
// capped by what the format allows, so a FIFO, /dev/zero or a huge file
// neither hangs nor fills memory.
#include "world/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "world/picture.h"
#include "world/record_files.h"
#include "world/save_temps.h"
#include "world/saved_game.h"
#include "world/text_resource.h"
#include "world/world_error.h"

namespace adv {
namespace {

namespace fs = std::filesystem;

// Truncates any earlier content, so each call leaves exactly these bytes in the file. SparseFile
// relies on this to lay down its head before growing the file.
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A file of `size` bytes that takes no disk space: `head` then zeros.
void SparseFile(const fs::path& path, uint64_t size, const std::vector<uint8_t>& head = {}) {
  // The head goes in first, so resize_file only adds zeros after it. A 1 << 30 byte file made this
  // way shows whether a reader stops at its cap or tries to take the whole file.
  WriteFile(path, head);
  fs::resize_file(path, size);
}

// Returns the message of a thrown WorldError, or "(no error)" when f returns normally, so an
// expected refusal compares as a plain string; any other exception passes through and fails the
// test.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const WorldError& e) {
    return e.what();
  }
  return "(no error)";
}

// Each kind of path sits next to a plain 3-byte file: a relative symlink to it, a FIFO, a folder,
// a symlink to /dev/zero, and a link that names itself.
TEST(InputFile, OnlyRegularFilesOpen) {
  const testing::TempDir dir("input-kinds");
  WriteFile(dir / "plain", {1, 2, 3});
  fs::create_symlink("plain", dir / "link");
  // The test stops if the FIFO cannot be made, since the fifo case would then report a missing
  // file instead.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  fs::create_symlink("/dev/zero", dir / "zero");
  // A link whose target is its own name never resolves, so opening it fails with the system's
  // symbolic-link loop error.
  fs::create_symlink("loop", dir / "loop");

  EXPECT_EQ(InputFile::Open(dir / "plain")->size(), 3u);
  // A symlink to a regular file is followed and opens like the file itself, while "zero", also a
  // symlink, is refused because its target is a device.
  EXPECT_EQ(InputFile::Open(dir / "link")->size(), 3u);
  struct Case {
    const char* name;
    const char* why;
  };
  // Each refused path gives a false result and sets `why` to exactly this text; the last two are
  // the system's own error messages.
  for (const Case& c :
       {Case{"fifo", "not a regular file"}, Case{"folder", "a folder, not a file"},
        Case{"zero", "not a regular file"}, Case{"loop", "Too many levels of symbolic links"},
        Case{"missing", "No such file or directory"}}) {
    std::string why;
    EXPECT_FALSE(InputFile::Open(dir / c.name, &why)) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
  }
  // Every reader of the player treats them as files that cannot be opened.
  for (const char* name : {"fifo", "zero", "folder"}) {
    // These readers report the odd kinds through a false result, as they would for a missing file,
    // rather than by throwing.
    EXPECT_FALSE(ReadRoomFile(dir / name)) << name;
    EXPECT_FALSE(ReadSaveFile(dir / name)) << name;
    EXPECT_FALSE(TextResource::Open(dir / name)) << name;
    EXPECT_FALSE(YblFile::Open(dir / name)) << name;
  }
}

TEST(InputFile, ReadsAreCapped) {
  const testing::TempDir dir("input-capped");
  WriteFile(dir / "ten", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  // With a cap equal to the size, every byte is read and over_limit stays false; with a cap of 4,
  // bytes 0..3 are kept and the flag shows that more followed.
  auto all = ReadFileCapped(dir / "ten", 10);
  EXPECT_EQ(all->bytes.size(), 10u);
  EXPECT_FALSE(all->over_limit);
  auto cut = ReadFileCapped(dir / "ten", 4);
  EXPECT_EQ(cut->bytes, (std::vector<uint8_t>{0, 1, 2, 3}));
  EXPECT_TRUE(cut->over_limit);

  // A huge record file is refused after one record past its table.
  SparseFile(dir / "room.res", uint64_t{1} << 30);
  // The message counts 199, not the records a 1 << 30 byte file would really hold, so the file's
  // full length never enters the count.
  EXPECT_EQ(ErrorOf([&] { ReadRoomFile(dir / "room.res"); }),
            "room.res: more than 199 records, the table holds 198");
  // Read directly with a cap of maxroomno records, the call yields exactly that many records'
  // worth of bytes, whatever the file's length.
  auto bytes = ReadRecordFileBytes(dir / "room.res", kRoomRecordSize, maxroomno);
  EXPECT_EQ(bytes->bytes.size(), maxroomno * kRoomRecordSize);

  // A long .sav loads from its first 914 bytes.
  SaveRecType rec;
  // Distinct values in two fields, one at index 99 of the creature locations, let the comparison
  // below show the save decoded at the right offsets.
  rec.smylocation = 7;
  rec.screatloc[99] = 42;
  // The encoded save is followed by zeros up to 1 << 30 bytes; the loaded record still equals rec,
  // so the trailing zeros never reach the decoder.
  SparseFile(dir / "big.sav", uint64_t{1} << 30, EncodeSave(rec));
  EXPECT_EQ(ReadSaveFile(dir / "big.sav"), rec);
}

TEST(InputFile, LargeTextIsScannedFromDisk) {
  const testing::TempDir dir("input-text");
  const std::vector<std::string> lines = {"INTRO",  "Hello",          "END_INTRO", "ROOM_DESCR 2",
                                          "first",  "END_ROOM_DESCR", "noise",     "room_descr 2",
                                          "second", "end_room_descr", "KILL 300",  "unfinished"};
  WriteTextFile(dir / "text.res", lines);
  // Opened without a second argument, the resource is held in memory; opened with 81, it reads
  // from disk, as in_memory() confirms. The loop below requires both to give the same answers.
  const auto memory = TextResource::Open(dir / "text.res");
  const auto disk = TextResource::Open(dir / "text.res", 81);
  ASSERT_TRUE(memory && disk);
  EXPECT_TRUE(memory->in_memory());
  EXPECT_FALSE(disk->in_memory());
  for (const TextResource* t : {&*memory, &*disk}) {
    std::vector<std::string> got;
    // The first callback fires at each matching header and the second gets each body line. Both
    // "ROOM_DESCR 2" and "room_descr 2" match, so header and end matching ignore case, and "noise"
    // between sections is skipped.
    EXPECT_TRUE(t->ReadText(
        "ROOM_DESCR 2", "END_ROOM_DESCR", [&] { got.push_back("|"); },
        [&](const std::string& l) { got.push_back(l); }));
    EXPECT_EQ(got, (std::vector<std::string>{"|", "first", "|", "second"}));
    EXPECT_EQ(t->IntroLines(), std::vector<std::string>{"Hello"});
    // A header that never appears returns false, so null callbacks are enough.
    EXPECT_FALSE(t->ReadText("ROOM_DESCR 3", "END_ROOM_DESCR", nullptr, nullptr));
    // A header with no end line before the file runs out is an error naming both the section and
    // the END_ keyword expected, not a false result.
    EXPECT_EQ(ErrorOf([&] { t->ReadText("KILL 300", "END_KILL", nullptr, nullptr); }),
              "text.res: section 'KILL 300' has no END_KILL");
  }
  // Bigger than one chunk of the disk scan.
  std::vector<std::string> many(3000, "filler");
  many.push_back("TEXT 250");
  many.push_back("at the end");
  many.push_back("END_TEXT");
  WriteTextFile(dir / "many.res", many);
  // A limit of 0 forces the disk scan. With 3000 filler lines before it, the section can only be
  // found if the scan continues past its first chunk.
  const auto far = TextResource::Open(dir / "many.res", 0);
  std::vector<std::string> got;
  EXPECT_TRUE(far->ReadText("TEXT 250", "END_TEXT", nullptr,
                            [&](const std::string& l) { got.push_back(l); }));
  EXPECT_EQ(got, std::vector<std::string>{"at the end"});
}

TEST(InputFile, PictureFileReadLikeThePlayerReadsIt) {
  const testing::TempDir dir("input-picture");
  Picture pic;
  pic.width = 30;
  pic.height = 5;
  pic.pixels.assign(150, 9);
  std::vector<uint8_t> bytes = EncodeYbl(pic);
  WriteFile(dir / "ok.ybl", bytes);
  EXPECT_EQ(ReadYblFile(dir / "ok.ybl")->pixels, pic.pixels);
  // A strip past 65535 bytes: refused without reading the file, even when
  // the file is huge.
  SparseFile(dir / "huge.ybl", uint64_t{1} << 30, bytes);
  // A 30x5 picture has one strip, so its strip length is the file size less the 4-byte header, far
  // above 65535; the size alone triggers the refusal.
  EXPECT_EQ(ErrorOf([&] { ReadYblFile(dir / "huge.ybl"); }),
            "huge.ybl: strips longer than 65535 bytes");
  // YblFile reports the same message through Layout() as ReadYblFile does.
  EXPECT_EQ(ErrorOf([&] { YblFile::Open(dir / "huge.ybl")->Layout(); }),
            "huge.ybl: strips longer than 65535 bytes");
}

TEST(SaveTemps, OnlyOldOnesAreRemoved) {
  const testing::TempDir dir("save-temps");
  // Only .save-old123 is both found as a temp and older than the cutoff: .save-new456 is fresh,
  // .save-toolong survives despite its age, and keep.sav is old but lacks the temp prefix.
  for (const char* name : {".save-old123", ".save-new456", ".save-toolong", "keep.sav"}) {
    WriteFile(dir / name, {1});
  }
  // Eleven minutes back is past the age at which a temp counts as stale; .save-new456 keeps the
  // time it was just written.
  const auto old_time = fs::file_time_type::clock::now() - std::chrono::minutes(11);
  fs::last_write_time(dir / ".save-old123", old_time);
  fs::last_write_time(dir / ".save-toolong", old_time);
  fs::last_write_time(dir / "keep.sav", old_time);
  EXPECT_EQ(FindSaveTemps(dir).size(), 2u);
  // The return value is the number of files removed, 1 here.
  EXPECT_EQ(RemoveStaleSaveTemps(dir), 1);
  EXPECT_FALSE(fs::exists(dir / ".save-old123"));
  EXPECT_TRUE(fs::exists(dir / ".save-new456"));
  EXPECT_TRUE(fs::exists(dir / ".save-toolong"));
  EXPECT_TRUE(fs::exists(dir / "keep.sav"));
}

}  // namespace
}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
// The world key: folder name and FNV-1a of the three record files. The web
// player names its stored saves with the same key, so the literal values
// here pin the format, not only its consistency.
#include "world/world_key.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "world/records.h"

namespace adv {
namespace {

namespace fs = std::filesystem;

std::span<const uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

class WorldKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("world_key_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    dir_ = root_ / "myworld";
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(root_); }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  fs::path root_, dir_;
};

TEST(Fnv1a32, KnownValues) {
  EXPECT_EQ(Fnv1a32(Bytes("")), 0x811c9dc5u);
  EXPECT_EQ(Fnv1a32(Bytes("a")), 0xe40c292cu);
  EXPECT_EQ(Fnv1a32(Bytes("foobar")), 0xbf9cf968u);
  // Continuing over pieces is hashing their concatenation.
  EXPECT_EQ(Fnv1a32(Bytes("bar"), Fnv1a32(Bytes("foo"))), 0xbf9cf968u);
}

TEST_F(WorldKeyTest, FolderNameAndHashOfTheRecordFilesInOrder) {
  Write("room.res", "ab");
  Write("object.res", "c");
  Write("creature.res", "d");
  Write("text.res", "not part of the key");
  EXPECT_EQ(WorldKey(dir_), "myworld-ce3479bd");  // FNV-1a of "abcd"
  // The same folder however it is written.
  EXPECT_EQ(WorldKey(dir_ / ""), "myworld-ce3479bd");
  EXPECT_EQ(WorldKey(dir_ / "."), "myworld-ce3479bd");

  // The order of the files counts.
  Write("room.res", "d");
  Write("creature.res", "ab");
  EXPECT_NE(WorldKey(dir_), "myworld-ce3479bd");
}

TEST_F(WorldKeyTest, MissingFilesAddNothingAndLetterCaseIsIgnored) {
  Write("ROOM.RES", "abcd");
  EXPECT_EQ(WorldKey(dir_), "myworld-ce3479bd");
  fs::remove(dir_ / "ROOM.RES");
  EXPECT_EQ(WorldKey(dir_), "myworld-811c9dc5");
}

TEST_F(WorldKeyTest, ReadsNoFurtherThanTheLargestRecordFile) {
  const std::size_t max_bytes = maxroomno * kRoomRecordSize;
  const std::string full(max_bytes, 'r');
  Write("room.res", full);
  const std::string key = WorldKey(dir_);
  EXPECT_EQ(
      key, "myworld-" + [&] {
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", Fnv1a32(Bytes(full)));
        return std::string(hex);
      }());
  Write("room.res", full + "surplus");
  EXPECT_EQ(WorldKey(dir_), key);
}

}  // namespace
}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
// The player against damaged worlds: a small valid world is corrupted in
// many ways (cut and lengthened files, flipped bytes, broken picture headers,
// unfinished text sections, dangling exits, saved games of noise), each made
// from a fixed seed, and the real game plays a few turns on each through the
// headless replay. Every run must end as the program means it to: with exit
// code 1 and a one-line message, or waiting for more input. Never a crash, an
// exception the program does not own, or a hang.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/headless/replay.h"
#include "engine/engine_world.h"
#include "engine/run.h"
#include "world/records.h"
#include "world/saved_game.h"
#include "world/text_resource.h"

namespace adv::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Files = std::map<std::string, Bytes>;  // file name -> contents

// Through the logo, title and introduction; then a walk with a picture
// click on the creature, the inventory, a load, and a verb with an object.
// A `choose` that finds no entry stops the run, which is fine: the world is
// broken, and everything before it has run.
const char* const kScript =
    "key enter\n"
    "key enter\n"
    "key enter\n"
    "look\n"
    "button east\n"
    "click 570 50\n"
    "look\n"
    "button west\n"
    "button south\n"
    "look\n"
    "button north\n"
    "button north\n"
    "button south\n"
    "button inventory\n"
    "key enter\n"
    "button save\n"
    "type mine\n"
    "key enter\n"
    "key enter\n"
    "button load\n"
    "key y\n"
    "choose garden.sav\n"
    "key enter\n"
    "button inventory\n"
    "key enter\n"
    "look\n"
    "button east\n"
    "click 570 50\n"
    "key space\n"
    "choose get\n"
    "choose crystal\n"
    "key space\n"
    "key enter\n"
    "button west\n"
    "key space\n"
    "choose examine\n"
    "choose box\n"
    "key space\n"
    "key space\n"
    "choose put\n"
    "choose crystal\n"
    "choose box\n"
    "key space\n";

// The engine's world with a full-screen title (three strips), a main screen,
// a creature picture and a saved game standing in the garden.
TestWorld BaseWorld() {
  TestWorld w = EngineWorld();
  Picture title;
  title.width = 640;
  title.height = 480;
  title.pixels.resize(640 * 480);
  for (std::size_t i = 0; i < title.pixels.size(); ++i) title.pixels[i] = (i / 7) % 16;
  w.pictures["title.ybl"] = title;
  w.AddPicture("screen.ybl", 628, 472, 8);
  return w;
}

SaveRecType GardenSave() {
  SaveRecType rec;
  rec.smylocation = 4;
  rec.sscore = 3;
  rec.sroomvisitcount = 2;
  rec.stotturns = 3;
  rec.sroomvisited[0] = rec.sroomvisited[2] = true;
  const uint16_t nounloc[] = {1, 2, 2, 203, 4};
  for (std::size_t i = 0; i < std::size(nounloc); ++i) rec.snounloc[i] = nounloc[i];
  rec.son[0] = true;
  const uint16_t creatloc[] = {3, 4, 5};
  for (std::size_t i = 0; i < std::size(creatloc); ++i) rec.screatloc[i] = creatloc[i];
  return rec;
}

// Folders of this process alone: builds testing side by side share /tmp.
TempDir OwnDir(const std::string& name) {
  return FreshDir("robust-" + name + "-" + std::to_string(getpid()));
}

Bytes ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

Files FilesOf(const TestWorld& w, const std::string& name) {
  const TempDir dir = OwnDir(name);
  w.Write(dir);
  std::string why;
  EXPECT_TRUE(WriteSaveFile(dir / "garden.sav", GardenSave(), &why)) << why;
  Files files;
  for (const auto& e : fs::directory_iterator(dir)) {
    files[e.path().filename().string()] = ReadBytes(e.path());
  }
  fs::remove_all(dir);
  return files;
}

void WriteFiles(const fs::path& dir, const Files& files) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& [name, bytes] : files) {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
}

struct Variant {
  std::string what;
  Files files;
};

// Library exceptions the game should never let out: they would end the real
// player with an uncaught exception.
bool LooksLikeLibraryError(const std::string& msg) {
  for (const char* s : {"basic_string", "vector", "bad_alloc", "out_of_range", "filesystem",
                        "std::", "invalid_argument", "length_error", "stoi", "bad_"}) {
    if (msg.find(s) != std::string::npos) return true;
  }
  return false;
}

// Plays the script in `files` and checks the ending; returns a description
// of what went wrong, or "" when the run ended cleanly.
struct Tally {
  int exited = 0;   // ended with exit code 1
  int waiting = 0;  // played to the end of the script
  int stopped = 0;  // a `choose` found nothing
};

std::string PlayAndJudge(const fs::path& dir, const Variant& v, Tally& tally) {
  WriteFiles(dir, v.files);
  std::string escaped;
  const ReplayProgram game = GameProgram(dir);
  const ReplayProgram guarded = [&](Device& dev) {
    try {
      game(dev);
    } catch (const ProgramExit&) {
      throw;
    } catch (const std::exception& e) {
      escaped = e.what();
      throw;
    }
  };
  const ReplayResult r = RunReplay(kScript, GameReplayOptions(dir), guarded, "robust");
  auto fail = [&](const std::string& why) {
    return v.what + ": " + why + "\n" + r.error + "\n--- transcript tail ---\n" +
           r.transcript.substr(r.transcript.size() > 1500 ? r.transcript.size() - 1500 : 0);
  };
  if (!escaped.empty()) return fail("an exception escaped the game: " + escaped);
  if (r.status != 0 && r.status != 3) return fail("harness status " + std::to_string(r.status));
  if (r.exit_code) {
    if (*r.exit_code != 1) return fail("exit code " + std::to_string(*r.exit_code));
    const std::string& out = r.stdout_text;
    if (!out.empty() && out.find('\n') != out.size() - 1) return fail("message not one line");
    if (LooksLikeLibraryError(out)) return fail("library error message: " + out);
    if (std::getenv("ADV_ROBUST_VERBOSE")) std::printf("%s -> %s", v.what.c_str(), out.c_str());
    ++tally.exited;
    return "";
  }
  if (r.waiting_for_input) {
    ++tally.waiting;
    return "";
  }
  // Cut short by a `choose` that found nothing to choose: still a clean run.
  if (r.status == 3) {
    if (std::getenv("ADV_ROBUST_VERBOSE"))
      std::printf("%s -> %s\n", v.what.c_str(), r.error.c_str());
    ++tally.stopped;
    return "";
  }
  return fail("the run ended in no known way");
}

// ---- The corruptions -------------------------------------------------------

const std::vector<std::string> kAllFiles = {
    "room.res",   "object.res", "creature.res", "text.res", "firm.ybl", "title.ybl",
    "screen.ybl", "hall.ybl",   "garden.ybl",   "cat.ybl",  "bat.ybl",  "garden.sav"};

void PutU16(Bytes& b, std::size_t at, uint16_t v) {
  if (b.size() < at + 2) b.resize(at + 2, 0);
  b[at] = static_cast<uint8_t>(v & 0xff);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

std::vector<Variant> ByteVariants(const Files& base) {
  std::vector<Variant> out;
  std::mt19937 rng(20261212);
  for (const std::string& name : kAllFiles) {
    const Bytes& orig = base.at(name);
    const std::size_t n = orig.size();
    // Missing.
    {
      Variant v{name + " missing", base};
      v.files.erase(name);
      out.push_back(std::move(v));
    }
    // Cut short and lengthened.
    for (std::size_t len : {std::size_t{0}, std::size_t{1}, std::size_t{3}, n / 2, n - 1, n - 81,
                            n - 66, n + 1, n + 81, n + 123, n + 1000}) {
      if (len > n + 1000) continue;  // wrapped below zero
      Variant v{name + " resized to " + std::to_string(len), base};
      Bytes& b = v.files[name];
      std::uniform_int_distribution<int> byte(0, 255);
      const std::size_t old = b.size();
      b.resize(len);
      for (std::size_t i = old; i < len; ++i) b[i] = static_cast<uint8_t>(byte(rng));
      out.push_back(std::move(v));
    }
    // Random byte flips: a few, and many.
    for (int round = 0; round < 6; ++round) {
      const int flips = round < 4 ? 1 + round * 2 : static_cast<int>(n / 16 + 1);
      Variant v{
          name + " with " + std::to_string(flips) + " flips (round " + std::to_string(round) + ")",
          base};
      Bytes& b = v.files[name];
      if (b.empty()) continue;
      std::uniform_int_distribution<std::size_t> pos(0, b.size() - 1);
      // Headers and the first records matter most: half the flips go there.
      std::uniform_int_distribution<std::size_t> head(0, std::min<std::size_t>(b.size(), 400) - 1);
      std::uniform_int_distribution<int> byte(0, 255);
      for (int f = 0; f < flips; ++f) {
        b[f % 2 ? pos(rng) : head(rng)] = static_cast<uint8_t>(byte(rng));
      }
      out.push_back(std::move(v));
    }
  }
  return out;
}

std::vector<Variant> PictureHeaderVariants(const Files& base) {
  std::vector<Variant> out;
  const std::pair<uint16_t, uint16_t> headers[] = {
      {0x7fff, 0x7fff}, {0xffff, 0xffff}, {0xfffe, 0x0010}, {0x0010, 0x8000}, {0, 0},
      {639, 479},       {640, 480},       {2000, 3},        {3, 60000},       {0x7fff, 0}};
  for (std::string name :
       std::vector<std::string>{"firm.ybl", "title.ybl", "screen.ybl", "hall.ybl", "cat.ybl"}) {
    for (const auto& [w1, h1] : headers) {
      Variant v{name + " header " + std::to_string(w1) + "x" + std::to_string(h1), base};
      PutU16(v.files[name], 0, w1);
      PutU16(v.files[name], 2, h1);
      out.push_back(std::move(v));
    }
    // The strip blocks' own sizes broken (each block starts with w-1, h-1).
    Variant v{name + " block header huge", base};
    PutU16(v.files[name], 4, 0xffff);
    PutU16(v.files[name], 6, 0x7fff);
    out.push_back(std::move(v));
  }
  return out;
}

// World-level faults, made through the writers.
std::vector<Variant> WorldVariants() {
  std::vector<Variant> out;
  auto add = [&](const std::string& what, const std::function<void(TestWorld&)>& change) {
    TestWorld w = BaseWorld();
    change(w);
    out.push_back({what, FilesOf(w, "world-variant")});
  };
  auto drop_end = [](TestWorld& w, const std::string& header) {
    for (std::size_t i = 0; i < w.text.size(); ++i) {
      if (w.text[i] == header) {
        for (std::size_t j = i + 1; j < w.text.size(); ++j) {
          if (w.text[j].rfind("END_", 0) == 0) {
            w.text.erase(w.text.begin() + static_cast<std::ptrdiff_t>(j));
            return;
          }
        }
      }
    }
  };
  for (const char* header :
       {"INTRO", "ROOM_DESCR 2", "ROOM_DESCR 4", "CREATURE_DESCR 302", "SPECIAL_DESCR 8"}) {
    add(std::string("section without end: ") + header, [&](TestWorld& w) { drop_end(w, header); });
  }
  add("empty text file", [](TestWorld& w) { w.text.clear(); });
  add("only END lines", [](TestWorld& w) { w.text.assign(50, "END_INTRO"); });
  add("headers of blanks and long lines", [](TestWorld& w) {
    w.text.insert(w.text.begin(), {" ", "  ", std::string(80, 'X'), std::string(80, ' '),
                                   "ROOM_DESCR", "ROOM_DESCR  2", "\xff\xff\xff INTRO"});
  });
  add("exits to missing rooms", [](TestWorld& w) {
    w.rooms[0].direction[1] = 150;
    w.rooms[0].direction[3] = 65535;
    w.rooms[0].direction[2] = 1;
    w.rooms[2].direction[4] = 300;
  });
  add("exits to objects and creatures", [](TestWorld& w) {
    w.rooms[0].direction[3] = 201;
    w.rooms[0].direction[1] = 301;
  });
  add("no rooms", [](TestWorld& w) { w.rooms.clear(); });
  add("no objects or creatures", [](TestWorld& w) {
    w.nouns.clear();
    w.creatures.clear();
  });
  add("duplicate and zero indexes", [](TestWorld& w) {
    w.rooms[1].index = 2;
    w.rooms[2].index = 0;
    w.nouns[1].index = 201;
    w.creatures[1].index = 0;
  });
  add("indexes out of every range", [](TestWorld& w) {
    w.rooms[2].index = 65535;
    w.nouns[0].index = 65535;
    w.creatures[1].index = 65535;
  });
  add("too many rooms", [](TestWorld& w) {
    for (int i = 0; i < 250; ++i) w.AddRoom(static_cast<uint16_t>(60 + i), "Extra");
  });
  add("too many objects", [](TestWorld& w) {
    for (int i = 0; i < 120; ++i) w.AddNoun(static_cast<uint16_t>(210 + i), "pebble", 2);
  });
  add("objects in nonsense places", [](TestWorld& w) {
    w.nouns[0].location = 65535;
    w.nouns[1].location = 1000;  // worn
    w.nouns[2].location = 204;   // inside the ring, which is inside it
    w.nouns[3].location = 203;
    w.nouns[4].location = 1;
    w.nouns[4].weight = 255;
    w.nouns[4].size = 255;
  });
  add("objects inside each other", [](TestWorld& w) {
    w.nouns[2].location = 204;
    w.nouns[3].location = 203;
    w.nouns[2].closable = true;
  });
  add("creatures in nonsense places", [](TestWorld& w) {
    w.creatures[0].location = 65535;
    w.creatures[1].location = 2;
    w.creatures[1].weapon = 65535;
    w.creatures[2].location = 201;
  });
  add("creature picture wider than the screen",
      [](TestWorld& w) { w.AddPicture("cat.ybl", 700, 30, 14); });
  add("creature picture taller than the screen",
      [](TestWorld& w) { w.AddPicture("cat.ybl", 40, 600, 14); });
  add("creature picture of one pixel", [](TestWorld& w) { w.AddPicture("cat.ybl", 1, 1, 3); });
  add("room picture larger than the screen",
      [](TestWorld& w) { w.AddPicture("hall.ybl", 1000, 900, 4); });
  add("picture names that are no files", [](TestWorld& w) {
    w.rooms[0].imagefile.assign("../../x");
    w.creatures[1].imagefile.assign("/");
    w.rooms[2].imagefile.assign("");
  });
  add("picture names of odd bytes", [](TestWorld& w) {
    w.rooms[0].imagefile.assign(std::string("\xff\x01\x80 .*?", 8));
    w.creatures[1].imagefile.assign(std::string("a\0b", 3));
  });
  add("names of full length and odd bytes", [](TestWorld& w) {
    w.rooms[0].name.assign(std::string(20, '\xfe'));
    w.nouns[0].ait.assign(std::string(20, '%'));
    w.nouns[0].there_is.assign(std::string(40, '\xdb'));
    w.creatures[1].there_is.assign(std::string(40, 'W'));
  });
  add("the start room is the end", [](TestWorld& w) { w.rooms[0].game_end = true; });
  add("the start room wins", [](TestWorld& w) { w.rooms[0].index = 50; });
  add("specials and keys pointing nowhere", [](TestWorld& w) {
    w.rooms[2].special = 65535;
    w.rooms[2].key = 65535;
    w.rooms[0].light = 65535;
    w.nouns[2].key = 65535;
    w.nouns[2].locked = true;
    w.nouns[2].closed = true;
  });
  return out;
}

std::vector<Variant> SaveVariants(const Files& base) {
  std::vector<Variant> out;
  std::mt19937 rng(914);
  std::uniform_int_distribution<int> byte(0, 255);
  for (std::size_t len : {std::size_t{0}, std::size_t{13}, std::size_t{913}, std::size_t{914},
                          std::size_t{914}, std::size_t{914}, std::size_t{5000}}) {
    Variant v{"saved game of " + std::to_string(len) + " random bytes", base};
    Bytes& b = v.files["garden.sav"];
    b.resize(len);
    for (auto& x : b) x = static_cast<uint8_t>(byte(rng));
    out.push_back(std::move(v));
  }
  auto with = [&](const std::string& what, const std::function<void(SaveRecType&)>& change) {
    SaveRecType rec = GardenSave();
    change(rec);
    Variant v{what, base};
    v.files["garden.sav"] = EncodeSave(rec);
    out.push_back(std::move(v));
  };
  with("saved in a missing room", [](SaveRecType& r) { r.smylocation = 150; });
  with("saved in no room at all", [](SaveRecType& r) { r.smylocation = 65535; });
  with("saved with every counter at its top", [](SaveRecType& r) {
    r.sscore = r.sweight = r.ssize = r.sroomvisitcount = r.sturnsinroom = r.sfightturns =
        r.stotturns = 65535;
  });
  with("saved with things in nonsense places", [](SaveRecType& r) {
    for (auto& l : r.snounloc) l = 65535;
    for (auto& l : r.screatloc) l = 1;
    r.snounloc[2] = 204;
    r.snounloc[3] = 203;
  });
  with("saved with every object carried", [](SaveRecType& r) {
    for (auto& l : r.snounloc) l = 1;
  });
  Variant many{"many saved games", base};
  for (int i = 0; i < 40; ++i) many.files["s" + std::to_string(i) + ".sav"] = base.at("garden.sav");
  out.push_back(std::move(many));
  return out;
}

TEST(CorruptWorld, BaseWorldPlaysThroughTheScript) {
  const Files base = FilesOf(BaseWorld(), "base");
  const TempDir dir = OwnDir("base-play");
  WriteFiles(dir, base);
  const ReplayResult r = RunReplay(std::string(kScript) + "expect-not Error\n",
                                   GameReplayOptions(dir), GameProgram(dir), "robust");
  // The unbroken world gets through every step, so the script reaches the
  // places the corruptions are meant to hit.
  EXPECT_EQ(r.status, 0) << r.error << "\n" << r.transcript;
  EXPECT_TRUE(r.waiting_for_input) << r.transcript;
  EXPECT_NE(r.transcript.find("A sleepy cat."), std::string::npos) << r.transcript;
  EXPECT_NE(r.transcript.find("> choose garden.sav"), std::string::npos) << r.transcript;
  EXPECT_NE(r.transcript.find("> choose crystal"), std::string::npos) << r.transcript;
  EXPECT_NE(r.transcript.find("Game saved."), std::string::npos) << r.transcript;
  if (std::getenv("ADV_ROBUST_VERBOSE")) std::printf("%s", r.transcript.c_str());
  EXPECT_NE(r.transcript.find("> choose put"), std::string::npos) << r.transcript;
  fs::remove_all(dir);
}

Tally PlayAll(const std::vector<Variant>& variants, const std::string& name) {
  const TempDir dir = OwnDir(name);
  Tally tally;
  int failures = 0;
  for (const Variant& v : variants) {
    const std::string problem = PlayAndJudge(dir, v, tally);
    if (!problem.empty()) {
      ADD_FAILURE() << problem;
      if (++failures >= 5) break;
    }
  }
  fs::remove_all(dir);
  std::printf("%s: %zu variants, %d ended with a message, %d played on, %d cut short\n",
              name.c_str(), variants.size(), tally.exited, tally.waiting, tally.stopped);
  return tally;
}

// Both endings occur: some damage stops the game with a message, and some
// lets it play on into the turns the script drives.
void ExpectBothEndings(const Tally& t) {
  EXPECT_GT(t.exited, 0);
  EXPECT_GT(t.waiting, 0);
}

TEST(CorruptWorld, DamagedBytesInEveryFile) {
  ExpectBothEndings(PlayAll(ByteVariants(FilesOf(BaseWorld(), "bytes")), "bytes"));
}

TEST(CorruptWorld, BrokenPictureHeaders) {
  ExpectBothEndings(PlayAll(PictureHeaderVariants(FilesOf(BaseWorld(), "headers")), "headers"));
}

TEST(CorruptWorld, WorldsThatMakeNoSense) {
  ExpectBothEndings(PlayAll(WorldVariants(), "worlds"));
}

TEST(CorruptWorld, DamagedSavedGames) {
  PlayAll(SaveVariants(FilesOf(BaseWorld(), "saves")), "saves");
}

}  // namespace
}  // namespace adv::testing

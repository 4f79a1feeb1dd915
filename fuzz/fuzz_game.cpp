// SPDX-License-Identifier: GPL-3.0-or-later
// The whole game on a damaged world: the input replaces files of a small
// valid world, and the game plays a few turns on it through the headless
// replay. It must end with exit code 1 or wait for input; an exception it
// does not own, any other exit code or a sanitizer report is a finding.
//
// Input: chunks of [file number][length, 2 bytes little-endian][bytes]. The
// file number picks one of kFiles (modulo); a length of 0xffff removes it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/headless/replay.h"
#include "engine/engine_world.h"
#include "engine/run.h"
#include "world/saved_game.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::vector<uint8_t>>;

const char* const kFiles[] = {"room.res", "object.res", "creature.res", "text.res",
                              "firm.ybl", "hall.ybl",   "garden.ybl",   "cat.ybl",
                              "bat.ybl",  "title.ybl",  "screen.ybl",   "garden.sav"};
constexpr std::size_t kFileCount = std::size(kFiles);

const char* const kScript =
    "key enter\nkey enter\nkey enter\nlook\nbutton east\nclick 570 50\nlook\n"
    "button west\nbutton south\nlook\nbutton north\nbutton north\nbutton south\n"
    "button inventory\nkey enter\nbutton load\nkey y\nchoose garden.sav\nkey enter\n"
    "look\nbutton east\nclick 570 50\nkey space\nchoose get\nchoose crystal\nkey space\n"
    "key enter\nbutton west\n";

const fs::path& WorkDir() {
  // Removed when the fuzzer ends; scripts/fuzz.sh removes its whole
  // temporary folder even when it ends on a finding.
  static const adv::testing::TempDir dir("fuzz-game");
  return dir.path();
}

const Files& BaseFiles() {
  static const Files files = [] {
    const fs::path dir = WorkDir() / "base";
    fs::remove_all(dir);
    adv::testing::TestWorld w = adv::testing::EngineWorld();
    w.AddPicture("title.ybl", 640, 480, 3);
    w.AddPicture("screen.ybl", 628, 472, 8);
    w.Write(dir);
    adv::SaveRecType rec;
    rec.smylocation = 4;
    rec.snounloc[0] = 1;
    rec.screatloc[1] = 4;
    std::string why;
    adv::WriteSaveFile(dir / "garden.sav", rec, &why);
    Files out;
    for (const auto& e : fs::directory_iterator(dir)) {
      std::ifstream in(e.path(), std::ios::binary);
      out[e.path().filename().string()] =
          std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    return out;
  }();
  return files;
}

void WriteWorld(const fs::path& dir, const Files& files) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& [name, bytes] : files) {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Files files = BaseFiles();
  std::size_t at = 0;
  while (at + 3 <= size) {
    const std::string name = kFiles[data[at] % kFileCount];
    const std::size_t len = data[at + 1] | (data[at + 2] << 8);
    at += 3;
    if (len == 0xffff) {
      files.erase(name);
      continue;
    }
    const std::size_t n = std::min(len, size - at);
    files[name].assign(data + at, data + at + n);
    at += n;
  }
  const fs::path dir = WorkDir() / "world";
  WriteWorld(dir, files);

  std::string escaped;
  const adv::ReplayProgram game = adv::GameProgram(dir);
  const adv::ReplayProgram guarded = [&](adv::Device& dev) {
    try {
      game(dev);
    } catch (const adv::ProgramExit&) {
      throw;
    } catch (const std::exception& e) {
      escaped = e.what();
      throw;
    }
  };
  const adv::ReplayResult r = adv::RunReplay(kScript, adv::GameReplayOptions(dir), guarded);
  if (!escaped.empty()) {
    std::fprintf(stderr, "exception escaped the game: %s\n", escaped.c_str());
    std::abort();
  }
  if (r.status == 2 || (r.exit_code && *r.exit_code != 1)) {
    std::fprintf(stderr, "bad ending:\n%s\n", r.transcript.c_str());
    std::abort();
  }
  return 0;
}

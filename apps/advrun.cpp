// SPDX-License-Identifier: GPL-3.0-or-later
// advrun: the player. `advrun [--window] [--record FILE] [GAMEDIR]` plays in a
// window; `advrun --replay SCRIPT [--transcript FILE] [--screenshots DIR]
// [GAMEDIR]` runs a replay script headless. `--saves DIR` puts saved games
// in DIR; `--world-key` prints the key naming the world's per-user saves.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "device/sdl/sdl_device.h"
#include "engine/autosave.h"
#include "engine/run.h"
#include "engine/save_folder.h"
#include "world/world_key.h"

namespace {

int Usage(const char* msg) {
  if (msg) std::cerr << "advrun: " << msg << "\n";
  std::cerr
      << "usage: advrun [--window] [--record FILE] [--saves DIR] [--classic] [GAMEDIR]\n"
         "       advrun --replay SCRIPT [--transcript FILE] [--screenshots DIR] [--saves DIR]\n"
         "              [--classic] [GAMEDIR]\n"
         "       advrun --world-key [GAMEDIR]\n";
  return 2;
}

// The save folder: --saves, else the game folder, else (a folder the player
// cannot write, such as an installed world) the per-user one, said once.
std::filesystem::path ChooseSaves(const std::filesystem::path& dir,
                                  const std::optional<std::filesystem::path>& saves) {
  if (saves) return *saves;
  // A missing folder is left to the game, which names what it lacks.
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec) || adv::FolderWritable(dir)) return dir;
  std::filesystem::path user = adv::UserSavesDir(dir);
  std::cerr << "advrun: cannot write to " << dir.string() << "; saved games go to " << user.string()
            << "\n";
  return user;
}

// After the window was closed or the player stopped by a signal: the game as
// it stood at its latest wait for input, kept in autosave.sav.
void WriteAutosave(const adv::Autosave& autosave) {
  if (!autosave.pending()) return;
  std::string error;
  if (autosave.Write(&error)) {
    std::cerr << "advrun: game kept in " << autosave.path().string() << "\n";
  } else {
    std::cerr << "advrun: autosave failed: " << error << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::filesystem::path> replay, transcript, screenshots, record, saves_arg;
  bool window = false;
  bool classic = false;
  bool world_key = false;
  std::filesystem::path dir = ".";
  bool have_dir = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](std::optional<std::filesystem::path>& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    if (a == "--replay") {
      if (!next(replay)) return Usage("--replay needs a script");
    } else if (a == "--transcript") {
      if (!next(transcript)) return Usage("--transcript needs a file");
    } else if (a == "--screenshots") {
      if (!next(screenshots)) return Usage("--screenshots needs a folder");
    } else if (a == "--record") {
      if (!next(record)) return Usage("--record needs a file");
    } else if (a == "--saves") {
      if (!next(saves_arg)) return Usage("--saves needs a folder");
    } else if (a == "--window") {
      window = true;
    } else if (a == "--classic") {
      classic = true;
    } else if (a == "--world-key") {
      world_key = true;
    } else if (a == "--help" || a == "-h") {
      Usage(nullptr);
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      return Usage(("unknown option " + a).c_str());
    } else if (!have_dir) {
      dir = a;
      have_dir = true;
    } else {
      return Usage("more than one game folder");
    }
  }

  if (world_key) {
    std::cout << adv::WorldKey(dir) << "\n";
    return 0;
  }

  adv::GameOptions game_options;
  game_options.saves_dir = ChooseSaves(dir, saves_arg);
  game_options.classic = classic;

  if (replay) {
    std::ifstream in(*replay, std::ios::binary);
    if (!in) {
      std::cerr << "advrun: cannot read " << replay->string() << "\n";
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    adv::ReplayOptions options = adv::GameReplayOptions(dir);
    options.transcript_path = transcript;
    options.keep_transcript = false;  // written to its file as it goes, if at all
    options.screenshots_dir = screenshots;
    adv::ReplayResult r =
        adv::RunReplay(text.str(), options, adv::GameProgram(dir, game_options), replay->string());
    std::cout << r.stdout_text;
    if (!r.error.empty()) std::cerr << r.error << "\n";
    return r.status;
  }

  if (record) {
    // A walkthrough that cannot be written is better known before playing it.
    std::ofstream probe(*record, std::ios::app);
    if (!probe) {
      std::cerr << "advrun: cannot write " << record->string() << "\n";
      return 2;
    }
  }
  adv::SdlOptions options;
  options.fullscreen = !window;
  options.record_path = record;
  adv::ReplayOptions names = adv::GameReplayOptions(dir);
  options.named_buttons = names.named_buttons;
  options.look_area = names.look_area;
  std::unique_ptr<adv::Device> dev = adv::CreateSdlDevice(options);
  if (!dev) {
    std::cout << "VGA 640X480 required." << std::endl;
    return 1;
  }
  adv::Autosave autosave(game_options.saves_dir);
  game_options.autosave = &autosave;
  try {
    adv::RunGame(*dev, dir, game_options);
  } catch (const adv::ProgramExit& e) {
    dev->CloseGraphics();
    if (e.interrupted) WriteAutosave(autosave);
    if (!e.message.empty()) std::cout << e.message << std::endl;
    return e.code;
  }
  return 1;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// advrun: the player. It plays a world in a window, or runs a replay script
// headless; every option is described in advrun_help.h.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "advrun_help.h"
#include "build_info.h"
#include "device/cp737.h"
#include "device/headless/replay_script.h"
#include "device/sdl/sdl_device.h"
#include "engine/autosave.h"
#include "engine/run.h"
#include "engine/save_folder.h"
#include "engine/text_log.h"
#include "world/game_files.h"
#include "world/world_key.h"

namespace {

int Usage(const char* msg) {
  if (msg) std::cerr << "advrun: " << adv::Utf8ForMessage(msg) << "\n";
  std::cerr << adv::kAdvrunUsage;
  return 2;
}

// A folder without the world's first file ends as the game always did, but a
// user who started the player in the wrong folder is first told where it
// looked and where a world to try is.
void ExplainMissingWorld(const std::filesystem::path& dir) {
  std::error_code ec;
  if (std::filesystem::exists(adv::FindFileIgnoringCase(dir, "room.res"), ec)) return;
  std::filesystem::path where = std::filesystem::weakly_canonical(dir, ec);
  if (ec) where = dir;
  std::cerr << "advrun: no game files (room.res) in " << adv::Utf8ForMessage(where.string())
            << "; the installed demo world is "
            << adv::Utf8ForMessage(adv::InstalledDemoWorld().string()) << "\n";
}

// The save folder: --saves, else the game folder, else (an installed world,
// even one root could write, or a folder the player cannot write) the
// per-user one, said once.
std::filesystem::path ChooseSaves(const std::filesystem::path& dir,
                                  const std::optional<std::filesystem::path>& saves) {
  if (saves) return *saves;
  // A missing folder is left to the game, which names what it lacks.
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return dir;
  const bool installed = adv::IsInstalledWorld(dir);
  if (!installed && adv::FolderWritable(dir)) return dir;
  std::filesystem::path user = adv::UserSavesDir(dir);
  std::cerr << "advrun: "
            << (installed ? "not writing into the installed world " : "cannot write to ")
            << adv::Utf8ForMessage(dir.string()) << "; saved games go to "
            << adv::Utf8ForMessage(user.string()) << "\n";
  return user;
}

// The world folder's own name, also for "." or a path ending in a slash.
std::string WorldName(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::weakly_canonical(dir, ec);
  if (ec) full = dir;
  std::string name = full.filename().string();
  if (name.empty()) name = full.parent_path().filename().string();
  return name.empty() ? dir.string() : name;
}

// After the window was closed or the player stopped by a signal: the game as
// it stood at its latest wait for input, kept in autosave.sav.
void WriteAutosave(const adv::Autosave& autosave) {
  if (!autosave.pending()) return;
  std::string error;
  if (autosave.Write(&error)) {
    std::cerr << "advrun: game kept in " << adv::Utf8ForMessage(autosave.path().string()) << "\n";
  } else {
    std::cerr << "advrun: autosave failed: " << adv::Utf8ForMessage(error) << "\n";
  }
}

// The first start of a world in the window is remembered by a file in its
// save folder: the per-user folder for ./play, so it lasts as long as the
// saves do.
std::filesystem::path HelpMarker(const std::filesystem::path& saves) {
  return saves / ".advrun-help-seen";
}

// "advrun — WORLD", WORLD being the world folder's name, and "— F1: help"
// when the help is there to be had.
std::string WindowTitle(const std::filesystem::path& dir, bool comforts) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::weakly_canonical(dir, ec);
  if (ec) full = dir;
  std::string name = full.filename().string();
  if (name.empty()) name = full.parent_path().filename().string();
  const std::string dash = "\u2014";
  std::string title = "advrun " + dash + " " + (name.empty() ? std::string("world") : name);
  if (comforts) title += " " + dash + " F1: help";
  return title;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::filesystem::path> replay, transcript, screenshots, record, saves_arg, log;
  bool window = false;
  bool speak = false;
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
    } else if (a == "--log") {
      if (!next(log)) return Usage("--log needs a file");
    } else if (a == "--speak") {
      speak = true;
    } else if (a == "--window") {
      window = true;
    } else if (a == "--classic") {
      classic = true;
    } else if (a == "--world-key") {
      world_key = true;
    } else if (a == "--help" || a == "-h") {
      std::cout << adv::kAdvrunUsage << adv::kAdvrunHelp;
      return 0;
    } else if (a == "--version") {
      std::cout << adv::VersionLine("advrun") << "\n";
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
  std::unique_ptr<adv::TextLog> text_log;
  if (log) {
    std::string error;
    text_log = adv::TextLog::Open(*log, "advrun — " + WorldName(dir), &error);
    if (!text_log) {
      std::cerr << "advrun: " << error << "\n";
      return 2;
    }
    game_options.text_log = text_log.get();
  }

  if (replay) {
    // A file is read as the run goes, so a long script costs no memory; a
    // script may come through a pipe, which is read whole (up to a bound),
    // as its lines are read more than once; a folder would open and read as
    // an empty script.
    constexpr std::streamsize kMaxPipedScriptBytes = 64 << 20;
    std::error_code ec;
    std::ifstream file;
    if (!std::filesystem::is_directory(*replay, ec)) file.open(*replay, std::ios::binary);
    if (!file.is_open()) {
      std::cerr << "advrun: cannot read " << adv::Utf8ForMessage(replay->string()) << "\n";
      return 2;
    }
    std::istringstream piped;
    std::istream* in = &file;
    if (!std::filesystem::is_regular_file(*replay, ec)) {
      std::string text;
      char chunk[1 << 16];
      while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(file.gcount()));
        if (static_cast<std::streamsize>(text.size()) > kMaxPipedScriptBytes) {
          std::cerr << "advrun: " << adv::Utf8ForMessage(replay->string())
                    << ": a script through a pipe may be at most 64 MiB; give it as a file\n";
          return 2;
        }
      }
      if (file.bad()) {
        std::cerr << "advrun: cannot read " << adv::Utf8ForMessage(replay->string()) << "\n";
        return 2;
      }
      piped.str(std::move(text));
      in = &piped;
    }
    const adv::ScriptSwitches switches = adv::ReadScriptSwitches(*in);
    in->clear();
    in->seekg(0);
    // A script without `classic off` keeps the original controls, so every
    // script written before the comforts existed keeps its meaning.
    game_options.classic = classic || !switches.comforts;
    // A replay never depends on what earlier runs left behind: the help
    // opens by itself only when the script says this is the first start.
    game_options.first_start = !game_options.classic && switches.first_start;
    adv::ReplayOptions options = adv::GameReplayOptions(dir);
    options.transcript_path = transcript;
    options.keep_transcript = false;  // written to its file as it goes, if at all
    options.screenshots_dir = screenshots;
    options.speak = speak;
    adv::ReplayResult r =
        adv::RunReplay(*in, options, adv::GameProgram(dir, game_options), replay->string());
    std::cout << r.stdout_text;
    if (!r.error.empty()) std::cerr << r.error << "\n";
    return r.status;
  }

  if (record) {
    // A walkthrough that cannot be written is better known before playing it.
    std::ofstream probe(*record, std::ios::app);
    if (!probe) {
      std::cerr << "advrun: cannot write " << adv::Utf8ForMessage(record->string()) << "\n";
      return 2;
    }
  }
  ExplainMissingWorld(dir);
  if (!classic) game_options.help_marker = HelpMarker(game_options.saves_dir);
  adv::SdlOptions options;
  options.fullscreen = !window;
  options.title = WindowTitle(dir, !classic);
  options.comforts = !classic;
  options.record_path = record;
  options.speak = speak;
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
    if (!e.message.empty()) std::cout << adv::ProgramMessageText(e.message) << std::endl;
    return e.code;
  }
  return 1;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// advrun: the player. `advrun [--window] [--record FILE] [GAMEDIR]` plays in a
// window; `advrun --replay SCRIPT [--transcript FILE] [--screenshots DIR]
// [GAMEDIR]` runs a replay script headless.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "device/sdl/sdl_device.h"
#include "engine/run.h"

namespace {

int Usage(const char* msg) {
  if (msg) std::cerr << "advrun: " << msg << "\n";
  std::cerr << "usage: advrun [--window] [--record FILE] [GAMEDIR]\n"
               "       advrun --replay SCRIPT [--transcript FILE] [--screenshots DIR] [GAMEDIR]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::filesystem::path> replay, transcript, screenshots, record;
  bool window = false;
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
    } else if (a == "--window") {
      window = true;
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
    options.screenshots_dir = screenshots;
    adv::ReplayResult r =
        adv::RunReplay(text.str(), options, adv::GameProgram(dir), replay->string());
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
  try {
    adv::RunGame(*dev, dir);
  } catch (const adv::ProgramExit& e) {
    dev->CloseGraphics();
    if (!e.message.empty()) std::cout << e.message << std::endl;
    return e.code;
  }
  return 1;
}

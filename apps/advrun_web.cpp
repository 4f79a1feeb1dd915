// SPDX-License-Identifier: GPL-3.0-or-later
// The player in the browser: the entry points the page (web/player.js) calls.
// A session object, owned by the page through its handle, holds the autosave
// of the game running, so that hiding the page can write it.
#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "device/web/web_device.h"
#include "engine/autosave.h"
#include "engine/run.h"
#include "world/world_key.h"

namespace {

struct WebSession {
  std::optional<adv::Autosave> autosave;
  std::string last_line;  // the ending's line, read by the page
  std::string key;
};

// Tells the page how the game ended: the exit code and its one line.
EM_JS(void, adv_js_ended, (int code, const char* line),
      { Module.advWeb.gameEnded(code, UTF8ToString(line)); });

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void* adv_web_session_new() {
  return new WebSession();
}

// The key naming the world's saved games (as on the desktop).
EMSCRIPTEN_KEEPALIVE const char* adv_web_world_key(void* handle, const char* dir) {
  auto* session = static_cast<WebSession*>(handle);
  session->key = adv::WorldKey(dir);
  return session->key.c_str();
}

// Plays the world in `dir`, saving into `saves_dir`, until the game ends or
// the page stops it; returns the exit code. Waits suspend it (ASYNCIFY), so
// the page calls it asynchronously.
EMSCRIPTEN_KEEPALIVE int adv_web_play(void* handle, const char* dir, const char* saves_dir,
                                      int classic) {
  auto* session = static_cast<WebSession*>(handle);
  // Copied before the first wait: the page's copies live on its call stack.
  const std::string world_dir = dir;
  adv::GameOptions options;
  options.saves_dir = saves_dir;
  options.classic = classic != 0;
  session->autosave.emplace(options.saves_dir);
  options.autosave = &*session->autosave;
  int code = 1;
  std::string line;
  {
    std::unique_ptr<adv::Device> dev = adv::CreateWebDevice(options.saves_dir);
    try {
      adv::RunGame(*dev, world_dir, options);
    } catch (const adv::ProgramExit& e) {
      dev->CloseGraphics();
      // Stopped by the page (another world opened): keep the game.
      if (e.interrupted) session->autosave->Write();
      code = e.code;
      line = e.message;
    } catch (const std::exception& e) {
      line = e.what();
    }
  }
  session->autosave.reset();
  adv_js_ended(code, line.c_str());
  return code;
}

// Writes the autosave of the game running (the page is being hidden or
// closed); 1 when written or nothing was kept. The game is suspended in a
// wait meanwhile, so nothing here may wait in turn: the save code's fsync
// would (it syncs the browser's storage asynchronously), hence a plain
// write to a temporary file and a rename; the page stores the file.
EMSCRIPTEN_KEEPALIVE int adv_web_autosave(void* handle) {
  auto* session = static_cast<WebSession*>(handle);
  if (!session->autosave) return 1;
  const std::optional<std::vector<uint8_t>> bytes = session->autosave->Bytes();
  if (!bytes) return 1;
  const std::filesystem::path dir = session->autosave->saves_dir();
  const std::filesystem::path part = dir / ".autosave.part";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()),
              static_cast<std::streamsize>(bytes->size()));
    if (!out) ec = std::make_error_code(std::errc::io_error);
  }
  if (!ec) std::filesystem::rename(part, session->autosave->path(), ec);
  if (!ec) return 1;
  std::filesystem::remove(part, ec);
  std::fprintf(stderr, "advrun: autosave failed\n");
  return 0;
}

// Runs a replay script headless in the page, as `advrun --replay` does:
// writes the transcript to `transcript`, returns the replay's status.
EMSCRIPTEN_KEEPALIVE int adv_web_replay(const char* script_path, const char* dir,
                                        const char* transcript, const char* screenshots,
                                        const char* saves_dir) {
  std::ifstream in(script_path, std::ios::binary);
  if (!in) return 2;
  std::stringstream text;
  text << in.rdbuf();
  adv::GameOptions game_options;
  game_options.saves_dir = saves_dir;
  adv::ReplayOptions options = adv::GameReplayOptions(dir);
  options.transcript_path = transcript;
  options.screenshots_dir = screenshots;
  adv::ReplayResult r =
      adv::RunReplay(text.str(), options, adv::GameProgram(dir, game_options), script_path);
  return r.status;
}

}  // extern "C"

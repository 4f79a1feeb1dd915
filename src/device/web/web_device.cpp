// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/web/web_device.h"

#include <emscripten.h>

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "device/cp737.h"
#include "device/web/web_input.h"

// The page side of each call is in web/player.js (Module.advWeb).

// Waits until input arrives or the page asks the game to stop.
EM_ASYNC_JS(void, adv_js_wait_input, (), { await Module.advWeb.waitInput(); });
// Sleeps on the browser's clock (ends early when the page stops the game).
EM_ASYNC_JS(void, adv_js_sleep, (double ms), { await Module.advWeb.sleep(ms); });
// The next queued input event: 0 none, 1 key (ints: ctrl, alt, num lock;
// text: code "\n" key), 2 pointer move (ints: x, y), 3 button (ints: x, y,
// button, down), 4 stop, 5 wheel (ints: steps down the list).
EM_JS(int, adv_js_next_event, (int* ints, char* text, int text_size), {
  const e = Module.advWeb.nextEvent();
  if (!e) return 0;
  const values = e.ints || [];
  for (let i = 0; i < 4; i++) HEAP32[(ints >> 2) + i] = values[i] | 0;
  stringToUTF8(e.text || "", text, text_size);
  return e.type;
});
// The screen as 640x480 RGBA bytes.
EM_JS(void, adv_js_present, (const void* rgba, int show_cursor),
      { Module.advWeb.present(HEAPU8.slice(rgba, rgba + 640 * 480 * 4), show_cursor); });
EM_JS(double, adv_js_now_ms, (), { return performance.now(); });
EM_JS(void, adv_js_tone, (int hz), { Module.advWeb.tone(hz); });
EM_JS(void, adv_js_waiting, (int waiting), { Module.advWeb.setWaiting(waiting); });
EM_JS(void, adv_js_text, (int x, int y, const char* utf8),
      { Module.advWeb.text(x, y, UTF8ToString(utf8)); });
EM_JS(void, adv_js_sync_saves, (), { Module.advWeb.syncSaves(); });
EM_JS(int, adv_js_pointer_inside, (), { return Module.advWeb.pointerInside ? 1 : 0; });
// Texts for the page's live region: the channel (TextChannel) and the text.
EM_JS(void, adv_js_announce, (int channel, const char* utf8),
      { Module.advWeb.announce(channel, UTF8ToString(utf8)); });
// The open list for the live region: its entries (one a line) and the
// highlighted one (-1 none); no entries when the list closed.
EM_JS(void, adv_js_list, (const char* utf8_lines, int highlight),
      { Module.advWeb.list(UTF8ToString(utf8_lines), highlight); });

namespace adv {

namespace {

class WebDevice final : public Device {
 public:
  explicit WebDevice(std::filesystem::path saves_dir)
      : saves_dir_(std::move(saves_dir)), start_ms_(adv_js_now_ms()) {
    graph().SetTextObserver([](int x, int y, std::string_view text) {
      if (!text.empty()) adv_js_text(x, y, Cp737ToUtf8(text).c_str());
    });
    saves_signature_ = SavesSignature();
  }
  ~WebDevice() override {
    graph().SetTextObserver(nullptr);
    adv_js_tone(0);
  }

  bool OpenGraphics() override {
    graph().GraphDefaults();
    open_ = true;
    dirty_ = true;
    Present();
    return true;
  }
  void CloseGraphics() override {
    open_ = false;
    adv_js_tone(0);
  }
  void Delay(uint32_t delay_ms) override {
    Drain();
    Present();
    adv_js_sleep(delay_ms);
    Drain();
  }
  uint64_t NowMs() const override { return static_cast<uint64_t>(adv_js_now_ms() - start_ms_); }
  void Sound(uint16_t hz) override { adv_js_tone(hz); }
  void NoSound() override { adv_js_tone(0); }
  void WaitForEvent() override { Pump(true); }
  void Announce(TextChannel channel, std::string_view cp737_text) override {
    adv_js_announce(static_cast<int>(channel), Cp737ToUtf8(cp737_text).c_str());
  }
  void NoteOpenListChanged() override {
    const OpenListInfo* list = open_list();
    std::string lines;
    if (list) {
      for (const std::string& entry : list->entries) lines += Cp737ToUtf8(entry) + "\n";
    }
    adv_js_list(lines.c_str(), list ? list->highlight : -1);
    list_shown_ = list != nullptr;
  }

 protected:
  void Pump(bool block) override {
    if (Drain() || !block) {
      if (block) Present();
      return;
    }
    Present();
    // A list closes without a notice; the page hears of it before the wait.
    if (list_shown_ && !open_list()) NoteOpenListChanged();
    SyncSavesIfChanged();
    adv_js_waiting(1);
    adv_js_wait_input();
    adv_js_waiting(0);
    Drain();
    Present();
  }

 private:
  // Takes in every queued event; true when there was one. Throws the
  // interrupted ending when the page stops the game.
  bool Drain() {
    bool any = false;
    int ints[4];
    char text[64];
    for (;;) {
      const int type = adv_js_next_event(ints, text, sizeof text);
      if (type == 0) break;
      any = true;
      switch (type) {
        case 1: {
          std::string_view both(text);
          const std::size_t cut = both.find('\n');
          if (cut == std::string_view::npos || !open_) break;
          if (std::optional<KeyStroke> stroke =
                  WebKeyStroke(both.substr(0, cut), both.substr(cut + 1), ints[0] != 0,
                               ints[1] != 0, ints[2] != 0)) {
            PushKey(*stroke);
          }
          break;
        }
        case 2:
          SetMousePosition(ints[0], ints[1]);
          break;
        case 3:
          SetMousePosition(ints[0], ints[1]);
          if (open_) PushMouseButton(ints[2], ints[3] != 0);
          break;
        case 4:
          throw ProgramExit{1, "", true};
        case 5:
          if (open_) PushWheel(ints[0]);
          break;
        default:
          break;
      }
    }
    return any;
  }

  // Draws the screen into the canvas when the framebuffer, the pointer or
  // the cursor changed since the last time.
  void Present() {
    if (!open_) return;
    const bool cursor = CursorVisible() && adv_js_pointer_inside();
    const int x = MouseX(), y = MouseY();
    const CursorShape& shape = cursor_shape();
    const bool changed =
        dirty_ || graph().generation() != shown_generation_ || cursor != shown_cursor_ ||
        (cursor &&
         (x != shown_x_ || y != shown_y_ || shape.screen_mask != shown_shape_.screen_mask ||
          shape.cursor_mask != shown_shape_.cursor_mask || shape.hot_x != shown_shape_.hot_x ||
          shape.hot_y != shown_shape_.hot_y));
    if (!changed) return;
    dirty_ = false;
    shown_generation_ = graph().generation();
    shown_cursor_ = cursor;
    shown_x_ = x;
    shown_y_ = y;
    shown_shape_ = shape;
    std::vector<uint32_t> composed;
    if (cursor) {
      composed = ComposeRgb();
    } else {
      const auto& fb = graph().pixels();
      composed.resize(fb.size());
      for (std::size_t i = 0; i < fb.size(); ++i) composed[i] = kPaletteRgb[fb[i] & 15];
    }
    rgba_.resize(composed.size());
    // ImageData wants the bytes R, G, B, A in memory order.
    for (std::size_t i = 0; i < composed.size(); ++i) {
      const uint32_t c = composed[i];
      rgba_[i] = ((c >> 16) & 0xff) | (c & 0xff00) | ((c & 0xff) << 16) | 0xff000000u;
    }
    adv_js_present(rgba_.data(), cursor ? 1 : 0);
  }

  // Names, sizes and times of the save folder's files: a change means a save
  // was written, which the browser's storage then receives.
  std::string SavesSignature() const {
    std::string sig;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(saves_dir_, ec)) {
      std::error_code ec2;
      sig += e.path().filename().string() + ":" + std::to_string(e.file_size(ec2)) + ":" +
             std::to_string(
                 static_cast<long long>(e.last_write_time(ec2).time_since_epoch().count())) +
             "\n";
    }
    return sig;
  }
  void SyncSavesIfChanged() {
    std::string sig = SavesSignature();
    if (sig == saves_signature_) return;
    saves_signature_ = std::move(sig);
    adv_js_sync_saves();
  }

  std::filesystem::path saves_dir_;
  double start_ms_;
  std::string saves_signature_;
  bool open_ = false;
  bool list_shown_ = false;
  bool dirty_ = true;
  uint64_t shown_generation_ = 0;
  bool shown_cursor_ = false;
  int shown_x_ = -1, shown_y_ = -1;
  CursorShape shown_shape_;
  std::vector<uint32_t> rgba_;
};

}  // namespace

std::unique_ptr<Device> CreateWebDevice(std::filesystem::path saves_dir) {
  return std::make_unique<WebDevice>(std::move(saves_dir));
}

}  // namespace adv

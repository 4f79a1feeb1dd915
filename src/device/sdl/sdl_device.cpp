// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/sdl/sdl_device.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>
#include <utility>

#include "device/rgb_frame.h"
#include "device/sdl/recorder.h"
#include "device/sdl/sdl_input.h"
#include "device/speech.h"

namespace adv {

namespace {

// Longest a wait for input blocks before the caller polls again: a few
// milliseconds while the player is active; once nothing has happened for a
// while, longer, so that an idle game costs next to no CPU (input still
// ends the wait at once).
constexpr int kEventWaitMs = 10;
constexpr int kIdleEventWaitMs = 50;
constexpr uint64_t kIdleAfterMs = 1000;
// A busy program that polls without waiting sees the screen at this pace.
constexpr uint64_t kFramePeriodMs = 16;
// The audio device is let go after this long without a tone, so an idle
// program has no audio thread running.
constexpr uint64_t kAudioIdleCloseMs = 2000;
constexpr int16_t kToneAmplitude = 6000;

// The speaker: a square wave at the frequency the program last set; 0 is
// silence. Written by the program, read by SDL's audio thread, which mixes
// the voice (--speak) over it.
struct Speaker {
  std::atomic<int> hz{0};
  int rate = 44100;
  double phase = 0.0;             // audio thread only
  SpeechQueue* speech = nullptr;  // set before the audio device opens

  static void Fill(void* userdata, Uint8* stream, int len) {
    auto* self = static_cast<Speaker*>(userdata);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const int count = len / static_cast<int>(sizeof(int16_t));
    self->Tone(out, count);
    if (self->speech) self->speech->MixInto(out, count, self->rate);
  }

  void Tone(int16_t* out, int count) {
    const int now_hz = hz.load();
    if (now_hz <= 0) {
      std::fill(out, out + count, int16_t{0});
      return;
    }
    const double step = static_cast<double>(now_hz) / rate;
    for (int i = 0; i < count; ++i) {
      out[i] = phase < 0.5 ? kToneAmplitude : static_cast<int16_t>(-kToneAmplitude);
      phase += step;
      if (phase >= 1.0) phase -= static_cast<int>(phase);
    }
  }
};

class SdlDevice final : public Device {
 public:
  explicit SdlDevice(const SdlOptions& options) : options_(options) {}
  ~SdlDevice() override;

  // Opens the display and creates the (still hidden) window; false when
  // there is no display to show it on.
  bool Init();

  bool OpenGraphics() override;
  void CloseGraphics() override;
  void Delay(uint32_t delay_ms) override;
  uint64_t NowMs() const override;
  void Sound(uint16_t hz) override;
  void NoSound() override;
  void WaitForEvent() override { Pump(true); }
  void Announce(TextChannel channel, std::string_view cp737_text) override;
  void ToggleSpeech() override;
  void NoteFirstStartHelp() override {
    if (recorder_) recorder_->FirstStart();
  }

 protected:
  void Pump(bool block) override;

 private:
  void HandleEvent(const SDL_Event& event);
  void HandleKey(const SDL_KeyboardEvent& key);
  void DeliverKey(const KeyStroke& stroke);
  void MovePointer(int window_x, int window_y);
  void PollEvents();
  void ThrowIfQuit() const;
  void PresentIfChanged();
  // The two ways to show a frame: drawing into the window's own surface and
  // presenting only the rectangles that changed (a few kilobytes when the
  // pointer moves), or a renderer, which presents the whole window.
  void PresentToSurface(std::span<const PixelRect> areas, bool whole);
  void PresentWithRenderer(std::span<const PixelRect> areas);
  bool UseSurface();
  void UpdateFit();
  void ToggleFullscreen();
  void TakeScreenshot();
  void CloseAudioWhenIdle();
  bool OpenAudio();
  void StopSpeech();

  SdlOptions options_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  bool sdl_started_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // The window's surface while it is the way of presenting (null: the renderer).
  SDL_Surface* surface_ = nullptr;
  bool renderer_chosen_ = false;  // ADV_PRESENT=renderer, or no usable surface
  std::unique_ptr<RgbFrame> frame_;
  // Surface columns and rows of the screen's placement to screen x and y.
  std::vector<int> column_x_, row_y_;
  bool graphics_open_ = false;
  bool quit_ = false;
  bool fullscreen_ = false;

  // Placement of the screen in the window and the window-to-output scale.
  ScreenFit fit_;
  double output_per_window_x_ = 1.0, output_per_window_y_ = 1.0;
  int pointer_x_ = 0, pointer_y_ = 0;
  // The character a keypad key has just given as a stroke: SDL sends it once
  // more as text input, which is then dropped.
  uint8_t keypad_text_ = 0;
  // The game's cursor is drawn only while the pointer is over the window;
  // elsewhere the desktop's own cursor shows.
  bool pointer_inside_ = false;

  // What the window shows, so that it is redrawn only on a change.
  bool dirty_ = true;
  uint64_t shown_generation_ = 0;
  int shown_x_ = -1, shown_y_ = -1;
  bool shown_cursor_ = false;
  CursorShape shown_shape_;
  PixelRect shown_box_;  // where the cursor was drawn last
  uint64_t last_present_ms_ = 0;
  uint64_t last_poll_ms_ = 0;
  bool polled_once_ = false;
  uint64_t last_activity_ms_ = 0;  // the last event or change shown

  SDL_AudioDeviceID audio_ = 0;
  bool audio_failed_ = false;
  Speaker speaker_;
  uint64_t silent_since_ms_ = 0;
  // --speak: the voice (nullptr without --speak or without espeak-ng), and
  // whether F9 has left it on.
  std::unique_ptr<SpeechQueue> speech_;
  bool speech_on_ = false;

  std::ofstream record_file_;
  std::unique_ptr<Recorder> recorder_;
};

SdlDevice::~SdlDevice() {
  if (recorder_) recorder_->Finish();
  // Closed before the voice goes: the audio thread reads from it.
  if (audio_) SDL_CloseAudioDevice(audio_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdl_started_) SDL_Quit();
}

bool SdlDevice::Init() {
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Switching to another program leaves the game on screen, not minimised.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  sdl_started_ = true;
  if (SDL_GetNumVideoDisplays() < 1) return false;
  // Without a display SDL falls back to drivers that draw into memory and
  // show nothing; a player nobody can see counts as no display at all.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || SDL_strcmp(driver, "offscreen") == 0 ||
      SDL_strcmp(driver, "dummy") == 0) {
    return false;
  }

  // In a window, the largest whole scale that leaves room for the desktop.
  int scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    const int margin = 64;  // window decorations and panels
    scale = std::max(
        1, std::min((usable.w - margin) / kScreenWidth, (usable.h - margin) / kScreenHeight));
  }
  fullscreen_ = options_.fullscreen;
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth * scale, kScreenHeight * scale, flags);
  if (!window_) return false;
  SDL_SetWindowMinimumSize(window_, kScreenWidth / 2, kScreenHeight / 2);
  const char* present = SDL_getenv("ADV_PRESENT");
  // The window system's own surface, not one emulated with a renderer,
  // which would present the whole window for every rectangle.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  renderer_chosen_ = present != nullptr && SDL_strcmp(present, "renderer") == 0;
  if (!renderer_chosen_ && !UseSurface()) renderer_chosen_ = true;
  if (renderer_chosen_) {
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return false;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 kScreenWidth, kScreenHeight);
    if (!texture_) return false;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    frame_ = std::make_unique<RgbFrame>(kPaletteRgb);
  }

  if (options_.speak) {
    std::string error;
    if (std::unique_ptr<SpeechSynth> synth = SpeechSynth::Create(&error)) {
      speech_ = std::make_unique<SpeechQueue>(std::move(synth));
      speaker_.speech = speech_.get();
      speech_on_ = true;
    } else {
      std::cerr << "advrun: no speech: " << error << "\n";
    }
  }

  if (options_.record_path) {
    record_file_.open(*options_.record_path, std::ios::out | std::ios::trunc);
    if (record_file_) {
      recorder_ = std::make_unique<Recorder>(record_file_, options_.named_buttons,
                                             options_.look_area, options_.comforts);
    } else {
      std::cerr << "advrun: cannot write " << options_.record_path->string() << "\n";
    }
  }
  return true;
}

bool SdlDevice::OpenGraphics() {
  if (!window_) return false;
  graph().GraphDefaults();
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  UpdateFit();
  int x = 0, y = 0;
  if (SDL_GetMouseFocus() == window_) {
    SDL_GetMouseState(&x, &y);
    MovePointer(x, y);
    pointer_inside_ = true;
  }
  graphics_open_ = true;
  dirty_ = true;
  PresentIfChanged();
  return true;
}

void SdlDevice::CloseGraphics() {
  if (!graphics_open_) return;
  graphics_open_ = false;
  // Every ending of the game leaves graphics; a closed window or an
  // interrupt is the player leaving instead.
  if (recorder_ && !quit_) recorder_->ProgramEnded();
  NoSound();
  SDL_StopTextInput();
  SDL_HideWindow(window_);
}

uint64_t SdlDevice::NowMs() const {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - start_)
                                   .count());
}

void SdlDevice::ThrowIfQuit() const {
  if (quit_) throw ProgramExit{1, "", true};
}

void SdlDevice::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  last_poll_ms_ = NowMs();
  polled_once_ = true;
}

void SdlDevice::Pump(bool block) {
  ThrowIfQuit();
  const uint64_t now = NowMs();
  // Programs poll the keyboard and the mouse counters many times per wait;
  // asking the window system once a millisecond is enough.
  if (!polled_once_ || now != last_poll_ms_) PollEvents();
  ThrowIfQuit();
  if (block || now >= last_present_ms_ + kFramePeriodMs) PresentIfChanged();
  if (!block) return;
  CloseAudioWhenIdle();
  const bool idle = NowMs() - last_activity_ms_ >= kIdleAfterMs && speaker_.hz.load() == 0;
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, idle ? kIdleEventWaitMs : kEventWaitMs)) {
    HandleEvent(event);
    PollEvents();
    ThrowIfQuit();
    // Whatever the input changed (the pointer, above all) is shown at once.
    PresentIfChanged();
  }
}

void SdlDevice::Delay(uint32_t delay_ms) {
  ThrowIfQuit();
  const uint64_t end = NowMs() + delay_ms;
  PollEvents();
  ThrowIfQuit();
  PresentIfChanged();
  for (;;) {
    const uint64_t now = NowMs();
    if (now >= end) break;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::min<uint64_t>(end - now, 100)))) {
      HandleEvent(event);
      PollEvents();
      ThrowIfQuit();
      PresentIfChanged();
    }
  }
}

void SdlDevice::HandleEvent(const SDL_Event& event) {
  last_activity_ms_ = NowMs();
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          quit_ = true;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          UpdateFit();
          dirty_ = true;
          break;
        case SDL_WINDOWEVENT_ENTER:
          pointer_inside_ = true;
          break;
        case SDL_WINDOWEVENT_LEAVE:
          pointer_inside_ = false;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          dirty_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      // Speech stops at the next input; what the input brings is said anew.
      if (!event.key.repeat) StopSpeech();
      HandleKey(event.key);
      break;
    case SDL_TEXTINPUT:
      if (graphics_open_) {
        for (char c : TextInputCodes(event.text.text)) {
          if (static_cast<uint8_t>(c) == std::exchange(keypad_text_, 0)) continue;
          DeliverKey(CharStroke(static_cast<uint8_t>(c)));
        }
      }
      break;
    case SDL_MOUSEMOTION:
      MovePointer(event.motion.x, event.motion.y);
      {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        pointer_inside_ =
            event.motion.x >= 0 && event.motion.y >= 0 && event.motion.x < w && event.motion.y < h;
      }
      break;
    case SDL_MOUSEWHEEL: {
      if (!graphics_open_ || event.wheel.y == 0) break;
      // SDL counts away from the user as positive; lists count down the list.
      int steps = -event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      PushWheel(steps);
      if (recorder_) recorder_->Wheel(steps, pointer_x_, pointer_y_, open_list());
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button = -1;
      if (event.button.button == SDL_BUTTON_LEFT) button = kLeftButton;
      if (event.button.button == SDL_BUTTON_RIGHT) button = kRightButton;
      MovePointer(event.button.x, event.button.y);
      if (button < 0 || !graphics_open_) break;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (down) StopSpeech();
      // Only a change of the button's state is a press or a release.
      if (mouse_button_down(button) == down) break;
      PushMouseButton(button, down);
      if (recorder_) {
        if (down) {
          recorder_->Press(button, pointer_x_, pointer_y_, NowMs(), open_list());
        } else {
          recorder_->Release(button, pointer_x_, pointer_y_, NowMs());
        }
      }
      break;
    }
    default:
      break;
  }
}

void SdlDevice::HandleKey(const SDL_KeyboardEvent& key) {
  const SDL_Keycode sym = key.keysym.sym;
  const uint16_t mod = key.keysym.mod;
  switch (WindowKeyFor(sym, mod)) {
    case WindowKey::kToggleFullscreen:
      if (!key.repeat) ToggleFullscreen();
      return;
    case WindowKey::kScreenshot:
      if (!key.repeat) TakeScreenshot();
      return;
    case WindowKey::kNone:
      break;
  }
  if (!graphics_open_) return;
  keypad_text_ = 0;
  const std::optional<KeyStroke> stroke = KeyStrokeForSdl(key.keysym.scancode, mod);
  if (!stroke) return;
  if (stroke->origin == KeyOrigin::kKeypad && stroke->code > 32) keypad_text_ = stroke->code;
  DeliverKey(*stroke);
}

void SdlDevice::DeliverKey(const KeyStroke& stroke) {
  PushKey(stroke);
  if (recorder_) recorder_->Key(stroke, pointer_x_, pointer_y_, open_list());
}

void SdlDevice::MovePointer(int window_x, int window_y) {
  OutputToScreen(fit_, (window_x + 0.5) * output_per_window_x_,
                 (window_y + 0.5) * output_per_window_y_, &pointer_x_, &pointer_y_);
  SetMousePosition(pointer_x_, pointer_y_);
}

// Takes the window's surface as the way of presenting, when it has one with
// four bytes a pixel; the frame's colours are made in the surface's format.
bool SdlDevice::UseSurface() {
  surface_ = SDL_GetWindowSurface(window_);
  if (!surface_ || surface_->format->BytesPerPixel != 4) {
    surface_ = nullptr;
    return false;
  }
  std::array<uint32_t, 16> palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const uint32_t c = kPaletteRgb[i];
    palette[i] = SDL_MapRGB(surface_->format, static_cast<Uint8>(c >> 16),
                            static_cast<Uint8>(c >> 8), static_cast<Uint8>(c));
  }
  if (!frame_ || frame_->converter().palette() != palette) {
    frame_ = std::make_unique<RgbFrame>(palette);
  }
  return true;
}

void SdlDevice::UpdateFit() {
  int out_w = 0, out_h = 0, win_w = 0, win_h = 0;
  if (renderer_chosen_) {
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  } else {
    // A resized window has a new surface.
    if (!UseSurface()) return;
    out_w = surface_->w;
    out_h = surface_->h;
  }
  SDL_GetWindowSize(window_, &win_w, &win_h);
  fit_ = FitScreen(out_w, out_h);
  output_per_window_x_ = win_w > 0 ? static_cast<double>(out_w) / win_w : 1.0;
  output_per_window_y_ = win_h > 0 ? static_cast<double>(out_h) / win_h : 1.0;
  column_x_.resize(static_cast<std::size_t>(std::max(fit_.w, 0)));
  for (int c = 0; c < fit_.w; ++c)
    column_x_[static_cast<std::size_t>(c)] = c * kScreenWidth / fit_.w;
  row_y_.resize(static_cast<std::size_t>(std::max(fit_.h, 0)));
  for (int r = 0; r < fit_.h; ++r) row_y_[static_cast<std::size_t>(r)] = r * kScreenHeight / fit_.h;
}

void SdlDevice::PresentIfChanged() {
  if (!graphics_open_) return;
  const bool cursor = CursorVisible() && pointer_inside_;
  const CursorShape& shape = cursor_shape();
  const bool changed =
      dirty_ || graph().generation() != shown_generation_ || cursor != shown_cursor_ ||
      (cursor && (pointer_x_ != shown_x_ || pointer_y_ != shown_y_ ||
                  shape.screen_mask != shown_shape_.screen_mask ||
                  shape.cursor_mask != shown_shape_.cursor_mask ||
                  shape.hot_x != shown_shape_.hot_x || shape.hot_y != shown_shape_.hot_y));
  if (!changed) return;
  const bool whole = std::exchange(dirty_, false);
  shown_generation_ = graph().generation();
  shown_cursor_ = cursor;
  shown_x_ = pointer_x_;
  shown_y_ = pointer_y_;
  shown_shape_ = shape;
  last_present_ms_ = NowMs();
  last_activity_ms_ = last_present_ms_;

  if (!frame_) return;
  if (whole) {
    frame_->Invalidate();
    // The window may have changed size since its event: its surface now.
    if (!renderer_chosen_) UpdateFit();
    if (!frame_) return;
  }
  // The areas drawn on, and where the cursor was and is now.
  std::array<PixelRect, 10> areas{};
  std::size_t n = 0;
  for (const PixelRect& r : frame_->Update(graph())) areas[n++] = r;
  if (!shown_box_.Empty()) areas[n++] = shown_box_;
  shown_box_ = cursor ? CursorBox() : PixelRect{};
  if (!shown_box_.Empty()) areas[n++] = shown_box_;
  if (surface_) {
    PresentToSurface({areas.data(), n}, whole);
  } else {
    PresentWithRenderer({areas.data(), n});
  }
}

void SdlDevice::PresentToSurface(std::span<const PixelRect> areas, bool whole) {
  if (whole) SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
  const uint32_t* frame = frame_->pixels();
  const auto& palette = frame_->converter().palette();
  const PixelRect box = shown_box_;
  // The first surface column (or row) whose screen pixel is at or past `s`.
  auto first = [](int s, int screen, int out) { return (s * out + screen - 1) / screen; };
  std::array<SDL_Rect, 10> rects{};
  std::size_t n = 0;
  for (const PixelRect& a : areas) {
    const int c0 = first(a.left, kScreenWidth, fit_.w);
    const int c1 = first(a.right + 1, kScreenWidth, fit_.w);
    const int r0 = first(a.top, kScreenHeight, fit_.h);
    const int r1 = first(a.bottom + 1, kScreenHeight, fit_.h);
    if (c1 <= c0 || r1 <= r0) continue;
    for (int r = r0; r < r1; ++r) {
      const int y = row_y_[static_cast<std::size_t>(r)];
      const uint32_t* src = frame + static_cast<std::size_t>(y) * kScreenWidth;
      auto* dst =
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) +
                                      static_cast<std::ptrdiff_t>(fit_.y + r) * surface_->pitch) +
          fit_.x;
      const bool cursor_row = y >= box.top && y <= box.bottom;
      for (int c = c0; c < c1; ++c) {
        const int x = column_x_[static_cast<std::size_t>(c)];
        dst[c] = cursor_row && x >= box.left && x <= box.right
                     ? palette[static_cast<std::size_t>(ShownIndex(x, y))]
                     : src[x];
      }
    }
    rects[n++] = SDL_Rect{fit_.x + c0, fit_.y + r0, c1 - c0, r1 - r0};
  }
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else if (n > 0) {
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(n));
  }
}

void SdlDevice::PresentWithRenderer(std::span<const PixelRect> areas) {
  const uint32_t* frame = frame_->pixels();
  const auto& palette = frame_->converter().palette();
  std::array<uint32_t, 16 * 16> cursor{};
  for (const PixelRect& a : areas) {
    const SDL_Rect r{a.left, a.top, a.right - a.left + 1, a.bottom - a.top + 1};
    SDL_UpdateTexture(texture_, &r, frame + static_cast<std::size_t>(a.top) * kScreenWidth + a.left,
                      kScreenWidth * static_cast<int>(sizeof(uint32_t)));
  }
  // The cursor goes into the texture over the frame's pixels.
  const PixelRect box = shown_box_;
  if (!box.Empty()) {
    const int w = box.right - box.left + 1;
    for (int y = box.top; y <= box.bottom; ++y) {
      for (int x = box.left; x <= box.right; ++x) {
        cursor[static_cast<std::size_t>((y - box.top) * w + (x - box.left))] =
            palette[static_cast<std::size_t>(ShownIndex(x, y))];
      }
    }
    const SDL_Rect r{box.left, box.top, w, box.bottom - box.top + 1};
    SDL_UpdateTexture(texture_, &r, cursor.data(), w * static_cast<int>(sizeof(uint32_t)));
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect dst{fit_.x, fit_.y, fit_.w, fit_.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

void SdlDevice::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  UpdateFit();
  dirty_ = true;
}

void SdlDevice::TakeScreenshot() {
  if (!graphics_open_) return;
  std::error_code ec;
  for (int n = 1; n <= 9999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "advrun-%04d.png", n);
    if (std::filesystem::exists(name, ec)) continue;
    // Written under another name first, so that the file never shows half
    // a picture.
    const std::string part = std::string(name) + ".part";
    std::string error;
    if (!SaveScreenshot(part, &error)) {
      std::cerr << "advrun: " << error << "\n";
    } else {
      std::filesystem::rename(part, name, ec);
      if (ec) {
        std::cerr << "advrun: cannot write " << name << ": " << ec.message() << "\n";
        std::filesystem::remove(part, ec);
      }
    }
    return;
  }
  std::cerr << "advrun: too many screenshots in this folder\n";
}

void SdlDevice::Sound(uint16_t hz) {
  if (!OpenAudio()) return;
  speaker_.hz.store(hz);
}

void SdlDevice::Announce(TextChannel /*channel*/, std::string_view cp737_text) {
  if (!speech_ || !speech_on_) return;
  // Without an audio device the game is simply not read aloud.
  if (!OpenAudio()) return;
  speech_->Say(cp737_text);
}

void SdlDevice::ToggleSpeech() {
  if (!speech_) return;
  speech_on_ = !speech_on_;
  speech_->Stop();
  if (speech_on_) Announce(TextChannel::kOther, kSpeechOnNotice);
}

void SdlDevice::StopSpeech() {
  if (speech_) speech_->Stop();
}

// The one audio stream (speaker tone and voice), opened when first needed;
// false when there is no audio device (the program plays silent).
bool SdlDevice::OpenAudio() {
  if (!audio_ && !audio_failed_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      audio_failed_ = true;  // no sound card: the program plays silent
      return false;
    }
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &Speaker::Fill;
    want.userdata = &speaker_;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!audio_) {
      audio_failed_ = true;
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    speaker_.rate = have.freq > 0 ? have.freq : 44100;
    SDL_PauseAudioDevice(audio_, 0);
  }
  silent_since_ms_ = NowMs();
  return audio_ != 0;
}

void SdlDevice::NoSound() {
  speaker_.hz.store(0);
  silent_since_ms_ = NowMs();
}

void SdlDevice::CloseAudioWhenIdle() {
  if (!audio_ || speaker_.hz.load() != 0) return;
  if (speech_ && speech_->Busy()) {
    silent_since_ms_ = NowMs();
    return;
  }
  if (NowMs() - silent_since_ms_ < kAudioIdleCloseMs) return;
  SDL_CloseAudioDevice(audio_);
  audio_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

std::unique_ptr<Device> CreateSdlDevice(const SdlOptions& options) {
  auto device = std::make_unique<SdlDevice>(options);
  if (!device->Init()) return nullptr;
  return device;
}

}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
// The device the rest of the program talks to: the framebuffer and its
// drawing state (Graph), the keyboard, the clock, the speaker and the mouse
// driver. Backends (headless, SDL window) feed input into the shared state
// here and decide how waiting, time and sound are realised.
//
// Waiting contract: code that polls for input (KeyPressed, the mouse
// counters) and finds nothing must call WaitForEvent() before polling again,
// so that no loop spins a core. ReadKey blocks by itself, through
// Pump(true). WaitForEvent() and Pump(true) are thus the only moments the
// program asks for input: a window waits there for the next event, and the
// headless replay hands over its next script step there.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/graph.h"
#include "device/key_table.h"

namespace adv {

// Mouse button numbers of the driver.
inline constexpr int kLeftButton = 0;
inline constexpr int kRightButton = 1;

// Graphics cursor definition: AND mask, XOR mask (bit 15 = leftmost pixel of
// a row) and the hot spot.
struct CursorShape {
  std::array<uint16_t, 16> screen_mask{};
  std::array<uint16_t, 16> cursor_mask{};
  int hot_x = 0;
  int hot_y = 0;
};

struct ScreenRect {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  int CentreX() const { return (left + right) / 2; }
  int CentreY() const { return (top + bottom) / 2; }
};

// What an open scrolling list tells the device, so that a replay can pick an
// entry by its text and a recorder can name a clicked row. Screen coordinates.
struct OpenListInfo {
  std::vector<std::string> entries;  // code page 737, entry 1 at index 0
  int rows = 0;
  int start = 1;                      // entry shown in the top row, kept current
  std::vector<ScreenRect> row_rects;  // rows 1..rows
  ScreenRect up_arrow;
  ScreenRect down_arrow;
  int highlight = -1;  // entry under the keyboard's highlight bar (index), -1 none
};

// What a text the game shows is, for whatever reads the game out (speech,
// the text log, a browser's live region). The game decides the channel;
// the device decides what to do with it.
enum class TextChannel {
  kRoomName,     // the name strip above the picture
  kTextArea,     // a line of the text area: descriptions, messages, questions
  kCommandLine,  // the command being put together (verb, object)
  kListEntry,    // the highlighted entry of an open list
  kOther,        // any other text: title lines, prompts, inventory lines, popups
};

// One ending of the program: thrown by the game to leave, carrying the exit
// code and the lines it writes to standard output after leaving graphics.
struct ProgramExit {
  int code = 1;
  std::string message;  // empty, or one line (without line end)
  // Ended from outside (the window closed, SIGTERM, Ctrl+C), not by the game.
  bool interrupted = false;
};

// What a speaking device says when F9 turns speech back on.
inline constexpr std::string_view kSpeechOnNotice = "Speech on.";

class Device {
 public:
  Device();
  virtual ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  Graph& graph() { return graph_; }
  const Graph& graph() const { return graph_; }

  // Enters the 640x480x16 mode; false when the backend has no screen.
  virtual bool OpenGraphics() = 0;
  // Leaves graphics mode (a no-op when not open).
  virtual void CloseGraphics() {}

  // Keyboard: codes as a DOS keyboard gives them (Enter 13, Escape 27,
  // Backspace 8; a function or cursor key is 0 followed by its scan code).
  bool KeyPressed();
  uint8_t ReadKey();
  // The next key as one stroke with its origin (blocks like ReadKey). A
  // stroke whose 0 ReadKey has already taken gives its scan code alone, as
  // code with the extended origin (so it is never taken for a letter).
  KeyStroke ReadKeyStroke();
  // The next stroke without taking it; nullopt when none is waiting.
  std::optional<KeyStroke> PeekKeyStroke();
  // Steps of the mouse wheel since the last query (positive: towards the
  // user, i.e. down a list); the query clears them. The old driver had no
  // wheel, so only the added list controls read it.
  int MouseWheelSteps();

  // Blocks the caller for `delay_ms` milliseconds (of the backend's clock).
  virtual void Delay(uint32_t delay_ms) = 0;
  // Milliseconds since the device started, on the backend's clock.
  virtual uint64_t NowMs() const = 0;
  virtual void Sound(uint16_t hz) = 0;
  virtual void NoSound() = 0;

  // Blocks until input may have arrived (a few milliseconds at most on a
  // real display; on the headless device, hands over the next script step).
  virtual void WaitForEvent() = 0;

  // Mouse driver.
  // Answers whether a mouse is present; the cursor comes out hidden (level -1).
  virtual bool MouseReset();
  void MouseShow();  // raises the visibility level, never above 0
  void MouseHide();  // lowers it
  int mouse_level() const { return mouse_level_; }
  bool CursorVisible() const { return mouse_level_ >= 0; }
  int MouseX();  // pointer position in screen pixels
  int MouseY();
  // Presses / releases of a button since the previous query of that kind for
  // that button; the query clears the count.
  int MousePressCount(int button);
  int MouseReleaseCount(int button);
  // Whether a press or release of the button waits to be counted (the
  // counts stay).
  bool MouseCountsPending(int button);
  void SetCursorShape(const CursorShape& shape);
  // Moves the pointer to a screen position (kept inside the limits).
  virtual void MouseMoveTo(int x, int y) { SetMousePosition(x, y); }
  // Keeps the pointer inside the inclusive rectangle from now on; the reset
  // gives back the whole screen. Limits are cut to the screen.
  void MouseSetLimits(int left, int top, int right, int bottom);
  const CursorShape& cursor_shape() const { return cursor_; }

  // The framebuffer with the cursor composed over it (where visible), as
  // RGB, into the caller's 640 x 480 buffer: no allocation.
  void ComposeRgb(std::span<uint32_t> out) const;
  // The same in a new buffer (screenshots, tests).
  std::vector<uint32_t> ComposeRgb() const;
  // Where the cursor shows on the screen (empty when hidden or off the
  // screen), and the colour index the screen shows at a point of that box:
  // a display draws the cursor over its frame from these, so the frame
  // never holds it.
  PixelRect CursorBox() const;
  int ShownIndex(int x, int y) const;
  // Writes that composed screen as a PNG; false with `error` on failure.
  bool SaveScreenshot(const std::string& path, std::string* error = nullptr) const;

  // False on a device that shows no pictures (a search running the game):
  // picture files are then neither read nor painted, and creature popups
  // are not opened.
  virtual bool ShowsPictures() const { return true; }

  // Where a picture's strips are read on their way to the screen: kept, so
  // painting a picture allocates nothing once the first has been painted.
  std::vector<uint8_t>& strip_buffer() { return strip_buffer_; }

  // Notes for transcripts: a picture file painted, an open scrolling list.
  virtual void NotePicture(std::string_view /*filename*/) {}
  void SetOpenList(const OpenListInfo* list) { open_list_ = list; }

  // A text the game shows, as it appears (code page 737). Backends that read
  // the game out (speech, a live region) override it; the default ignores it.
  virtual void Announce(TextChannel /*channel*/, std::string_view /*cp737_text*/) {}
  // Reading aloud (--speak): F9 turns it off and on again. A device that
  // does not speak ignores it.
  virtual void ToggleSpeech() {}
  const OpenListInfo* open_list() const { return open_list_; }
  // The open list's rows or highlight changed (a window may show or speak it).
  virtual void NoteOpenListChanged() {}
  // The help opened by itself at the world's first start (a recording says
  // so, for its replay to do the same).
  virtual void NoteFirstStartHelp() {}

 protected:
  // Lets the backend take in whatever input is ready; `block` = the program
  // has nothing to do until input arrives.
  virtual void Pump(bool block) = 0;

  // Input feeding for backends.
  void PushKey(uint8_t code) { keys_.push_back(CharStroke(code)); }
  void PushKey(const KeyStroke& stroke) { keys_.push_back(stroke); }
  void PushWheel(int steps) { wheel_steps_ += steps; }
  void SetMousePosition(int x, int y);
  void PushMouseButton(int button, bool down);
  bool mouse_button_down(int button) const { return button_down_[button & 1]; }

 private:
  Graph graph_;
  std::deque<KeyStroke> keys_;
  // The scan code of an extended stroke whose 0 ReadKey has given.
  std::optional<uint8_t> pending_scan_;
  int wheel_steps_ = 0;
  int mouse_level_ = -1;
  int mouse_x_ = 0, mouse_y_ = 0;
  std::array<int, 2> press_count_{};
  std::array<int, 2> release_count_{};
  std::array<bool, 2> button_down_{};
  CursorShape cursor_;
  ScreenRect limits_{0, 0, kScreenWidth - 1, kScreenHeight - 1};
  const OpenListInfo* open_list_ = nullptr;
  std::vector<uint8_t> strip_buffer_;
};

}  // namespace adv

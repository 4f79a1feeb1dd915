// SPDX-License-Identifier: GPL-3.0-or-later
// The headless backend: no window and no sound card. Time is a virtual
// clock that only Delay moves (it never sleeps), tones and pictures are
// recorded as events, and input comes from an InputSource (a replay script)
// or is fed directly by a test.
//
// Waiting design: every polling loop of the program that finds nothing calls
// WaitForEvent(), and ReadKey blocks through Pump(true). Those two are the
// moments the program asks for input; the source hands over input there
// (InputSource::OnWait). Every other poll (KeyPressed, the mouse position
// and counters) reaches Pump(false), where the source may hand over input
// that has come due while the program was busy (InputSource::OnPoll).
// A program that keeps polling without ever waiting or letting time pass is
// taken to be waiting after kSpinPolls such polls, so it cannot hang a run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "device/device.h"

namespace adv {

// Thrown from the device when the program asks for input and none will ever
// come (the script has run out, or there is no source). Deliberately not a
// std::exception, so that the program's own error handling lets it through.
struct InputExhausted {};

class HeadlessDevice : public Device {
 public:
  class InputSource {
   public:
    virtual ~InputSource() = default;
    // The program asks for input: hand some over, or throw to end the run.
    virtual void OnWait(HeadlessDevice& dev) = 0;
    // The program polls while busy: hand over what has come due, if anything.
    virtual void OnPoll(HeadlessDevice& /*dev*/) {}
  };

  struct DrawnText {
    int x = 0, y = 0;  // screen position
    std::string text;  // code page 737
  };

  static constexpr int kSpinPolls = 100000;

  HeadlessDevice();
  ~HeadlessDevice() override;

  // Always succeeds; resets the drawing state and clears, as entering the mode does.
  bool OpenGraphics() override;
  void Delay(uint32_t delay_ms) override;
  uint64_t NowMs() const override { return now_ms_; }
  void Sound(uint16_t hz) override;
  void NoSound() override;
  void WaitForEvent() override;
  void NotePicture(std::string_view filename) override;
  // With speech on, each announced text becomes a "speak TEXT" event.
  void Announce(TextChannel channel, std::string_view cp737_text) override;
  void ToggleSpeech() override;

  // --speak: texts are "spoken" into the events (until F9 turns it off).
  void EnableSpeech() { speech_enabled_ = speech_on_ = true; }
  // Every text spoken, in order, since the last ForgetSpoken (code page 737).
  const std::vector<std::string>& spoken() const { return spoken_; }
  void ForgetSpoken() { spoken_.clear(); }

  // The source is not owned; nullptr (the default) means no input at all.
  void SetInputSource(InputSource* source) { source_ = source; }

  // Input feeding.
  void QueueKey(uint8_t code) { PushKey(code); }
  void QueueKey(const KeyStroke& stroke) { PushKey(stroke); }
  void QueueWheel(int steps) { PushWheel(steps); }
  void MovePointer(int x, int y) { SetMousePosition(x, y); }
  void SetButton(int button, bool down) { PushMouseButton(button, down); }
  bool ButtonDown(int button) const { return mouse_button_down(button); }
  // Moves the virtual clock forward to `ms` (never back).
  void AdvanceClockTo(uint64_t ms);

  // Everything that happened, in order, one UTF-8 line per event:
  // "text X Y TEXT", "picture NAME", "tone HZ Nms", "speak TEXT",
  // "speech off", and what AddEvent adds. Kept here unless a sink takes them
  // as they happen (a long replay writes them out instead of holding them).
  const std::vector<std::string>& events() const { return events_; }
  void AddEvent(std::string line);
  using EventSink = std::function<void(const std::string& line)>;
  void SetEventSink(EventSink sink) { event_sink_ = std::move(sink); }
  // Every text drawn, in order, since the last ForgetDrawnTexts.
  const std::vector<DrawnText>& drawn_texts() const { return drawn_; }
  void ForgetDrawnTexts() { drawn_.clear(); }
  // Records a tone still sounding, as if NoSound had been called now.
  void FinishTone() { NoSound(); }

 protected:
  void Pump(bool block) override;

 private:
  InputSource* source_ = nullptr;
  uint64_t now_ms_ = 0;
  bool tone_on_ = false;
  uint16_t tone_hz_ = 0;
  uint64_t tone_start_ms_ = 0;
  int idle_polls_ = 0;
  std::vector<std::string> events_;
  EventSink event_sink_;
  std::vector<DrawnText> drawn_;
  bool speech_enabled_ = false;
  bool speech_on_ = false;
  std::vector<std::string> spoken_;
};

}  // namespace adv

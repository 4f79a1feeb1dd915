// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/headless/headless_device.h"

#include "device/cp737.h"

namespace adv {

// Records what the program shows and sounds as transcript events, with a virtual clock that only
// Delay and AdvanceClockTo move. Drawn text, pictures, finished tones and speech each become one
// line, passed to the event sink when one is set or else kept in events_. Pump hands control to
// the input source: it counts non-blocking polls, and Delay or a clock advance resets that count.
HeadlessDevice::HeadlessDevice() {
  graph().SetTextObserver([this](int x, int y, std::string_view text) {
    if (text.empty()) return;
    drawn_.push_back(DrawnText{x, y, std::string(text)});
    AddEvent("text " + std::to_string(x) + " " + std::to_string(y) + " " + Cp737ToUtf8(text));
  });
}

HeadlessDevice::~HeadlessDevice() {
  // Unhooked here because the observer's lambda holds this and would otherwise outlive the device.
  graph().SetTextObserver(nullptr);
}

bool HeadlessDevice::OpenGraphics() {
  graph().GraphDefaults();
  return true;
}

void HeadlessDevice::Delay(uint32_t delay_ms) {
  now_ms_ += delay_ms;
  if (delay_ms > 0) idle_polls_ = 0;
}

void HeadlessDevice::AdvanceClockTo(uint64_t ms) {
  if (ms > now_ms_) {
    now_ms_ = ms;
    idle_polls_ = 0;
  }
}

void HeadlessDevice::Sound(uint16_t hz) {
  // Ends any sounding tone first, so it is logged: 440 Hz started at 1000 ms and replaced at 1250
  // ms gives "tone 440 250ms".
  NoSound();
  tone_on_ = true;
  tone_hz_ = hz;
  tone_start_ms_ = now_ms_;
}

void HeadlessDevice::NoSound() {
  if (!tone_on_) return;
  tone_on_ = false;
  AddEvent("tone " + std::to_string(tone_hz_) + " " + std::to_string(now_ms_ - tone_start_ms_) +
           "ms");
}

void HeadlessDevice::NotePicture(std::string_view filename) {
  AddEvent("picture " + Cp737ToUtf8(filename));
}

void HeadlessDevice::AddEvent(std::string line) {
  if (event_sink_) {
    event_sink_(line);
  } else {
    events_.push_back(std::move(line));
  }
}

void HeadlessDevice::Announce(TextChannel /*channel*/, std::string_view cp737_text) {
  if (!speech_on_) return;
  spoken_.emplace_back(cp737_text);
  AddEvent("speak " + Cp737ToUtf8(cp737_text));
}

void HeadlessDevice::ToggleSpeech() {
  if (!speech_enabled_) return;
  speech_on_ = !speech_on_;
  if (speech_on_) {
    Announce(TextChannel::kOther, kSpeechOnNotice);
  } else {
    AddEvent("speech off");
  }
}

void HeadlessDevice::WaitForEvent() {
  Pump(true);
}

void HeadlessDevice::Pump(bool block) {
  // Polls 1 to kSpinPolls-1 go to OnPoll; poll number kSpinPolls falls through and counts as a
  // wait.
  if (!block && ++idle_polls_ < kSpinPolls) {
    if (source_) source_->OnPoll(*this);
    return;
  }
  idle_polls_ = 0;
  if (!source_) throw InputExhausted{};
  source_->OnWait(*this);
}

}  // namespace adv

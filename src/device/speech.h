// SPDX-License-Identifier: GPL-3.0-or-later
// Reading texts aloud through espeak-ng: a synthesiser that turns a line
// into 16-bit mono samples in the caller's thread, and a queue that reads
// lines one after another on a thread of its own while an audio stream
// pulls the samples and mixes them into what it plays. Nothing here knows
// the audio backend: one audio device can serve the speaker and the voice.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace adv {

// "el" for a line holding a Greek letter, "en" for any other.
std::string_view VoiceFor(std::string_view cp737_text);

class SpeechSynth {
 public:
  // Starts espeak-ng; nullptr with a one-line reason when it cannot (no
  // voice data). espeak-ng keeps its state inside the library, so there is
  // at most one synthesiser at a time.
  static std::unique_ptr<SpeechSynth> Create(std::string* error);
  ~SpeechSynth();
  SpeechSynth(const SpeechSynth&) = delete;
  SpeechSynth& operator=(const SpeechSynth&) = delete;

  int sample_rate_hz() const { return rate_hz_; }
  // The language of the voice espeak-ng last read with ("el", "en", ...).
  std::string CurrentVoice() const;
  // A line (code page 737) read by `voice` ("el", "en"), handed to `sink`
  // chunk by chunk as it is made; a sink that returns false cuts it short.
  using Sink = std::function<bool(const int16_t* samples, int count)>;
  void Stream(std::string_view cp737_text, std::string_view voice, const Sink& sink);
  // All the samples of a line, in `voice` or the line's own (VoiceFor).
  std::vector<int16_t> Synthesize(std::string_view cp737_text, std::string_view voice);
  std::vector<int16_t> Synthesize(std::string_view cp737_text) {
    return Synthesize(cp737_text, VoiceFor(cp737_text));
  }

 private:
  explicit SpeechSynth(int rate_hz) : rate_hz_(rate_hz) {}
  int rate_hz_;
};

class SpeechQueue {
 public:
  explicit SpeechQueue(std::unique_ptr<SpeechSynth> synth);
  ~SpeechQueue();
  SpeechQueue(const SpeechQueue&) = delete;
  SpeechQueue& operator=(const SpeechQueue&) = delete;

  // Reads the line after those already waiting.
  void Say(std::string_view cp737_text);
  // Silence at once: what is being read and what waits are dropped.
  void Stop();
  // Something is waiting, being made or still to be played.
  bool Busy() const;
  // Audio thread: adds the next `count` samples of speech, resampled to
  // `rate_hz`, to `out` (clipped), and takes them out of the queue.
  void MixInto(int16_t* out, int count, int rate_hz);

 private:
  void Work();

  std::unique_ptr<SpeechSynth> synth_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> lines_;
  std::deque<int16_t> samples_;
  double position_ = 0.0;    // fraction of the way to the next sample (audio thread)
  uint64_t generation_ = 0;  // raised by Stop: a line being made is dropped
  bool making_ = false;
  bool quit_ = false;
  std::thread worker_;
};

}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
// espeak-ng in its synchronous mode: espeak_Synth returns once every chunk
// of samples has been handed to our callback.
#include "device/speech.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>

#include "device/cp737.h"

namespace adv {

namespace {

// The sink of the espeak_Synth call under way arrives as its user data.
int OnSamples(short* wav, int count, espeak_EVENT* events) {
  auto* sink = events ? static_cast<const SpeechSynth::Sink*>(events->user_data) : nullptr;
  if (!sink || !wav || count <= 0) return 0;
  return (*sink)(wav, count) ? 0 : 1;  // 1 aborts the synthesis
}

bool IsGreek(char32_t c) {
  return (c >= 0x0370 && c <= 0x03FF) || (c >= 0x1F00 && c <= 0x1FFF);
}

}  // namespace

std::string_view VoiceFor(std::string_view cp737_text) {
  for (char c : cp737_text) {
    if (IsGreek(Cp737ToUnicode(static_cast<uint8_t>(c)))) return "el";
  }
  return "en";
}

std::unique_ptr<SpeechSynth> SpeechSynth::Create(std::string* error) {
  const int rate_hz =
      espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
  if (rate_hz <= 0) {
    if (error) *error = "espeak-ng cannot start (is espeak-ng-data installed?)";
    return nullptr;
  }
  espeak_SetSynthCallback(&OnSamples);
  return std::unique_ptr<SpeechSynth>(new SpeechSynth(rate_hz));
}

// espeak_Terminate is not called: a synthesis after terminating and
// starting again never returns, and the library's memory goes with the
// process anyway.
SpeechSynth::~SpeechSynth() = default;

std::string SpeechSynth::CurrentVoice() const {
  const espeak_VOICE* voice = espeak_GetCurrentVoice();
  // `languages` is a priority byte, then the language name.
  if (!voice || !voice->languages || !voice->languages[0]) return "";
  return std::string(voice->languages + 1);
}

void SpeechSynth::Stream(std::string_view cp737_text, std::string_view voice, const Sink& sink) {
  const std::string name(voice);
  if (espeak_SetVoiceByName(name.c_str()) != EE_OK) return;
  const std::string text = Cp737ToUtf8(cp737_text);
  espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
               const_cast<Sink*>(&sink));
}

std::vector<int16_t> SpeechSynth::Synthesize(std::string_view cp737_text, std::string_view voice) {
  std::vector<int16_t> samples;
  Stream(cp737_text, voice, [&samples](const int16_t* chunk, int count) {
    samples.insert(samples.end(), chunk, chunk + count);
    return true;
  });
  return samples;
}

SpeechQueue::SpeechQueue(std::unique_ptr<SpeechSynth> synth)
    : synth_(std::move(synth)), worker_([this] { Work(); }) {}

SpeechQueue::~SpeechQueue() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
    ++generation_;
  }
  wake_.notify_all();
  worker_.join();
}

void SpeechQueue::Say(std::string_view cp737_text) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.emplace_back(cp737_text);
  }
  wake_.notify_all();
}

void SpeechQueue::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.clear();
  samples_.clear();
  position_ = 0.0;
  ++generation_;
}

bool SpeechQueue::Busy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return making_ || !lines_.empty() || !samples_.empty();
}

void SpeechQueue::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || !lines_.empty(); });
    if (quit_) return;
    const std::string line = std::move(lines_.front());
    lines_.pop_front();
    const uint64_t generation = generation_;
    making_ = true;
    lock.unlock();
    // Made outside the lock and handed over a chunk at a time, so that
    // playing starts at once and Stop cuts the making short.
    synth_->Stream(line, VoiceFor(line), [this, generation](const int16_t* chunk, int count) {
      std::lock_guard<std::mutex> inner(mutex_);
      if (generation_ != generation) return false;
      samples_.insert(samples_.end(), chunk, chunk + count);
      return true;
    });
    lock.lock();
    making_ = false;
  }
}

void SpeechQueue::MixInto(int16_t* out, int count, int rate_hz) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (samples_.empty() || rate_hz <= 0) return;
  const double step = static_cast<double>(synth_->sample_rate_hz()) / rate_hz;
  for (int i = 0; i < count && !samples_.empty(); ++i) {
    const double a = samples_[0];
    const double b = samples_.size() > 1 ? samples_[1] : a;
    const int mixed = out[i] + static_cast<int>(a + (b - a) * position_);
    out[i] = static_cast<int16_t>(std::clamp(mixed, -32768, 32767));
    position_ += step;
    while (position_ >= 1.0 && !samples_.empty()) {
      samples_.pop_front();
      position_ -= 1.0;
    }
  }
}

}  // namespace adv

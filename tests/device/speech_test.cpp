// SPDX-License-Identifier: GPL-3.0-or-later
// Reading aloud: the voice a line is read in, real samples out of
// espeak-ng for a Greek and an English sentence, and the queue that plays
// them into an audio stream.
#include "device/speech.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "device/cp737.h"

namespace adv {
namespace {

std::string Cp737(std::string_view utf8) {
  return Utf8ToCp737(utf8).value();
}

long long Energy(const std::vector<int16_t>& samples) {
  long long sum = 0;
  for (int16_t s : samples) sum += s < 0 ? -s : s;
  return sum;
}

TEST(Speech, VoiceByGreekLetters) {
  EXPECT_EQ(VoiceFor("You get the lamp."), "en");
  EXPECT_EQ(VoiceFor(Cp737("Παίρνεις τη λάμπα.")), "el");
  EXPECT_EQ(VoiceFor(Cp737("The word ά")), "el") << "one accented letter is enough";
  EXPECT_EQ(VoiceFor(Cp737("│ 123 ░")), "en") << "box drawing is not Greek";
  EXPECT_EQ(VoiceFor(""), "en");
}

TEST(Speech, GreekAndEnglishSentencesBecomeSamplesInTheirVoices) {
  std::string error;
  std::unique_ptr<SpeechSynth> synth = SpeechSynth::Create(&error);
  ASSERT_TRUE(synth) << error;
  EXPECT_GT(synth->sample_rate_hz(), 8000);

  const std::string greek = Cp737("Καλημέρα, είσαι σε ένα σκοτεινό δάσος.");
  const std::string english = "Good morning, you are in a dark forest.";
  const std::vector<int16_t> el = synth->Synthesize(greek);
  EXPECT_EQ(synth->CurrentVoice(), "el");
  const std::vector<int16_t> en = synth->Synthesize(english);
  EXPECT_THAT(synth->CurrentVoice(), ::testing::StartsWith("en"));
  // At least half a second of sound each, and not silence.
  EXPECT_GT(el.size(), static_cast<std::size_t>(synth->sample_rate_hz() / 2));
  EXPECT_GT(en.size(), static_cast<std::size_t>(synth->sample_rate_hz() / 2));
  EXPECT_GT(Energy(el), static_cast<long long>(el.size()) * 100);
  EXPECT_GT(Energy(en), static_cast<long long>(en.size()) * 100);
}

TEST(Speech, QueuePlaysIntoTheStreamAndStopsAtOnce) {
  std::string error;
  std::unique_ptr<SpeechSynth> synth = SpeechSynth::Create(&error);
  ASSERT_TRUE(synth) << error;
  SpeechQueue queue(std::move(synth));
  EXPECT_FALSE(queue.Busy());
  std::vector<int16_t> out(4096, 0);
  queue.MixInto(out.data(), static_cast<int>(out.size()), 44100);
  EXPECT_EQ(Energy(out), 0) << "nothing said: the stream stays as it was";

  queue.Say("You are in a dark forest. Paths lead north and south.");
  EXPECT_TRUE(queue.Busy());
  // Pull until sound arrives (the worker makes it on its own thread).
  long long heard = 0;
  for (int i = 0; i < 500 && heard == 0; ++i) {
    std::fill(out.begin(), out.end(), int16_t{0});
    queue.MixInto(out.data(), static_cast<int>(out.size()), 44100);
    heard = Energy(out);
    if (heard == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_GT(heard, 0);

  queue.Stop();
  std::fill(out.begin(), out.end(), int16_t{0});
  // Whatever the worker was making when stopped is dropped, not played.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  queue.MixInto(out.data(), static_cast<int>(out.size()), 44100);
  EXPECT_EQ(Energy(out), 0);
  EXPECT_FALSE(queue.Busy());
}

}  // namespace
}  // namespace adv

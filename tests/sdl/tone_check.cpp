// SPDX-License-Identifier: GPL-3.0-or-later
// Checks a tone written by SDL's "disk" audio driver (raw signed 16-bit
// mono samples): one stretch of sound at the wanted pitch, long enough.
//
//   sdl_tone_check FILE RATE HZ MIN_MS
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: sdl_tone_check FILE RATE HZ MIN_MS\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 2;
  }
  const double rate = std::atof(argv[2]);
  const double want_hz = std::atof(argv[3]);
  const double min_ms = std::atof(argv[4]);
  std::vector<int16_t> samples;
  int16_t s = 0;
  while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
  std::size_t first = samples.size(), last = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0) continue;
    if (first == samples.size()) first = i;
    last = i;
  }
  if (first == samples.size()) {
    std::cout << "silence only (" << samples.size() << " samples)\n";
    return 1;
  }
  int changes = 0;
  for (std::size_t i = first + 1; i <= last; ++i) {
    if ((samples[i] > 0) != (samples[i - 1] > 0)) ++changes;
  }
  const double seconds = static_cast<double>(last - first + 1) / rate;
  const double hz = changes / 2.0 / seconds;
  std::cout << "tone of " << seconds * 1000 << " ms at " << hz << " Hz\n";
  if (seconds * 1000 < min_ms || std::fabs(hz - want_hz) > want_hz * 0.05) return 1;
  return 0;
}

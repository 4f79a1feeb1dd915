// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mycrt.h"

namespace adv {

// The old program also ended a line on the text console here; under the
// graphics screen there is no console to write to, so only the key wait
// remains.
void Wait(Device& dev) {
  while (dev.ReadKey() != 13) {
  }
}

uint8_t Choose(Device& dev, const CharSet& epiloges) {
  uint8_t choice = 0;
  do {
    choice = dev.ReadKey();
  } while (!epiloges.test(choice));
  return choice;
}

void FSound(Device& dev, uint16_t freq, uint16_t dur) {
  dev.Sound(freq);
  dev.Delay(dur);
  dev.NoSound();
}

}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
// Key waits and tones.
#pragma once

#include <bitset>
#include <cstdint>

#include "device/device.h"

namespace adv {

using CharSet = std::bitset<256>;

// Reads keys until Enter (13); everything else is discarded.
void Wait(Device& dev);
// Reads keys until one is in `epiloges`; returns it as read.
uint8_t Choose(Device& dev, const CharSet& epiloges);
// A tone of `freq` Hz for `dur` ms; the caller is blocked for the whole tone.
void FSound(Device& dev, uint16_t freq, uint16_t dur);

}  // namespace adv

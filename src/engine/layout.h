// SPDX-License-Identifier: GPL-3.0-or-later
// Fixed screen regions of the game screen and the rectangles of the sixteen
// panel buttons (inclusive screen pixels).
#pragma once

#include <array>

#include "device/device.h"

namespace adv {

inline constexpr ScreenRect kPictureArea{289, 28, 610, 227};
inline constexpr ScreenRect kNameStrip{279, 8, 618, 20};
inline constexpr ScreenRect kTextArea{329, 280, 570, 429};
inline constexpr ScreenRect kCommandLine{31, 204, 253, 229};

// Buttons 1..16: north, south, east, west, northeast, northwest, southeast,
// southwest, 9, 10, 11, 12, inventory, load, save, quit. Index 0 unused.
inline constexpr std::array<ScreenRect, 17> kPanelButtons{{
    {0, 0, -1, -1},
    {133, 82, 158, 107},
    {133, 148, 158, 173},
    {167, 115, 192, 140},
    {100, 115, 124, 140},
    {167, 82, 192, 107},
    {100, 82, 124, 107},
    {167, 148, 192, 173},
    {100, 148, 124, 173},
    {203, 82, 227, 123},
    {203, 132, 227, 173},
    {239, 82, 264, 123},
    {239, 132, 264, 173},
    {133, 115, 158, 140},
    {21, 82, 86, 107},
    {21, 115, 86, 140},
    {21, 148, 86, 173},
}};

// Names of the panel buttons as replay scripts and recordings use them.
inline constexpr std::array<const char*, 17> kPanelButtonNames{
    "",  "north", "south", "east", "west",      "northeast", "northwest", "southeast", "southwest",
    "9", "10",    "11",    "12",   "inventory", "load",      "save",      "quit"};

}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
// Text on the graphics screen (erase-then-write, lines at the current
// position, one-line input), rectangle inversion, the logo screen and the
// picture reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "device/device.h"

namespace adv {

// Clears the box that `txt` will cover at (xloc,yloc) in the current text
// settings, in the colour of the pixel found at the box's top-left corner;
// the fill style stays solid in that colour.
void ERASESTR(Graph& g, int xloc, int yloc, std::string_view txt);
// ERASESTR, then the text in the drawing colour; the position does not move.
void GWRITEXY(Graph& g, int xloc, int yloc, std::string_view txtstr);
// Line pitch: TextHeight("W") * 1.5, rounded half up.
int THEIGHT(const Graph& g);
// Writes `s` (cut to 80) at the current position and moves it one pitch down.
void GWRITELN(Graph& g, std::string_view s);
// One-line editor at (xloc,yloc) after the prompt `note`; at most `mikos`
// characters; Backspace empties the field; ends on Enter. A function or
// cursor key gives its scan code as a character, as the original did,
// unless `whole_keys` (the comforts): then such a key is dropped whole.
std::string SANSREADXY(Device& dev, int xloc, int yloc, std::string_view note, uint8_t mikos,
                       bool whole_keys = false);
// Inverts the colours of the rectangle (twice restores it).
void HIGHLIGHT(Graph& g, int l, int t, int r, int b);

struct PictureResult {
  bool infileok = false;  // the whole picture was painted
  int xdim = 0;           // W-1 and H-1 from the header (unchanged when the file is missing)
  int ydim = 0;
};
// Reads a .ybl picture from `filename` and paints it with its corner at
// (xloc,yloc) of the current viewport, if W-1 <= maxxdim and H-1 <= maxydim.
// `xdim`/`ydim` in the result start from the values passed in. A file that
// is shorter than its strips throws WorldError (the program stops).
PictureResult READBLOCKGRAPH(Device& dev, int xloc, int yloc, int maxxdim, int maxydim,
                             const std::string& filename, int xdim_in = 0, int ydim_in = 0);
// The logo screen: firm.ybl centred, wait for Enter, clear. Throws
// ProgramExit{1, "One of the program files is missing."} when it is missing.
void FIRM(Device& dev, const std::string& dir);

}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mygraph.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "gui/mycrt.h"
#include "world/picture.h"
#include "world/world_error.h"

namespace adv {

void ERASESTR(Graph& g, int xloc, int yloc, std::string_view txt) {
  const TextSettingsType ts = g.GetTextSettings();
  int width = 0, height = 0;
  if (ts.direction == HorizDir) {
    width = g.TextWidth(txt);
    height = g.TextHeight(txt);
    if (xloc > 0) --xloc;
  } else {
    width = g.TextHeight(txt);
    height = g.TextWidth(txt);
    if (yloc < g.GetMaxY()) ++yloc;
  }
  if (ts.horiz == CenterText) {
    xloc -= width / 2;
  } else if (ts.horiz == RightText) {
    xloc -= width;
  }
  if (ts.vert == BottomText) {
    yloc -= height;
  } else if (ts.vert == CenterText) {
    yloc -= height / 2;
  }
  if (xloc < 0) xloc = 0;
  if (yloc < 0) yloc = 0;
  // The pixel at the box's corner is taken as the background to erase to.
  g.SetFillStyle(SolidFill, g.GetPixel(xloc, yloc));
  g.Bar(xloc, yloc, xloc + width, yloc + height);
}

void GWRITEXY(Graph& g, int xloc, int yloc, std::string_view txtstr) {
  ERASESTR(g, xloc, yloc, txtstr);
  g.OutTextXY(xloc, yloc, txtstr);
}

int THEIGHT(const Graph& g) {
  const int h = g.TextHeight("W");
  return (3 * h + 1) / 2;  // h * 1.5, halves rounded up
}

void GWRITELN(Graph& g, std::string_view s) {
  if (s.size() > 80) s = s.substr(0, 80);
  const int x = g.GetX();
  const int y = g.GetY();
  GWRITEXY(g, x, y, s);
  g.MoveTo(x, y + THEIGHT(g));
}

std::string SANSREADXY(Device& dev, int xloc, int yloc, std::string_view note, uint8_t mikos,
                       bool whole_keys) {
  Graph& g = dev.graph();
  const TextSettingsType saved = g.GetTextSettings();
  g.SetTextJustify(LeftText, TopText);
  g.OutTextXY(xloc, yloc, note);
  // The prompt with the empty field, put back before every redraw.
  const int field_x = xloc + g.TextWidth(note);
  std::vector<uint8_t> empty_field;
  g.GetImage(xloc, yloc, field_x + mikos * g.TextWidth("W"), yloc + 2 * g.TextHeight("W"),
             empty_field);
  std::string typed;
  uint8_t key = 0;
  do {
    if (whole_keys) {
      const KeyStroke stroke = dev.ReadKeyStroke();
      if (stroke.IsExtended() || stroke.origin == KeyOrigin::kExtended) continue;
      key = stroke.code;
    } else {
      key = dev.ReadKey();
    }
    const bool appended = key >= 32 && key != 13 && typed.size() < mikos;
    // A key that changes nothing would restore the field and draw the same
    // text over it: the screen stays exactly as it is, so leave it, and a
    // flood of keys at a full field costs nothing but reading them.
    if (key != 13 && key != 8 && !appended) continue;
    if (key != 13) g.PutImage(xloc, yloc, empty_field, NormalPut);
    if (key == 8) {
      typed.clear();  // Backspace empties the whole field
    } else {
      if (appended) typed.push_back(static_cast<char>(key));
      g.OutTextXY(field_x, yloc, typed);
    }
  } while (key != 13);
  g.SetTextJustify(saved.horiz, saved.vert);
  return typed;
}

void HIGHLIGHT(Graph& g, int l, int t, int r, int b) {
  g.InvertImage(l, t, r, b);
}

PictureResult READBLOCKGRAPH(Device& dev, int xloc, int yloc, int maxxdim, int maxydim,
                             const std::string& filename, int xdim_in, int ydim_in) {
  PictureResult res;
  res.xdim = xdim_in;
  res.ydim = ydim_in;
  if (!dev.ShowsPictures()) return res;
  const std::filesystem::path path(filename);
  const std::string name = path.filename().string();

  // Anything but a regular file (a folder, a FIFO) cannot be opened.
  const std::optional<YblFile> file = YblFile::Open(path);
  if (!file) return res;
  res.xdim = file->header().xdim;
  res.ydim = file->header().ydim;
  // A negative size is malformed and refused like an oversized picture.
  if (res.xdim > maxxdim || res.ydim > maxydim || res.xdim < 0 || res.ydim < 0) return res;

  const PictureLayout layout = file->Layout();
  // One strip in memory at a time.
  std::vector<uint8_t>& strip = dev.strip_buffer();
  for (int i = 1; i <= layout.strips; ++i) {
    file->ReadStrip(layout, i, strip);
    dev.graph().PutImage(xloc + layout.strip_step * (i - 1), yloc, strip, NormalPut);
  }
  res.infileok = true;
  dev.NotePicture(name);
  return res;
}

void FIRM(Device& dev, const std::string& dir) {
  Graph& g = dev.graph();
  const std::string path = (std::filesystem::path(dir) / "firm.ybl").string();
  const PictureResult logo = READBLOCKGRAPH(dev, (g.GetMaxX() - 254) / 2, (g.GetMaxY() - 55) / 2,
                                            g.GetMaxX(), g.GetMaxY(), path);
  if (!logo.infileok) throw ProgramExit{1, "One of the program files is missing."};
  Wait(dev);
  g.ClearDevice();
}

}  // namespace adv

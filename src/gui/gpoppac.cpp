// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/gpoppac.h"

namespace adv {

void GWindows::GPopup(int left, int top, int right, int bottom, int bordertype, int bordercolor,
                      int backfill, int fillcolor) {
  if (gwindowptr > numwindows) WindowError();
  Graph& g = dev_.graph();
  wstack_[static_cast<std::size_t>(gwindowptr)] = std::make_unique<GraphicsWindow>();
  GraphicsWindow& w = *wstack_[static_cast<std::size_t>(gwindowptr)];

  const ViewPortType view = g.GetViewSettings();
  const int cp_x = g.GetX(), cp_y = g.GetY();
  g.SetViewPort(0, 0, g.GetMaxX(), g.GetMaxY(), true);
  const LineSettingsType line = g.GetLineSettings();
  const int color = g.GetColor();
  const FillSettingsType fill = g.GetFillSettings();

  SaveWindow(left, top, right, bottom);
  w.bc = bordercolor;
  w.bt = bordertype;
  w.bft = backfill;
  w.bfc = fillcolor;
  PaintWindow(left, top, right, bottom);
  g.SetViewPort(left, top, right, bottom, true);

  w.vleft = view.x1;
  w.vtop = view.y1;
  w.vright = view.x2;
  w.vbottom = view.y2;
  w.vclip = view.clip;
  w.cpx = cp_x;
  w.cpy = cp_y;
  w.drawcolor = color;
  // The frame leaves no trace in the caller's drawing state.
  g.SetLineStyle(line.linestyle, line.upattern, line.thickness);
  g.SetColor(color);
  g.SetFillStyle(fill.pattern, fill.color);
  ++gwindowptr;
}

void GWindows::GUnpop() {
  if (gwindowptr <= 1) return;
  --gwindowptr;
  std::unique_ptr<GraphicsWindow> w = std::move(wstack_[static_cast<std::size_t>(gwindowptr)]);
  Graph& g = dev_.graph();
  // The halves go back relative to the current viewport, which is the
  // window's own rectangle as GPopup left it.
  const ViewPortType view = g.GetViewSettings();
  g.PutImage(0, 0, w->savearea1, NormalPut);
  g.PutImage(0, (view.y2 - view.y1) / 2 + 1, w->savearea2, NormalPut);
  g.SetViewPort(w->vleft, w->vtop, w->vright, w->vbottom, true);
  g.MoveTo(w->cpx, w->cpy);
  g.SetColor(w->drawcolor);
}

// The screen under the window is saved in two halves because one image
// block holds at most 65535 bytes; a half that needs more cannot be saved.
void GWindows::SaveWindow(int left, int top, int right, int bottom) {
  GraphicsWindow& w = *wstack_[static_cast<std::size_t>(gwindowptr)];
  const int halfpoint = (top + bottom) / 2;
  if (Graph::ImageSize(left, top, right, halfpoint) == 0 ||
      Graph::ImageSize(left, halfpoint + 1, right, bottom) == 0) {
    WindowError();
  }
  const Graph& g = dev_.graph();
  g.GetImage(left, top, right, halfpoint, w.savearea1);
  g.GetImage(left, halfpoint + 1, right, bottom, w.savearea2);
}

void GWindows::PaintWindow(int left, int top, int right, int bottom) {
  const GraphicsWindow& w = *wstack_[static_cast<std::size_t>(gwindowptr)];
  Graph& g = dev_.graph();
  if (w.bt == threed) {
    g.SetLineStyle(SolidLn, 0, NormWidth);
    for (int i = 0; i <= 2; ++i) {
      g.SetColor(kDarkGray);
      g.Line(right - i, top + i, right - i, bottom + i - 5);
      g.SetColor(kWhite);
      g.Line(left + 5 - i, top + i, right - i, top + i);
    }
    g.SetColor(w.bfc);
    g.SetFillStyle(w.bft, w.bfc);
    g.Bar3D(left + 3, top + 3, right - 3, bottom - 3, 0, TopOn);
  } else {
    g.SetColor(w.bc);
    g.SetLineStyle(w.bt, 0, NormWidth);
    g.SetFillStyle(w.bft, w.bfc);
    g.Bar3D(left, top, right, bottom, 0, TopOff);
  }
}

void GWindows::WindowError() {
  // The record of the window that failed to open is dropped.
  if (gwindowptr >= 1 && gwindowptr <= numwindows) {
    wstack_[static_cast<std::size_t>(gwindowptr)].reset();
  }
  throw ProgramExit{1, "Failed to open window..."};
}

}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/gtools.h"

#include <utility>

#include "gui/mygraph.h"
#include "mouse/mousepac.h"

namespace adv {

void CtrlButtonObj::Init(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom,
                         uint16_t bkcol, uint16_t capcol, uint16_t borcol, uint16_t borthick,
                         uint16_t fnt, uint16_t fntsize, std::string cap) {
  x1 = static_cast<int16_t>(left);
  y1 = static_cast<int16_t>(top);
  x2 = static_cast<int16_t>(right);
  y2 = static_cast<int16_t>(bottom);
  bkcolor = bkcol;
  captioncolor = capcol;
  bordercolor = borcol;
  borderthickness = borthick;
  font = fnt;
  fontsize = fntsize;
  caption = std::move(cap);
  enabled = true;
}

void CtrlButtonObj::Toggle_Enable(Device& dev, MouseObj& mouse) {
  mouse.Hide();
  HIGHLIGHT(dev.graph(), x1, y1, x2, y2);
  mouse.Show();
  enabled = !enabled;
}

bool CtrlButtonObj::Pressed(Device& dev, MouseObj& mouse) {
  if (!(mouse.InBox(x1, y1, x2, y2) && enabled)) return false;
  mouse.Hide();
  HIGHLIGHT(dev.graph(), x1, y1, x2, y2);
  dev.Delay(100);
  HIGHLIGHT(dev.graph(), x1, y1, x2, y2);
  mouse.Show();
  return true;
}

namespace {

// Keeps the device's note of the open list for exactly the life of the call.
class OpenListGuard {
 public:
  OpenListGuard(Device& dev, const OpenListInfo& info) : dev_(dev) { dev_.SetOpenList(&info); }
  ~OpenListGuard() { dev_.SetOpenList(nullptr); }
  OpenListGuard(const OpenListGuard&) = delete;
  OpenListGuard& operator=(const OpenListGuard&) = delete;

 private:
  Device& dev_;
};

// The drawing state a list call changes, put back when it returns.
class DrawingStateGuard {
 public:
  explicit DrawingStateGuard(Graph& g)
      : g_(g),
        text_(g.GetTextSettings()),
        fill_(g.GetFillSettings()),
        line_(g.GetLineSettings()),
        color_(g.GetColor()) {}
  ~DrawingStateGuard() {
    g_.SetTextStyle(text_.font, text_.direction, text_.charsize);
    g_.SetTextJustify(text_.horiz, text_.vert);
    g_.SetFillStyle(fill_.pattern, fill_.color);
    g_.SetLineStyle(line_.linestyle, line_.upattern, line_.thickness);
    g_.SetColor(color_);
  }
  DrawingStateGuard(const DrawingStateGuard&) = delete;
  DrawingStateGuard& operator=(const DrawingStateGuard&) = delete;

 private:
  Graph& g_;
  TextSettingsType text_;
  FillSettingsType fill_;
  LineSettingsType line_;
  int color_;
};

}  // namespace

std::string SCROLLSELECT(Device& dev, MouseObj& mouse, const ScrollSelectParams& p,
                         const MenuSelections& lista) {
  Graph& g = dev.graph();
  DrawingStateGuard restore(g);
  const ViewPortType view = g.GetViewSettings();
  const int vx = view.x1, vy = view.y1;
  const int xloc = p.xloc, yloc = p.yloc, rows = p.rows, maxlist = p.maxlist;

  // The entries as they are now: the caller's list is never touched.
  auto entry = [&lista](int i) {
    return (i >= 1 && i <= maxbyte) ? lista.at(i).str() : std::string();
  };

  g.SetColor(p.bordercolor);
  g.SetFillStyle(SolidFill, p.fillcolor);
  g.SetTextStyle(p.font, HorizDir, p.fontsize);
  g.SetTextJustify(LeftText, TopText);
  g.SetLineStyle(SolidLn, 0, NormWidth);

  const int xdim = g.TextWidth("W") * p.cols + 3;
  const int pitch = g.TextHeight("W") + 2;
  const int ydim = pitch * rows;
  const int bar_w = xdim / 10;
  const int arrow_h = ydim / 10;
  const PointType up[4] = {{xloc + xdim + xdim / 20, yloc},
                           {xloc + xdim, yloc + arrow_h},
                           {xloc + xdim + bar_w, yloc + arrow_h},
                           {xloc + xdim + xdim / 20, yloc}};
  const PointType down[4] = {{xloc + xdim + xdim / 20, yloc + ydim},
                             {xloc + xdim, yloc + ydim - arrow_h},
                             {xloc + xdim + bar_w, yloc + ydim - arrow_h},
                             {xloc + xdim + xdim / 20, yloc + ydim}};

  // Screen rectangles that answer to the mouse.
  OpenListInfo info;
  for (int i = 1; i <= maxlist && i <= maxbyte; ++i) info.entries.push_back(entry(i));
  info.rows = rows;
  info.start = 1;
  for (int k = 1; k <= rows; ++k) {
    info.row_rects.push_back(
        {vx + xloc, vy + yloc + pitch * (k - 1), vx + xloc + xdim, vy + yloc + pitch * k});
  }
  info.up_arrow = {vx + xloc + xdim, vy + yloc, vx + xloc + xdim + bar_w, vy + yloc + arrow_h};
  info.down_arrow = {vx + xloc + xdim, vy + yloc + ydim - arrow_h, vx + xloc + xdim + bar_w,
                     vy + yloc + ydim};
  OpenListGuard note_list(dev, info);
  auto in_rect = [&mouse](const ScreenRect& r) {
    return mouse.InBox(r.left, r.top, r.right, r.bottom);
  };

  mouse.Hide();
  g.Bar3D(xloc, yloc, xloc + xdim, yloc + ydim, 0, TopOn);
  g.SetFillStyle(SolidFill, p.arrowbkcolor);
  g.Bar3D(xloc + xdim, yloc, xloc + xdim + bar_w, yloc + ydim, 0, TopOn);
  g.SetFillStyle(SolidFill, p.arrowcolor);
  g.SetColor(p.arrowcolor);
  g.FillPoly(up);
  g.FillPoly(down);
  mouse.Show();

  int start = 1;
  int epilogh = 1;
  auto redraw_rows = [&] {
    info.start = start;
    g.SetColor(p.bordercolor);
    g.SetFillStyle(SolidFill, p.fillcolor);
    g.SetLineStyle(SolidLn, 0, NormWidth);
    mouse.Hide();
    g.Bar3D(xloc, yloc, xloc + xdim, yloc + ydim, 0, TopOn);
    g.SetColor(p.charcolor);
    for (int k = 1; k <= rows; ++k)
      g.OutTextXY(xloc + 2, yloc + pitch * (k - 1), entry(start + k - 1));
    mouse.Show();
  };
  redraw_rows();

  std::string result;
  bool ok = false;
  while (!ok) {
    while (!mouse.ButtonPressed(leftbutton)) dev.WaitForEvent();
    // Every row under the pointer flashes; on the line two rows share, the
    // lower one is the pick.
    for (int l = 1; l <= rows; ++l) {
      if (!in_rect(info.row_rects[static_cast<std::size_t>(l - 1)])) continue;
      ok = true;
      mouse.Hide();
      HIGHLIGHT(g, xloc + 1, yloc + pitch * (l - 1), xloc + xdim - 1, yloc + pitch * l);
      dev.Delay(200);
      HIGHLIGHT(g, xloc + 1, yloc + pitch * (l - 1), xloc + xdim - 1, yloc + pitch * l);
      mouse.Show();
      result = entry(start + l - 1);
    }
    // While the button is held, an arrow under the pointer scrolls one entry
    // per step.
    while (!mouse.ButtonReleased(leftbutton)) {
      bool stepped = false;
      if (in_rect(info.up_arrow) && epilogh > 1) {
        --epilogh;
        if (start > 1) --start;
        dev.Delay(150);
        redraw_rows();
        stepped = true;
      }
      if (in_rect(info.down_arrow) && epilogh < maxlist) {
        ++epilogh;
        if (start < maxlist - rows + 1) ++start;
        dev.Delay(150);
        redraw_rows();
        stepped = true;
      }
      if (!stepped) dev.WaitForEvent();
    }
  }
  return result;
}

}  // namespace adv

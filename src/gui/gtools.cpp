// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/gtools.h"

#include <algorithm>
#include <utility>

#include "gui/mygraph.h"
#include "mouse/mousepac.h"
#include "world/cp737_case.h"

namespace adv {

// Stores the rectangle, colours, font, size and caption, and marks the button enabled, even though
// the field defaults to false. Of these, only the rectangle and the enabled flag are read by the
// methods here.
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

// The pointer is hidden around the inversion so that its image is not drawn into the inverted
// pixels. Because HIGHLIGHT inverts, a second toggle puts the rectangle back exactly as it was.
void CtrlButtonObj::Toggle_Enable(Device& dev, MouseObj& mouse) {
  mouse.Hide();
  HIGHLIGHT(dev.graph(), x1, y1, x2, y2);
  mouse.Show();
  enabled = !enabled;
}

// The pointer must be inside the rectangle and the button enabled before PressedByKey flashes it.
// PressedByKey checks the enabled flag again, which does no harm.
bool CtrlButtonObj::Pressed(Device& dev, MouseObj& mouse) {
  if (!(mouse.InBox(x1, y1, x2, y2) && enabled)) return false;
  return PressedByKey(dev, mouse);
}

// The flash inverts the rectangle, waits 100 ms and inverts it again, so the screen ends as it
// began.
bool CtrlButtonObj::PressedByKey(Device& dev, MouseObj& mouse) {
  if (!enabled) return false;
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
  // The device keeps a pointer to `info`, so `info` must outlive the guard. In ScrollSelect it is
  // declared first, so it is destroyed after the guard. The destructor clears the pointer on every
  // exit, including a thrown exception.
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
  // Captures the text, fill, line and colour settings, and the destructor sets them back. The
  // viewport is not saved or restored.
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

namespace {

// The list of both: `comforts` null gives exactly the original list.
std::optional<std::string> ScrollSelect(Device& dev, MouseObj& mouse, const ScrollSelectParams& p,
                                        const MenuSelections& lista, const ListComforts* comforts) {
  Graph& g = dev.graph();
  // Declared before everything else, so it is destroyed last, after the open-list note has already
  // been cleared.
  DrawingStateGuard restore(g);
  const ViewPortType view = g.GetViewSettings();
  const int vx = view.x1, vy = view.y1;
  const int xloc = p.xloc, yloc = p.yloc, rows = p.rows, maxlist = p.maxlist;

  // The entries as they are now: the caller's list is never touched.
  auto entry = [&lista](int i) {
    // An index outside 1..128 gives an empty string, so those rows draw blank. For example, start
    // 126 with 5 rows shows entries 126, 127 and 128, then two blank rows.
    return (i >= 1 && i <= maxbyte) ? lista.at(i).str() : std::string();
  };

  g.SetColor(p.bordercolor);
  g.SetFillStyle(SolidFill, p.fillcolor);
  g.SetTextStyle(p.font, HorizDir, p.fontsize);
  g.SetTextJustify(LeftText, TopText);
  g.SetLineStyle(SolidLn, 0, NormWidth);

  // Example: a "W" 8 wide and 10 high with 20 columns and 5 rows gives xdim 163, pitch 12, ydim
  // 60, bar_w 16 and arrow_h 6.
  const int xdim = g.TextWidth("W") * p.cols + 3;
  const int pitch = g.TextHeight("W") + 2;
  const int ydim = pitch * rows;
  const int bar_w = xdim / 10;
  const int arrow_h = ydim / 10;
  // The fourth point repeats the first to close the triangle. With the example sizes, the apex
  // sits 171 to the right of xloc and the base runs from 163 to 179, 6 pixels lower.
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
  // Copies at most min(maxlist, 128) entries for the device to read.
  for (int i = 1; i <= maxlist && i <= maxbyte; ++i) info.entries.push_back(entry(i));
  info.rows = rows;
  info.start = 1;
  // Screen coordinates (the viewport origin added), because InBox tests the pointer in screen
  // space while drawing uses the viewport. Rows k and k+1 share the line at pitch*k.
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

  // `start` is the entry shown in row 1. `epilogh` is the arrows' own counter, kept in 1..maxlist.
  int start = 1;
  int epilogh = 1;
  int highlight = 0;  // entry under the keyboard's bar, 0 none (only with comforts)
  auto invert_row = [&](int l) {
    mouse.Hide();
    HIGHLIGHT(g, xloc + 1, yloc + pitch * (l - 1), xloc + xdim - 1, yloc + pitch * l);
    mouse.Show();
  };
  auto bar_shown = [&] { return highlight >= start && highlight < start + rows; };
  // Bar3D paints over any inverted row, so the keyboard bar is inverted again afterwards.
  // info.highlight is 0-based, and -1 means no bar.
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
    if (highlight != 0 && bar_shown()) invert_row(highlight - start + 1);
    info.highlight = highlight - 1;
    dev.NoteOpenListChanged();
  };
  redraw_rows();

  // Keyboard and wheel, with the comforts on.
  const int last_start = std::max(1, maxlist - rows + 1);
  auto hide_bar = [&] {
    if (highlight != 0 && bar_shown()) invert_row(highlight - start + 1);
    highlight = 0;
    info.highlight = -1;
  };
  // Scrolls only as far as needed to bring `e` into view. With start 1 and 5 rows, e = 7 makes
  // start 3 and puts the bar on row 5. Without a scroll, only that row is inverted.
  auto move_bar = [&](int e) {
    if (maxlist < 1) return;
    e = std::clamp(e, 1, maxlist);
    hide_bar();
    highlight = e;
    const int old_start = start;
    if (e < start) start = e;
    if (e > start + rows - 1) start = e - rows + 1;
    // The arrows go on from where the keys left the list.
    epilogh = start;
    if (start != old_start) {
      redraw_rows();
    } else {
      invert_row(e - start + 1);
      info.highlight = highlight - 1;
      dev.NoteOpenListChanged();
    }
    dev.Announce(TextChannel::kListEntry, entry(highlight));
  };
  // Steps that would pass either end are clamped, and a step that changes nothing draws nothing.
  auto scroll_by = [&](int steps) {
    const int new_start = std::clamp(start + steps, 1, last_start);
    if (new_start == start) return;
    start = new_start;
    epilogh = start;
    redraw_rows();
  };
  // Searches cyclically from the entry after the bar. With maxlist 10 and the bar on 9, it tries
  // 10, then 1, 2 and so on. With no bar it starts at 1. Returns 0 when nothing matches.
  auto next_starting_with = [&](uint8_t c) {
    const uint8_t want = Cp737Upper(c);
    for (int step = 1; step <= maxlist; ++step) {
      const int e = (highlight + step - 1) % maxlist + 1;
      const std::string text = entry(e);
      if (!text.empty() && Cp737Upper(static_cast<uint8_t>(text[0])) == want) return e;
    }
    return 0;
  };
  // Reading the right-button state and the wheel steps here discards whatever had piled up before
  // the list opened.
  if (comforts) {
    // Presses and wheel steps from before the list opened are not for it.
    mouse.ButtonPressed(rightbutton);
    mouse.ButtonReleased(rightbutton);
    dev.MouseWheelSteps();
  }
  enum class KeyOutcome { kNone, kPick, kLeave };
  // Only called from the comforts branch, so dereferencing `comforts` here never meets null.
  auto take_key = [&]() {
    const KeyStroke k = dev.ReadKeyStroke();
    if (k.IsExtended()) {
      switch (k.scan) {
        case kScanUp:
          // With no bar shown, Up and Down first put the bar on the top visible row.
          move_bar(highlight == 0 ? start : highlight - 1);
          break;
        case kScanDown:
          move_bar(highlight == 0 ? start : highlight + 1);
          break;
        case kScanPgUp:
          move_bar((highlight == 0 ? start : highlight) - rows);
          break;
        case kScanPgDn:
          move_bar((highlight == 0 ? start : highlight) + rows);
          break;
        case kScanHome:
          move_bar(1);
          break;
        case kScanEnd:
          move_bar(maxlist);
          break;
        case kScanF1:
          if (comforts->help) comforts->help();
          break;
        case kScanF9:
          dev.ToggleSpeech();
          break;
        default:
          break;
      }
      return KeyOutcome::kNone;
    }
    // The scan code of a key whose 0 was read elsewhere is no letter.
    if (k.origin == KeyOrigin::kExtended) return KeyOutcome::kNone;
    if (k.code == 27) return KeyOutcome::kLeave;
    // Enter only picks when a bar is shown; otherwise it is ignored.
    if (k.code == 13) return highlight != 0 ? KeyOutcome::kPick : KeyOutcome::kNone;
    if (k.code == '?') {
      if (comforts->help) comforts->help();
    } else if (k.code > 32 && k.code != 127) {
      if (const int e = next_starting_with(k.code)) move_bar(e);
    }
    return KeyOutcome::kNone;
  };

  std::string result;
  bool ok = false;
  while (!ok) {
    if (comforts) {
      KeyOutcome outcome = KeyOutcome::kNone;
      // Checked in this order on each pass: left click, keys, right click, wheel. The loop waits
      // only when none of them has anything pending.
      for (;;) {
        if (mouse.ButtonPressed(leftbutton)) break;
        if (dev.KeyPressed()) {
          outcome = take_key();
          if (outcome != KeyOutcome::kNone) break;
          continue;
        }
        if (mouse.ButtonPressed(rightbutton)) {
          outcome = KeyOutcome::kLeave;
          break;
        }
        if (const int steps = dev.MouseWheelSteps()) {
          scroll_by(steps);
          continue;
        }
        dev.WaitForEvent();
      }
      // Returns without a pick, so SCROLLSELECT, which never reaches this branch, always gets a
      // value.
      if (outcome == KeyOutcome::kLeave) {
        hide_bar();
        dev.NoteOpenListChanged();
        return std::nullopt;
      }
      if (outcome == KeyOutcome::kPick) {
        // The picked row flashes as a clicked one does.
        const int l = highlight - start + 1;
        result = entry(highlight);
        hide_bar();
        mouse.Hide();
        HIGHLIGHT(g, xloc + 1, yloc + pitch * (l - 1), xloc + xdim - 1, yloc + pitch * l);
        dev.Delay(200);
        HIGHLIGHT(g, xloc + 1, yloc + pitch * (l - 1), xloc + xdim - 1, yloc + pitch * l);
        mouse.Show();
        return result;
      }
      // Only a left click reaches this point.
      hide_bar();  // a click takes over from the keyboard's bar
    } else {
      while (!mouse.ButtonPressed(leftbutton)) dev.WaitForEvent();
    }
    // Every row under the pointer flashes; on the line two rows share, the
    // lower one is the pick.
    for (int l = 1; l <= rows; ++l) {
      // The loop does not stop at the first hit, so on a shared line both rows flash and the
      // higher `l` is the one kept in `result`.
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
      // `epilogh` can keep rising after `start` has reached maxlist-rows+1, so the held arrow
      // keeps redrawing unchanged rows until `epilogh` hits maxlist.
      if (in_rect(info.down_arrow) && epilogh < maxlist) {
        ++epilogh;
        if (start < maxlist - rows + 1) ++start;
        dev.Delay(150);
        redraw_rows();
        stepped = true;
      }
      // Waiting here, rather than spinning, is what happens when the pointer is off both arrows or
      // an arrow has reached its limit.
      if (!stepped) dev.WaitForEvent();
    }
  }
  return result;
}

}  // namespace

std::string SCROLLSELECT(Device& dev, MouseObj& mouse, const ScrollSelectParams& p,
                         const MenuSelections& lista) {
  // Dereferencing is sound because the only path that returns nullopt needs `comforts`, and this
  // call passes null.
  return *ScrollSelect(dev, mouse, p, lista, nullptr);
}

std::optional<std::string> ScrollSelectWithComforts(Device& dev, MouseObj& mouse,
                                                    const ScrollSelectParams& p,
                                                    const MenuSelections& lista,
                                                    const ListComforts& comforts) {
  // `comforts` is held by pointer only for the duration of the call.
  return ScrollSelect(dev, mouse, p, lista, &comforts);
}

}  // namespace adv

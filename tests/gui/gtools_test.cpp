// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/gtools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mouse/mousepac.h"
#include "scripted_device.h"

namespace adv {
namespace {

using testing::ScriptedDevice;
using testing::ScriptEnded;

// Tests CtrlButtonObj and SCROLLSELECT against a ScriptedDevice whose queued Then steps run one
// per wait for input, and whose on_delay hook runs inside each timed delay so the screen can be
// checked in the middle of a flash. The Buttons fixture sets up a shown mouse and one button on a
// patterned screen; Pressed inverts the button's rectangle, delays 100 ms and inverts it back. The
// ScrollList fixture builds the verb list's parameters and numbered entries, and reads the open
// list's geometry through OpenListInfo, which the device offers only while SCROLLSELECT runs. A
// row click flashes for 200 ms and returns that entry's text, and a held arrow steps with 150 ms
// delays.
int Pixel(const Graph& g, int x, int y) {
  return g.pixels()[static_cast<std::size_t>(y) * kScreenWidth + x];
}

void PaintPattern(Graph& g) {
  for (int y = 0; y < kScreenHeight; ++y) {
    // The colour changes every three columns and every row, so an inverted or restored rectangle
    // can be told apart from its surroundings.
    for (int x = 0; x < kScreenWidth; ++x) g.PutPixel(x, y, (x / 3 + y) % 16);
  }
}

class Buttons : public ::testing::Test {
 protected:
  // The mouse is set up before the screen is painted; the button covers (21,82)-(60,100), with the
  // remaining numbers zero and an empty caption.
  Buttons() : mouse(dev) {
    mouse.Init();
    mouse.Setup();
    PaintPattern(dev.graph());
    button.Init(21, 82, 60, 100, 0, 0, 0, 0, 0, 0, "");
  }
  ScriptedDevice dev;
  MouseObj mouse;
  CtrlButtonObj button;
};

TEST_F(Buttons, NewButtonIsEnabledAndDrawsNothing) {
  const auto before = dev.graph().pixels();
  CtrlButtonObj b;
  // Init only stores the fields and sets enabled; it draws nothing.
  b.Init(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, "cap");
  EXPECT_TRUE(b.enabled);
  EXPECT_EQ(b.x2, 3);
  EXPECT_EQ(b.fontsize, 10);
  EXPECT_EQ(b.caption, "cap");
  EXPECT_EQ(dev.graph().pixels(), before);
}

TEST_F(Buttons, PressFlashesForAHundredMsAndRestores) {
  const auto before = dev.graph().pixels();
  bool checked = false;
  // Runs inside Pressed's delay: at that moment the cursor is hidden and both corners hold 15
  // minus their original index.
  dev.on_delay = [&](ScriptedDevice& d, uint32_t) {
    EXPECT_FALSE(d.CursorVisible());
    EXPECT_EQ(Pixel(d.graph(), 21, 82), 15 - before[82 * kScreenWidth + 21]);
    EXPECT_EQ(Pixel(d.graph(), 60, 100), 15 - before[100 * kScreenWidth + 60]);
    checked = true;
  };
  // Both corners and the centre count as inside, so the bounds are inclusive; each press adds one
  // 100 ms delay.
  for (auto [x, y] : {std::pair{60, 100}, std::pair{21, 82}, std::pair{40, 90}}) {
    dev.Move(x, y);  // the border is inside
    EXPECT_TRUE(button.Pressed(dev, mouse)) << x << "," << y;
  }
  EXPECT_TRUE(checked);
  EXPECT_EQ(dev.delays, (std::vector<uint32_t>{100, 100, 100}));
  // The second inversion puts back every pixel, and the cursor is shown again afterwards.
  EXPECT_EQ(dev.graph().pixels(), before);
  EXPECT_TRUE(dev.CursorVisible());

  // One column past the right edge is outside, so there is no press and no new delay.
  dev.Move(61, 100);
  EXPECT_FALSE(button.Pressed(dev, mouse));
  EXPECT_EQ(dev.delays.size(), 3u);
}

TEST_F(Buttons, DisabledButtonIsMarkedAndDoesNotFlash) {
  const auto before = dev.graph().pixels();
  // Disabling marks the button by inverting its interior, checked at (30,90); enabling again
  // inverts it back, restoring the screen.
  button.Toggle_Enable(dev, mouse);
  EXPECT_FALSE(button.enabled);
  EXPECT_EQ(Pixel(dev.graph(), 30, 90), 15 - before[90 * kScreenWidth + 30]);
  const auto marked = dev.graph().pixels();
  dev.Move(30, 90);
  // A disabled button reports no press, does not delay, and draws nothing.
  EXPECT_FALSE(button.Pressed(dev, mouse));
  EXPECT_TRUE(dev.delays.empty());
  EXPECT_EQ(dev.graph().pixels(), marked);
  button.Toggle_Enable(dev, mouse);
  EXPECT_TRUE(button.enabled);
  EXPECT_EQ(dev.graph().pixels(), before);
  EXPECT_TRUE(dev.CursorVisible());
}

class ScrollList : public ::testing::Test {
 protected:
  ScrollList() : mouse(dev) {
    mouse.Init();
    mouse.Setup();
  }
  // The verb list's place and colours.
  static ScrollSelectParams Verbs(int maxlist, int rows) {
    ScrollSelectParams p;
    p.xloc = 25;
    p.yloc = 250;
    p.cols = 10;
    p.rows = rows;
    p.fillcolor = 7;
    p.bordercolor = 14;
    p.charcolor = 0;
    p.arrowcolor = 0;
    p.arrowbkcolor = 7;
    p.font = SmallFont;
    p.fontsize = 5;
    p.maxlist = maxlist;
    return p;
  }
  // Puts "entry1" through "entryn" at indices 1 to n.
  static MenuSelections Entries(int n) {
    MenuSelections m;
    for (int i = 1; i <= n; ++i) m.at(i).assign("entry" + std::to_string(i));
    return m;
  }
  // Throws instead of dereferencing null, so a step that runs while no list is open fails the test
  // rather than crashing it.
  static const OpenListInfo& List(ScriptedDevice& d) {
    if (d.open_list() == nullptr) throw std::logic_error("no list open");
    return *d.open_list();
  }
  // A click (press and release) on a screen point during the next wait.
  void ClickAt(std::function<std::pair<int, int>(const OpenListInfo&)> where) {
    // The point is computed inside the queued step, from the geometry of the list that is open at
    // that wait.
    dev.Then([where](ScriptedDevice& d) {
      auto [x, y] = where(List(d));
      d.Click(x, y);
    });
  }
  ScriptedDevice dev;
  MouseObj mouse;
};

TEST_F(ScrollList, HeldArrowsKeepTheViewInBounds) {
  // In every case steps_down is maxlist - 1, while start_after_down is maxlist - rows + 1 but at
  // least 1: 23 in 18 gives 6, and 5 in 5 and 3 in 5 both give 1.
  struct Case {
    int maxlist, rows;
    int steps_down, start_after_down, steps_up;
  };
  for (const Case& c : {Case{23, 18, 22, 6, 22}, Case{5, 5, 4, 1, 4}, Case{3, 5, 2, 1, 2}}) {
    ScriptedDevice d;
    MouseObj m(d);
    m.Setup();
    int steps = 0;
    std::vector<int> starts;
    // Every delay records the current start, so the largest recorded value shows the view never
    // went past start_after_down.
    d.on_delay = [&](ScriptedDevice& dd, uint32_t ms) {
      // Only the 150 ms delays are arrow steps; row flashes use 200 ms.
      if (ms == 150) ++steps;
      starts.push_back(List(dd).start);
    };
    // Hold the button on the down arrow; once the view cannot move any
    // further the list waits for input instead of stepping.
    d.Then([](ScriptedDevice& dd) {
      const ScreenRect& r = List(dd).down_arrow;
      dd.Move(r.CentreX(), r.CentreY());
      dd.Down();
    });
    d.Then([&](ScriptedDevice& dd) {
      EXPECT_EQ(steps, c.steps_down);
      EXPECT_EQ(List(dd).start, c.start_after_down);
      dd.Up();
    });
    d.Then([](ScriptedDevice& dd) {
      const ScreenRect& r = List(dd).up_arrow;
      dd.Move(r.CentreX(), r.CentreY());
      dd.Down();
    });
    d.Then([&](ScriptedDevice& dd) {
      EXPECT_EQ(steps, c.steps_down + c.steps_up);
      EXPECT_EQ(List(dd).start, 1);
      dd.Up();
    });
    // Index 1 is the second row, which shows entry2 once the view is back at start 1.
    d.Then([](ScriptedDevice& dd) {
      const ScreenRect& r = List(dd).row_rects[1];
      dd.Click(r.CentreX(), r.CentreY());
    });
    EXPECT_EQ(SCROLLSELECT(d, m, Verbs(c.maxlist, c.rows), Entries(c.maxlist)), "entry2");
    int max_start = 1;
    for (int s : starts) max_start = std::max(max_start, s);
    EXPECT_EQ(max_start, c.start_after_down) << c.maxlist << " in " << c.rows;
  }
}

TEST_F(ScrollList, ScrolledViewPicksTheShownEntry) {
  int steps = 0;
  dev.on_delay = [&](ScriptedDevice& d, uint32_t ms) {
    // Releasing inside the third step's delay stops the view at start 4 (1 + 3); the last of the
    // 18 rows, index 17, then shows entry 4 + 17 = 21.
    if (ms == 150 && ++steps == 3) d.Up();  // let go after three steps
  };
  dev.Then([](ScriptedDevice& d) {
    const ScreenRect& r = List(d).down_arrow;
    d.Move(r.CentreX(), r.CentreY());
    d.Down();
  });
  ClickAt([](const OpenListInfo& l) {
    EXPECT_EQ(l.start, 4);
    return std::pair{l.row_rects[17].CentreX(), l.row_rects[17].CentreY()};
  });
  std::vector<std::string> drawn;
  // Every text draw is recorded, so the last 18 strings are the rows of the final redraw.
  dev.graph().SetTextObserver([&](int, int, std::string_view t) { drawn.emplace_back(t); });
  EXPECT_EQ(SCROLLSELECT(dev, mouse, Verbs(23, 18), Entries(23)), "entry21");
  ASSERT_GE(drawn.size(), 18u);
  EXPECT_EQ(drawn[drawn.size() - 18], "entry4");  // the last redraw starts at entry 4
  EXPECT_EQ(drawn.back(), "entry21");
}

TEST_F(ScrollList, SharedLineOfTwoRowsPicksTheLowerOne) {
  // Rows 2 and 3 share a line, and a click on it returns index 3, which shows entry4; both rows
  // flash, giving two 200 ms delays.
  ClickAt([](const OpenListInfo& l) {
    EXPECT_EQ(l.row_rects[2].bottom, l.row_rects[3].top);
    return std::pair{l.row_rects[2].left, l.row_rects[2].bottom};
  });
  EXPECT_EQ(SCROLLSELECT(dev, mouse, Verbs(23, 18), Entries(23)), "entry4");
  EXPECT_EQ(dev.delays, (std::vector<uint32_t>{200, 200}));  // both rows flashed
}

// The verb list in Small size 5 ("W" is 10 by 10): the box is 103 by 216,
// rows 12 apart, the bar 10 wide with arrows 21 high.
TEST_F(ScrollList, VerbListFrameRowsAndArrowsSitWhereTheMetricsPutThem) {
  Graph& g = dev.graph();
  ScrollSelectParams p = Verbs(23, 18);
  p.arrowcolor = kBlue;  // distinct colours, so every part can be told apart
  p.arrowbkcolor = kGreen;
  std::vector<std::pair<int, int>> drawn_at;
  g.SetTextObserver([&](int x, int y, std::string_view) { drawn_at.emplace_back(x, y); });
  // Worked: the rows start at yloc 250 and are 12 apart, so row 18 ends at 250 + 216 = 466, the
  // box's bottom; the bar runs from x 128 to 138, and each arrow spans 21 rows, 250 to 271 at the
  // top and 445 to 466 at the bottom.
  dev.Then([&](ScriptedDevice& d) {
    const OpenListInfo& l = List(d);
    EXPECT_EQ(l.up_arrow.left, 128);
    EXPECT_EQ(l.up_arrow.top, 250);
    EXPECT_EQ(l.up_arrow.right, 138);
    EXPECT_EQ(l.up_arrow.bottom, 271);
    EXPECT_EQ(l.down_arrow.left, 128);
    EXPECT_EQ(l.down_arrow.top, 445);
    EXPECT_EQ(l.down_arrow.right, 138);
    EXPECT_EQ(l.down_arrow.bottom, 466);
    for (int k = 1; k <= 18; ++k) {
      const ScreenRect& r = l.row_rects[static_cast<std::size_t>(k - 1)];
      EXPECT_EQ(r.left, 25);
      EXPECT_EQ(r.top, 250 + 12 * (k - 1));
      EXPECT_EQ(r.right, 128);
      EXPECT_EQ(r.bottom, 250 + 12 * k);
    }
    EXPECT_EQ(Pixel(g, 25, 250), 14);  // box outline
    EXPECT_EQ(Pixel(g, 25, 466), 14);
    EXPECT_EQ(Pixel(g, 100, 465), 7);   // box fill
    EXPECT_EQ(Pixel(g, 138, 350), 14);  // bar outline
    EXPECT_EQ(Pixel(g, 130, 350), kGreen);
    EXPECT_EQ(Pixel(g, 133, 262), kBlue);  // up arrow, apex at (133,250)
    EXPECT_EQ(Pixel(g, 129, 252), kGreen);
    EXPECT_EQ(Pixel(g, 133, 455), kBlue);  // down arrow, apex at (133,466)
    EXPECT_EQ(Pixel(g, 129, 464), kGreen);
    // y 268 lies in row 2's span from 262 to 274.
    d.Click(60, 268);  // row 2
  });
  dev.on_delay = [&](ScriptedDevice& d, uint32_t) {
    // The flash covers (26,262)-(127,274): inside the outline, both lines.
    const Graph& gg = d.graph();
    EXPECT_EQ(Pixel(gg, 126, 262), 15 - 7);
    EXPECT_EQ(Pixel(gg, 126, 274), 15 - 7);
    EXPECT_EQ(Pixel(gg, 126, 261), 7);
    EXPECT_EQ(Pixel(gg, 126, 275), 7);
    EXPECT_EQ(Pixel(gg, 128, 268), 14);
  };
  EXPECT_EQ(SCROLLSELECT(dev, mouse, p, Entries(23)), "entry2");
  ASSERT_EQ(drawn_at.size(), 18u);
  for (int k = 1; k <= 18; ++k) {
    // Each row's text starts two pixels right of the box edge, at x 27, on the row's top line.
    EXPECT_EQ(drawn_at[static_cast<std::size_t>(k - 1)], std::make_pair(27, 250 + 12 * (k - 1)));
  }
}

// The first three clicks miss every row (the bar between the arrows, and one pixel left of or
// above row 1), so only the fourth selects; there is a single flash and the script is used up
// exactly.
TEST_F(ScrollList, ClicksOutsideTheRowsDoNothing) {
  ClickAt([](const OpenListInfo& l) {  // scroll bar between the arrows
    return std::pair{l.up_arrow.CentreX(), (l.up_arrow.bottom + l.down_arrow.top) / 2};
  });
  ClickAt([](const OpenListInfo& l) {
    return std::pair{l.row_rects[0].left - 1, l.row_rects[0].top};
  });
  ClickAt([](const OpenListInfo& l) {
    return std::pair{l.row_rects[0].left, l.row_rects[0].top - 1};
  });
  ClickAt([](const OpenListInfo& l) {
    return std::pair{l.row_rects[0].CentreX(), l.row_rects[0].CentreY()};
  });
  EXPECT_EQ(SCROLLSELECT(dev, mouse, Verbs(23, 18), Entries(23)), "entry1");
  EXPECT_EQ(dev.delays, (std::vector<uint32_t>{200}));
  EXPECT_EQ(dev.steps_left(), 0u);
}

TEST_F(ScrollList, ExtraRowsAreEmptyEntries) {
  // When there are more rows than entries, OpenListInfo lists only the three entries, and a click
  // on index 4, past them, returns an empty string.
  ClickAt([](const OpenListInfo& l) {
    EXPECT_EQ(l.entries, (std::vector<std::string>{"entry1", "entry2", "entry3"}));
    return std::pair{l.row_rects[4].CentreX(), l.row_rects[4].CentreY()};
  });
  EXPECT_EQ(SCROLLSELECT(dev, mouse, Verbs(3, 5), Entries(3)), "");
}

// SCROLLSELECT must put back the caller's colour, fill, line, text style, justification and
// viewport, hide the list again, leave the cursor shown and leave the given entries unchanged,
// while its box, drawn in viewport coordinates, stays on screen.
TEST_F(ScrollList, LeavesTheCallersStateAsItWas) {
  Graph& g = dev.graph();
  g.SetColor(kWhite);
  g.SetFillStyle(SolidFill, kMagenta);
  g.SetLineStyle(DashedLn, 0, ThickWidth);
  g.SetTextStyle(SmallFont, HorizDir, 4);
  g.SetTextJustify(CenterText, BottomText);
  g.SetViewPort(100, 50, 600, 450, true);
  const MenuSelections list = Entries(7);
  const MenuSelections copy = list;
  ClickAt([](const OpenListInfo& l) {
    // The mouse answers in screen coordinates: the viewport's origin is added.
    EXPECT_EQ(l.row_rects[0].left, 100 + 10);
    EXPECT_EQ(l.row_rects[0].top, 50 + 20);
    return std::pair{l.row_rects[6].CentreX(), l.row_rects[6].CentreY()};
  });
  ScrollSelectParams p = Verbs(7, 8);
  p.xloc = 10;
  p.yloc = 20;
  EXPECT_EQ(SCROLLSELECT(dev, mouse, p, list), "entry7");
  EXPECT_EQ(list.entries, copy.entries);
  EXPECT_EQ(g.GetColor(), kWhite);
  EXPECT_EQ(g.GetFillSettings().color, kMagenta);
  EXPECT_EQ(g.GetLineSettings().linestyle, DashedLn);
  EXPECT_EQ(g.GetLineSettings().thickness, ThickWidth);
  EXPECT_EQ(g.GetTextSettings().charsize, 4);
  EXPECT_EQ(g.GetTextSettings().horiz, CenterText);
  EXPECT_EQ(g.GetTextSettings().vert, BottomText);
  EXPECT_EQ(g.GetViewSettings().x1, 100);
  EXPECT_EQ(g.GetViewSettings().y1, 50);
  EXPECT_EQ(dev.open_list(), nullptr);
  EXPECT_TRUE(dev.CursorVisible());
  // The box stays, drawn inside the viewport: its corner is the border.
  EXPECT_EQ(Pixel(g, 110, 70), 14);
  EXPECT_EQ(Pixel(g, 109, 70), 0);
}

// The script ends during the first wait, so ScriptEnded escapes SCROLLSELECT; the open list is
// still withdrawn while that exception unwinds.
TEST_F(ScrollList, OpenListIsWithdrawnWhenTheCallUnwinds) {
  dev.Then([](ScriptedDevice& d) { EXPECT_NE(d.open_list(), nullptr); });
  EXPECT_THROW(SCROLLSELECT(dev, mouse, Verbs(23, 18), Entries(23)), ScriptEnded);
  EXPECT_EQ(dev.open_list(), nullptr);
}

}  // namespace
}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/gpoppac.h"

#include <gtest/gtest.h>

#include <string>

#include "scripted_device.h"

namespace adv {
namespace {

using testing::ScriptedDevice;

// Tests GWindows, a stack of popup windows drawn on a ScriptedDevice's Graph. GPopup records the
// pixels under a new window and the caller's viewport, position and colour, paints a frame and
// moves the viewport into the window; GUnpop brings back the most recent record. Pixel reads one
// palette index from the row-major screen, PaintPattern fills the screen with a varied pattern so
// any pixel left unrestored shows up, and StateOf snapshots the drawing state that DrawState
// compares. Each test calls Init first, after which gwindowptr is 1 and rises by one per open
// window; an eleventh window, or one too large to save, exits through ProgramExit.
int Pixel(const Graph& g, int x, int y) {
  // The cast makes y * kScreenWidth + x a size_t product rather than an int one; for example,
  // (3,2) is index 2 * 640 + 3 = 1283.
  return g.pixels()[static_cast<std::size_t>(y) * kScreenWidth + x];
}

void PaintPattern(Graph& g) {
  for (int y = 0; y < kScreenHeight; ++y) {
    // Worked: (0,0) gets 0, (1,0) gets 5 and (7,0) gets (35 + 1) % 16 = 4, so neighbouring pixels
    // and rows differ and a restore that shifted or skipped a row would not match.
    for (int x = 0; x < kScreenWidth; ++x) g.PutPixel(x, y, (x * 5 + y * 3 + x / 7) % 16);
  }
}

struct DrawState {
  ViewPortType view;
  int x, y, color;
  // Compares the viewport's corners, position and colour, but not the clip flag; the nested-window
  // test checks clipping on its own at the end.
  bool operator==(const DrawState& o) const {
    return view.x1 == o.view.x1 && view.y1 == o.view.y1 && view.x2 == o.view.x2 &&
           view.y2 == o.view.y2 && x == o.x && y == o.y && color == o.color;
  }
};
DrawState StateOf(const Graph& g) {
  return {g.GetViewSettings(), g.GetX(), g.GetY(), g.GetColor()};
}

// Returns the message of the ProgramExit that f throws, after checking its code is 1; if f returns
// normally, the result is "(no exit)", which fails the comparison with a readable value.
std::string ExitMessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 1);
    return e.message;
  }
  return "(no exit)";
}

TEST(GWindows, UnpopWithNoWindowChangesNothing) {
  ScriptedDevice dev;
  PaintPattern(dev.graph());
  // A clipped viewport and a moved position are set so that any stray restore by GUnpop would be
  // visible.
  dev.graph().SetViewPort(10, 10, 100, 100, true);
  dev.graph().MoveTo(5, 6);
  const auto before = dev.graph().pixels();
  const DrawState state = StateOf(dev.graph());
  GWindows win(dev);
  win.Init();
  win.GUnpop();
  // With no window open, GUnpop leaves the counter at 1 and changes no pixel and no part of the
  // drawing state.
  EXPECT_EQ(win.gwindowptr, 1);
  EXPECT_EQ(dev.graph().pixels(), before);
  EXPECT_EQ(StateOf(dev.graph()), state);
}

TEST(GWindows, TenNestedWindowsRestoreTheScreenAndAnEleventhEndsTheProgram) {
  ScriptedDevice dev;
  Graph& g = dev.graph();
  PaintPattern(g);
  g.SetViewPort(3, 4, 630, 470, false);
  g.MoveTo(17, 19);
  g.SetColor(kYellow);
  g.SetFillStyle(SolidFill, kGreen);
  g.SetLineStyle(DottedLn, 0, NormWidth);
  const auto screen = g.pixels();
  GWindows win(dev);
  win.Init();

  // states[i] and screens[i] hold the drawing state and the screen as they were just before window
  // i+1 opened, so closing that window must bring back exactly these.
  std::vector<DrawState> states;
  std::vector<std::array<uint8_t, kScreenWidth * kScreenHeight>> screens;
  for (int i = 0; i < numwindows; ++i) {
    states.push_back(StateOf(g));
    screens.push_back(g.pixels());
    // Overlapping windows of odd and even heights, both border kinds.
    const int left = 20 + 23 * i, top = 15 + 19 * i;
    // Odd windows get the threed border and even ones SolidLn, each filled with colour i % 16.
    win.GPopup(left, top, left + 200 + i, top + 151 + i, i % 2 ? threed : SolidLn, kWhite,
               SolidFill, i % 16);
    // After GPopup, the viewport's origin is the window's top-left corner and the current position
    // is reset to that origin.
    EXPECT_EQ(g.GetViewSettings().x1, left);
    EXPECT_EQ(g.GetViewSettings().y1, top);
    EXPECT_EQ(g.GetX(), 0);
    EXPECT_EQ(g.GetY(), 0);
    // The frame leaves the caller's settings alone.
    EXPECT_EQ(g.GetColor(), states.back().color);
    EXPECT_EQ(g.GetLineSettings().linestyle, DottedLn);
    EXPECT_EQ(g.GetFillSettings().color, kGreen);
    g.MoveTo(2 * i, i);  // something to restore later
    // The pixel is viewport-relative, so it lands at screen (left+1, top+1); a distinct colour 15
    // - i per window means the next window's save must capture it.
    g.PutPixel(1, 1, 15 - i);
    EXPECT_EQ(Pixel(g, left + 1, top + 1), 15 - i);
  }
  // Ten opens move the counter from 1 to 11, and the refused eleventh leaves it there.
  EXPECT_EQ(win.gwindowptr, 11);
  EXPECT_EQ(ExitMessageOf([&] { win.GPopup(0, 0, 10, 10, 0, 15, 1, 0); }),
            "Failed to open window...");
  EXPECT_EQ(win.gwindowptr, 11);

  // Windows close in reverse order, and each close restores the pixels and state recorded just
  // before that window opened.
  for (int i = numwindows - 1; i >= 0; --i) {
    win.GUnpop();
    EXPECT_EQ(g.pixels(), screens[static_cast<std::size_t>(i)]) << "window " << i + 1;
    EXPECT_EQ(StateOf(g), states[static_cast<std::size_t>(i)]) << "window " << i + 1;
    if (i > 0) {
      // The caller puts the viewport back on its window before closing it.
      const int left = 20 + 23 * (i - 1), top = 15 + 19 * (i - 1);
      g.SetViewPort(left, top, left + 200 + i - 1, top + 151 + i - 1, true);
    }
  }
  EXPECT_EQ(g.pixels(), screen);
  EXPECT_EQ(win.gwindowptr, 1);
  EXPECT_TRUE(g.GetViewSettings().clip);  // restored with clipping on
}

// The full 640 by 480 screen is too large to save, so GPopup exits without counting; the 325 by
// 203 window from (268,36) to (592,238) still fits.
TEST(GWindows, WindowTooLargeToSaveCannotOpen) {
  ScriptedDevice dev;
  GWindows win(dev);
  win.Init();
  EXPECT_EQ(ExitMessageOf([&] { win.GPopup(0, 0, 639, 479, 0, 15, 1, 0); }),
            "Failed to open window...");
  EXPECT_EQ(win.gwindowptr, 1);
  // The largest creature window fits.
  win.GPopup(268, 36, 592, 238, 0, 15, 1, 0);
  EXPECT_EQ(win.gwindowptr, 2);
}

TEST(GWindows, BorderKinds) {
  ScriptedDevice dev;
  Graph& g = dev.graph();
  GWindows win(dev);
  win.Init();
  g.ClearDevice();
  g.SetFillStyle(SolidFill, kBlue);
  g.Bar(0, 0, 639, 479);
  // A SolidLn border is drawn on the window's own edges, the inside is filled, and the pixel one
  // column outside keeps the background.
  win.GPopup(100, 100, 200, 180, SolidLn, kWhite, SolidFill, kBlack);
  EXPECT_EQ(Pixel(g, 100, 100), kWhite);
  EXPECT_EQ(Pixel(g, 200, 150), kWhite);
  EXPECT_EQ(Pixel(g, 150, 180), kWhite);
  EXPECT_EQ(Pixel(g, 150, 150), kBlack);
  EXPECT_EQ(Pixel(g, 99, 150), kBlue);
  // As in the nested test, the viewport is put back on the window before GUnpop closes it.
  g.SetViewPort(100, 100, 200, 180, true);
  win.GUnpop();

  win.GPopup(300, 100, 400, 180, threed, kWhite, SolidFill, kRed);
  EXPECT_EQ(Pixel(g, 350, 100), kWhite);     // top edge
  EXPECT_EQ(Pixel(g, 400, 150), kDarkGray);  // right edge
  EXPECT_EQ(Pixel(g, 350, 150), kRed);       // the inset panel
  EXPECT_EQ(Pixel(g, 301, 150), kBlue);      // left margin keeps the screen
  EXPECT_EQ(Pixel(g, 350, 179), kBlue);      // bottom margin too
  // Three lines each: white (305-i,100+i)-(400-i,100+i) over dark grey
  // (400-i,100+i)-(400-i,175+i), so the ends are cut at 45 degrees.
  for (int i = 0; i <= 2; ++i) {
    EXPECT_EQ(Pixel(g, 305 - i, 100 + i), kWhite) << i;
    EXPECT_EQ(Pixel(g, 304 - i, 100 + i), kBlue) << i;
    EXPECT_EQ(Pixel(g, 400 - i, 100 + i), kWhite) << i;
    EXPECT_EQ(Pixel(g, 400 - i, 101 + i), kDarkGray) << i;
    EXPECT_EQ(Pixel(g, 400 - i, 175 + i), kDarkGray) << i;
    EXPECT_EQ(Pixel(g, 400 - i, 176 + i), kBlue) << i;
  }
  EXPECT_EQ(Pixel(g, 303, 103), kRed);  // the panel, outlined in its own colour
  EXPECT_EQ(Pixel(g, 397, 177), kRed);
  EXPECT_EQ(Pixel(g, 302, 103), kBlue);
  EXPECT_EQ(Pixel(g, 396, 178), kBlue);
}

// Overriding PaintWindow replaces all of the frame drawing: it runs once for the GPopup, and
// because Plain draws nothing, the screen stays exactly as it was.
TEST(GWindows, DerivedWindowPaintsItsOwnFrame) {
  class Plain : public GWindows {
   public:
    using GWindows::GWindows;
    int painted = 0;

   protected:
    void PaintWindow(int, int, int, int) override { ++painted; }
  };
  ScriptedDevice dev;
  PaintPattern(dev.graph());
  const auto before = dev.graph().pixels();
  Plain win(dev);
  win.Init();
  win.GPopup(10, 10, 50, 50, 0, 15, 1, 0);
  EXPECT_EQ(win.painted, 1);
  EXPECT_EQ(dev.graph().pixels(), before);
}

}  // namespace
}  // namespace adv

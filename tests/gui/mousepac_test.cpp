// SPDX-License-Identifier: GPL-3.0-or-later
#include "mouse/mousepac.h"

#include <gtest/gtest.h>

#include <string>

#include "scripted_device.h"

namespace adv {
namespace {

using testing::ScriptedDevice;

// Tests MouseObj, which reads a ScriptedDevice's pointer, buttons and keys. Setup reports whether
// a mouse is present and shows the cursor, Hide and Show nest like a counter, and InBox compares
// the pointer with an inclusive rectangle and leaves the position in cx and cy. TestButton,
// ButtonPressed, GetInput and WaitForInput take queued button and key events: GetInput returns a
// key's code, with an extended key arriving as 0 and then its second code, -1 for a completed left
// click, and 0 when nothing is pending. WaitForInput waits on the script until one of these
// arrives, and SetLimits and Reset control where Move may put the pointer.
TEST(MouseObj, SetupFindsTheDriverAndShowsTheCursor) {
  ScriptedDevice dev;
  MouseObj mouse(dev);
  // Init leaves mousexists false; only Setup detects the mouse.
  mouse.Init();
  EXPECT_FALSE(mouse.mousexists);
  ASSERT_TRUE(mouse.Setup());
  EXPECT_TRUE(mouse.mousexists);
  EXPECT_TRUE(dev.CursorVisible());
  // Hide and show nest.
  mouse.Hide();
  mouse.Hide();
  mouse.Show();
  EXPECT_FALSE(dev.CursorVisible());
  mouse.Show();
  EXPECT_TRUE(dev.CursorVisible());

  ScriptedDevice no_mouse;
  // Without a mouse, Setup returns false and mousexists stays false.
  no_mouse.mouse_present = false;
  MouseObj absent(no_mouse);
  absent.Init();
  EXPECT_FALSE(absent.Setup());
  EXPECT_FALSE(absent.mousexists);
}

TEST(MouseObj, TorchCursorDrawsItsShape) {
  // '#' black, 'o' white, '.' the screen unchanged.
  const char* const picture[16] = {
      "####............", "#oo#............", ".#o##...........", ".#ooo##o#.......",
      "..#oo.o.o#......", "...#.o.o.#......", "..##o.o.oo#.....", "..#o.o.o.o##....",
      "...#o.o.ooo#....", "....##ooo.oo#...", "......#ooo.oo#..", ".......##oo.o#..",
      ".........#oo.o#.", "..........##ooo#", "............#oo#", "................"};
  for (int row = 0; row < 16; ++row) {
    std::string drawn;
    for (int col = 0; col < 16; ++col) {
      // 0x8000 >> col walks the 16 bits from the top bit, so bit 15 is column 0.
      const uint16_t bit = static_cast<uint16_t>(0x8000u >> col);
      const bool screen = torch.screen_mask[row] & bit;
      const bool cursor = torch.cursor_mask[row] & bit;
      // A clear screen bit draws '#' or, with the cursor bit set, 'o'; a set screen bit leaves
      // '.', and '^' (both bits set) appears nowhere in the picture.
      drawn += screen ? (cursor ? '^' : '.') : (cursor ? 'o' : '#');
    }
    EXPECT_EQ(drawn, picture[row]) << "row " << row;
  }
  EXPECT_EQ(torch.hot_x, 2);
  EXPECT_EQ(torch.hot_y, 2);
  EXPECT_EQ(check.hot_y, 16);
  EXPECT_EQ(sword.hot_x, 15);

  ScriptedDevice dev;
  MouseObj mouse(dev);
  // SetCursor passes both masks to the device exactly as they are.
  mouse.SetCursor(torch);
  EXPECT_EQ(dev.cursor_shape().screen_mask, torch.screen_mask);
  EXPECT_EQ(dev.cursor_shape().cursor_mask, torch.cursor_mask);
}

TEST(MouseObj, InBoxBoundsAreInclusive) {
  ScriptedDevice dev;
  MouseObj mouse(dev);
  dev.Move(100, 50);
  // Each edge is inclusive: a one-pixel box at the pointer matches, and moving an edge one step
  // past 100 or 50 misses.
  EXPECT_TRUE(mouse.InBox(100, 50, 100, 50));
  EXPECT_TRUE(mouse.InBox(21, 20, 100, 50));
  EXPECT_FALSE(mouse.InBox(21, 20, 99, 50));
  EXPECT_FALSE(mouse.InBox(101, 20, 200, 60));
  EXPECT_FALSE(mouse.InBox(0, 51, 200, 60));
  // InBox leaves the last pointer position it read in cx and cy.
  EXPECT_EQ(mouse.cx, 100);
  EXPECT_EQ(mouse.cy, 50);
}

TEST(MouseObj, MoveStaysInsideTheLimitsUntilTheNextReset) {
  ScriptedDevice dev;
  MouseObj mouse(dev);
  ASSERT_TRUE(mouse.Setup());
  mouse.Move(300, 200);
  EXPECT_TRUE(mouse.InBox(300, 200, 300, 200));
  mouse.SetLimits(310, 100, 400, 150);  // the pointer is pulled inside at once
  EXPECT_TRUE(mouse.InBox(310, 150, 310, 150));
  // Move is clamped to the limits, so (0,479) becomes (310,150).
  mouse.Move(0, 479);
  EXPECT_TRUE(mouse.InBox(310, 150, 310, 150));
  mouse.SetLimits(-50, -50, 9999, 9999);  // limits never leave the screen
  mouse.Move(9999, -3);
  // (9999,-3) clamps to the screen corner (639,0).
  EXPECT_TRUE(mouse.InBox(639, 0, 639, 0));
  mouse.SetLimits(10, 10, 20, 20);
  // Reset drops the 10 to 20 limits, so (600,400) is reached.
  ASSERT_TRUE(mouse.Reset());
  mouse.Move(600, 400);
  EXPECT_TRUE(mouse.InBox(600, 400, 600, 400));
}

TEST(MouseObj, TestButtonReadsAndClearsOneCount) {
  ScriptedDevice dev;
  MouseObj mouse(dev);
  dev.Click(10, 10);
  // A click queues one press and one release, and each query takes one count: the second press
  // query is false, and the release is found for the left button but not for the right.
  EXPECT_TRUE(mouse.TestButton(checkbuttonpress, leftbutton));
  EXPECT_FALSE(mouse.TestButton(checkbuttonpress, leftbutton));
  EXPECT_FALSE(mouse.TestButton(checkbuttonrelease, rightbutton));
  EXPECT_TRUE(mouse.TestButton(checkbuttonrelease, leftbutton));
  // No button is held once the click is over.
  EXPECT_FALSE(mouse.TestButton(getmousestatus, leftbutton));
}

TEST(MouseObj, KeyIsServedBeforeAPendingClick) {
  ScriptedDevice dev;
  MouseObj mouse(dev);
  dev.Key('a');
  dev.Click(10, 10);
  // The key comes first, then the click as -1, then 0 once nothing is left.
  EXPECT_EQ(mouse.GetInput(leftbutton), 'a');
  EXPECT_EQ(mouse.GetInput(leftbutton), -1);
  EXPECT_EQ(mouse.GetInput(leftbutton), 0);
}

TEST(MouseObj, SeveralClicksBetweenPollsAreOne) {
  ScriptedDevice dev;
  MouseObj mouse(dev);
  dev.Click(10, 10);
  // Two clicks before one poll are reported once.
  dev.Click(12, 10);
  EXPECT_EQ(mouse.GetInput(leftbutton), -1);
  EXPECT_EQ(mouse.GetInput(leftbutton), 0);
  // A release whose press another query took still counts.
  dev.Click(10, 10);
  // ButtonPressed takes the press, yet GetInput still reports the click from its release.
  EXPECT_TRUE(mouse.ButtonPressed(leftbutton));
  EXPECT_EQ(mouse.GetInput(leftbutton), -1);
}

TEST(MouseObj, ExtendedKeyArrivesAsItsSecondCode) {
  ScriptedDevice dev;
  MouseObj mouse(dev);
  dev.Keys({0, 72});
  EXPECT_EQ(mouse.GetInput(leftbutton), 0);
  EXPECT_EQ(mouse.GetInput(leftbutton), 72);
  // WaitForInput takes the second code without waiting for more input (the
  // script is empty, so a wait would end the test).
  dev.Keys({0, 59});
  EXPECT_EQ(mouse.WaitForInput(leftbutton), 59);
  EXPECT_EQ(dev.waits, 0);
}

TEST(MouseObj, RightButtonIsIgnoredWhileWaitingOnTheLeft) {
  ScriptedDevice dev;
  MouseObj mouse(dev);
  // Right clicks, whether queued before the call or made by a step, are skipped; each empty poll
  // waits once and so runs one step, giving two waits for the two steps.
  dev.Click(30, 30, rightbutton);
  dev.Then([](ScriptedDevice& d) { d.Click(40, 40, rightbutton); });
  dev.Then([](ScriptedDevice& d) { d.Key(' '); });
  EXPECT_EQ(mouse.WaitForInput(leftbutton), ' ');
  EXPECT_EQ(dev.waits, 2);  // each empty poll waited once; nothing spun
}

TEST(MouseObj, HeldButtonReportsOnlyAfterRelease) {
  ScriptedDevice dev;
  MouseObj mouse(dev);
  dev.Move(5, 5);
  dev.Down();
  dev.Then([](ScriptedDevice& d) { d.Move(50, 50); });
  dev.Then([](ScriptedDevice& d) { d.Key('k'); });  // a key while held does not end the click
  dev.Then([](ScriptedDevice& d) { d.Up(); });
  // The click only completes at Up, after the move and the key, so -1 comes first and all steps
  // are used; the key stays queued for the next call.
  EXPECT_EQ(mouse.WaitForInput(leftbutton), -1);
  EXPECT_EQ(dev.steps_left(), 0u);
  EXPECT_EQ(mouse.WaitForInput(leftbutton), 'k');
}

}  // namespace
}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
// `choose` in a replay against the real scrolling list: an entry below the
// visible rows is scrolled into view with the down arrow and then clicked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "device/headless/replay.h"
#include "gui/gtools.h"
#include "mouse/mousepac.h"

namespace adv {
namespace {

using ::testing::HasSubstr;

// Two picks from a list of 23 entries in 18 rows, as the verb list is shown.
void TwoPicks(Device& dev) {
  dev.OpenGraphics();
  MouseObj mouse(dev);
  mouse.Init();
  mouse.Setup();
  mouse.SetCursor(torch);
  MenuSelections menu;
  menu.Clear();
  for (int i = 1; i <= 23; ++i) menu.at(i).assign("Verb " + std::to_string(i));
  const ScrollSelectParams p{.xloc = 25,
                             .yloc = 250,
                             .cols = 10,
                             .rows = 18,
                             .fillcolor = 7,
                             .bordercolor = 14,
                             .charcolor = 0,
                             .arrowcolor = 0,
                             .arrowbkcolor = 7,
                             .font = SmallFont,
                             .fontsize = 5,
                             .maxlist = 23};
  for (int pick = 0; pick < 2; ++pick) {
    const std::string picked = SCROLLSELECT(dev, mouse, p, menu);
    dev.graph().OutTextXY(300, 10, "Picked " + picked);
  }
  throw ProgramExit{1, ""};
}

TEST(ReplayChoose, ScrollsTheRealListToAnEntryBelowTheRows) {
  const ReplayResult r = RunReplay(
      "choose Verb 21\n"
      "expect Picked Verb 21\n"
      "choose Verb 3\n"  // a new list starts at the top again
      "expect Picked Verb 3\n"
      "expect-exit 1\n",
      ReplayOptions{}, TwoPicks, "choose.replay");
  EXPECT_EQ(r.status, 0) << r.error << "\n" << r.transcript;
  EXPECT_EQ(r.exit_code, 1);
  // Three steps down put entry 21 in the last row (y = 250 + 12 * 17); the
  // arrow is let go there, and the row clicked.
  EXPECT_THAT(r.transcript, HasSubstr("> choose Verb 21\nchoose: hold the down arrow at "));
  EXPECT_THAT(r.transcript, HasSubstr("text 27 454 Verb 21\nchoose: release\nchoose: click "));
  EXPECT_THAT(r.transcript, HasSubstr("> choose Verb 3\nchoose: click "));
}

}  // namespace
}  // namespace adv

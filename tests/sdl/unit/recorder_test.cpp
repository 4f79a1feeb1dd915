// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/sdl/recorder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <variant>

#include "device/headless/replay_script.h"

namespace adv {
namespace {

class RecorderTest : public ::testing::Test {
 protected:
  RecorderTest() {
    buttons_["1"] = north_;
    buttons_["north"] = north_;
    buttons_["9"] = nine_;
    look_ = {289, 28, 610, 227};
    list_.entries = {"open", "close", "take", "drop", "open"};
    list_.rows = 3;
    list_.start = 2;  // "close" in the top row
    list_.row_rects = {{25, 250, 200, 261}, {25, 262, 200, 273}, {25, 274, 200, 285}};
    list_.up_arrow = {205, 250, 220, 265};
    list_.down_arrow = {205, 270, 220, 285};
  }

  // The recorded lines, without the heading comment.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    std::istringstream in(out_.str());
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
  }

  // The recording parses as a replay script with these places.
  std::vector<ReplayStep> Parse() {
    ScriptPlaces places{buttons_, look_};
    auto parsed = ParseReplayScript(out_.str(), places);
    if (auto* error = std::get_if<ScriptError>(&parsed)) {
      ADD_FAILURE() << "line " << error->line << ": " << error->message;
      return {};
    }
    return std::get<std::vector<ReplayStep>>(parsed);
  }

  ScreenRect north_{133, 82, 158, 107};
  ScreenRect nine_{203, 82, 227, 123};
  std::map<std::string, ScreenRect> buttons_;
  ScreenRect look_;
  OpenListInfo list_;
  std::ostringstream out_;
};

TEST_F(RecorderTest, ClicksAreNamedByWhatTheyHit) {
  {
    Recorder rec(out_, buttons_, look_);
    auto click = [&](int x, int y, const OpenListInfo* list, uint64_t t) {
      rec.Press(kLeftButton, x, y, t, list);
      rec.Release(kLeftButton, x + 1, y, t + 80);
    };
    click(140, 90, nullptr, 0);      // panel button: the word, not the number
    click(210, 100, nullptr, 1000);  // a button known only by number
    click(400, 100, nullptr, 2000);  // the picture
    click(30, 264, &list_, 3000);    // second row shows entry 3
    click(30, 252, &list_, 4000);    // top row shows entry 2
    click(5, 5, nullptr, 5000);      // nothing named there
    rec.Press(kRightButton, 7, 8, 6000, nullptr);
    rec.Release(kRightButton, 7, 8, 6050);
  }
  EXPECT_EQ(Lines(), (std::vector<std::string>{"button north", "button 9", "look", "choose take",
                                               "choose close", "click 5 5", "rclick 7 8"}));
  std::vector<ReplayStep> steps = Parse();
  ASSERT_EQ(steps.size(), 7u);
  EXPECT_EQ(steps[0].kind, StepKind::kClick);
  EXPECT_EQ(steps[0].x, north_.CentreX());
  EXPECT_EQ(steps[3].kind, StepKind::kChoose);
  EXPECT_EQ(steps[3].text, "take");
}

TEST_F(RecorderTest, RowsThatCannotBeNamedAreClickedByPosition) {
  {
    Recorder rec(out_, buttons_, look_);
    list_.start = 3;  // rows show take, drop, open (a second "open")
    rec.Press(kLeftButton, 30, 276, 0, &list_);
    rec.Release(kLeftButton, 30, 276, 50);
    list_.start = 4;  // the last row is past the end of the list
    rec.Press(kLeftButton, 30, 278, 100, &list_);
    rec.Release(kLeftButton, 30, 278, 150);
  }
  EXPECT_EQ(Lines(), (std::vector<std::string>{"click 30 276", "click 30 278"}));
}

TEST_F(RecorderTest, SharedLineBetweenRowsIsTheLowerRow) {
  {
    Recorder rec(out_, buttons_, look_);
    list_.row_rects = {{25, 250, 200, 262}, {25, 262, 200, 274}, {25, 274, 200, 286}};
    rec.Press(kLeftButton, 30, 262, 0, &list_);  // rows 1 and 2 share y 262
    rec.Release(kLeftButton, 30, 262, 50);
    list_.entries[2] = "ta\tke";  // a control code cannot stand in a script line
    rec.Press(kLeftButton, 30, 268, 100, &list_);
    rec.Release(kLeftButton, 30, 268, 150);
  }
  EXPECT_EQ(Lines(), (std::vector<std::string>{"choose take", "click 30 268"}));
}

TEST_F(RecorderTest, ScrollArrowKeepsHowLongItWasHeld) {
  {
    Recorder rec(out_, buttons_, look_);
    rec.Press(kLeftButton, 210, 280, 1000, &list_);
    rec.Release(kLeftButton, 210, 280, 1640);
    // Even a quick click scrolls while the button is down.
    rec.Press(kLeftButton, 210, 255, 2000, &list_);
    rec.Release(kLeftButton, 210, 255, 2060);
  }
  EXPECT_EQ(Lines(), (std::vector<std::string>{"press 210 280", "wait 640", "release",
                                               "press 210 255", "wait 60", "release"}));
  std::vector<ReplayStep> steps = Parse();
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_EQ(steps[1].wait_ms, 640u);
}

TEST_F(RecorderTest, ScrollingThatEndsInANamedPickIsThePickAlone) {
  {
    Recorder rec(out_, buttons_, look_);
    // Down arrow held, then the named row: the pick alone, so a longer or
    // shorter list elsewhere replays the same.
    rec.Press(kLeftButton, 210, 280, 1000, &list_);
    rec.Release(kLeftButton, 210, 280, 1640);
    rec.Wheel(1, 30, 264, &list_);
    rec.Press(kLeftButton, 30, 264, 2000, &list_);
    rec.Release(kLeftButton, 30, 264, 2050);
    // Scrolling left without a pick keeps its holds, before what follows.
    rec.Press(kLeftButton, 210, 255, 3000, &list_);
    rec.Release(kLeftButton, 210, 255, 3060);
    rec.Key({27}, 30, 264, &list_);
    // Scrolling to a row that cannot be named keeps the holds and the click.
    list_.start = 3;
    rec.Press(kLeftButton, 210, 280, 4000, &list_);
    rec.Release(kLeftButton, 210, 280, 4100);
    rec.Press(kLeftButton, 30, 276, 5000, &list_);
    rec.Release(kLeftButton, 30, 276, 5050);
    // Holds still pending when the recording ends are written.
    rec.Press(kLeftButton, 210, 255, 6000, &list_);
    rec.Release(kLeftButton, 210, 255, 6010);
  }
  EXPECT_EQ(Lines(), (std::vector<std::string>{"choose take", "press 210 255", "wait 60", "release",
                                               "move 30 264", "key esc", "press 210 280",
                                               "wait 100", "release", "click 30 276",
                                               "press 210 255", "wait 10", "release"}));
  EXPECT_EQ(Parse().size(), 13u);
}

TEST_F(RecorderTest, KeysAndTypedText) {
  {
    Recorder rec(out_, buttons_, look_);
    rec.Key({32}, 0, 0, nullptr);
    for (char c : std::string("Ab#")) rec.Key({static_cast<uint8_t>(c)}, 0, 0, nullptr);
    rec.Key({0x98}, 0, 0, nullptr);  // Greek small alpha
    rec.Key({13}, 0, 0, nullptr);
    rec.Key(ExtendedStroke(kScanUp), 0, 0, nullptr);
    rec.Key(ExtendedStroke(kScanHome), 0, 0, nullptr);
    rec.Key({'8', 0, KeyOrigin::kKeypad}, 0, 0, nullptr);
    rec.Key({0, kScanPgUp, KeyOrigin::kKeypad}, 0, 0, nullptr);
    rec.Wheel(-2, 0, 0, nullptr);
    rec.Key({'z'}, 0, 0, nullptr);  // written when the recording ends
  }
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"key space", "type Ab#\xCE\xB1", "key enter", "key up",
                                      "key home", "key kp8", "key kppgup", "wheel -2", "type z"}));
  std::vector<ReplayStep> steps = Parse();
  ASSERT_EQ(steps.size(), 9u);
  const std::vector<KeyStroke> typed{CharStroke('A'), CharStroke('b'), CharStroke('#'),
                                     CharStroke(0x98)};
  EXPECT_EQ(steps[1].keys, typed);
  EXPECT_EQ(steps[4].keys, std::vector<KeyStroke>{ExtendedStroke(kScanHome)});
  EXPECT_EQ(steps[5].keys, (std::vector<KeyStroke>{{'8', 0, KeyOrigin::kKeypad}}));
  EXPECT_EQ(steps[6].keys, (std::vector<KeyStroke>{{0, kScanPgUp, KeyOrigin::kKeypad}}));
  EXPECT_EQ(steps[7].wheel_steps, -2);
}

TEST_F(RecorderTest, PointerFollowsWhenAKeyDependsOnIt) {
  {
    Recorder rec(out_, buttons_, look_);
    rec.Key({32}, 10, 10, nullptr);    // replay pointer starts off the picture too
    rec.Key({32}, 400, 100, nullptr);  // now resting on the picture
    rec.Key({32}, 450, 120, nullptr);  // still on it: no move needed
    rec.Press(kLeftButton, 140, 90, 0, nullptr);
    rec.Release(kLeftButton, 140, 90, 30);
    rec.Key({27}, 141, 91, nullptr);  // still on the button the click left it on
    rec.Key({27}, 30, 252, &list_);   // over a list row
  }
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"key space", "move 400 100", "key space", "key space",
                                      "button north", "key esc", "move 30 252", "key esc"}));
}

TEST_F(RecorderTest, ComfortsAreTheFirstLine) {
  {
    Recorder rec(out_, buttons_, look_, /*comforts=*/true);
    rec.Key(CharStroke(13), 0, 0, nullptr);
    rec.FirstStart();
    rec.Key(ExtendedStroke(kScanF1), 0, 0, nullptr);
  }
  EXPECT_EQ(out_.str().substr(0, 12), "classic off\n");
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"classic off", "key enter", "first-start", "key f1"}));
  std::istringstream with_comforts(out_.str());
  const ScriptSwitches switches = ReadScriptSwitches(with_comforts);
  EXPECT_TRUE(switches.comforts);
  EXPECT_TRUE(switches.first_start);
  out_.str("");
  { Recorder rec(out_, buttons_, look_); }
  std::istringstream classic(out_.str());
  EXPECT_FALSE(ReadScriptSwitches(classic).comforts);
}

TEST_F(RecorderTest, ProgramEndingIsExpected) {
  {
    Recorder rec(out_, buttons_, look_);
    rec.Key({'y'}, 0, 0, nullptr);
    rec.ProgramEnded();
    rec.Key({13}, 0, 0, nullptr);  // nothing after the end
  }
  EXPECT_EQ(Lines(), (std::vector<std::string>{"type y", "expect-exit"}));
  std::vector<ReplayStep> steps = Parse();
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[1].kind, StepKind::kExpectExit);
}

TEST_F(RecorderTest, ButtonStillDownAtTheEndIsPressed) {
  {
    Recorder rec(out_, buttons_, look_);
    rec.Press(kLeftButton, 210, 280, 0, &list_);
  }
  EXPECT_EQ(Lines(), (std::vector<std::string>{"press 210 280"}));
}

}  // namespace
}  // namespace adv

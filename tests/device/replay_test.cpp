// SPDX-License-Identifier: GPL-3.0-or-later
// The headless replay: scripted input handed over when the program asks for
// it, expectations over the text drawn, endings, screenshots and `choose`.
#include "device/headless/replay.h"

#include <png.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "device/headless/replay_script.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "support/temp_dir.h"

namespace adv {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Formats numbers for the text the test programs draw and the expectations match.
std::string Num(int n) {
  return std::to_string(n);
}

// Reads a line typed up to Enter, then reports keys and clicks as they come
// (polling, and waiting when there is nothing) until Escape ends it.
void TinyProgram(Device& dev) {
  dev.OpenGraphics();
  dev.MouseReset();
  dev.MouseShow();
  // A mask of all ones gives a solid block cursor. The screenshot test looks for its white pixels
  // under the pointer.
  CursorShape block;
  block.cursor_mask.fill(0xFFFF);
  dev.SetCursorShape(block);
  Graph& g = dev.graph();
  g.OutTextXY(10, 10, "Your name?");
  std::string name;
  // Each ReadKey is where the replay hands over the next scripted key. Reading stops at 13, Enter,
  // so "type Ann" alone draws nothing more.
  for (uint8_t k = dev.ReadKey(); k != 13; k = dev.ReadKey()) name += static_cast<char>(k);
  g.OutTextXY(10, 30, "Hello " + name);
  while (true) {
    // Keys are polled before mouse buttons, so a pending key is answered first in each pass.
    if (dev.KeyPressed()) {
      const uint8_t k = dev.ReadKey();
      // Escape ends the program with exit code 1 and the message "Bye". The replay shows the
      // message as stdout and the code as "exit 1".
      if (k == 27) throw ProgramExit{1, "Bye"};
      // An extended key reads as two bytes, 0 and then its scan code, so "key up" draws "Key 0"
      // and then "Key 72".
      g.OutTextXY(10, 50, "Key " + Num(k));
    } else if (dev.MousePressCount(kLeftButton) > 0) {
      // The hold time is measured on the device clock from press to release: a plain click reads
      // 0, and "press", "wait 400", "release" reads 400.
      const uint64_t pressed_ms = dev.NowMs();
      while (dev.MouseReleaseCount(kLeftButton) == 0) dev.WaitForEvent();
      g.OutTextXY(10, 70,
                  "Click " + Num(dev.MouseX()) + " " + Num(dev.MouseY()) + " held " +
                      Num(static_cast<int>(dev.NowMs() - pressed_ms)));
    } else if (dev.MousePressCount(kRightButton) > 0) {
      g.OutTextXY(10, 90, "Right click");
    } else {
      // With nothing pending the program waits, which is where the replay delivers the next step.
      dev.WaitForEvent();
    }
  }
}

// Every test runs under the name "t.replay", which prefixes each error as "t.replay:LINE:".
ReplayResult RunScript(std::string_view script, const ReplayProgram& program = TinyProgram,
                       ReplayOptions options = {}) {
  return RunReplay(script, options, program, "t.replay");
}

TEST(Replay, KeysClicksAndExpectationsThroughToTheEnd) {
  // Each expectation checks the text drawn since the last input step, and "expect-exit" checks how
  // the program ended.
  const ReplayResult r = RunScript(
      "# a comment, then a blank line\n"
      "\n"
      "expect Your name?\n"
      "type Ann\n"
      "expect-not Hello\n"  // nothing answered yet: Enter has not come
      "key enter\n"
      "expect Hello Ann\n"
      "key up\n"
      "expect Key 0\n"
      "expect Key 72\n"  // consecutive expects check the same stretch
      "click 100 200\n"
      "expect Click 100 200 held 0\n"
      "rclick 5 5\n"
      "expect Right click\n"
      "key esc\n"
      "expect-exit 1\n");
  // Status 0 means every step and expectation held. The program's own exit code is kept apart, in
  // exit_code.
  EXPECT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_FALSE(r.waiting_for_input);
  EXPECT_EQ(r.stdout_text, "Bye\n");
  // The transcript interleaves script input, marked "> ", with drawn text as "text X Y", then
  // stdout and the exit code.
  EXPECT_EQ(r.transcript,
            "text 10 10 Your name?\n"
            "> type Ann\n"
            "> key enter\n"
            "text 10 30 Hello Ann\n"
            "> key up\n"
            "text 10 50 Key 0\n"
            "text 10 50 Key 72\n"
            "> click 100 200\n"
            "text 10 70 Click 100 200 held 0\n"
            "> rclick 5 5\n"
            "text 10 90 Right click\n"
            "> key esc\n"
            "stdout Bye\n"
            "exit 1\n");
}

// Status 3 is a failed run-time expectation. The error names the script line, and the transcript
// records it after "failed: ".
TEST(Replay, FailedExpectationsNameTheirLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  for (const Case& c : {
           Case{"key a\nkey enter\nexpect Hello Bob\n",
                "t.replay:3: expected text not drawn: Hello Bob"},
           // "Your name?" was drawn before the last input step, so it no longer counts.
           Case{"key enter\nexpect Your name?\n",
                "t.replay:2: expected text not drawn: Your name?"},
           Case{"key enter\nexpect-not Hello\n", "t.replay:2: unexpected text drawn: Hello"},
           Case{"key enter\nkey esc\nexpect-exit 0\n",
                "t.replay:3: expected exit code 0, the program ended with 1"},
           Case{"key enter\nexpect-exit\n",
                "t.replay:2: expected the program to end, but it waits for input"},
           Case{"key enter\nkey esc\nexpect Bye\nkey x\n",
                "t.replay:3: expected text not drawn: Bye"},  // stdout is not drawn text
           Case{"key enter\nkey esc\nexpect-exit\n# after the end\nclick 1 1\n",
                "t.replay:5: input step left over after the program ended: click 1 1"},
       }) {
    const ReplayResult r = RunScript(c.script);
    EXPECT_EQ(r.status, 3) << c.script;
    EXPECT_EQ(r.error, c.error) << c.script;
    EXPECT_THAT(r.transcript, HasSubstr(std::string("failed: ") + c.error));
  }
}

TEST(Replay, ScriptRunningOutLeavesTheProgramWaiting) {
  // A malformed script gives status 2.
  const ReplayResult r = RunScript("type Zoë\n");  // ë is not in the page: malformed
  EXPECT_EQ(r.status, 2);
  // Running out of steps is not a failure: the program is left waiting, no exit code is set and
  // the transcript ends with "waiting for input".
  const ReplayResult w = RunScript("type Zo\nkey enter\nexpect Hello Zo\n");
  EXPECT_EQ(w.status, 0) << w.error;
  EXPECT_TRUE(w.waiting_for_input);
  EXPECT_EQ(w.exit_code, std::nullopt);
  EXPECT_THAT(w.transcript, ::testing::EndsWith("text 10 30 Hello Zo\nwaiting for input\n"));
}

TEST(Replay, MalformedLinesAreReportedBeforeRunning) {
  struct Case {
    std::string line;
    std::string message;
  };
  for (const Case& c : {
           Case{"type " + std::string(kMaxScriptLineBytes, 'x'),
                "line longer than " + std::to_string(kMaxScriptLineBytes) + " bytes"},
           Case{"jump 3 4", "unknown step: jump"},
           Case{"key", "key needs a key name"},
           Case{"key f13", "unknown key: f13"},
           Case{"click 10", "click needs X Y"},
           Case{"click ten 10", "click needs whole numbers X Y"},
           Case{"press 640 0", "point outside the 640x480 screen: 640 0"},
           Case{"move 0 -1", "point outside the 640x480 screen: 0 -1"},
           Case{"wait -5", "wait needs a number of milliseconds"},
           Case{"wait 5ms", "wait needs a number of milliseconds"},
           Case{"release now", "release takes nothing"},
           Case{"button north", "unknown button: north"},
           Case{"look", "look: no look area is known"},
           Case{"expect", "expect needs a text"},
           Case{"choose", "choose needs the text of an entry"},
           Case{"expect-exit one", "expect-exit needs a whole number"},
           Case{"screenshot shot.bmp", "screenshot file must end in .png: shot.bmp"},
           Case{"expect €", "text has a character outside code page 737: €"},
           // Whatever the line holds, the message is one line of at most 80
           // of its characters, escaped.
           Case{"bad\x01\\\x7f\xff\xce\xa9"
                "0123456789012345678901234567890123456789"
                "0123456789012345678901234567890123456789",
                "unknown step: bad\\x01\\\\\\x7f\\xffΩ"
                "012345678901234567890123456789012345678901234567890123456789012345678901..."},
       }) {
    bool ran = false;
    const ReplayResult r =
        RunScript(std::string("key a\n\n") + c.line + "\nkey b\n", [&](Device&) { ran = true; });
    EXPECT_EQ(r.status, 2) << c.line;
    EXPECT_EQ(r.error, std::string("t.replay:3: ") + c.message);
    EXPECT_FALSE(ran) << c.line;
  }
}

// A script in a file is checked whole, then read as the run goes: a line
// that turns bad during the run stops it there.
TEST(Replay, AScriptFileIsReadAsTheRunGoes) {
  const testing::TempDir dir("replay-stream");
  const std::filesystem::path path = dir.path() / "t.replay";
  // Comment lines, so the last line lies well past what the stream buffers.
  std::string head = "type Ann\nkey enter\nexpect Hello Ann\n";
  for (int i = 0; i < 40; ++i) head += "# " + std::string(4000, 'x') + "\n";
  { std::ofstream(path, std::ios::binary) << head << "key x\n"; }
  std::ifstream in(path, std::ios::binary);
  const ReplayResult r = RunReplay(
      in, {},
      [&](Device& dev) {
        std::string name;
        for (uint8_t k = dev.ReadKey(); k != 13; k = dev.ReadKey()) name += static_cast<char>(k);
        dev.graph().OutTextXY(10, 30, "Hello " + name);
        std::ofstream(path, std::ios::binary) << head << "key\n";
        dev.ReadKey();
      },
      "t.replay");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.error, "t.replay:44: key needs a key name");
  EXPECT_THAT(r.transcript, HasSubstr("> key enter\ntext 10 30 Hello Ann\nstopped\n"));
}

TEST(Replay, KeyNamesAndNamedPlaces) {
  // Parsing is tested directly, with named buttons and a look area the script can refer to.
  ScriptPlaces places;
  places.named_buttons["north"] = ScreenRect{10, 20, 30, 40};
  places.named_buttons["1"] = ScreenRect{10, 20, 30, 40};
  places.look_area = ScreenRect{100, 100, 201, 301};
  auto parsed = ParseReplayScript(
      "key Enter\nkey f10\nkey Ω\nkey space\nbutton North\nbutton 1\nlook\n", places);
  ASSERT_TRUE(std::holds_alternative<std::vector<ReplayStep>>(parsed));
  const auto& steps = std::get<std::vector<ReplayStep>>(parsed);
  ASSERT_EQ(steps.size(), 7u);
  using Keys = std::vector<KeyStroke>;
  // Key names match whatever their case, so "Enter" gives 13.
  EXPECT_EQ(steps[0].keys, Keys{CharStroke('\r')});
  EXPECT_EQ(steps[1].keys, Keys{ExtendedStroke(kScanF10)});
  // A Greek letter in the script becomes its code page 737 byte: Ω gives 0x97.
  EXPECT_EQ(steps[2].keys, Keys{CharStroke(0x97)});
  EXPECT_EQ(steps[3].keys, Keys{CharStroke(' ')});
  EXPECT_EQ(steps[4].kind, StepKind::kClick);
  // "button North" finds "north" whatever the case, and clicks the middle of its rectangle:
  // (10+30)/2 = 20 and (20+40)/2 = 30.
  EXPECT_EQ(std::pair(steps[4].x, steps[4].y), std::pair(20, 30));
  // "look" clicks the middle of the look area: (100+201)/2 = 150 and (100+301)/2 = 200, in whole
  // numbers.
  EXPECT_EQ(std::pair(steps[6].x, steps[6].y), std::pair(150, 200));
}

// Busy while the button is held: steps of 150 ms without ever waiting.
void HoldProgram(Device& dev) {
  while (dev.MousePressCount(kLeftButton) == 0) dev.WaitForEvent();
  // Counts 150 ms delays while the button is held. The loop never waits for an event, so the
  // program stays busy throughout.
  int steps = 0;
  while (dev.MouseReleaseCount(kLeftButton) == 0) {
    dev.Delay(150);
    ++steps;
  }
  dev.graph().OutTextXY(0, 0, "steps " + Num(steps) + " at " + Num(static_cast<int>(dev.NowMs())));
  while (!dev.KeyPressed()) dev.WaitForEvent();
  dev.graph().OutTextXY(0, 0, "key at " + Num(static_cast<int>(dev.NowMs())));
  throw ProgramExit{1, ""};
}

// While the program is busy, a wait falls due on its clock: after "wait 1000", release is seen at
// the first poll past 1000, which is 7 × 150 = 1050. When the program waits instead, the clock
// jumps ahead by the waits added up, 1050 + 200 + 300 = 1550.
TEST(Replay, WaitComesDueWhileTheProgramIsBusyOrJumpsTheClockWhenItWaits) {
  const ReplayResult r = RunScript(
      "press 5 5\n"
      "wait 1000\n"
      "release\n"
      "expect steps 7 at 1050\n"  // released at the first poll after 1000 ms
      "wait 200\n"
      "wait 300\n"  // waits add up
      "key x\n"
      "expect key at 1550\n"
      "expect-exit\n",
      HoldProgram);
  EXPECT_EQ(r.status, 0) << r.error << "\n" << r.transcript;
  EXPECT_EQ(r.exit_code, 1);
}

TEST(Replay, ClickAfterPressAndWaitIsHeldForThatLong) {
  // Enter first gets TinyProgram past the name prompt. The 400 ms wait between press and release
  // shows up as the hold time.
  const ReplayResult r =
      RunScript("key enter\npress 20 30\nwait 400\nrelease\nexpect Click 20 30 held 400\n");
  EXPECT_EQ(r.status, 0) << r.error;
}

TEST(Replay, ScreenshotsAndTranscriptFile) {
  const testing::TempDir tmp("replay-shots");
  const std::filesystem::path dir = tmp / "shots";
  ReplayOptions options;
  options.screenshots_dir = dir;
  options.transcript_path = tmp / "transcript.txt";
  const ReplayResult r =
      RunScript("key enter\nmove 600 400\nscreenshot a.png\n", TinyProgram, options);
  EXPECT_EQ(r.status, 0) << r.error;
  // The screenshot step is recorded in the transcript, and the file is written under
  // screenshots_dir.
  EXPECT_THAT(r.transcript, HasSubstr("> move 600 400\nscreenshot a.png\nwaiting for input\n"));

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, (dir / "a.png").string().c_str()), 0);
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 480u);
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr), 0);
  // Pixel (x, y) in an RGB buffer starts at byte (y × 640 + x) × 3. The pointer was moved to
  // 600,400, so (605, 405) lies on the block cursor and (590, 405), left of it, stays black.
  const std::size_t under_cursor = (405u * 640 + 605) * 3;
  EXPECT_EQ(bytes[under_cursor], 0xFF);  // the white block cursor
  EXPECT_EQ(bytes[(405u * 640 + 590) * 3], 0x00);

  std::ifstream in(*options.transcript_path);
  std::stringstream text;
  text << in.rdbuf();
  // The transcript file holds exactly the transcript returned.
  EXPECT_EQ(text.str(), r.transcript);
}

TEST(Replay, ProgramErrorsBecomeExitCodeOne) {
  // An exception from the program ends the run with exit code 1, and its message goes to stdout.
  // This is still status 0, because "expect-exit 1" holds.
  const ReplayResult r = RunScript("expect-exit 1\n", [](Device& dev) {
    dev.graph().OutTextXY(0, 0, "loading");
    throw std::runtime_error("room.res: record 3 is cut short");
  });
  EXPECT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.stdout_text, "room.res: record 3 is cut short\n");

  // An empty script and a program that just returns end with exit code 0, and the transcript is
  // that line alone.
  const ReplayResult plain = RunScript("", [](Device&) {});
  EXPECT_EQ(plain.exit_code, 0);
  EXPECT_EQ(plain.transcript, "exit 0\n");
}

TEST(Replay, GreekTextIsMatchedAndTranscribedAsUtf8) {
  // Script text in UTF-8 is matched against text drawn in code page 737, and the transcript shows
  // the drawn text back in UTF-8.
  const ReplayResult r = RunScript("expect Πόρτα\nkey Ω\nexpect κλειδί\n", [](Device& dev) {
    dev.graph().OutTextXY(3, 4, "\x8F\xE6\xA8\xAB\x98");  // Πόρτα
    const uint8_t k = dev.ReadKey();
    if (k == 0x97) dev.graph().OutTextXY(3, 4, "\xA1\xA2\x9C\xA0\x9B\xE5");  // κλειδί
    dev.ReadKey();
  });
  EXPECT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(r.transcript, "text 3 4 Πόρτα\n> key Ω\ntext 3 4 κλειδί\nwaiting for input\n");
}

TEST(Replay, ProgramPollingWithoutWaitingStillGetsInput) {
  // A program that only polls KeyPressed, and never waits, still receives the scripted key. It is
  // left waiting once the script runs out.
  const ReplayResult r = RunScript("key q\nexpect got q\n", [](Device& dev) {
    while (!dev.KeyPressed()) {
    }
    dev.graph().OutTextXY(0, 0, std::string("got ") + static_cast<char>(dev.ReadKey()));
    while (!dev.KeyPressed()) {
    }
  });
  EXPECT_EQ(r.status, 0) << r.error;
  EXPECT_TRUE(r.waiting_for_input);
}

// A list of 10 entries in 4 rows that scrolls while an arrow is held, like
// the game's scrolling list; it reports every pick. A list that does not
// report its scrolling leaves the device's note at the top.
void ListProgram(Device& dev, bool reports_scrolling) {
  // Row k covers y from 100 + 12(k-1) to 100 + 12k and shows entry number start + k - 1. `start`
  // stays in 1..7, so the last view shows entries 7 to 10.
  OpenListInfo info;
  for (int i = 1; i <= 10; ++i) info.entries.push_back("Entry " + Num(i));
  info.rows = 4;
  for (int k = 1; k <= 4; ++k)
    info.row_rects.push_back({100, 100 + 12 * (k - 1), 180, 100 + 12 * k});
  info.up_arrow = {181, 100, 189, 110};
  info.down_arrow = {181, 138, 189, 148};
  int start = 1;
  auto redraw = [&] {
    // Only a list that reports scrolling updates info.start. Otherwise the device keeps seeing the
    // starting position.
    if (reports_scrolling) info.start = start;
    for (int k = 1; k <= 4; ++k) {
      dev.graph().OutTextXY(102, 100 + 12 * (k - 1), info.entries[start + k - 2]);
    }
  };
  // Handing the list to the device is what lets "choose" find its rows and arrows.
  dev.SetOpenList(&info);
  redraw();
  while (true) {
    while (dev.MousePressCount(kLeftButton) == 0) dev.WaitForEvent();
    std::string picked;
    // The pick is taken from where the press landed, before any scrolling while the button is
    // held.
    for (int k = 1; k <= 4; ++k) {
      if (info.row_rects[k - 1].Contains(dev.MouseX(), dev.MouseY()))
        picked = info.entries[start + k - 2];
    }
    // Holding an arrow scrolls one row per 150 ms delay and redraws. Anywhere else, the program
    // waits for the release.
    while (dev.MouseReleaseCount(kLeftButton) == 0) {
      bool scrolled = false;
      if (info.up_arrow.Contains(dev.MouseX(), dev.MouseY())) {
        if (start > 1) --start;
        scrolled = true;
      }
      if (info.down_arrow.Contains(dev.MouseX(), dev.MouseY())) {
        if (start < 7) ++start;
        scrolled = true;
      }
      if (scrolled) {
        dev.Delay(150);
        redraw();
      } else {
        dev.WaitForEvent();
      }
    }
    // A press off the rows picks nothing, so an arrow press draws no "Picked" line.
    if (!picked.empty()) dev.graph().OutTextXY(0, 400, "Picked " + picked);
  }
}

// "choose" clicks the middle of the row that holds the entry. Entry 3 is in row 3,
// {100,124,180,136}, so the click is at 140 130.
TEST(Replay, ChooseClicksAVisibleRowOrScrollsToIt) {
  const ReplayResult r = RunScript(
      "choose Entry 3\n"
      "expect Picked Entry 3\n"
      "choose Entry 9\n"  // below the rows: scroll down until it shows
      "expect Picked Entry 9\n"
      "choose Entry 2\n"  // above them now: scroll up
      "expect Picked Entry 2\n"
      "choose Entry 12\n",
      [](Device& dev) { ListProgram(dev, true); });
  // An entry in no row of the list, such as Entry 12, fails the run with status 3.
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.error, "t.replay:7: no open list has the entry: Entry 12");
  EXPECT_THAT(r.transcript, HasSubstr("> choose Entry 3\nchoose: click 140 130\n"
                                      "text 0 400 Picked Entry 3\n"));
  // Entry 9 shows once the top row holds entry 6: three steps down.
  EXPECT_THAT(r.transcript, HasSubstr("> choose Entry 9\n"
                                      "choose: hold the down arrow at 185 143\n"));
  // Row 4's text is drawn at y 136. Its middle, 140 142, is clicked once entry 9 shows there,
  // which needs start 6.
  EXPECT_THAT(r.transcript, HasSubstr("text 102 136 Entry 9\n"
                                      "choose: release\n"
                                      "choose: click 140 142\n"
                                      "text 0 400 Picked Entry 9\n"));
  // The up arrow's rectangle {181,100,189,110} gives its middle at 185 105. Entry 2 ends in the
  // top row, whose middle is 140 106.
  EXPECT_THAT(r.transcript, HasSubstr("> choose Entry 2\n"
                                      "choose: hold the up arrow at 185 105\n"));
  EXPECT_THAT(r.transcript, HasSubstr("choose: click 140 106\ntext 0 400 Picked Entry 2\n"));
  EXPECT_THAT(r.transcript, Not(HasSubstr("Picked Entry 12")));
}

TEST(Replay, ChooseGivesUpOnAListThatDoesNotScroll) {
  // Without reports from the list, the device sees no scrolling after holding the arrow. It
  // releases and fails with status 3.
  const ReplayResult r =
      RunScript("choose Entry 9\n", [](Device& dev) { ListProgram(dev, false); });
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.error, "t.replay:1: the open list did not scroll to the entry: Entry 9");
  EXPECT_THAT(r.transcript, HasSubstr("choose: release\nfailed: "));
}

TEST(Replay, ChooseWithoutAnOpenListIsAnError) {
  // TinyProgram never opens a list, so "choose" fails as it does for a missing entry.
  const ReplayResult r = RunScript("key enter\nchoose Entry 1\n");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.error, "t.replay:2: no open list has the entry: Entry 1");
}

}  // namespace
}  // namespace adv

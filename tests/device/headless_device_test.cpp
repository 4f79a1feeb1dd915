// SPDX-License-Identifier: GPL-3.0-or-later
// The device base and the headless backend: keyboard queue, mouse driver
// state, cursor composing, screenshots, virtual clock and tones, and the
// code page 737 conversion.
#include "device/headless/headless_device.h"

#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device/cp737.h"
#include "gtest/gtest.h"
#include "support/temp_dir.h"

namespace adv {
namespace {

TEST(HeadlessDevice, KeysComeInOrderAndReadKeyBlocksOnTheSource) {
  HeadlessDevice dev;
  EXPECT_FALSE(dev.KeyPressed());
  dev.QueueKey(0);
  dev.QueueKey(72);
  dev.QueueKey('a');
  EXPECT_TRUE(dev.KeyPressed());
  EXPECT_EQ(dev.ReadKey(), 0);
  EXPECT_EQ(dev.ReadKey(), 72);
  EXPECT_EQ(dev.ReadKey(), 'a');
  // Nothing left and nothing to ask: the device says so instead of hanging.
  EXPECT_THROW(dev.ReadKey(), InputExhausted);
  EXPECT_THROW(dev.WaitForEvent(), InputExhausted);
}

TEST(HeadlessDevice, VisibilityLevelNestsAndNeverRisesAboveVisible) {
  HeadlessDevice dev;
  EXPECT_TRUE(dev.MouseReset());
  EXPECT_EQ(dev.mouse_level(), -1);
  EXPECT_FALSE(dev.CursorVisible());
  dev.MouseShow();
  EXPECT_TRUE(dev.CursorVisible());
  dev.MouseShow();  // already visible: stays at 0
  EXPECT_EQ(dev.mouse_level(), 0);
  dev.MouseHide();  // outer routine
  dev.MouseHide();  // inner routine
  dev.MouseShow();  // inner routine done: still hidden
  EXPECT_FALSE(dev.CursorVisible());
  dev.MouseShow();
  EXPECT_TRUE(dev.CursorVisible());
  // A reset hides the cursor again.
  EXPECT_TRUE(dev.MouseReset());
  EXPECT_EQ(dev.mouse_level(), -1);
}

TEST(HeadlessDevice, ButtonCountersCountChangesAndClearOnQuery) {
  HeadlessDevice dev;
  dev.MovePointer(700, -5);  // the pointer never leaves the screen
  EXPECT_EQ(dev.MouseX(), 639);
  EXPECT_EQ(dev.MouseY(), 0);

  dev.SetButton(kLeftButton, true);
  dev.SetButton(kLeftButton, true);  // still held: no second press
  EXPECT_TRUE(dev.ButtonDown(kLeftButton));
  dev.SetButton(kLeftButton, false);
  dev.SetButton(kLeftButton, true);
  dev.SetButton(kLeftButton, false);
  dev.SetButton(kRightButton, true);

  EXPECT_EQ(dev.MousePressCount(kLeftButton), 2);
  EXPECT_EQ(dev.MousePressCount(kLeftButton), 0);  // the query cleared it
  EXPECT_EQ(dev.MouseReleaseCount(kLeftButton), 2);
  EXPECT_EQ(dev.MouseReleaseCount(kLeftButton), 0);
  EXPECT_EQ(dev.MouseReleaseCount(kRightButton), 0);
  EXPECT_EQ(dev.MousePressCount(kRightButton), 1);
  EXPECT_EQ(dev.MousePressCount(7), 0);

  // A reset clears pending counts.
  dev.SetButton(kRightButton, false);
  dev.MouseReset();
  EXPECT_EQ(dev.MouseReleaseCount(kRightButton), 0);
}

TEST(HeadlessDevice, ClockMovesOnlyByDelayAndTonesAreRecorded) {
  HeadlessDevice dev;
  EXPECT_TRUE(dev.OpenGraphics());
  EXPECT_EQ(dev.NowMs(), 0u);
  dev.Sound(440);
  dev.Delay(300);
  dev.NoSound();
  dev.NoSound();  // nothing sounding: nothing recorded
  dev.Sound(220);
  dev.Delay(50);
  dev.Sound(880);  // a new tone ends the one sounding
  dev.Delay(20);
  dev.FinishTone();
  dev.NotePicture("room\x80.ybl");
  EXPECT_EQ(dev.NowMs(), 370u);
  EXPECT_EQ(dev.events(), (std::vector<std::string>{"tone 440 300ms", "tone 220 50ms",
                                                    "tone 880 20ms", "picture roomΑ.ybl"}));
}

// One cursor row exercising the four mask combinations, on four colours.
CursorShape FourCaseCursor() {
  CursorShape c;
  c.screen_mask.fill(0xFFFF);  // everything else leaves the screen alone
  c.screen_mask[0] = 0x9FFF;   // columns 0 and 3 keep the screen, 1 and 2 clear it
  c.cursor_mask[0] = 0x3000;   // columns 2 and 3 set all bits
  c.hot_x = 1;
  c.hot_y = 0;
  return c;
}

TEST(CursorComposing, AndThenXorPerPixelAtTheHotSpot) {
  HeadlessDevice dev;
  dev.MouseReset();
  dev.SetCursorShape(FourCaseCursor());
  dev.MovePointer(101, 50);  // left edge of the cursor at x = 100
  for (int x = 100; x < 104; ++x) dev.graph().PutPixel(x, 50, kMagenta);
  const auto framebuffer = dev.graph().pixels();

  EXPECT_EQ(dev.ComposeRgb()[50 * 640 + 101], kPaletteRgb[kMagenta]);  // hidden: no cursor
  dev.MouseShow();
  const std::vector<uint32_t> rgb = dev.ComposeRgb();
  struct Case {
    int x;
    int colour;
  };
  // mask 1 / cursor 0 keeps, 0/0 black, 0/1 white, 1/1 inverts (5 -> 10).
  for (Case c : {Case{100, kMagenta}, Case{101, kBlack}, Case{102, kWhite}, Case{103, kLightGreen},
                 Case{104, kBlack}}) {
    EXPECT_EQ(rgb[50 * 640 + c.x], kPaletteRgb[c.colour]) << "x " << c.x;
  }
  EXPECT_EQ(dev.graph().pixels(), framebuffer);  // the framebuffer never holds the cursor
}

TEST(CursorComposing, ClippedAtTheScreenEdges) {
  HeadlessDevice dev;
  dev.MouseReset();
  dev.MouseShow();
  CursorShape all_white;
  all_white.cursor_mask.fill(0xFFFF);
  all_white.hot_x = 8;
  all_white.hot_y = 8;
  dev.SetCursorShape(all_white);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{639, 479}}) {
    dev.MovePointer(x, y);
    const std::vector<uint32_t> rgb = dev.ComposeRgb();
    ASSERT_EQ(rgb.size(), 640u * 480u);
    EXPECT_EQ(rgb[static_cast<std::size_t>(y) * 640 + x], kPaletteRgb[kWhite]);
  }
  EXPECT_EQ(dev.ComposeRgb()[470 * 640 + 630],
            kPaletteRgb[kBlack]);  // 9 left and up of the pointer
}

// The torch cursor's masks and how they read over the screen ('#' black,
// 'o' white, '.' unchanged).
TEST(CursorComposing, TorchReadsAsItsPicture) {
  CursorShape torch;
  torch.screen_mask = {0x0FFF, 0x0FFF, 0x87FF, 0x807F, 0xC53F, 0xEABF, 0xC51F, 0xCA8F,
                       0xE50F, 0xF047, 0xFC23, 0xFE13, 0xFF89, 0xFFC0, 0xFFF0, 0xFFFF};
  torch.cursor_mask = {0x0000, 0x6000, 0x2000, 0x3900, 0x1A80, 0x0500, 0x0AC0, 0x1540,
                       0x0AE0, 0x03B0, 0x01D8, 0x0068, 0x0034, 0x000E, 0x0006, 0x0000};
  torch.hot_x = 2;
  torch.hot_y = 2;
  const char* picture[16] = {
      "####............", "#oo#............", ".#o##...........", ".#ooo##o#.......",
      "..#oo.o.o#......", "...#.o.o.#......", "..##o.o.oo#.....", "..#o.o.o.o##....",
      "...#o.o.ooo#....", "....##ooo.oo#...", "......#ooo.oo#..", ".......##oo.o#..",
      ".........#oo.o#.", "..........##ooo#", "............#oo#", "................"};
  HeadlessDevice dev;
  dev.graph().SetFillStyle(SolidFill, kLightGray);
  dev.graph().Bar(0, 0, 639, 479);
  dev.MouseReset();
  dev.MouseShow();
  dev.SetCursorShape(torch);
  dev.MovePointer(302, 202);
  const std::vector<uint32_t> rgb = dev.ComposeRgb();
  for (int row = 0; row < 16; ++row) {
    for (int col = 0; col < 16; ++col) {
      const char p = picture[row][col];
      const int want = p == '#' ? kBlack : p == 'o' ? kWhite : kLightGray;
      EXPECT_EQ(rgb[static_cast<std::size_t>(200 + row) * 640 + 300 + col], kPaletteRgb[want])
          << "row " << row << " col " << col;
    }
  }
}

TEST(Screenshot, WritesTheComposedScreenAsRgbPng) {
  HeadlessDevice dev;
  dev.graph().SetFillStyle(SolidFill, kBlue);
  dev.graph().Bar(0, 0, 639, 479);
  dev.MouseReset();
  dev.MouseShow();
  CursorShape block;  // a white 16x16 square with its hot spot in the corner
  block.cursor_mask.fill(0xFFFF);
  dev.SetCursorShape(block);
  dev.MovePointer(320, 240);
  const testing::TempDir tmp("headless-screenshot");
  const std::filesystem::path path = tmp / "shot.png";
  std::string error;
  ASSERT_TRUE(dev.SaveScreenshot(path.string(), &error)) << error;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, path.string().c_str()), 0);
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 480u);
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr), 0);
  auto pixel = [&](int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * 640 + x) * 3;
    return (uint32_t{bytes[at]} << 16) | (uint32_t{bytes[at + 1]} << 8) | bytes[at + 2];
  };
  EXPECT_EQ(pixel(0, 0), kPaletteRgb[kBlue]);
  EXPECT_EQ(pixel(325, 245), kPaletteRgb[kWhite]);  // under the cursor

  EXPECT_FALSE(dev.SaveScreenshot("/nonexistent-folder/x.png", &error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

TEST(Cp737, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Cp737ToUtf8(all);
  EXPECT_EQ(Utf8ToCp737(utf8), all);
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(UnicodeToCp737(Cp737ToUnicode(static_cast<uint8_t>(b))), b);
  }
}

TEST(Cp737, KnownLettersAndUnmappableText) {
  EXPECT_EQ(Cp737ToUtf8("\x80\x98\xAA\xE1\xEA"), "ΑαςάΆ");
  EXPECT_EQ(Cp737ToUtf8("\xB3\xDB\xFD"), "│█²");
  EXPECT_EQ(Utf8ToCp737("Πόρτα"), std::string("\x8F\xE6\xA8\xAB\x98"));
  EXPECT_EQ(Utf8ToCp737("€"), std::nullopt);             // not in the page
  EXPECT_EQ(Utf8ToCp737("é"), std::nullopt);             // Latin accents neither
  EXPECT_EQ(Utf8ToCp737("\xC3"), std::nullopt);          // truncated
  EXPECT_EQ(Utf8ToCp737("\xC0\xA0"), std::nullopt);      // overlong
  EXPECT_EQ(Utf8ToCp737("\xED\xA0\x80"), std::nullopt);  // surrogate
  EXPECT_EQ(UnicodeToCp737(U'Ω'), 0x97);
}

// Messages hold one line whatever a file held: control bytes and DEL as
// \xHH, a backslash doubled, code page 737 as UTF-8 (0x80 is Alpha).
TEST(Cp737, MessagesEscapeWhatTheTerminalMustNotSee) {
  EXPECT_EQ(Cp737ForMessage(std::string("a\0b\nc\\d\x7f\x80\x1b", 10)),
            "a\\x00b\\x0ac\\\\d\\x7fΑ\\x1b");
  // UTF-8 is kept; a byte that is no UTF-8 is escaped.
  EXPECT_EQ(Utf8ForMessage("Ωx\t\xff"), "Ωx\\x09\\xff");
  EXPECT_EQ(QuoteForMessage("ΩΩΩΩ", 3), "ΩΩΩ...");
  EXPECT_EQ(QuoteForMessage("ΩΩΩ", 3), "ΩΩΩ");
  // A program message is taken as UTF-8 when it is valid, else code page 737.
  EXPECT_EQ(ProgramMessageText("Ω.ybl"), "Ω.ybl");
  EXPECT_EQ(ProgramMessageText("\x97\n.ybl"), "Ω\\x0a.ybl");
}

}  // namespace
}  // namespace adv

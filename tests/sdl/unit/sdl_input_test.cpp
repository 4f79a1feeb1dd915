// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/sdl/sdl_input.h"

#include <gtest/gtest.h>

namespace adv {
namespace {

// Each case is a window size and the fit it should get: the largest whole scale that fits both
// sides, centred. For example, 1920x1080 gives min(3, 2.25) rounded down to 2, so 1280x960 sits at
// ((1920-1280)/2, (1080-960)/2) = (320, 60).
TEST(FitScreenTest, LargestWholeScaleCentred) {
  struct Case {
    int out_w, out_h;
    ScreenFit want;
  };
  // At 1279x959 the scale falls to 1, and the odd spare pixel rounds the offset down: (1279-640)/2
  // = 319.
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1920, 1080, {320, 60, 1280, 960}},  // 2x, letterboxed both ways
      {1280, 1024, {0, 32, 1280, 960}},
      {1279, 959, {319, 239, 640, 480}},  // one pixel short of 2x
      {2560, 1440, {320, 0, 1920, 1440}},
  };
  // The window size is streamed with each check, so a failure names its case.
  for (const Case& c : cases) {
    ScreenFit f = FitScreen(c.out_w, c.out_h);
    EXPECT_EQ(f.x, c.want.x) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(f.y, c.want.y) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(f.w, c.want.w) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(f.h, c.want.h) << c.out_w << "x" << c.out_h;
  }
}

// Below 640 wide the fit shrinks and keeps the 4:3 shape: 320 wide gives 240 high, with
// (400-240)/2 = 80 above. A zero window gives zero width rather than failing.
TEST(FitScreenTest, SmallerWindowShrinksWithoutCutting) {
  ScreenFit f = FitScreen(320, 400);
  EXPECT_EQ(f.w, 320);
  EXPECT_EQ(f.h, 240);
  EXPECT_EQ(f.y, 80);
  f = FitScreen(0, 0);
  EXPECT_EQ(f.w, 0);
}

// Output coordinates are doubles. The expected pixel is the offset removed, divided by the scale
// and rounded down, so 321.9 gives 1.9/2 = 0.95 and stays pixel 0.
TEST(OutputToScreenTest, MapsThroughScaleAndLetterboxAndClamps) {
  ScreenFit f = FitScreen(1920, 1080);  // 2x at (320, 60)
  int x = -1, y = -1;
  OutputToScreen(f, 320.5, 60.5, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  OutputToScreen(f, 321.9, 61.9, &x, &y);  // still the first screen pixel
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  OutputToScreen(f, 322.0, 62.0, &x, &y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  // 320 + 1279.5 gives 639.75 in screen units, which is the last column.
  OutputToScreen(f, 320 + 2 * 639 + 1.5, 60 + 2 * 479 + 1.5, &x, &y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 479);
  // Points outside the picture are clamped: (5-320)/2 is negative and becomes 0, and 1919 gives
  // 799.5, which becomes 639.
  OutputToScreen(f, 5, 5, &x, &y);  // in the black border: clamped
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  OutputToScreen(f, 1919, 1079, &x, &y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 479);
}

// A nullopt result means the scancode makes no stroke here; letters come from text input.
TEST(KeyStrokeForSdlTest, ScancodesGoThroughTheKeyTable) {
  struct Case {
    SDL_Scancode scancode;
    uint16_t mod;
    std::optional<KeyStroke> want;
  };
  // Without NumLock, keypad 8 is the cursor pad's up arrow, still marked as keypad origin. With
  // KMOD_NUM it is the digit.
  const KeyStroke pad_up{0, kScanUp, KeyOrigin::kKeypad};
  const Case cases[] = {
      {SDL_SCANCODE_RETURN, 0, CharStroke(13)},
      {SDL_SCANCODE_KP_ENTER, KMOD_NUM, KeyStroke{13, 0, KeyOrigin::kKeypad}},
      {SDL_SCANCODE_ESCAPE, 0, CharStroke(27)},
      {SDL_SCANCODE_SPACE, 0, CharStroke(32)},
      {SDL_SCANCODE_UP, 0, ExtendedStroke(kScanUp)},
      {SDL_SCANCODE_F10, 0, ExtendedStroke(kScanF10)},
      {SDL_SCANCODE_KP_8, 0, pad_up},                                        // cursor pad
      {SDL_SCANCODE_KP_8, KMOD_NUM, KeyStroke{'8', 0, KeyOrigin::kKeypad}},  // digit
      {SDL_SCANCODE_KP_PLUS, 0, KeyStroke{'+', 0, KeyOrigin::kKeypad}},
      {SDL_SCANCODE_A, 0, std::nullopt},  // printable: from text input
      {SDL_SCANCODE_I, 0, std::nullopt},
      {SDL_SCANCODE_F12, 0, std::nullopt},
      {SDL_SCANCODE_LSHIFT, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyStrokeForSdl(c.scancode, c.mod), c.want) << SDL_GetScancodeName(c.scancode);
  }
}

// F11, or either Enter with either Alt, toggles fullscreen. Plain Enter and F10 are left to the
// program.
TEST(WindowKeyTest, DeviceKeepsFullscreenAndScreenshotKeys) {
  EXPECT_EQ(WindowKeyFor(SDLK_F11, 0), WindowKey::kToggleFullscreen);
  EXPECT_EQ(WindowKeyFor(SDLK_RETURN, KMOD_LALT), WindowKey::kToggleFullscreen);
  EXPECT_EQ(WindowKeyFor(SDLK_KP_ENTER, KMOD_RALT), WindowKey::kToggleFullscreen);
  EXPECT_EQ(WindowKeyFor(SDLK_RETURN, 0), WindowKey::kNone);
  EXPECT_EQ(WindowKeyFor(SDLK_F12, 0), WindowKey::kScreenshot);
  EXPECT_EQ(WindowKeyFor(SDLK_F10, 0), WindowKey::kNone);
}

// ASCII passes through unchanged, while characters missing from page 737 and invalid UTF-8 bytes
// are dropped, not replaced.
TEST(TextInputTest, Utf8BecomesCodePage737) {
  EXPECT_EQ(TextInputCodes("aZ9?"), "aZ9?");
  // Greek capitals start the page at 128; small alpha is 152, and the
  // accented small alpha is 225.
  EXPECT_EQ(TextInputCodes("\xCE\x91"), "\x80");  // Α
  EXPECT_EQ(TextInputCodes("\xCE\xB1"), "\x98");  // α
  EXPECT_EQ(TextInputCodes("\xCE\xAC"), "\xE1");  // ά
  EXPECT_EQ(TextInputCodes(" "), "");             // the space comes as a key
  EXPECT_EQ(TextInputCodes("\xE2\x82\xAC"), "");  // € is not on the page
  EXPECT_EQ(TextInputCodes("a\xFF"
                           "b"),
            "ab");  // broken UTF-8 skipped
  EXPECT_EQ(TextInputCodes(""), "");
}

}  // namespace
}  // namespace adv

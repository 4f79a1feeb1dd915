// SPDX-License-Identifier: GPL-3.0-or-later
// The main loop's keys, routine by routine: a key runs its panel button with
// the button's own flash, a disabled direction is silent, and a bound key
// does nothing else (the picture does not describe itself again for it).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "device/headless/headless_device.h"
#include "engine/engine_game_test.h"
#include "engine/game.h"
#include "engine/layout.h"

namespace adv::testing {
namespace {

// Notes the colour of one pixel at every 100 ms delay: a button's flash.
class FlashWatch : public HeadlessDevice {
 public:
  void Delay(uint32_t delay_ms) override {
    if (delay_ms == 100) flashes.push_back(graph().pixels()[at_y * kScreenWidth + at_x]);
    HeadlessDevice::Delay(delay_ms);
  }
  int at_x = 0, at_y = 0;
  std::vector<uint8_t> flashes;
};

class Controls : public EngineGameTest<FlashWatch> {};

TEST_F(Controls, KeyRunsItsButtonWithTheFlash) {
  const ScreenRect& east = kPanelButtons[3];
  dev_.at_x = east.CentreX();
  dev_.at_y = east.CentreY();
  const uint8_t plain = dev_.graph().pixels()[dev_.at_y * kScreenWidth + dev_.at_x];
  dev_.QueueKey(ExtendedStroke(kScanRight));
  game_->MainLoopStep();
  EXPECT_EQ(game_->mylocation.index, 4);  // the garden
  EXPECT_EQ(game_->totturns, 2);
  ASSERT_EQ(dev_.flashes.size(), 1u);
  EXPECT_EQ(dev_.flashes[0], plain ^ 15);  // shown inverted while it flashes
}

TEST_F(Controls, DisabledDirectionAndPictureStaySilent) {
  // The pointer rests on the picture: an unbound key looks again, as it did
  // in the original; a bound key (a direction with no exit) does nothing.
  dev_.MovePointer(kPictureArea.CentreX(), kPictureArea.CentreY());
  const std::size_t texts = dev_.drawn_texts().size();
  dev_.QueueKey(ExtendedStroke(kScanEnd));  // southwest: no exit from the hall
  game_->MainLoopStep();
  EXPECT_EQ(dev_.drawn_texts().size(), texts);
  EXPECT_TRUE(dev_.flashes.empty());
  EXPECT_EQ(game_->mylocation.index, 2);
  EXPECT_EQ(game_->totturns, 1);
  dev_.QueueKey('x');
  game_->MainLoopStep();
  EXPECT_GT(dev_.drawn_texts().size(), texts);
}

TEST(ControlsKeys, ButtonsOfKeys) {
  struct Case {
    KeyStroke key;
    int button;
  };
  const KeyStroke pad_up{0, kScanUp, KeyOrigin::kKeypad};
  const Case cases[] = {
      {ExtendedStroke(kScanUp), 1},
      {pad_up, 1},
      {KeyStroke{'8', 0, KeyOrigin::kKeypad}, 1},
      {CharStroke('8'), 0},  // the main keys' 8 is no direction
      {KeyStroke{'9', 0, KeyOrigin::kKeypad}, 5},
      {ExtendedStroke(kScanHome), 6},
      {KeyStroke{'+', 0, KeyOrigin::kKeypad}, 9},
      {KeyStroke{'-', 0, KeyOrigin::kKeypad}, 10},
      {CharStroke('-'), 0},
      {ExtendedStroke(kScanInsert), 11},
      {ExtendedStroke(kScanDelete), 12},
      {CharStroke(9), 13},
      {CharStroke('I'), 13},
      {CharStroke(160), 13},                         // Greek small iota
      {KeyStroke{'H', 0, KeyOrigin::kExtended}, 0},  // the Up arrow's scan code read alone
      {ExtendedStroke(kScanF5), 15},
      {ExtendedStroke(kScanF7), 14},
      {ExtendedStroke(kScanF10), 16},
      {ExtendedStroke(kScanF1), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Game::ButtonForKey(c.key), c.button) << int(c.key.code) << " " << int(c.key.scan);
  }
  EXPECT_TRUE(Game::IsHelpKey(ExtendedStroke(kScanF1)));
  EXPECT_TRUE(Game::IsHelpKey(CharStroke('?')));
  EXPECT_FALSE(Game::IsHelpKey(KeyStroke{'?', 0, KeyOrigin::kExtended}));
}

TEST_F(Controls, ClassicTakesTheArrowAsTwoCodes) {
  game_->classic = true;
  dev_.QueueKey(ExtendedStroke(kScanRight));
  game_->MainLoopStep();  // 0, then the scan code: neither does anything
  EXPECT_EQ(game_->mylocation.index, 2);
  EXPECT_FALSE(dev_.KeyPressed());
}

}  // namespace
}  // namespace adv::testing

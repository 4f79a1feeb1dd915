// SPDX-License-Identifier: GPL-3.0-or-later
// A test fixture holding the engine world in a scoped folder, loaded on the
// given device with its first room entered, without the logo, title and
// introduction; the routine-by-routine engine tests start from it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine_world.h"
#include "engine/game.h"

namespace adv::testing {

template <typename DeviceType>
class EngineGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_holder_ =
        std::make_unique<TempDir>(std::string(info->test_suite_name()) + "-" + info->name());
    dir_ = dir_holder_->path();
    EngineWorld().Write(dir_);
    ASSERT_TRUE(dev_.OpenGraphics());
    game_ = std::make_unique<Game>(dev_, dir_);
    game_->mouse.Init();
    ASSERT_TRUE(game_->mouse.Setup());
    game_->win.Init();
    game_->InitButtons();
    game_->txt = TextResource::Open(dir_ / "text.res");
    ASSERT_TRUE(game_->txt.has_value());
    game_->g.SetTextStyle(SmallFont, HorizDir, 4);
    game_->Initialize();
  }

  std::unique_ptr<TempDir> dir_holder_;
  std::filesystem::path dir_;
  DeviceType dev_;
  std::unique_ptr<Game> game_;
};

}  // namespace adv::testing

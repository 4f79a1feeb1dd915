// SPDX-License-Identifier: GPL-3.0-or-later
// The pure phrase builders.
#include <gtest/gtest.h>

#include "engine/game.h"
#include "world/records.h"

namespace adv {
namespace {

// The plural ending is empty only for 1; 0 and the largest 16-bit count both take "s".
TEST(Phrases, KatalIsEmptyOnlyForOne) {
  EXPECT_EQ(Game::Katal(0), "s");
  EXPECT_EQ(Game::Katal(1), "");
  EXPECT_EQ(Game::Katal(2), "s");
  EXPECT_EQ(Game::Katal(65535), "s");
}

// Each row pairs a builder's result with the text it must give; singular or plural picks the
// article form and the "s".
TEST(Phrases, NameFormsAndBarePlural) {
  struct Row {
    std::string got, want;
  };
  // 26 letters, so cutting to 20 keeps "a" through "t"; the plural "s" is added after the cut.
  const std::string long_name = "abcdefghijklmnopqrstuvwxyz";  // 26 characters
  const Row rows[] = {
      {Game::Onomastiki(true, "lamp"), "The lamp"},
      {Game::Onomastiki(false, "Coin"), "The Coins"},
      {Game::Aitiatiki(false, "coin"), "the coins"},
      {Game::Emprotheto(true, "box"), "to the box"},
      {Game::WithAitiat(false, "key"), "with the keys"},
      {Game::YouDontHave(true, "hold", "lamp"), "You don't hold the lamp"},
      {Game::YouDontHave(false, "wear", "glove"), "You don't wear the gloves"},
      // Names are cut to 20 before the article and the ending.
      {Game::Aitiatiki(true, long_name), "the abcdefghijklmnopqrst"},
      {Game::Onomastiki(false, long_name), "The abcdefghijklmnopqrsts"},
      {Game::WithAitiat(true, long_name), "with the abcdefghijklmnopqrst"},
  };
  for (const auto& r : rows) EXPECT_EQ(r.got, r.want);
}

TEST(Phrases, ThereIsInsideUpperCasesTheNameWithoutPlural) {
  NounType n;
  // Reset_Noun gives every field a known value first, so only the name and singular decide the
  // result.
  Reset_Noun(n);
  n.name.assign("old key");
  n.singular = true;
  // The name is upper-cased and gets no plural ending; only "is" and "are" change with singular.
  EXPECT_EQ(Game::ThereIsInside(n), "There is OLD KEY inside.");
  n.singular = false;
  EXPECT_EQ(Game::ThereIsInside(n), "There are OLD KEY inside.");
}

}  // namespace
}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/text_resource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/test_world.h"
#include "world/cp737_case.h"
#include "world/world_error.h"

namespace adv {
namespace {

TEST(TextFields, NameAndArgument) {
  struct Case {
    std::string rec, name, arg;
  };
  // The name is the text before the first blank, cut to 11 characters, and the argument is
  // everything after that blank, extra blanks included. A record with no blank is all argument, so
  // INTRO gives an empty name.
  std::vector<Case> cases = {
      {"ROOM_DESCR 12", "ROOM_DESCR", "12"},
      {"CREATURE_DESCR 301", "CREATURE_DE", "301"},
      {"INTRO", "", "INTRO"},
      {"KILL  300 ", "KILL", " 300 "},
      {" leading", "", "leading"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FieldName(c.rec), c.name) << c.rec;
    EXPECT_EQ(FieldArgument(c.rec), c.arg) << c.rec;
  }
}

// Each lookup's effect as a string: "|" for a clear, then the lines.
std::string Lookup(const std::vector<std::string>& lines, const std::string& header,
                   const std::string& footer, bool* found) {
  auto t = TextResource::FromLines(lines);
  // found takes ReadText's result, which the cases expect to be true exactly when a section
  // matched.
  std::string out;
  *found = t.ReadText(
      header, footer, [&] { out += "|"; }, [&](const std::string& l) { out += l + ";"; });
  return out;
}

TEST(TextResource, ReadTextMatching) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string header, footer;
    bool found;
    std::string shown;
  };
  const std::string rd = "ROOM_DESCR 12", end = "END_ROOM_DESCR";
  // A header matches when its upper-cased keyword agrees on the first 11 characters and its
  // argument is exactly equal, so an extra blank breaks the match. Each matching section clears
  // before its lines. End records outside a section are skipped, and inside one a header-like line
  // is plain text.
  std::vector<Case> cases = {
      {"plain", {"ROOM_DESCR 12", "a", "b", "END_ROOM_DESCR"}, rd, end, true, "|a;b;"},
      {"small-letter keyword and end",
       {"room_descr 12", "a", "end_room_descr"},
       rd,
       end,
       true,
       "|a;"},
      {"blank after number", {"ROOM_DESCR 12 ", "a", "END_ROOM_DESCR"}, rd, end, false, ""},
      {"two blanks", {"ROOM_DESCR  12", "a", "END_ROOM_DESCR"}, rd, end, false, ""},
      {"other number", {"ROOM_DESCR 13", "a", "END_ROOM_DESCR"}, rd, end, false, ""},
      {"two sections",
       {"ROOM_DESCR 12", "a", "END_ROOM_DESCR", "x", "ROOM_DESCR 12", "b", "END_ROOM_DESCR"},
       rd,
       end,
       true,
       "|a;|b;"},
      {"empty section", {"ROOM_DESCR 12", "END_ROOM_DESCR"}, rd, end, true, "|"},
      {"11-character keyword",
       {"CREATURE_DESCRIPTION 301", "grr", "END_CREATURE_DESCR"},
       "CREATURE_DESCR 301",
       "END_CREATURE_DESCR",
       true,
       "|grr;"},
      {"end record outside a section",
       {"END_ROOM_DESCR", "ROOM_DESCR 12", "a", "END_ROOM_DESCR"},
       rd,
       end,
       true,
       "|a;"},
      {"header-like line inside a section is text",
       {"ROOM_DESCR 12", "ROOM_DESCR 12", "END_ROOM_DESCR"},
       rd,
       end,
       true,
       "|ROOM_DESCR 12;"},
      {"Greek keyword upper-cased",
       {"\xa4\x98\xa6\xaa 5", "ok", "END"},
       "\x8c\x80\x8e\x91 5",
       "END",
       true,
       "|ok;"},
  };
  for (const auto& c : cases) {
    bool found = false;
    // Upper-casing follows code page 737, so Greek keywords match as well.
    EXPECT_EQ(Lookup(c.lines, c.header, c.footer, &found), c.shown) << c.what;
    EXPECT_EQ(found, c.found) << c.what;
  }
}

TEST(TextResource, MissingEndRecordThrows) {
  auto t = TextResource::FromLines({"ROOM_DESCR 12", "a", "END_ROOM_DESCR", "ROOM_DESCR 12", "b"});
  // The first section is complete, but the search goes on, and the second, unterminated section
  // raises WorldError naming the header and the missing end record.
  try {
    t.ReadText(
        "ROOM_DESCR 12", "END_ROOM_DESCR", [] {}, [](const std::string&) {});
    FAIL() << "no error";
  } catch (const WorldError& e) {
    EXPECT_STREQ(e.what(), "text.res: section 'ROOM_DESCR 12' has no END_ROOM_DESCR");
  }
  // IntroLines also throws when the INTRO section never closes.
  EXPECT_THROW(TextResource::FromLines({"INTRO", "x"}).IntroLines(), WorldError);
}

TEST(TextResource, IntroSectionsAndFileRoundTrip) {
  auto dir = testing::FreshDir("world-text-resource");
  std::vector<std::string> lines = {"intro", "Once upon", "END_INTRO", "INTRO x",
                                    "INTRO", "a time",    "End_Intro", std::string(85, 'z')};
  // The intro keyword matches in any letter case, INTRO x with an argument is no intro header, and
  // End_Intro closes the section, so two lines come back.
  WriteTextFile(dir / "text.res", lines);
  // Each line becomes an 81-byte record, eight here, and the 85-character line is cut to 80.
  EXPECT_EQ(std::filesystem::file_size(dir / "text.res"), 8u * 81u);
  auto t = TextResource::Open(dir / "text.res");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->lines()[7], std::string(80, 'z'));
  EXPECT_EQ(t->IntroLines(), (std::vector<std::string>{"Once upon", "a time"}));
  // A missing file gives an empty result, not an exception.
  EXPECT_FALSE(TextResource::Open(dir / "none.res"));

  std::FILE* f = std::fopen((dir / "bad.res").c_str(), "ab");
  std::fputs("short", f);
  std::fclose(f);
  // Five bytes in a new file are less than one record; unlike a missing file, this throws.
  EXPECT_THROW(TextResource::Open(dir / "bad.res"), WorldError);
}

TEST(Cp737Case, UpperLatinAndGreek) {
  // Latin letters are raised; digits, blanks and punctuation stay.
  EXPECT_EQ(Cp737UpperString("Hello, world 42"), "HELLO, WORLD 42");
  // "καλημέρα" with a final sigma word "λόγος": accents dropped, sigma to capital.
  EXPECT_EQ(Cp737UpperString("\xa1\x98\xa2\x9e\xa3\xe2\xa8\x98"),
            "\x89\x80\x8a\x86\x8b\x84\x90\x80");
  EXPECT_EQ(Cp737UpperString("\xa2\xe6\x9a\xa6\xaa"), "\x8a\x8e\x82\x8e\x91");
  // The mapping is many-to-one: distinct input bytes can give the same output byte, and some bytes
  // pass through unchanged.
  EXPECT_EQ(Cp737UpperString("\xea\xe0\xe9\xe7\xe8"), "\xea\x97\x97\x93\x93");
}

}  // namespace
}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mygraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scripted_device.h"
#include "world/picture.h"
#include "world/world_error.h"

namespace adv {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedDevice;

// Tests the text, highlight and picture helpers built on Graph. GWRITELN writes a line at the
// current position and moves down one THEIGHT pitch, ERASESTR fills the box a string would cover
// with the colour found at its corner, HIGHLIGHT inverts a rectangle, SANSREADXY edits a line of
// keys after a prompt, and READBLOCKGRAPH and FIRM draw encoded pictures read from files. Observe
// records each text draw's position and string through the Graph's text observer, and FillScreen
// paints the whole screen in one colour. PictureFiles gives each test its own temporary folder,
// patterned Pictures to encode with EncodeYbl, and Shows to compare them with the screen.
struct DrawnText {
  int x, y;
  std::string text;
};

// Records every text drawn on the device's screen.
std::vector<DrawnText>& Observe(Graph& g, std::vector<DrawnText>& out) {
  // The observer keeps a reference to out, so the vector must outlive any drawing on g.
  g.SetTextObserver([&out](int x, int y, std::string_view t) {
    out.push_back({x, y, std::string(t)});
  });
  return out;
}

void FillScreen(Graph& g, int color) {
  g.SetFillStyle(SolidFill, color);
  g.Bar(0, 0, g.GetMaxX(), g.GetMaxY());
}

int Pixel(const Graph& g, int x, int y) {
  return g.pixels()[static_cast<std::size_t>(y) * kScreenWidth + x];
}

TEST(GWRITELN, WritesLinesOnePitchApartAndCutsAt80) {
  ScriptedDevice dev;
  Graph& g = dev.graph();
  g.SetTextStyle(SmallFont, HorizDir, 4);
  std::vector<DrawnText> drawn;
  Observe(g, drawn);
  const int p = THEIGHT(g);
  EXPECT_EQ(p, static_cast<int>(std::floor(g.TextHeight("W") * 1.5 + 0.5)));
  g.MoveTo(329, 280);
  GWRITELN(g, "one");
  // A 100-character line is cut to 80, and an empty line is still drawn and still advances.
  GWRITELN(g, std::string(100, 'x'));
  GWRITELN(g, "");
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].y, 280);
  EXPECT_EQ(drawn[1].y, 280 + p);
  EXPECT_EQ(drawn[2].y, 280 + 2 * p);
  for (const DrawnText& d : drawn) EXPECT_EQ(d.x, 329);
  EXPECT_EQ(drawn[1].text, std::string(80, 'x'));
  // x returns to 329 for each line, and y ends three pitches below the start.
  EXPECT_EQ(g.GetX(), 329);
  EXPECT_EQ(g.GetY(), 280 + 3 * p);
}

TEST(THEIGHT, RoundsHalvesUp) {
  ScriptedDevice dev;
  Graph& g = dev.graph();
  for (int font : {SmallFont, TriplexFont}) {
    for (int size = 1; size <= 6; ++size) {
      g.SetTextStyle(font, HorizDir, size);
      const int h = g.TextHeight("W");
      // Worked: h = 7 gives 10.5, which rounds to 11, and 7 + 8 / 2 = 11; h = 6 gives 9 both ways.
      EXPECT_EQ(THEIGHT(g), h + (h + 1) / 2) << "font " << font << " size " << size;
    }
  }
}

TEST(ERASESTR, ErasesInTheColourAtTheBoxCorner) {
  ScriptedDevice dev;
  Graph& g = dev.graph();
  g.SetTextStyle(SmallFont, HorizDir, 4);
  FillScreen(g, kLightBlue);
  g.PutPixel(99, 50, kCyan);  // the box starts one column left of the text
  const int w = g.TextWidth("Hi"), h = g.TextHeight("Hi");
  // GWRITEXY leaves the fill as solid cyan, the colour read at the box corner (99,50).
  GWRITEXY(g, 100, 50, "Hi");
  EXPECT_EQ(g.GetFillSettings().color, kCyan);
  EXPECT_EQ(g.GetFillSettings().pattern, SolidFill);
  // The box reaches one column left of the text and one row below it; the
  // glyphs are drawn in white, which is neither colour.
  int cyan = 0;
  for (int y = 50; y <= 50 + h; ++y) {
    for (int x = 99; x <= 99 + w; ++x) cyan += Pixel(g, x, y) == kCyan;
  }
  // More than half of the (w+1) by (h+1) box is cyan; the glyphs cover the rest.
  EXPECT_GT(cyan, (w + 1) * (h + 1) / 2);
  // The light blue ring around the box bounds it to columns 99 to 99+w and rows 50 to 50+h.
  for (int y = 49; y <= 51 + h; ++y) {
    EXPECT_EQ(Pixel(g, 98, y), kLightBlue);
    EXPECT_EQ(Pixel(g, 100 + w, y), kLightBlue);
  }
  for (int x = 98; x <= 100 + w; ++x) {
    EXPECT_EQ(Pixel(g, x, 49), kLightBlue);
    EXPECT_EQ(Pixel(g, x, 51 + h), kLightBlue);
  }
  EXPECT_EQ(g.GetX(), 0);  // the current position does not move
}

TEST(ERASESTR, FollowsJustificationAndClampsToTheViewport) {
  ScriptedDevice dev;
  Graph& g = dev.graph();
  g.SetTextStyle(SmallFont, HorizDir, 4);
  const std::string txt = "abc";
  const int w = g.TextWidth(txt), h = g.TextHeight(txt);
  struct Case {
    int horiz, vert, x, y;
    int left, top;  // expected corner of the erased box
  };
  // The corner is always one column left of x; right text moves it w further left, centred text
  // w/2, bottom text h up and centred text h/2 up, and at (0,0) it clamps to the screen's corner
  // rather than going negative.
  for (const Case& c : {Case{LeftText, TopText, 200, 100, 199, 100},
                        Case{RightText, TopText, 200, 100, 199 - w, 100},
                        Case{CenterText, TopText, 200, 100, 199 - w / 2, 100},
                        Case{LeftText, BottomText, 200, 100, 199, 100 - h},
                        Case{LeftText, CenterText, 200, 100, 199, 100 - h / 2},
                        Case{CenterText, BottomText, 0, 0, 0, 0}}) {
    FillScreen(g, kBlack);
    g.PutPixel(c.left, c.top, kRed);
    g.SetTextJustify(c.horiz, c.vert);
    ERASESTR(g, c.x, c.y, txt);
    // The pixel diagonally opposite the planted one turns red, so the box reaches w columns and h
    // rows from its corner.
    EXPECT_EQ(Pixel(g, c.left + w, c.top + h), kRed) << c.horiz << "/" << c.vert;
    EXPECT_EQ(g.GetFillSettings().color, kRed) << c.horiz << "/" << c.vert;
  }
}

TEST(ERASESTR, VerticalTextBoxStandsUpright) {
  ScriptedDevice dev;
  Graph& g = dev.graph();
  g.SetTextStyle(SmallFont, VertDir, 4);
  const std::string txt = "abcd";
  const int w = g.TextWidth(txt), h = g.TextHeight(txt);
  ASSERT_NE(w, h);
  struct Case {
    int x, y;
    int left, top;  // expected corner: one row lower, except on the last row
  };
  for (const Case& c : {Case{200, 100, 200, 101}, Case{0, 0, 0, 1}, Case{50, 479, 50, 479}}) {
    FillScreen(g, kBlack);
    g.PutPixel(c.left, c.top, kRed);
    ERASESTR(g, c.x, c.y, txt);
    EXPECT_EQ(g.GetFillSettings().color, kRed) << c.x << "," << c.y;
    // Worked: at (200,100) the corner is (200,101), and the box is h columns wide and w rows high,
    // cut at row 479; at y 479 the corner stays on the last row.
    EXPECT_EQ(Pixel(g, c.left + h, std::min(c.top + w, 479)), kRed) << c.x << "," << c.y;
    // Nothing is filled beyond h columns or w rows from the corner.
    EXPECT_EQ(Pixel(g, c.left + h + 1, c.top), kBlack);
    if (c.top + w + 1 < kScreenHeight) {
      EXPECT_EQ(Pixel(g, c.left, c.top + w + 1), kBlack);
    }
  }
}

TEST(HIGHLIGHT, InvertsAndTwiceRestores) {
  ScriptedDevice dev;
  Graph& g = dev.graph();
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 80; ++x) g.PutPixel(x, y, (x + 3 * y) % 16);
  }
  const auto before = g.pixels();
  // Both corners are inclusive: (37,30) flips, while (38,30) and (5,6) do not; a second call gives
  // back 15 - (15 - c) = c for every pixel.
  HIGHLIGHT(g, 5, 7, 37, 30);
  EXPECT_EQ(Pixel(g, 5, 7), 15 - before[7 * kScreenWidth + 5]);
  EXPECT_EQ(Pixel(g, 37, 30), 15 - before[30 * kScreenWidth + 37]);
  EXPECT_EQ(Pixel(g, 38, 30), before[30 * kScreenWidth + 38]);
  EXPECT_EQ(Pixel(g, 5, 6), before[6 * kScreenWidth + 5]);
  HIGHLIGHT(g, 5, 7, 37, 30);
  EXPECT_EQ(g.pixels(), before);
}

TEST(SANSREADXY, EditsOneLineUntilEnter) {
  struct Case {
    std::vector<uint8_t> keys;
    std::string typed;
  };
  // Each case types its keys and then Enter (13) with a limit of 8: a ninth letter is dropped, and
  // Backspace (8) clears the whole field, so "ab", Backspace, "c" gives "c".
  for (const Case& c : {
           Case{{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 13}, "abcdefgh"},  // ninth ignored
           Case{{'a', 'b', 8, 'c', 13}, "c"},  // Backspace empties
           Case{{13}, ""},
           Case{{27, 9, 'x', 0, 72, 0, 15, 200, 13},
                "xH\xC8"},  // controls ignored, scan codes kept
       }) {
    ScriptedDevice dev;
    Graph& g = dev.graph();
    g.SetTextStyle(SmallFont, HorizDir, 5);
    g.SetTextJustify(CenterText, BottomText);
    std::vector<DrawnText> drawn;
    Observe(g, drawn);
    for (uint8_t k : c.keys) dev.Key(k);
    // All keys through Enter are used, the caller's justification comes back, the prompt is drawn
    // first, and the final text is drawn right after the prompt's width.
    EXPECT_EQ(SANSREADXY(dev, 25, 270, "Filename:", 8), c.typed);
    EXPECT_FALSE(dev.KeyPressed());
    EXPECT_EQ(g.GetTextSettings().horiz, CenterText);
    EXPECT_EQ(g.GetTextSettings().vert, BottomText);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front().text, "Filename:");
    EXPECT_EQ(drawn.back().text, c.typed);
    EXPECT_EQ(drawn.back().x, 25 + g.TextWidth("Filename:"));
  }
}

TEST(SANSREADXY, WholeKeysDropCursorAndFunctionKeys) {
  // The same keys are read with whole off and with whole on.
  for (bool whole : {false, true}) {
    ScriptedDevice dev;
    for (const KeyStroke& k :
         {CharStroke('x'), ExtendedStroke(kScanUp), KeyStroke{0, kScanPgUp, KeyOrigin::kKeypad},
          KeyStroke{'7', 0, KeyOrigin::kKeypad}, CharStroke(13)}) {
      dev.Stroke(k);
    }
    // The Up arrow is 0 and 'H', keypad PgUp 0 and 'I': letters only to
    // the original reader.
    EXPECT_EQ(SANSREADXY(dev, 25, 270, "Filename:", 8, whole), whole ? "x7" : "xHI7");
  }
}

TEST(SANSREADXY, RestoresTheEmptyFieldBeforeEachRedraw) {
  ScriptedDevice dev;
  Graph& g = dev.graph();
  g.SetTextStyle(SmallFont, HorizDir, 5);
  FillScreen(g, kBlue);
  // The step runs at the next wait, after the three W's and the Backspace have all been read.
  dev.Keys({'W', 'W', 'W', 8});
  dev.Then([](ScriptedDevice& d) {
    // After Backspace the field is as it was before any typing.
    const Graph& gg = d.graph();
    const int x0 = 40 + gg.TextWidth("Name:");
    for (int y = 60; y <= 60 + gg.TextHeight("W"); ++y) {
      // The span three W's wide after the prompt is blue again, so the redraw restored the
      // background where the old text was.
      for (int x = x0; x <= x0 + 3 * gg.TextWidth("W"); ++x) ASSERT_EQ(Pixel(gg, x, y), kBlue);
    }
    d.Key(13);
  });
  EXPECT_EQ(SANSREADXY(dev, 40, 60, "Name:", 8), "");
  EXPECT_EQ(dev.steps_left(), 0u);
}

class PictureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the running test, so tests do not share files, and it is emptied
    // both before and after each test.
    dir_ = fs::temp_directory_path() /
           ("gui_pictures_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static Picture Pattern(int w, int h) {
    // One palette index per pixel, row by row.
    Picture pic{w, h, std::vector<uint8_t>(static_cast<std::size_t>(w) * h)};
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x)
        pic.pixels[static_cast<std::size_t>(y) * w + x] = (x * 7 + y * 3 + x / 5) % 16;
    }
    return pic;
  }
  // The ofstream is a temporary, so the file is flushed and closed before its path is returned.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return (dir_ / name).string();
  }
  static bool Shows(const Graph& g, const Picture& pic, int x0, int y0) {
    for (int y = 0; y < pic.height; ++y) {
      for (int x = 0; x < pic.width; ++x) {
        if (Pixel(g, x0 + x, y0 + y) != pic.pixels[static_cast<std::size_t>(y) * pic.width + x])
          return false;
      }
    }
    return true;
  }
  fs::path dir_;
};

TEST_F(PictureFiles, RoomPictureAtTheLimitIsDrawnOneWiderIsRefused) {
  ScriptedDevice dev;
  Graph& g = dev.graph();
  const Picture fits = Pattern(322, 201);
  const std::string fits_path = Write("fits.ybl", EncodeYbl(fits));
  // The sizes are width-1 and height-1: 321 and 200 are the largest accepted, so a 322 by 201
  // picture is drawn, while 323 by 201 reports 322 and is refused with nothing drawn.
  PictureResult r = READBLOCKGRAPH(dev, 289, 28, 321, 200, fits_path);
  EXPECT_TRUE(r.infileok);
  EXPECT_EQ(r.xdim, 321);
  EXPECT_EQ(r.ydim, 200);
  EXPECT_TRUE(Shows(g, fits, 289, 28));
  // dev.pictures records each drawn picture's file name, not its path.
  EXPECT_EQ(dev.pictures, (std::vector<std::string>{"fits.ybl"}));

  g.ClearDevice();
  const std::string wide = Write("wide.ybl", EncodeYbl(Pattern(323, 201)));
  r = READBLOCKGRAPH(dev, 289, 28, 321, 200, wide);
  EXPECT_FALSE(r.infileok);
  EXPECT_EQ(r.xdim, 322);  // the header values are still reported
  EXPECT_EQ(r.ydim, 200);
  for (uint8_t px : g.pixels()) ASSERT_EQ(px, 0);
  EXPECT_EQ(dev.pictures.size(), 1u);
}

TEST_F(PictureFiles, FullScreenPictureIsPaintedStripByStrip) {
  ScriptedDevice dev;
  Graph& g = dev.graph();
  const Picture screen = Pattern(640, 480);
  std::vector<uint8_t> bytes = EncodeYbl(screen);
  bytes.push_back(0xAA);  // fewer than n extra bytes are ignored
  bytes.push_back(0x55);
  const PictureResult r = READBLOCKGRAPH(dev, 0, 0, 640, 480, Write("title.ybl", bytes));
  EXPECT_TRUE(r.infileok);
  EXPECT_TRUE(Shows(g, screen, 0, 0));

  // Inside a viewport the corner is relative to it.
  g.ClearDevice();
  const Picture small = Pattern(40, 30);
  g.SetViewPort(100, 200, 300, 400, true);
  EXPECT_TRUE(READBLOCKGRAPH(dev, 1, 1, 39, 29, Write("c.ybl", EncodeYbl(small))).infileok);
  // Viewport origin (100,200) plus corner (1,1) puts the 40 by 30 picture at screen (101,201).
  EXPECT_TRUE(Shows(g, small, 101, 201));
}

TEST_F(PictureFiles, MissingFileLeavesTheSizesAsTheyWere) {
  ScriptedDevice dev;
  // The last two arguments are the sizes returned when the file cannot be read; a folder counts as
  // unreadable.
  const PictureResult r = READBLOCKGRAPH(dev, 0, 0, 639, 479, (dir_ / "none.ybl").string(), 17, 23);
  EXPECT_FALSE(r.infileok);
  EXPECT_EQ(r.xdim, 17);
  EXPECT_EQ(r.ydim, 23);
  EXPECT_FALSE(READBLOCKGRAPH(dev, 0, 0, 639, 479, dir_.string()).infileok);  // a folder
  EXPECT_TRUE(dev.pictures.empty());
}

TEST_F(PictureFiles, NegativeSizeIsRefusedAndNothingDrawn) {
  ScriptedDevice dev;
  std::vector<uint8_t> bytes = EncodeYbl(Pattern(20, 10));
  bytes[0] = 0xFF;  // W-1 = -1
  bytes[1] = 0xFF;
  const PictureResult r = READBLOCKGRAPH(dev, 0, 0, 639, 479, Write("neg.ybl", bytes));
  EXPECT_FALSE(r.infileok);
  for (uint8_t px : dev.graph().pixels()) ASSERT_EQ(px, 0);
}

TEST_F(PictureFiles, ShortFileStopsWithItsName) {
  ScriptedDevice dev;
  std::vector<uint8_t> bytes = EncodeYbl(Pattern(322, 201));
  bytes.resize(bytes.size() - 10);
  // A cut pixel block, a three-byte file and a four-byte file each throw a WorldError whose
  // message begins with the file's name and ": ".
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
      {"cut.ybl", bytes}, {"hdr.ybl", {0x10, 0x00, 0x10}}, {"empty.ybl", {0x10, 0x00, 0x10, 0x00}}};
  for (const auto& [name, content] : files) {
    const std::string path = Write(name, content);
    try {
      READBLOCKGRAPH(dev, 0, 0, 639, 479, path);
      ADD_FAILURE() << name << " was accepted";
    } catch (const WorldError& e) {
      // rfind with position 0 only matches at the start, so this checks that the message begins
      // with the prefix.
      EXPECT_EQ(std::string(e.what()).rfind(name + ": ", 0), 0u) << e.what();
    }
  }
}

TEST_F(PictureFiles, LogoScreenWaitsForEnterThenClears) {
  ScriptedDevice dev;
  try {
    // With no logo file in the folder, FIRM exits with code 1.
    FIRM(dev, dir_.string());
    ADD_FAILURE() << "no logo accepted";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.message, "One of the program files is missing.");
  }
  const Picture logo = Pattern(255, 56);
  Write("firm.ybl", EncodeYbl(logo));
  // Escape and 'x' do not end the logo screen; the step finds the 255 by 56 logo centred at
  // ((640-255)/2, (480-56)/2) = (192,212) and then sends Enter.
  dev.Keys({27, 'x'});
  dev.Then([&logo](ScriptedDevice& d) {
    EXPECT_TRUE(PictureFiles::Shows(d.graph(), logo, 192, 212));
    d.Key(13);
  });
  FIRM(dev, dir_.string());
  EXPECT_EQ(dev.steps_left(), 0u);
  // After Enter, every pixel is cleared to 0.
  for (uint8_t px : dev.graph().pixels()) ASSERT_EQ(px, 0);
}

}  // namespace
}  // namespace adv

// SPDX-License-Identifier: GPL-3.0-or-later
// The fast picture painter and HIGHLIGHT against plain per-pixel versions
// written here: every picture of the demo world and random pictures of odd
// widths, at the screen's edges and inside a viewport, in every write mode.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/advtool.h"
#include "gui/mygraph.h"
#include "scripted_device.h"
#include "world/byte_io.h"
#include "world/picture.h"

namespace adv {
namespace {

namespace fs = std::filesystem;

// The whole file, read plainly: the reference the painter is compared with
// reads without the player's own file code.
std::optional<std::vector<uint8_t>> ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

using testing::ScriptedDevice;
using Screen = std::array<uint8_t, kScreenWidth * kScreenHeight>;

// A folder of its own, removed when the test ends however it ends.
struct ScratchDir {
  fs::path path;
  explicit ScratchDir(const std::string& name) {
    path = fs::temp_directory_path() /
           (name + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// --- Plain per-pixel versions -------------------------------------------

int Word(std::span<const uint8_t> b, std::size_t at) {
  return b[at] | (b[at + 1] << 8);
}

// An image block drawn pixel by pixel with its corner at screen (sx0, sy0):
// nothing when it starts off the screen or passes its right edge, cut at the
// bottom and where the block's bytes end.
void PlainPutImage(Screen& fb, long sx0, long sy0, std::span<const uint8_t> block, int mode) {
  if (block.size() < 4) return;
  const long w = Word(block, 0) + 1, h = Word(block, 2) + 1;
  if (sx0 < 0 || sy0 < 0 || sx0 + w - 1 > kScreenWidth - 1) return;
  const long rb = (w + 7) / 8;
  for (long r = 0; r < h && sy0 + r < kScreenHeight; ++r) {
    if (4 + (r + 1) * 4 * rb > static_cast<long>(block.size())) return;
    for (long c = 0; c < w; ++c) {
      int colour = 0;
      for (int plane = 3; plane >= 0; --plane) {
        const uint8_t byte =
            block[static_cast<std::size_t>(4 + r * 4 * rb + (3 - plane) * rb + c / 8)];
        if (byte & (0x80 >> (c % 8))) colour |= 1 << plane;
      }
      uint8_t& px = fb[static_cast<std::size_t>((sy0 + r) * kScreenWidth + sx0 + c)];
      switch (mode) {
        case 1:
          px ^= static_cast<uint8_t>(colour);
          break;
        case 2:
          px |= static_cast<uint8_t>(colour);
          break;
        case 3:
          px &= static_cast<uint8_t>(colour);
          break;
        case 4:
          px = static_cast<uint8_t>(15 - colour);
          break;
        default:
          px = static_cast<uint8_t>(colour);
          break;
      }
    }
  }
}

// A picture file painted strip by strip with its corner at screen (sx, sy);
// false when it is refused (too big, missing, negative size).
bool PlainReadPicture(Screen& fb, long sx, long sy, int maxx, int maxy, const fs::path& file) {
  const auto bytes = ReadWholeFile(file);
  if (!bytes || bytes->size() < 4) return false;
  const int16_t xdim = static_cast<int16_t>(Word(*bytes, 0));
  const int16_t ydim = static_cast<int16_t>(Word(*bytes, 2));
  if (xdim > maxx || ydim > maxy || xdim < 0 || ydim < 0) return false;
  const PictureLayout l = ComputeLayout(xdim + 1, ydim + 1, bytes->size());
  for (int i = 0; i < l.strips; ++i) {
    const std::span<const uint8_t> strip(bytes->data() + 4 + i * std::size_t{l.strip_bytes},
                                         l.strip_bytes);
    PlainPutImage(fb, sx + l.strip_step * i, sy, strip, NormalPut);
  }
  return true;
}

// HIGHLIGHT as the old graphics library did it: the rectangle copied out
// (off-screen pixels reading 0) and put back inverted at (l, t).
void PlainHighlight(Screen& fb, const ViewPortType& view, int l, int t, int r, int b) {
  const int sl = std::min(l, r), st = std::min(t, b);
  const long w = std::abs(long{r} - l) + 1, h = std::abs(long{b} - t) + 1;
  if (w > 65536 || h > 65536) return;
  const long rb = (w + 7) / 8;
  std::vector<uint8_t> block(static_cast<std::size_t>(4 + 4 * rb * h), 0);
  block[0] = static_cast<uint8_t>((w - 1) & 0xFF);
  block[1] = static_cast<uint8_t>((w - 1) >> 8);
  block[2] = static_cast<uint8_t>((h - 1) & 0xFF);
  block[3] = static_cast<uint8_t>((h - 1) >> 8);
  for (long y = 0; y < h; ++y) {
    for (long x = 0; x < w; ++x) {
      const long px = sl + view.x1 + x, py = st + view.y1 + y;
      const int colour = (px < 0 || py < 0 || px >= kScreenWidth || py >= kScreenHeight)
                             ? 0
                             : fb[static_cast<std::size_t>(py * kScreenWidth + px)];
      for (int plane = 3; plane >= 0; --plane) {
        if (colour & (1 << plane)) {
          block[static_cast<std::size_t>(4 + y * 4 * rb + (3 - plane) * rb + x / 8)] |=
              static_cast<uint8_t>(0x80 >> (x % 8));
        }
      }
    }
  }
  PlainPutImage(fb, long{l} + view.x1, long{t} + view.y1, block, NotPut);
}

// --- Fixtures ------------------------------------------------------------

// A screen of random colours, drawn once and copied for each case.
const Graph& RandomScreen() {
  static const Graph screen = [] {
    Graph g;
    std::mt19937 rng(640);
    std::uniform_int_distribution<int> colour(0, 15);
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) g.PutPixel(x, y, colour(rng));
    }
    return g;
  }();
  return screen;
}

Picture RandomPicture(int w, int h, std::mt19937& rng) {
  std::uniform_int_distribution<int> colour(0, 15);
  Picture p;
  p.width = w;
  p.height = h;
  p.pixels.resize(static_cast<std::size_t>(w) * h);
  for (auto& px : p.pixels) px = static_cast<uint8_t>(colour(rng));
  return p;
}

// Where to put a W x H thing, as viewport-relative corners: the top left,
// flush with the right and bottom edges, one past the right edge, cut at
// the bottom, off the left and the top, and somewhere inside.
std::vector<std::array<int, 2>> Places(int w, int h, const ViewPortType& v) {
  const int right = kScreenWidth - w - v.x1, bottom = kScreenHeight - h - v.y1;
  return {
      {0, 0},  {right, 0}, {right + 1, 0}, {0, bottom}, {3, bottom + h / 2}, {right, bottom + 1},
      {-1, 0}, {0, -1},    {-v.x1, -v.y1}, {17, 9}};
}

const ViewPortType kViewports[] = {{0, 0, kScreenWidth - 1, kScreenHeight - 1, true},
                                   {289, 28, 610, 227, true},
                                   {5, 300, 200, 479, false}};

void ExpectSameScreen(const Screen& want, const Graph& g, const std::string& what) {
  if (want == g.pixels()) return;
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (want[i] != g.pixels()[i]) {
      ADD_FAILURE() << what << ": first difference at (" << i % kScreenWidth << ","
                    << i / kScreenWidth << "): " << int{g.pixels()[i]} << " where " << int{want[i]}
                    << " was expected";
      return;
    }
  }
}

void CheckPicture(const fs::path& file, int w, int h) {
  for (const ViewPortType& v : kViewports) {
    for (const auto& [x, y] : Places(w, h, v)) {
      ScriptedDevice dev;
      Graph& g = dev.graph();
      g = RandomScreen();
      g.SetViewPort(v.x1, v.y1, v.x2, v.y2, v.clip);
      Screen want = g.pixels();
      const bool painted = PlainReadPicture(want, long{x} + v.x1, long{y} + v.y1, 639, 479, file);
      const PictureResult r = READBLOCKGRAPH(dev, x, y, 639, 479, file.string());
      const std::string what = file.filename().string() + " at (" + std::to_string(x) + "," +
                               std::to_string(y) + ") in the viewport at (" + std::to_string(v.x1) +
                               "," + std::to_string(v.y1) + ")";
      EXPECT_EQ(r.infileok, painted) << what;
      EXPECT_EQ(r.xdim, w - 1) << what;
      ExpectSameScreen(want, g, what);
    }
  }
}

TEST(FastPictures, EveryPictureOfTheDemoWorldPaintsAsPixelByPixel) {
  ScratchDir dir("advrun-demo-pictures");
  const std::string src = (fs::path(ADV_TEST_DATA_DIR) / ".." / "worlds" / "demo").string();
  const std::string out = (dir.path / "demo").string();
  std::vector<std::string> args = {"advtool", "build", src, out};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  std::ostringstream said, err;
  ASSERT_EQ(authoring::RunAdvtool(static_cast<int>(argv.size()), argv.data(), said, err), 0)
      << err.str();
  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(out)) {
    if (entry.path().extension() != ".ybl") continue;
    const auto bytes = ReadWholeFile(entry.path());
    ASSERT_TRUE(bytes);
    const YblHeader header = DecodeYblHeader(*bytes);
    CheckPicture(entry.path(), header.xdim + 1, header.ydim + 1);
    ++pictures;
  }
  // One painted for each picture of the world's source.
  int sources = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(src) / "pictures")) {
    const auto ext = entry.path().extension();
    if (ext == ".svg" || ext == ".png") ++sources;
  }
  EXPECT_EQ(pictures, sources);
}

TEST(FastPictures, RandomPicturesOfOddWidthsPaintAsPixelByPixel) {
  ScratchDir dir("advrun-odd-pictures");
  std::mt19937 rng(1414);
  // Widths around the 8- and 16-pixel groups, a room picture's 322 and the
  // full screen (three strips).
  const std::array<std::array<int, 2>, 10> sizes = {{{1, 1},
                                                     {7, 3},
                                                     {9, 5},
                                                     {15, 2},
                                                     {17, 7},
                                                     {31, 4},
                                                     {33, 33},
                                                     {322, 201},
                                                     {639, 11},
                                                     {640, 480}}};
  for (const auto& [w, h] : sizes) {
    const fs::path file = dir.path / ("p" + std::to_string(w) + "x" + std::to_string(h) + ".ybl");
    detail::WriteWholeFile(file, EncodeYbl(RandomPicture(w, h, rng)));
    CheckPicture(file, w, h);
  }
}

TEST(FastPictures, ImageBlocksInEveryWriteModeDrawAsPixelByPixel) {
  std::mt19937 rng(7);
  const std::array<std::array<int, 2>, 7> sizes = {
      {{1, 1}, {3, 9}, {8, 8}, {13, 5}, {16, 3}, {21, 17}, {640, 4}}};
  for (const auto& [w, h] : sizes) {
    const Picture p = RandomPicture(w, h, rng);
    std::vector<uint8_t> block = EncodeImageBlock(w, h, p.pixels);
    // Also a block cut short inside its last row, so only whole rows show.
    std::vector<uint8_t> short_block(block.begin(), block.end() - (h > 1 ? 1 : 0));
    for (const ViewPortType& v : kViewports) {
      for (const auto& [x, y] : Places(w, h, v)) {
        for (int mode : {NormalPut, 1, 2, 3, NotPut, 9}) {
          for (const auto* b : {&block, &short_block}) {
            Graph g = RandomScreen();
            g.SetViewPort(v.x1, v.y1, v.x2, v.y2, v.clip);
            Screen want = g.pixels();
            PlainPutImage(want, long{x} + v.x1, long{y} + v.y1, *b, mode);
            g.PutImage(x, y, *b, mode);
            ExpectSameScreen(want, g,
                             std::to_string(w) + "x" + std::to_string(h) + " mode " +
                                 std::to_string(mode) + " at (" + std::to_string(x) + "," +
                                 std::to_string(y) + ")" + (b == &short_block ? " cut short" : ""));
          }
        }
      }
    }
  }
}

TEST(FastHighlight, InvertsAsCopyingOutAndPuttingBackInverted) {
  struct Case {
    int l, t, r, b;
  };
  const Case cases[] = {
      {10, 10, 109, 33},     // a button
      {0, 0, 639, 479},      // the whole screen
      {600, 20, 639, 40},    // flush with the right edge
      {600, 20, 640, 40},    // one past it: nothing
      {100, 470, 150, 490},  // cut at the bottom
      {-1, 5, 20, 9},        // off the left: nothing
      {5, -1, 20, 9},        // off the top: nothing
      {50, 60, 40, 50},      // corners swapped: copied from one place, put at another
      {3, 4, 3, 4},          // one pixel
      {7, 2, 300, 2},        // one row of odd length
  };
  for (const ViewPortType& v : kViewports) {
    for (const Case& c : cases) {
      Graph g = RandomScreen();
      g.SetViewPort(v.x1, v.y1, v.x2, v.y2, v.clip);
      Screen want = g.pixels();
      PlainHighlight(want, v, c.l, c.t, c.r, c.b);
      const Screen before_pixels = g.pixels();
      const uint64_t before = g.generation();
      HIGHLIGHT(g, c.l, c.t, c.r, c.b);
      const std::string what = "(" + std::to_string(c.l) + "," + std::to_string(c.t) + ")-(" +
                               std::to_string(c.r) + "," + std::to_string(c.b) +
                               ") in the viewport at (" + std::to_string(v.x1) + "," +
                               std::to_string(v.y1) + ")";
      ExpectSameScreen(want, g, what);
      // A display presents on a change of the generation, so every change counts.
      if (want != before_pixels) {
        EXPECT_NE(g.generation(), before) << what;
      }
    }
  }
}

}  // namespace
}  // namespace adv

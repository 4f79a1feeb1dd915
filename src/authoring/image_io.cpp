// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/image_io.h"

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "device/graph.h"

namespace adv::authoring {

// An unknown name yields nullopt rather than a default, so the caller decides how to report it;
// "fs" is accepted as a short form of "floyd-steinberg".
std::optional<Dither> ParseDither(const std::string& name) {
  if (name == "none") return Dither::kNone;
  if (name == "ordered") return Dither::kOrdered;
  if (name == "floyd-steinberg" || name == "fs") return Dither::kFloydSteinberg;
  return std::nullopt;
}

namespace {

// Uses libpng's simplified API, which converts any source PNG to 8-bit RGBA. Alpha is then dropped
// by blending onto black. On failure it fills *error and returns nullopt.
std::optional<RgbImage> ReadPng(const std::filesystem::path& path, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    *error = path.string() + ": cannot read PNG: " + image.message;
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  // A row stride of 0 here and in png_image_finish_read means rows are packed with no padding, so
  // the buffer is exactly width*height*4 bytes.
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    *error = path.string() + ": cannot read PNG: " + image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  RgbImage out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
  for (std::size_t i = 0; i < static_cast<std::size_t>(out.width) * out.height; ++i) {
    // For example, alpha 128 and red 200 give 200*128/255 = 100. Fully transparent pixels become
    // black whatever colour they held.
    unsigned a = rgba[i * 4 + 3];
    // Transparent parts show the black of the screen behind them.
    for (int c = 0; c < 3; ++c)
      out.rgb[i * 3 + c] = static_cast<uint8_t>(rgba[i * 4 + c] * a / 255);
  }
  return out;
}

}  // namespace

// Looks the program up on PATH and blocks until it ends. It returns the child's exit status, where
// 127 also covers an exec that failed in the child. It returns -1 if fork or waitpid fails, or if
// the child was ended by a signal. _exit is used in the child so the parent's atexit handlers and
// stdio buffers are not run twice.
int RunProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  // waitpid is retried when a signal interrupts it, so a stray signal is not mistaken for a failed
  // program.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (!WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

namespace {

// mkstemp reserves a unique name, and the descriptor is closed at once so rsvg-convert can write
// the PNG by name. Width and height are passed only when positive; otherwise the SVG's own size is
// used. The temporary file is removed on every path after it was created.
std::optional<RgbImage> ReadSvg(const std::filesystem::path& path, std::string* error, int width,
                                int height) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "advtool-svg-XXXXXX").string();
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) {
    *error = path.string() + ": cannot create a temporary file: " + std::strerror(errno);
    return std::nullopt;
  }
  ::close(fd);
  const std::string tmp(name.data());
  std::vector<std::string> args = {"rsvg-convert", "-f", "png", "-o", tmp};
  if (width > 0) args.insert(args.end(), {"-w", std::to_string(width)});
  if (height > 0) args.insert(args.end(), {"-h", std::to_string(height)});
  args.push_back(path.string());
  int status = RunProgram(args);
  std::optional<RgbImage> img;
  if (status == 127) {
    *error = path.string() +
             ": rsvg-convert could not be run (it comes with the Debian package librsvg2-bin)";
  } else if (status != 0) {
    *error = path.string() + ": rsvg-convert failed to rasterise the SVG";
  } else {
    img = ReadPng(tmp, error);
  }
  std::filesystem::remove(tmp);
  return img;
}

// c is 0, 1 or 2 for red, green or blue in a 0xRRGGBB value; for example Channel(0xAA5500, 1) is
// 0x55.
int Channel(uint32_t rgb, int c) {
  return static_cast<int>((rgb >> (16 - 8 * c)) & 0xff);
}

// Picks the palette entry with the smallest squared distance, weighted 3:4:2 so green errors count
// most. The strict < keeps the lower index on ties.
uint8_t Nearest(int r, int g, int b) {
  int best = 0;
  long best_d = -1;
  for (int i = 0; i < 16; ++i) {
    long dr = r - Channel(kPaletteRgb[i], 0);
    long dg = g - Channel(kPaletteRgb[i], 1);
    long db = b - Channel(kPaletteRgb[i], 2);
    long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    if (best_d < 0 || d < best_d) {
      best_d = d;
      best = i;
    }
  }
  return static_cast<uint8_t>(best);
}

// An 8x8 Bayer matrix holding each of 0..63 once, indexed by pixel position modulo 8.
constexpr std::array<std::array<int, 8>, 8> kBayer = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

}  // namespace

// The extension is compared case-insensitively, so ".SVG" is rasterised too. Every other extension
// is read as PNG, and width and height are ignored for PNG.
std::optional<RgbImage> ReadImage(const std::filesystem::path& path, std::string* error, int width,
                                  int height) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (ext == ".svg") return ReadSvg(path, error, width, height);
  return ReadPng(path, error);
}

Picture Quantize(const RgbImage& img, Dither dither) {
  Picture pic;
  pic.width = img.width;
  pic.height = img.height;
  const std::size_t count = static_cast<std::size_t>(img.width) * img.height;
  pic.pixels.assign(count, 0);
  auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * img.width + x; };
  if (dither == Dither::kFloydSteinberg) {
    // Floats let the accumulated error push channels outside 0..255. Only the choice of colour
    // clamps; the error itself is taken from the unclamped value.
    std::vector<float> buf(img.rgb.begin(), img.rgb.end());
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        float* p = &buf[at(x, y) * 3];
        int r = std::clamp(static_cast<int>(p[0] + 0.5f), 0, 255);
        int g = std::clamp(static_cast<int>(p[1] + 0.5f), 0, 255);
        int b = std::clamp(static_cast<int>(p[2] + 0.5f), 0, 255);
        uint8_t idx = Nearest(r, g, b);
        pic.pixels[at(x, y)] = idx;
        for (int c = 0; c < 3; ++c) {
          float err = p[c] - static_cast<float>(Channel(kPaletteRgb[idx], c));
          auto spread = [&](int dx, int dy, float w) {
            int nx = x + dx;
            int ny = y + dy;
            // dy is never negative, so only the right, left and bottom edges need checking. Shares
            // that would fall outside the image are discarded.
            if (nx < 0 || nx >= img.width || ny >= img.height) return;
            buf[at(nx, ny) * 3 + c] += err * w;
          };
          // The four weights sum to 16/16, so away from the edges all of a pixel's error is passed
          // on.
          spread(1, 0, 7.0f / 16);
          spread(-1, 1, 3.0f / 16);
          spread(0, 1, 5.0f / 16);
          spread(1, 1, 1.0f / 16);
        }
      }
    }
    return pic;
  }
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = &img.rgb[at(x, y) * 3];
      int r = p[0], g = p[1], b = p[2];
      if (dither == Dither::kOrdered) {
        // The palette's steps are 0x55 apart: spread the threshold over one step.
        int t = (kBayer[y % 8][x % 8] * 2 - 63) * 85 / 128;
        r = std::clamp(r + t, 0, 255);
        g = std::clamp(g + t, 0, 255);
        b = std::clamp(b + t, 0, 255);
      }
      pic.pixels[at(x, y)] = Nearest(r, g, b);
    }
  }
  return pic;
}

bool WritePicturePng(const std::filesystem::path& path, const Picture& pic, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pic.width);
  image.height = static_cast<png_uint_32>(pic.height);
  // Pixels are one-byte indexes into a 16-entry RGB colormap, hence 48 bytes and a row stride of
  // pic.width.
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;
  std::array<uint8_t, 48> colormap{};
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c)
      colormap[i * 3 + c] = static_cast<uint8_t>(Channel(kPaletteRgb[i], c));
  if (!png_image_write_to_file(&image, path.c_str(), 0, pic.pixels.data(), pic.width,
                               colormap.data())) {
    *error = path.string() + ": cannot write PNG: " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace adv::authoring

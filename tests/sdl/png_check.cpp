// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the pixels of a screenshot for the window tests.
//
//   sdl_png_check FILE CHECK...
//     at X Y RRGGBB                 the pixel has that colour
//     count L T R B RRGGBB MIN      at least MIN pixels of the rectangle have it
//     differs L T R B RRGGBB        some pixel of the rectangle is not that colour
//     none L T R B RRGGBB           no pixel of the rectangle has that colour
//     same OTHER.png [L T R B]...   every pixel equals OTHER's, outside the
//                                   listed rectangles (e.g. around the cursor)
// Prints each failed check; exit status 0 when all hold, 1 otherwise, 2 for
// bad arguments or unreadable files.
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

std::optional<Image> Load(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return std::nullopt;
  Image out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.resize(static_cast<std::size_t>(out.width) * out.height);
  for (std::size_t i = 0; i < out.rgb.size(); ++i) {
    out.rgb[i] =
        (uint32_t{bytes[i * 3]} << 16) | (uint32_t{bytes[i * 3 + 1]} << 8) | bytes[i * 3 + 2];
  }
  return out;
}

std::string Hex(uint32_t c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%06X", c);
  return buf;
}

struct Rect {
  int l, t, r, b;
  bool Contains(int x, int y) const { return x >= l && x <= r && y >= t && y <= b; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: sdl_png_check FILE CHECK...\n";
    return 2;
  }
  std::optional<Image> img = Load(argv[1]);
  if (!img) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 2;
  }
  std::vector<std::string> args(argv + 2, argv + argc);
  std::size_t i = 0;
  auto need = [&](std::size_t n) {
    if (i + n > args.size()) {
      std::cerr << "missing arguments for " << args[i - 1] << "\n";
      std::exit(2);
    }
  };
  auto num = [&]() { return std::stoi(args[i++]); };
  auto colour = [&]() { return static_cast<uint32_t>(std::stoul(args[i++], nullptr, 16)); };
  auto rect = [&]() {
    Rect r{};
    r.l = num();
    r.t = num();
    r.r = num();
    r.b = num();
    return r;
  };
  auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < img->width && y < img->height; };
  int failures = 0;
  while (i < args.size()) {
    const std::string check = args[i++];
    if (check == "at") {
      need(3);
      const int x = num(), y = num();
      const uint32_t want = colour();
      const uint32_t got = inside(x, y) ? img->At(x, y) : 0xFFFFFFFF;
      if (got != want) {
        std::cout << "at " << x << " " << y << ": " << Hex(got) << ", want " << Hex(want) << "\n";
        ++failures;
      }
    } else if (check == "count" || check == "differs" || check == "none") {
      need(check == "count" ? 6 : 5);
      const Rect r = rect();
      const uint32_t want = colour();
      const int min = check == "count" ? num() : 0;
      int same = 0, total = 0;
      for (int y = r.t; y <= r.b; ++y)
        for (int x = r.l; x <= r.r; ++x) {
          if (!inside(x, y)) continue;
          ++total;
          if (img->At(x, y) == want) ++same;
        }
      if (check == "count" && same < min) {
        std::cout << "count " << r.l << " " << r.t << " " << r.r << " " << r.b << " " << Hex(want)
                  << ": " << same << ", want at least " << min << "\n";
        ++failures;
      }
      if (check == "none" && same > 0) {
        std::cout << "none " << r.l << " " << r.t << " " << r.r << " " << r.b << " " << Hex(want)
                  << ": " << same << " pixels have it\n";
        ++failures;
      }
      if (check == "differs" && same == total) {
        std::cout << "differs " << r.l << " " << r.t << " " << r.r << " " << r.b
                  << ": every pixel is " << Hex(want) << "\n";
        ++failures;
      }
    } else if (check == "same") {
      need(1);
      std::optional<Image> other = Load(args[i++]);
      if (!other) {
        std::cerr << "cannot read " << args[i - 1] << "\n";
        return 2;
      }
      std::vector<Rect> ignore;
      while (i + 4 <= args.size() && !args[i].empty() &&
             args[i].find_first_not_of("0123456789-") == std::string::npos) {
        ignore.push_back(rect());
      }
      if (other->width != img->width || other->height != img->height) {
        std::cout << "same: sizes differ\n";
        ++failures;
        continue;
      }
      int diff = 0;
      std::string first;
      for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x) {
          bool skip = false;
          for (const Rect& r : ignore) skip = skip || r.Contains(x, y);
          if (skip || img->At(x, y) == other->At(x, y)) continue;
          if (diff++ == 0) {
            first = std::to_string(x) + " " + std::to_string(y) + ": " + Hex(img->At(x, y)) +
                    " vs " + Hex(other->At(x, y));
          }
        }
      if (diff > 0) {
        std::cout << "same: " << diff << " pixels differ, first at " << first << "\n";
        ++failures;
      }
    } else {
      std::cerr << "unknown check " << check << "\n";
      return 2;
    }
  }
  return failures == 0 ? 0 : 1;
}

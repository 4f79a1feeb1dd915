// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures at the edges of the authoring tool: PNG and SVG in, PNG out, and
// the mapping of true colour onto the 16-colour palette.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "world/picture.h"

namespace adv::authoring {

// 8-bit RGB pixels, row-major, alpha already composed over black.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel
};

enum class Dither { kNone, kOrdered, kFloydSteinberg };

// "none", "ordered", "floyd-steinberg" (also "fs"); nullopt otherwise.
std::optional<Dither> ParseDither(const std::string& name);

// Reads a PNG, or an SVG rasterised by rsvg-convert (run directly, never
// through a shell). `width`/`height` > 0 ask rsvg-convert for that size.
// On failure returns nullopt with `error` set.
std::optional<RgbImage> ReadImage(const std::filesystem::path& path, std::string* error,
                                  int width = 0, int height = 0);

// Maps an image onto the palette.
Picture Quantize(const RgbImage& img, Dither dither);

// Writes a palette PNG of the picture's colour indices; false on failure.
bool WritePicturePng(const std::filesystem::path& path, const Picture& pic, std::string* error);

// Runs a program with an argument vector, never through a shell: its exit
// status, 127 when it could not be started, -1 when it did not end normally.
int RunProgram(const std::vector<std::string>& args);

}  // namespace adv::authoring
